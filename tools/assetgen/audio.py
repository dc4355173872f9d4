"""A small synthesiser for the game's sounds, and the MP3 encoder step.

Everything is numpy on float64 arrays in -1 .. 1; randomness comes from
seeded generators, so the same code always gives the same samples, and LAME
(a pure function of its input and options) turns them into the same bytes.

Filters are applied in the frequency domain (the sounds are short, and the
music loops are filtered circularly, which keeps their ends joined).
"""
import math
import os
import subprocess
import tempfile
import wave

import numpy as np

SR_FX = 22050
SR_MUSIC = 44100


# ---------------------------------------------------------------- basics

def rng(seed):
    return np.random.default_rng(seed)


def t_axis(dur, sr=SR_FX):
    return np.arange(int(round(dur * sr))) / sr


def silence(dur, sr=SR_FX):
    return np.zeros(int(round(dur * sr)))


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    n = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def phase_of(freq, n, sr):
    """Running phase for a constant or per-sample frequency."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return 2 * np.pi * np.cumsum(f) / sr


def osc(freq, dur, sr=SR_FX, shape="sine", phase0=0.0):
    n = int(round(dur * sr))
    ph = phase_of(freq, n, sr) + phase0
    if shape == "sine":
        return np.sin(ph)
    if shape == "tri":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    raise ValueError(shape)


def glide(f0, f1, dur, sr=SR_FX, curve="exp"):
    n = int(round(dur * sr))
    x = np.linspace(0, 1, n, endpoint=False)
    if curve == "exp":
        return f0 * (f1 / f0) ** x
    return f0 + (f1 - f0) * x


def exp_env(dur, decay, sr=SR_FX, attack=0.002):
    """Fast attack, exponential decay with time constant `decay` seconds."""
    t = t_axis(dur, sr)
    env = np.exp(-t / decay)
    if attack > 0:
        env *= np.clip(t / attack, 0, 1)
    return env


def adsr(dur, a, d, s, r, sr=SR_FX):
    n = int(round(dur * sr))
    t = np.arange(n) / sr
    env = np.where(t < a, t / max(a, 1e-6), 1.0)
    env = np.where((t >= a) & (t < a + d), 1 - (1 - s) * (t - a) / max(d, 1e-6), env)
    env = np.where(t >= a + d, s, env)
    rel_start = max(0.0, dur - r)
    env = np.where(t > rel_start, env * np.clip((dur - t) / max(r, 1e-6), 0, 1), env)
    return env


def fade(x, fin=0.0, fout=0.005, sr=SR_FX):
    x = x.copy()
    ni, no = int(fin * sr), int(fout * sr)
    if ni > 0:
        x[:ni] *= np.linspace(0, 1, ni)
    if no > 0:
        x[-no:] *= np.linspace(1, 0, no)
    return x


def mix_at(dst, src, start, gain=1.0, sr=SR_FX, wrap=False):
    """Adds src into dst at start seconds; wrap=True folds overflow onto the start (loops)."""
    i = int(round(start * sr))
    n = len(src)
    if wrap:
        idx = (i + np.arange(n)) % len(dst)
        np.add.at(dst, idx, src * gain)
        return dst
    if i >= len(dst):
        return dst
    m = min(n, len(dst) - i)
    dst[i:i + m] += src[:m] * gain
    return dst


def pad_to(x, dur, sr=SR_FX):
    n = int(round(dur * sr))
    if len(x) >= n:
        return x[:n]
    return np.concatenate([x, np.zeros(n - len(x))])


# ---------------------------------------------------------------- noise and filters

def white(dur, seed, sr=SR_FX):
    return rng(seed).standard_normal(int(round(dur * sr))) * 0.3


def pink(dur, seed, sr=SR_FX):
    n = int(round(dur * sr))
    spectrum = np.fft.rfft(rng(seed).standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / sr)
    spectrum[1:] /= np.sqrt(f[1:])
    spectrum[0] = 0
    x = np.fft.irfft(spectrum, n)
    return x / (np.max(np.abs(x)) + 1e-12) * 0.5


def _response(f, kind, f1, f2=None, order=2):
    f = np.maximum(f, 1e-3)
    if kind == "low":
        return 1 / np.sqrt(1 + (f / f1) ** (2 * order))
    if kind == "high":
        return 1 / np.sqrt(1 + (f1 / f) ** (2 * order))
    if kind == "band":
        return _response(f, "high", f1, order=order) * _response(f, "low", f2, order=order)
    if kind == "peak":  # resonance at f1 with bandwidth f2
        return 1 / np.sqrt(1 + ((f - f1) / (f2 / 2)) ** 2)
    raise ValueError(kind)


def filt(x, kind, f1, f2=None, order=2, sr=SR_FX):
    """Zero-phase filter of the whole signal (circular: fine for loops and padded one-shots)."""
    n = len(x)
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / sr)
    return np.fft.irfft(spectrum * _response(f, kind, f1, f2, order), n)


def swept(x, kind, f_start, f_end, width=None, sr=SR_FX, block=512):
    """Time-varying filter: windowed blocks (Hann, half overlap), each with its own cut-off."""
    n = len(x)
    hop = block // 2
    win = np.hanning(block + 1)[:-1]
    out = np.zeros(n + block)
    xp = np.concatenate([x, np.zeros(block)])
    f = np.fft.rfftfreq(block, 1 / sr)
    for i in range(0, n, hop):
        frac = min(1.0, i / max(1, n - 1))
        fc = f_start * (f_end / f_start) ** frac
        seg = xp[i:i + block] * win
        if kind == "band":
            resp = _response(f, "band", fc / width, fc * width)
        else:
            resp = _response(f, kind, fc)
        out[i:i + block] += np.fft.irfft(np.fft.rfft(seg) * resp, block)
    return out[:n]


# ---------------------------------------------------------------- instruments (one-shots)

def bell(freq, dur, sr=SR_FX, decay=0.5, bright=1.0, partials=((1, 1.0), (2.76, 0.35), (5.4, 0.15), (8.93, 0.06))):
    t = t_axis(dur, sr)
    out = np.zeros(len(t))
    for ratio, amp in partials:
        f = freq * ratio
        if f > sr / 2 * 0.95:
            continue
        d = decay / (1 + (ratio - 1) * 0.6 / bright)
        out += amp * np.sin(2 * np.pi * f * t) * np.exp(-t / d)
    return out * np.clip(t / 0.0015, 0, 1)


def pluck(freq, dur, sr=SR_FX, decay=0.4, harmonics=8, bright=0.6):
    """Harp / pizzicato: decaying harmonics, higher ones fade faster."""
    t = t_axis(dur, sr)
    out = np.zeros(len(t))
    for k in range(1, harmonics + 1):
        f = freq * k
        if f > sr / 2 * 0.9:
            break
        out += (bright ** (k - 1)) / k * np.sin(2 * np.pi * f * t) * np.exp(-t * k / decay * 0.5 - t / decay)
    return out * np.clip(t / 0.002, 0, 1)


def musicbox(freq, dur, sr=SR_FX, decay=0.7):
    return bell(freq, dur, sr, decay=decay, partials=((1, 1.0), (3.0, 0.18), (4.2, 0.1), (6.8, 0.04)))


def marimba(freq, dur, sr=SR_FX, decay=0.35):
    t = t_axis(dur, sr)
    x = np.sin(2 * np.pi * freq * t) * np.exp(-t / decay) + 0.25 * np.sin(2 * np.pi * freq * 4 * t) * np.exp(-t / (decay * 0.2))
    return x * np.clip(t / 0.002, 0, 1)


def soft_saw(freq, dur, sr=SR_FX, harmonics=10, detune=0.0, vibrato=(0, 0)):
    """Band-limited saw by additive synthesis; optional slow vibrato."""
    n = int(round(dur * sr))
    t = np.arange(n) / sr
    fm = freq * (1 + detune)
    if vibrato[1] > 0:
        fm = fm * (1 + vibrato[1] * np.sin(2 * np.pi * vibrato[0] * t))
    ph = phase_of(fm, n, sr)
    out = np.zeros(n)
    top = float(np.max(fm))
    for k in range(1, harmonics + 1):
        if top * k > sr / 2 * 0.9:
            break
        out += np.sin(k * ph) / k
    return out


def pad_voice(freq, dur, sr=SR_FX, attack=0.4, release=0.6, harmonics=6, bright=0.5):
    n = int(round(dur * sr))
    t = np.arange(n) / sr
    out = np.zeros(n)
    for det in (-0.004, 0.0, 0.0045):
        ph = phase_of(freq * (1 + det), n, sr)
        for k in range(1, harmonics + 1):
            if freq * k > sr / 2 * 0.9:
                break
            out += (bright ** (k - 1)) * np.sin(k * ph + det * 1000 * k) / k
    env = np.clip(t / attack, 0, 1) * np.clip((dur - t) / release, 0, 1)
    return out * env / 3


def flute(freq, dur, sr=SR_FX, seed=0):
    n = int(round(dur * sr))
    t = np.arange(n) / sr
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - 0.15) / 0.2, 0, 1)
    ph = phase_of(freq * vib, n, sr)
    x = np.sin(ph) + 0.12 * np.sin(2 * ph) + 0.04 * np.sin(3 * ph)
    breath = filt(rng(seed).standard_normal(n), "band", freq * 0.8, freq * 3) * 0.04
    env = np.clip(t / 0.06, 0, 1) * np.clip((dur - t) / 0.12, 0, 1)
    return (x + breath) * env


# ---------------------------------------------------------------- levels

def k_weighted(x, sr):
    n = len(x)
    if n < 16:
        return x
    size = 1 << (n - 1).bit_length()
    spectrum = np.fft.rfft(x, size)
    f = np.maximum(np.fft.rfftfreq(size, 1 / sr), 1e-3)
    hp = 1 / np.sqrt(1 + (38.0 / f) ** 4)           # the RLB high-pass
    shelf = 1 + (10 ** (4.0 / 20) - 1) / (1 + (1500.0 / f) ** 2)  # +4 dB above ~1.5 kHz
    return np.fft.irfft(spectrum * hp * shelf, size)[:n]


def loudness(x, sr):
    """Integrated loudness (LUFS) of a mono or (n, 2) signal, gated at -70 LUFS on 400 ms blocks."""
    chans = [x] if x.ndim == 1 else [x[:, 0], x[:, 1]]
    kw = [k_weighted(c, sr) for c in chans]
    blk = int(0.4 * sr)
    hop = int(0.1 * sr)
    n = len(kw[0])
    if n <= blk:
        ms = sum(np.mean(c ** 2) for c in kw)
        return -0.691 + 10 * math.log10(max(ms, 1e-12))
    powers = []
    for i in range(0, n - blk + 1, hop):
        powers.append(sum(np.mean(c[i:i + blk] ** 2) for c in kw))
    powers = np.array(powers)
    lk = -0.691 + 10 * np.log10(np.maximum(powers, 1e-12))
    keep = powers[lk > -70]
    if len(keep) == 0:
        return -70.0
    rel = -0.691 + 10 * math.log10(np.mean(keep)) - 10
    keep2 = powers[(lk > -70) & (lk > rel)]
    return -0.691 + 10 * math.log10(np.mean(keep2 if len(keep2) else keep))


def normalise(x, sr, lufs=-18.0, peak_db=-3.0):
    """Gain to the target loudness, never above the peak ceiling (no clipping)."""
    peak = np.max(np.abs(x)) + 1e-12
    g_peak = 10 ** (peak_db / 20) / peak
    g_loud = 10 ** ((lufs - loudness(x, sr)) / 20)
    return x * min(g_peak, g_loud)


def trim_silence(x, thresh=0.004, keep_head=0.0, keep_tail=0.03, sr=SR_FX):
    idx = np.nonzero(np.abs(x) > thresh)[0]
    if len(idx) == 0:
        return x
    a = max(0, idx[0] - int(keep_head * sr))
    b = min(len(x), idx[-1] + int(keep_tail * sr))
    return x[a:b]


# ---------------------------------------------------------------- reverb

def reverb_ir(dur, seed, sr=SR_FX, decay=0.35, stereo=False):
    n = int(dur * sr)
    t = np.arange(n) / sr
    r = rng(seed)
    chans = 2 if stereo else 1
    ir = r.standard_normal((n, chans)) * np.exp(-t / decay)[:, None]
    ir[: int(0.008 * sr)] = 0
    ir = ir / np.sqrt(np.sum(ir ** 2, axis=0, keepdims=True))
    return ir if stereo else ir[:, 0]


def convolve(x, ir, circular=False):
    """FFT convolution; circular=True wraps the tail onto the start (seamless loops)."""
    n = len(x) + len(ir) - 1
    size = 1 << (n - 1).bit_length()  # a power of two: the FFT of an odd loop length is slow
    y = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:n]
    if circular:
        out = y[:len(x)].copy()
        tail = y[len(x):]
        out[:len(tail)] += tail
        return out
    return y


def with_reverb(x, seed, wet=0.25, sr=SR_FX, length=0.6, decay=0.25):
    """One-shot with a short tail appended."""
    ir = reverb_ir(length, seed, sr, decay)
    y = convolve(x, ir)
    dry = np.concatenate([x, np.zeros(len(y) - len(x))])
    return dry * (1 - wet * 0.5) + y * wet


# ---------------------------------------------------------------- output

def to_pcm16(x):
    y = np.clip(x, -1.0, 1.0)
    return (np.round(y * 32767.0)).astype("<i2").tobytes()


def write_wav(path, x, sr, stereo=False):
    with wave.open(path, "wb") as w:
        w.setnchannels(2 if stereo else 1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(to_pcm16(x.reshape(-1) if stereo else x))


def lame_encode(x, sr, bitrate, stereo=False, quality=2):
    """MP3 bytes from float samples (mono array or (n, 2)); constant bit rate, LAME info header kept.

    quality is LAME's -q (0 best and slowest .. 9); the long music loops use 5, which
    halves their encoding time at no audible cost at 128 kbit/s."""
    # LAME reads a WAV file (its raw stdin path may seek) and writes its information header
    # (delay and padding, for gapless decoding) by seeking back to the start of the output,
    # so both ends are real files.
    with tempfile.TemporaryDirectory(prefix="assetgen-") as d:
        src, out = os.path.join(d, "in.wav"), os.path.join(d, "out.mp3")
        write_wav(src, x, sr, stereo)
        cmd = ["lame", "-m", "j" if stereo else "m", "-b", str(bitrate), "--cbr", "-q", str(quality),
               "--resample", "%g" % (sr / 1000.0), "--noreplaygain", "--silent", src, out]
        res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        data = b""
        if os.path.exists(out):
            with open(out, "rb") as f:
                data = f.read()
    if res.returncode != 0 or not data:
        raise RuntimeError("lame failed: %s" % res.stderr.decode(errors="replace"))
    return data


def encode_fx(x, sr=SR_FX, lufs=-18.0, peak_db=-3.0):
    return lame_encode(normalise(x, sr, lufs, peak_db), sr, 64)


def read_wav(path):
    with wave.open(path, "rb") as w:
        sr = w.getframerate()
        ch = w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32768.0
    if ch > 1:
        data = data.reshape(-1, ch).mean(axis=1)
    return data, sr


def espeak(text, voice, pitch, speed, extra=()):
    """Speaks text with espeak-ng into a float array at its native 22.05 kHz."""
    fd, path = tempfile.mkstemp(suffix=".wav")
    os.close(fd)
    try:
        cmd = ["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", path] + list(extra) + [text]
        res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if res.returncode != 0:
            raise RuntimeError("espeak-ng failed: %s" % res.stderr.decode(errors="replace"))
        return read_wav(path)
    finally:
        os.remove(path)


def resample(x, sr_from, sr_to):
    if sr_from == sr_to:
        return x
    n = int(round(len(x) * sr_to / sr_from))
    return np.interp(np.arange(n) * sr_from / sr_to, np.arange(len(x)), x)


# ---------------------------------------------------------------- contact-sheet view

def picture(x, sr, width=300, height=120):
    """A small look at a sound for the contact sheet: waveform envelope over a log spectrogram."""
    from PIL import Image
    mono = x if x.ndim == 1 else x.mean(axis=1)
    mono = mono / (np.max(np.abs(mono)) + 1e-12)
    spec_h = height - 40
    img = np.zeros((height, width, 3), dtype=np.uint8)
    img[:] = (36, 24, 56)
    # Spectrogram: columns of windowed FFT magnitudes on a log-frequency axis (50 Hz .. sr/2).
    win = 1024 if sr > 30000 else 512
    hop = max(1, len(mono) // width)
    padded = np.concatenate([np.zeros(win // 2), mono, np.zeros(win)])
    freqs = np.fft.rfftfreq(win, 1 / sr)
    rows = np.geomspace(50, sr / 2, spec_h)
    idx = np.clip(np.searchsorted(freqs, rows), 0, len(freqs) - 1)
    w = np.hanning(win)
    for col in range(width):
        a = col * hop
        seg = padded[a:a + win]
        mag = 20 * np.log10(np.abs(np.fft.rfft(seg * w))[idx] + 1e-9)
        level = np.clip((mag + 20) / 70.0 + 0.3, 0, 1)[::-1]
        img[40:, col, 0] = (level * 255).astype(np.uint8)
        img[40:, col, 1] = (level ** 2 * 200).astype(np.uint8)
        img[40:, col, 2] = (level ** 0.5 * 180 + 40).clip(0, 255).astype(np.uint8)
    # Envelope: peak per column, drawn as a bar around the centre line of the top band.
    cols = np.array_split(np.abs(mono), width)
    for col, c in enumerate(cols):
        pk = float(c.max()) if len(c) else 0.0
        half = min(19, int(round(pk * 19)))
        img[20 - half:21 + half, col] = (255, 200, 225)
    return Image.fromarray(img, "RGB").convert("RGBA")
