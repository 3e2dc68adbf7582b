#!/usr/bin/env python3
"""Synthesizes the start-up chime, resources/sounds/Snd1.wav.

PCM, mono, 16 bits, 11025 samples per second, 3.6 seconds: three bell strokes
rising through a major triad (E5, G5, C6) and the triad rung together, each
stroke a few inharmonic partials with their own decay, as a small bell has.
Standard library only; the output is the same on every run.
"""

import math
import os
import struct
import wave

RATE = 11025
LENGTH = 3.6
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "sounds", "Snd1.wav")

# (ratio to the struck note, relative loudness, decay time in seconds)
PARTIALS = [(1.0, 1.0, 1.1), (2.0, 0.45, 0.6), (2.76, 0.25, 0.35), (5.4, 0.08, 0.15)]

# (start in seconds, frequency in Hz, loudness)
STROKES = [
    (0.00, 659.25, 0.8),
    (0.30, 783.99, 0.8),
    (0.60, 1046.50, 0.8),
    (1.10, 659.25, 0.5),
    (1.10, 783.99, 0.5),
    (1.10, 1046.50, 0.6),
]


def sample(t):
    v = 0.0
    for start, freq, loud in STROKES:
        dt = t - start
        if dt < 0:
            continue
        attack = min(1.0, dt / 0.004)
        for ratio, amp, decay in PARTIALS:
            f = freq * ratio
            if f >= RATE / 2:
                continue
            v += loud * amp * attack * math.exp(-dt / decay) * math.sin(2 * math.pi * f * dt)
    # A gentle fade over the last 0.4 s so the sound ends in silence.
    tail = LENGTH - t
    if tail < 0.4:
        v *= max(0.0, tail / 0.4)
    return v


def main():
    count = int(RATE * LENGTH)
    values = [sample(i / RATE) for i in range(count)]
    peak = max(abs(v) for v in values) or 1.0
    scale = 0.7 * 32767 / peak
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in values)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with wave.open(OUT, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


if __name__ == "__main__":
    main()
