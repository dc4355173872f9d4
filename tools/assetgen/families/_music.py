"""The six background-music loops: a tiny sequencer over the synthesiser.

A track is a chord progression (one chord per bar, scale degrees), a melody
grown deterministically from a seed over those chords (chord tones on strong
beats, steps in between, phrases that repeat with variation), and a handful
of instrument parts. Everything is mixed into a buffer exactly one loop long;
note tails and the reverb wrap around onto the start, so the end flows back
into the beginning without a seam. Stereo, 44.1 kHz, 128 kbit/s, about -20 LUFS.
"""
import numpy as np

from .. import audio as A

SR = A.SR_MUSIC
MAJOR = (0, 2, 4, 5, 7, 9, 11)


class _Cached:
    """The instruments with their samples remembered: progressions repeat the same notes."""

    def __init__(self):
        self._memo = {}

    def __getattr__(self, name):
        fn = getattr(A, name)

        def call(*args, **kw):
            key = (name, args, tuple(sorted(kw.items())))
            if key not in self._memo:
                self._memo[key] = fn(*args, **kw)
            return self._memo[key]
        return call


N = _Cached()


class Loop:
    def __init__(self, bpm, beats_per_bar, bars):
        self.beat = 60.0 / bpm
        self.bpb = beats_per_bar
        self.bars = bars
        self.length = bars * beats_per_bar * self.beat
        self.n = int(round(self.length * SR))
        self.left = np.zeros(self.n)
        self.right = np.zeros(self.n)

    def at(self, bar, beat=0.0):
        return (bar * self.bpb + beat) * self.beat

    def add(self, x, start, gain=1.0, pan=0.0):
        """Adds a mono note at start seconds, panned -1 (left) .. 1 (right), wrapping at the end."""
        gl = gain * np.cos((pan + 1) * np.pi / 4) * 1.4142
        gr = gain * np.sin((pan + 1) * np.pi / 4) * 1.4142
        i = int(round(start * SR)) % self.n
        pos = 0
        while pos < len(x):
            m = min(len(x) - pos, self.n - i)
            self.left[i:i + m] += x[pos:pos + m] * gl
            self.right[i:i + m] += x[pos:pos + m] * gr
            pos += m
            i = 0

    def finish(self, seed, wet=0.22, decay=0.5, lufs=-20.0):
        ir = A.reverb_ir(2.0, seed, SR, decay=decay, stereo=True)
        dry = np.stack([self.left, self.right], axis=1)
        wetl = A.convolve(self.left, ir[:, 0], circular=True)
        wetr = A.convolve(self.right, ir[:, 1], circular=True)
        out = dry + wet * np.stack([wetl, wetr], axis=1)
        return A.normalise(out, SR, lufs, -1.0)


def degree_midi(root, deg, octave=0):
    """Scale degree (0 = tonic, may be negative or above 6) of a major key -> MIDI."""
    o, d = divmod(deg, 7)
    return root + 12 * (o + octave) + MAJOR[d]


def chord_degrees(deg):
    return (deg, deg + 2, deg + 4)


RHYTHMS = {
    3: [(1, 1, 1), (2, 1), (1.5, 0.5, 1), (1, 2), (1, 0.5, 0.5, 1)],
    4: [(1, 1, 1, 1), (1.5, 0.5, 1, 1), (2, 1, 1), (0.5, 0.5, 1, 2), (1, 1, 2), (1, 0.5, 0.5, 2)],
    6: [(3, 3), (2, 1, 2, 1), (1, 1, 1, 3), (3, 2, 1), (2, 1, 3)],
}
ENDINGS = {3: (3,), 4: (2, 2), 6: (6,)}


def make_melody(progression, bpb, seed, phrase=8, low=-1, high=9):
    """[(bar, beat, length in beats, scale degree)] over the progression.

    Phrases of `phrase` bars; a phrase whose opening chords repeat those of the
    phrase before it repeats that phrase's first half, then answers with a new
    second half, so the tune is singable. Each phrase ends on a long chord tone."""
    r = A.rng(seed)
    notes = []
    cur = 4
    prev_start = None
    half = phrase // 2
    for p0 in range(0, len(progression), phrase):
        p1 = min(p0 + phrase, len(progression))
        reuse = (prev_start is not None and
                 progression[p0:p0 + half] == progression[prev_start:prev_start + half])
        for b in range(p0, p1):
            if reuse and b - p0 < half:
                src = [n for n in notes if n[0] == prev_start + (b - p0)]
                notes.extend((b, beat, ln, d) for (_, beat, ln, d) in src)
                cur = src[-1][3]
                continue
            chord = chord_degrees(progression[b])
            last = b == p1 - 1
            rhythm = ENDINGS[bpb] if last else RHYTHMS[bpb][int(r.integers(len(RHYTHMS[bpb])))]
            beat = 0.0
            for ln in rhythm:
                strong = beat == 0 or (bpb == 4 and beat == 2) or (bpb == 6 and beat == 3)
                if strong or last:
                    cands = [c + 7 * o for c in chord for o in (-1, 0, 1)]
                    cands = [c for c in cands if low <= c <= high]
                    cands.sort(key=lambda c: abs(c - cur) + r.uniform(0, 1.5))
                    cur = cands[0]
                else:
                    step = int(r.choice([-2, -1, -1, 1, 1, 2]))
                    if not low <= cur + step <= high:
                        step = -step
                    cur += step
                notes.append((b, beat, ln, cur))
                beat += ln
        prev_start = p0
    return notes


