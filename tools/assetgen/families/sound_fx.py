"""The sound effects of the catalogue (28 files) and the opening jingle.

Mono, 22.05 kHz, 64 kbit/s; every effect starts on its first sample (no
leading silence), peaks at -3 dBFS at most and is levelled to about -18 LUFS.
Each function returns the samples of one file; seeds are fixed per file.
"""
import numpy as np

from .. import audio as A

SR = A.SR_FX


def button():
    tick = A.filt(A.white(0.02, 11), "band", 1500, 6000) * A.exp_env(0.02, 0.005)
    blip = A.osc(A.glide(900, 1400, 0.1), 0.1) * A.exp_env(0.1, 0.03, attack=0.001)
    out = A.silence(0.12)
    A.mix_at(out, tick, 0, 0.6)
    A.mix_at(out, blip, 0.004, 0.9)
    return A.fade(out, fout=0.01)


def start_chime():
    out = A.silence(0.45)
    A.mix_at(out, A.bell(A.midi_hz(A.note("E6")), 0.4, decay=0.18), 0)
    A.mix_at(out, A.bell(A.midi_hz(A.note("B6")), 0.37, decay=0.2), 0.08)
    r = A.rng(12)
    for i in range(5):
        A.mix_at(out, A.bell(r.uniform(3500, 6000), 0.15, decay=0.04), 0.16 + i * 0.035, 0.15)
    return A.fade(out, fout=0.05)


def ready_chime():
    out = A.silence(0.6)
    for i, n in enumerate(("C6", "E6", "G6")):
        A.mix_at(out, A.bell(A.midi_hz(A.note(n)), 0.6 - i * 0.1, decay=0.16,
                             partials=((1, 1), (4.0, 0.25), (10.6, 0.08))), i * 0.1)
    shimmer = A.filt(A.white(0.45, 13), "high", 6000) * A.exp_env(0.45, 0.12) * 0.25
    A.mix_at(out, shimmer, 0.15)
    return A.fade(out, fout=0.08)


def camera():
    out = A.silence(0.35)
    c1 = A.filt(A.white(0.03, 21), "band", 1500, 5000, order=3) * A.exp_env(0.03, 0.006, attack=0.0005)
    c2 = A.filt(A.white(0.03, 22), "band", 1200, 4000, order=3) * A.exp_env(0.03, 0.006, attack=0.0005)
    whirr_t = A.t_axis(0.06)
    whirr = A.osc(A.glide(400, 700, 0.06), 0.06, shape="tri") * 0.06 * np.sin(np.pi * whirr_t / 0.06)
    A.mix_at(out, c1, 0, 3.0)
    A.mix_at(out, whirr, 0.012)
    A.mix_at(out, c2, 0.08, 1.7)
    return A.fade(out, fout=0.05)


def close():
    w = A.swept(A.white(0.2, 31), "band", 3000, 500, width=1.6) * A.adsr(0.2, 0.03, 0.05, 0.7, 0.1)
    pop = A.osc(300, 0.06) * A.exp_env(0.06, 0.015)
    out = A.silence(0.25)
    A.mix_at(out, w, 0, 1.0)
    A.mix_at(out, pop, 0.17, 0.8)
    return A.fade(out, fout=0.01)


def popup():
    out = A.silence(0.3)
    bloop = A.osc(A.glide(400, 900, 0.08), 0.08) * A.adsr(0.08, 0.004, 0.02, 0.8, 0.03)
    A.mix_at(out, bloop, 0, 1.0)
    A.mix_at(out, A.bell(1600, 0.22, decay=0.07), 0.075, 0.5)
    return A.fade(out, fout=0.03)


def unlock():
    out = A.silence(0.6)
    click = A.filt(A.white(0.03, 41), "peak", 3000, 500) * A.exp_env(0.03, 0.006, attack=0.0005)
    A.mix_at(out, click, 0, 2.0)
    coin = ((1, 1), (2.4, 0.5), (4.1, 0.3), (6.2, 0.15))
    A.mix_at(out, A.bell(2637, 0.45, decay=0.12, partials=coin), 0.12, 0.6)
    A.mix_at(out, A.bell(3136, 0.38, decay=0.12, partials=coin), 0.22, 0.55)
    return A.fade(out, fout=0.08)


def wooden_tap():
    out = A.silence(0.15)
    tock = A.osc(1100, 0.1) * A.exp_env(0.1, 0.013, attack=0.0005)
    click = A.filt(A.white(0.01, 51), "high", 3000) * A.exp_env(0.01, 0.002)
    A.mix_at(out, tock, 0)
    A.mix_at(out, click, 0, 0.4)
    return A.fade(out, fout=0.02)


def select_sparkle():
    out = A.silence(0.3)
    for i, f in enumerate((2000, 2800, 4000)):
        A.mix_at(out, A.bell(f, 0.22, decay=0.06), i * 0.045, 0.6)
    return A.fade(out, fout=0.04)


def ding():
    b = A.bell(1760, 0.5, decay=0.14, partials=((1, 1), (2.92, 0.12), (4.4, 0.05)))
    return A.fade(b, fout=0.05)


def panel_swish():
    w = A.swept(A.white(0.4, 61), "band", 600, 2500, width=1.5)
    return A.fade(w * A.adsr(0.4, 0.12, 0.1, 0.8, 0.18), fout=0.02)


def fanfare():
    out = A.silence(1.3)
    arp = ("C5", "E5", "G5", "C6")
    for i, n in enumerate(arp):
        f = A.midi_hz(A.note(n))
        v = A.bell(f, 0.5, decay=0.18, partials=((1, 1), (2, 0.4), (3, 0.2), (4.0, 0.15)))
        A.mix_at(out, v, i * 0.1, 0.7)
    for n in ("C5", "E5", "G5", "C6"):
        f = A.midi_hz(A.note(n))
        chord = A.pad_voice(f, 0.85, attack=0.02, release=0.45, harmonics=5, bright=0.6)
        chord = chord + 0.5 * A.bell(f, 0.85, decay=0.35)
        A.mix_at(out, chord, 0.42, 0.35)
    r = A.rng(71)
    for _ in range(10):
        A.mix_at(out, A.bell(r.uniform(3000, 6500), 0.2, decay=0.05), r.uniform(0.45, 1.05), 0.18)
    return A.fade(out, fout=0.2)


def foam():
    r = A.rng(81)
    # A soft wet bed under the bubbles, so the lather sounds continuous.
    bed = A.filt(A.white(1.2, 80), "band", 250, 1800) * A.adsr(1.2, 0.01, 0.2, 0.7, 0.4) * 0.35
    out = bed.copy()
    for _ in range(70):
        d = r.uniform(0.02, 0.04)
        b = A.filt(A.white(d, int(r.integers(1 << 30))), "band", r.uniform(300, 900), 3000)
        b *= np.sin(np.pi * A.t_axis(d) / d) ** 2
        b += 0.4 * A.osc(A.glide(r.uniform(250, 500), r.uniform(600, 1100), d), d) * np.sin(np.pi * A.t_axis(d) / d)
        A.mix_at(out, b, r.uniform(0, 1.15), r.uniform(0.4, 1.0))
    out = A.filt(out, "low", 3000)
    out[:int(0.005 * SR)] *= np.linspace(0.3, 1, int(0.005 * SR))
    return A.fade(out, fout=0.1)


def seamless(x, cross):
    """Loop body whose end flows into its start: the last `cross` s are faded over the first."""
    n = int(cross * SR)
    body = x[:-n].copy()
    head = np.linspace(0, 1, n)
    body[:n] = body[:n] * head + x[-n:] * (1 - head)
    return body


def shower():
    n = A.pink(2.3, 91)
    n = A.filt(n, "band", 1000, 6000)
    r = A.rng(92)
    for _ in range(60):
        d = 0.012
        drop = A.osc(r.uniform(2000, 4500), d) * A.exp_env(d, 0.003)
        A.mix_at(n, drop, r.uniform(0, 2.28), 0.15)
    return seamless(n, 0.3)


def essence():
    w = A.swept(A.white(0.8, 101), "low", 600, 3500, sr=SR) * A.adsr(0.8, 0.08, 0.2, 0.7, 0.35)
    shimmer = A.filt(A.white(0.8, 102), "high", 7000) * A.adsr(0.8, 0.2, 0.2, 0.5, 0.3) * 0.08
    out = A.fade(w + shimmer, fout=0.03)
    out[:int(0.004 * SR)] *= np.linspace(0.2, 1, int(0.004 * SR))
    return out


def paste():
    out = A.silence(0.4)
    thump = A.osc(A.glide(220, 160, 0.15), 0.15) * A.exp_env(0.15, 0.04)
    squish = A.filt(A.white(0.15, 111), "low", 900) * A.adsr(0.15, 0.005, 0.04, 0.5, 0.06)
    A.mix_at(out, thump, 0, 1.0)
    A.mix_at(out, squish, 0, 0.9)
    A.mix_at(out, A.filt(A.white(0.1, 112), "low", 700) * A.exp_env(0.1, 0.03), 0.12, 0.35)
    return A.fade(out, fout=0.05)


def tweezer():
    out = A.silence(0.3)
    click = A.bell(5200, 0.06, decay=0.012, partials=((1, 1), (1.9, 0.5)))
    tick = A.filt(A.white(0.02, 121), "band", 2000, 8000) * A.exp_env(0.02, 0.004)
    A.mix_at(out, click, 0, 0.8)
    A.mix_at(out, tick, 0.09, 0.6)
    return A.fade(out, fout=0.05)