# ---------------------------------------------------------------- the tracks

def track_home():
    """Main theme: dreamy waltz, F major, 138 bpm; music box, strings, pizzicato, harp runs."""
    root = A.note("F4")
    prog = [0, 0, 5, 5, 3, 3, 4, 4,
            0, 0, 5, 5, 1, 4, 0, 0,
            3, 3, 0, 0, 1, 1, 4, 4]
    L = Loop(138, 3, len(prog))
    for bar, beat, ln, d in make_melody(prog, 3, seed=1001):
        m = degree_midi(root, d, 1)
        L.add(N.musicbox(A.midi_hz(m), 1.6, SR, decay=0.55), L.at(bar, beat), 0.5, 0.15)
    for bar, deg in enumerate(prog):
        for i, cd in enumerate(chord_degrees(deg)):
            m = degree_midi(root, cd, -1)
            L.add(N.pad_voice(A.midi_hz(m), 3 * L.beat + 0.5, SR, attack=0.35, release=0.5, bright=0.45),
                  L.at(bar), 0.16, -0.4 + 0.4 * i)
        bass = degree_midi(root, deg, -2)
        L.add(N.pluck(A.midi_hz(bass), 0.6, SR, decay=0.25, harmonics=6), L.at(bar), 0.55, -0.1)
        for b in (1, 2):
            for cd in chord_degrees(deg)[1:]:
                L.add(N.pluck(A.midi_hz(degree_midi(root, cd, -1)), 0.3, SR, decay=0.12, harmonics=4),
                      L.at(bar, b), 0.16, 0.3)
        if bar % 8 == 7:
            steps = [degree_midi(root, deg + k, 0) for k in range(0, 12)]
            for k, m in enumerate(steps):
                L.add(N.pluck(A.midi_hz(m), 0.7, SR, decay=0.3, harmonics=5), L.at(bar, k * 0.25), 0.2, 0.5)
    return L.finish(2001, wet=0.28)


def track_spa():
    """Calm spa track: 4/4 at 80 bpm, C major; marimba and harp arpeggios, airy pad, drops."""
    root = A.note("C4")
    prog = [0, 5, 3, 4, 0, 2, 3, 4, 5, 3, 1, 4]
    L = Loop(80, 4, len(prog))
    r = A.rng(1102)
    for bar, deg in enumerate(prog):
        tones = [degree_midi(root, cd, 0) for cd in chord_degrees(deg)]
        arp = [tones[0], tones[1], tones[2], tones[0] + 12, tones[2], tones[1], tones[0], tones[1]]
        for k, m in enumerate(arp):
            L.add(N.marimba(A.midi_hz(m), 0.8, SR, decay=0.3), L.at(bar, k * 0.5), 0.32, -0.3)
        for k, cd in enumerate(chord_degrees(deg)):
            L.add(N.pluck(A.midi_hz(degree_midi(root, cd, 1)), 1.2, SR, decay=0.6, harmonics=5),
                  L.at(bar, 2 + k * 0.33), 0.13, 0.45)
        for i, cd in enumerate(chord_degrees(deg)):
            L.add(N.pad_voice(A.midi_hz(degree_midi(root, cd, -1)), 4 * L.beat + 0.8, SR, attack=0.9,
                              release=0.9, harmonics=4, bright=0.35), L.at(bar), 0.15, -0.5 + 0.5 * i)
        L.add(N.pluck(A.midi_hz(degree_midi(root, deg, -2)), 2.0, SR, decay=0.7, harmonics=3), L.at(bar), 0.35)
        for _ in range(2):
            d = 0.05
            drop = A.osc(A.glide(r.uniform(900, 1400), r.uniform(1800, 2600), d, SR), d, SR) * A.exp_env(d, 0.015, SR)
            L.add(drop, L.at(bar, r.uniform(0, 4)), 0.12, r.uniform(-0.8, 0.8))
    for bar, beat, ln, d in make_melody(prog, 4, seed=1101, phrase=4):
        if beat in (0.0, 2.0) or ln >= 2:
            L.add(N.bell(A.midi_hz(degree_midi(root, d, 1)), 1.5, SR, decay=0.5), L.at(bar, beat), 0.22, 0.1)
    return L.finish(2002, wet=0.35, decay=0.7)