def hair_dryer():
    dur = 2.35
    t = A.t_axis(dur)
    wobble = 1 + 0.004 * np.sin(2 * np.pi * 3 * t)
    hum = A.soft_saw(180 * wobble, dur, harmonics=12) + A.soft_saw(181.5, dur, harmonics=12)
    hum = A.filt(hum, "low", 900) * 0.25
    air = A.filt(A.pink(dur, 131), "band", 400, 5000) * 0.8
    return seamless(hum + air, 0.35)


def sponge():
    out = A.silence(0.8)
    for i, (start, d) in enumerate(((0.0, 0.32), (0.38, 0.36))):
        s = A.swept(A.white(d, 141 + i), "low", 900, 2000) * np.sin(np.pi * A.t_axis(d) / d) ** 0.7
        A.mix_at(out, s, start, 1.0)
    out = A.filt(out, "low", 2000)
    return A.fade(out, fout=0.03)


def acne():
    out = A.silence(0.2)
    pop = A.osc(A.glide(600, 150, 0.06), 0.06) * A.adsr(0.06, 0.002, 0.01, 0.8, 0.03)
    click = A.filt(A.white(0.006, 151), "high", 2500) * A.exp_env(0.006, 0.0015)
    A.mix_at(out, click, 0, 0.7)
    A.mix_at(out, pop, 0.002, 1.0)
    A.mix_at(out, A.osc(A.glide(300, 120, 0.05), 0.05) * A.exp_env(0.05, 0.015), 0.05, 0.3)
    return A.fade(out, fout=0.03)


def bling():
    dry = A.silence(0.75)
    r = A.rng(161)
    times = np.sort(r.uniform(0.03, 0.5, 7))
    A.mix_at(dry, A.bell(4700, 0.25, decay=0.06), 0, 0.8)
    for tm in times:
        A.mix_at(dry, A.bell(r.uniform(3000, 6000), 0.25, decay=0.06), tm, r.uniform(0.5, 0.9))
    out = A.with_reverb(dry, 162, wet=0.35, length=0.25, decay=0.08)
    return A.fade(A.pad_to(out, 1.0), fout=0.15)


def heart():
    out = A.silence(0.5)
    t = A.t_axis(0.3)
    f = A.glide(300, 600, 0.3) * (1 + 0.03 * np.sin(2 * np.pi * 14 * t))
    boing = A.osc(f, 0.3) * A.adsr(0.3, 0.005, 0.1, 0.7, 0.12)
    A.mix_at(out, boing, 0, 0.9)
    A.mix_at(out, A.bell(1568, 0.3, decay=0.09), 0.2, 0.45)
    A.mix_at(out, A.bell(2093, 0.28, decay=0.09), 0.26, 0.35)
    return A.fade(out, fout=0.05)


def spray():
    dur = 1.75
    n = A.filt(A.white(dur, 171), "high", 3000)
    t = A.t_axis(dur)
    flutter = 1 + 0.12 * np.sin(2 * np.pi * 9 * t) + 0.05 * np.sin(2 * np.pi * 13.7 * t)
    return seamless(n * flutter, 0.25)


def wipe():
    w = A.swept(A.white(0.4, 181), "band", 1200, 2600, width=1.8) * np.sin(np.pi * A.t_axis(0.4) / 0.4) ** 0.8
    w[:int(0.003 * SR)] *= np.linspace(0.3, 1, int(0.003 * SR))
    return A.fade(w, fout=0.02)


PENTA = (0, 2, 4, 7, 9)


def harp_gliss():
    dry = A.silence(1.5)
    notes = []
    for octave in (72, 84):
        notes += [octave + p for p in PENTA]
    notes.append(96)
    for i, m in enumerate(notes):
        A.mix_at(dry, A.pluck(A.midi_hz(m), 0.6, decay=0.35, harmonics=5), i * 0.055, 0.55)
    for m in (84, 88, 91, 96):
        A.mix_at(dry, A.bell(A.midi_hz(m), 0.85, decay=0.3), 0.66, 0.25)
    r = A.rng(191)
    for _ in range(8):
        A.mix_at(dry, A.bell(r.uniform(4000, 7000), 0.15, decay=0.04), r.uniform(0.7, 1.2), 0.12)
    out = A.with_reverb(dry, 192, wet=0.3, length=0.4, decay=0.12)
    return A.fade(A.pad_to(out, 1.5), fout=0.2)


def podium_hop():
    out = A.silence(0.45)
    wh = A.swept(A.white(0.2, 201), "band", 500, 2500, width=1.5) * A.adsr(0.2, 0.03, 0.05, 0.8, 0.08)
    A.mix_at(out, wh, 0, 0.8)
    t = A.t_axis(0.22)
    boing = A.osc(A.glide(180, 360, 0.22) * (1 + 0.04 * np.sin(2 * np.pi * 16 * t)), 0.22) * A.exp_env(0.22, 0.07)
    A.mix_at(out, boing, 0.2, 0.9)
    return A.fade(out, fout=0.03)


def coin_shower():
    out = A.silence(1.2)
    r = A.rng(211)
    coin = ((1, 1), (2.4, 0.55), (4.1, 0.3), (6.2, 0.15))
    for i in range(12):
        f = 4200 * (0.93 ** i) * r.uniform(0.97, 1.03)
        A.mix_at(out, A.bell(f, 0.3, decay=0.07, partials=coin), i * 0.075 + r.uniform(0, 0.02), r.uniform(0.5, 0.85))
    return A.fade(out, fout=0.1)


def star_ting():
    out = A.silence(0.5)
    A.mix_at(out, A.bell(2349, 0.45, decay=0.12, partials=((1, 1), (2.76, 0.3), (5.4, 0.1))), 0, 1.0)
    r = A.rng(221)
    for i in range(4):
        A.mix_at(out, A.bell(r.uniform(4500, 7000), 0.12, decay=0.03), 0.06 + i * 0.04, 0.25)
    return A.fade(out, fout=0.05)


def launch():
    """Opening jingle: music-box G5 C6 E6 G6 C7 over a soft string pad, sparkle, short tail."""
    dry = A.silence(2.0)
    for i, n in enumerate(("G5", "C6", "E6", "G6", "C7")):
        A.mix_at(dry, A.musicbox(A.midi_hz(A.note(n)), 1.2, decay=0.45), i * 0.18, 0.6)
    for n in ("C4", "E4", "G4", "C5"):
        A.mix_at(dry, A.pad_voice(A.midi_hz(A.note(n)), 1.7, attack=0.25, release=0.7, bright=0.45), 0.0, 0.18)
    r = A.rng(231)
    for _ in range(9):
        A.mix_at(dry, A.bell(r.uniform(3500, 7000), 0.2, decay=0.05), r.uniform(0.95, 1.35), 0.18)
    out = A.with_reverb(dry, 232, wet=0.35, length=0.5, decay=0.15)
    return A.fade(A.pad_to(out, 2.0), fout=0.35)


# File name -> (maker, length to synthesise in s, hard limit or None)
EFFECTS = [
    ("sound/button.mp3", button, 0.12, None),
    ("sound/Common_button02.mp3", start_chime, 0.45, None),
    ("sound/Common_button4.mp3", ready_chime, 0.6, None),
    ("sound/camera.mp3", camera, 0.35, None),
    ("sound/close.mp3", close, 0.25, None),
    ("sound/popup.mp3", popup, 0.3, None),
    ("sound/Common_lock.mp3", unlock, 0.6, None),
    ("sound/choose_17.mp3", wooden_tap, 0.15, None),
    ("sound/choose_18.mp3", select_sparkle, 0.3, None),
    ("sound/choose_20.mp3", ding, 0.5, None),
    ("sound/UI.mp3", panel_swish, 0.4, 0.5),
    ("sound/Effect.mp3", fanfare, 1.3, None),
    ("sound/spa_facial_cleanser.mp3", foam, 1.2, 1.5),
    ("sound/sfx_shower.mp3", shower, 2.0, None),
    ("sound/spa_essence.mp3", essence, 0.8, 1.0),
    ("sound/spa_paste.mp3", paste, 0.4, None),
    ("sound/spa_clip.mp3", tweezer, 0.3, 0.5),
    ("sound/Spa_spa_013.mp3", hair_dryer, 2.0, None),
    ("sound/MakeUp_007.mp3", sponge, 0.8, 1.0),
    ("sound/acne.mp3", acne, 0.2, None),
    ("sound/bling.mp3", bling, 1.0, 4.0),
    ("sound/Common_heart.mp3", heart, 0.5, None),
    ("sound/Common_spray.mp3", spray, 1.5, None),
    ("sound/Common_wipe.mp3", wipe, 0.4, 0.5),
    ("sound/Common_021.mp3", harp_gliss, 1.5, None),
    ("sound/Common_022.mp3", podium_hop, 0.45, None),
    ("sound/Common_023.mp3", coin_shower, 1.2, None),
    ("sound/starShow.mp3", star_ting, 0.5, None),
    ("sound/launch.mp3", launch, 2.0, 3.0),
]


def build(pack):
    for rel, maker, target, limit in EFFECTS:
        x = maker()
        if limit is not None and len(x) / SR >= limit:
            raise ValueError("%s is %.2f s, over its limit %.2f s" % (rel, len(x) / SR, limit))
        pack.data(rel, A.encode_fx(x, SR))
        pack.preview("%s  %.2f s" % (rel, len(x) / SR), A.picture(x, SR))