def track_fashion():
    """Upbeat fashion track: 4/4 at 118 bpm, G major; plucked synth lead, claps on 2 and 4, bouncy bass."""
    root = A.note("G4")
    prog = [0, 4, 5, 3, 0, 4, 5, 3, 3, 0, 1, 4, 0, 4, 3, 4]
    L = Loop(118, 4, len(prog))
    for bar, beat, ln, d in make_melody(prog, 4, seed=1201):
        m = degree_midi(root, d, 0)
        L.add(N.pluck(A.midi_hz(m), 0.45, SR, decay=0.18, harmonics=9, bright=0.8), L.at(bar, beat), 0.42, 0.15)
    clap_src = [A.filt(A.white(0.12, 1210 + k, SR), "band", 900, 3500, sr=SR) for k in range(2)]
    for bar, deg in enumerate(prog):
        for b in (1, 3):
            c = clap_src[b // 2]
            env = A.exp_env(0.12, 0.03, SR)
            burst = c * env
            for k, off in enumerate((0.0, 0.008, 0.017)):
                L.add(burst, L.at(bar, b) + off, 0.3 if k == 2 else 0.18, -0.15)
        bass = degree_midi(root, deg, -2)
        for k in range(8):
            m = bass + (12 if k % 2 else 0)
            L.add(N.pluck(A.midi_hz(m), 0.25, SR, decay=0.1, harmonics=5, bright=0.7), L.at(bar, k * 0.5), 0.4, 0)
        for b in (0.5, 2.5):
            for i, cd in enumerate(chord_degrees(deg)):
                L.add(N.pluck(A.midi_hz(degree_midi(root, cd, -1)), 0.2, SR, decay=0.07, harmonics=6),
                      L.at(bar, b), 0.1, -0.5 + 0.5 * i)
        hat = A.filt(A.white(0.04, 1220 + bar, SR), "high", 7000, sr=SR) * A.exp_env(0.04, 0.01, SR)
        for k in range(8):
            L.add(hat, L.at(bar, k * 0.5 + 0.25), 0.08, 0.4)
    return L.finish(2003, wet=0.15, decay=0.35)


def track_beauty():
    """Light sparkly track: 4/4 at 100 bpm, D major; celesta melody, warm pad, soft shaker."""
    root = A.note("D4")
    prog = [0, 3, 5, 4, 0, 3, 1, 4, 5, 3, 0, 4, 0, 3, 4, 4]
    L = Loop(100, 4, len(prog))
    for bar, beat, ln, d in make_melody(prog, 4, seed=1301):
        m = degree_midi(root, d, 1)
        v = N.bell(A.midi_hz(m), 1.2, SR, decay=0.35, partials=((1, 1), (4.0, 0.3), (8.0, 0.05)))
        L.add(v, L.at(bar, beat), 0.4, 0.1)
    shaker = [A.filt(A.white(0.06, 1310 + k, SR), "band", 4000, 11000, sr=SR) * A.adsr(0.06, 0.015, 0.01, 0.6, 0.04, SR)
              for k in range(4)]
    for bar, deg in enumerate(prog):
        for i, cd in enumerate(chord_degrees(deg)):
            L.add(N.pad_voice(A.midi_hz(degree_midi(root, cd, -1)), 4 * L.beat + 0.6, SR, attack=0.5,
                              release=0.7, harmonics=5, bright=0.5), L.at(bar), 0.16, -0.45 + 0.45 * i)
        L.add(N.pluck(A.midi_hz(degree_midi(root, deg, -2)), 1.2, SR, decay=0.45, harmonics=4), L.at(bar), 0.4)
        L.add(N.pluck(A.midi_hz(degree_midi(root, deg + 4, -2)), 1.0, SR, decay=0.4, harmonics=4), L.at(bar, 2), 0.3)
        for k in range(16):
            L.add(shaker[k % 4], L.at(bar, k * 0.25), 0.1 if k % 2 else 0.16, 0.35)
    return L.finish(2004, wet=0.25, decay=0.5)


def track_wings():
    """Airy magical track: 6/8 (84 dotted quarters per minute), E-flat major; flute lead,
    chimes and shimmering arpeggios. 16 bars, then 8 more with a varied melody."""
    root = A.note("Eb4")
    prog = [0, 3, 0, 4, 5, 3, 1, 4, 0, 3, 0, 4, 5, 3, 4, 4,
            3, 4, 2, 5, 1, 4, 0, 4]
    L = Loop(84 * 3, 6, len(prog))
    for bar, beat, ln, d in make_melody(prog, 6, seed=1401):
        m = degree_midi(root, d, 1)
        L.add(A.flute(A.midi_hz(m), ln * L.beat + 0.05, SR, seed=bar * 10 + int(beat)), L.at(bar, beat), 0.34, 0.05)
    for bar, deg in enumerate(prog):
        tones = [degree_midi(root, cd, 1) for cd in chord_degrees(deg)]
        seq = tones + [tones[0] + 12] + tones[::-1][:2]
        for k in range(12):
            m = seq[k % 6]
            L.add(N.bell(A.midi_hz(m), 0.5, SR, decay=0.14, partials=((1, 1), (3.0, 0.1))),
                  L.at(bar, k * 0.5), 0.11, 0.5 if k % 2 else -0.5)
        for i, cd in enumerate(chord_degrees(deg)):
            L.add(N.pad_voice(A.midi_hz(degree_midi(root, cd, -1)), 6 * L.beat + 0.7, SR, attack=0.6,
                              release=0.8, harmonics=4, bright=0.4), L.at(bar), 0.15, -0.4 + 0.4 * i)
        L.add(N.pluck(A.midi_hz(degree_midi(root, deg, -2)), 1.4, SR, decay=0.5, harmonics=3), L.at(bar), 0.35)
        if bar % 4 == 0:
            L.add(N.bell(A.midi_hz(degree_midi(root, deg, 2)), 2.0, SR, decay=0.8), L.at(bar, 3), 0.14, 0.6)
    return L.finish(2005, wet=0.38, decay=0.8)


def track_ball():
    """Festive ballroom waltz: 3/4 at 160 bpm, B-flat major; bell melody, brass pad, timpani."""
    root = A.note("Bb3")
    prog = [0, 0, 3, 3, 4, 4, 0, 0,
            0, 0, 3, 3, 1, 4, 0, 0,
            5, 5, 2, 2, 3, 3, 4, 4,
            0, 0, 3, 3, 4, 4, 0, 4]
    L = Loop(160, 3, len(prog))
    for bar, beat, ln, d in make_melody(prog, 3, seed=1501):
        m = degree_midi(root, d, 1)
        L.add(N.bell(A.midi_hz(m), 1.0, SR, decay=0.3, partials=((1, 1), (2.0, 0.3), (3.0, 0.12), (4.2, 0.08))),
              L.at(bar, beat), 0.45, 0.1)
    r = A.rng(1502)
    for bar, deg in enumerate(prog):
        for i, cd in enumerate(chord_degrees(deg)):
            f = A.midi_hz(degree_midi(root, cd, 0))
            brass = A.soft_saw(f, 3 * L.beat + 0.2, SR, harmonics=9, vibrato=(5.0, 0.003))
            brass = A.filt(brass, "low", 2200, sr=SR) * A.adsr(3 * L.beat + 0.2, 0.08, 0.3, 0.6, 0.2, SR)
            L.add(brass, L.at(bar), 0.07, -0.45 + 0.45 * i)
        f0 = A.midi_hz(degree_midi(root, deg, -2) if deg < 4 else degree_midi(root, deg - 7, -1))
        t = A.t_axis(0.7, SR)
        timp = np.sin(2 * np.pi * np.cumsum(f0 * (1 + 0.15 * np.exp(-t / 0.03))) / SR) * np.exp(-t / 0.25)
        timp += A.filt(r.standard_normal(len(t)) * 0.3, "low", 400, sr=SR) * np.exp(-t / 0.03)
        L.add(timp, L.at(bar), 0.5, -0.05)
        for b in (1, 2):
            for cd in chord_degrees(deg)[1:]:
                L.add(N.pluck(A.midi_hz(degree_midi(root, cd, 0)), 0.3, SR, decay=0.1, harmonics=5),
                      L.at(bar, b), 0.14, 0.35)
    return L.finish(2006, wet=0.25, decay=0.6)


TRACKS = {
    1: track_home, 2: track_spa, 3: track_fashion, 4: track_beauty, 5: track_wings, 6: track_ball,
}


def build_track(pack, number):
    x = TRACKS[number]()
    pack.data("sound/BGM_%d.mp3" % number, A.lame_encode(x, SR, 128, stereo=True, quality=5))
    pack.preview("sound/BGM_%d.mp3  %.1f s (first 12 s)" % (number, len(x) / SR),
                 A.picture(x[:12 * SR], SR, width=600, height=140))
