#!/usr/bin/env python3
"""Synthesises the notification sounds (our own): short mono 16-bit WAVs, named without an
extension as the player expects, in wave/ next to this script. The files are committed; run
this again after changing a sound."""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050


def tone(notes, volume=0.4):
    """Samples of consecutive (frequency, seconds) notes, each with a quick fade in and out."""
    samples = []
    for frequency, seconds in notes:
        count = int(RATE * seconds)
        for i in range(count):
            envelope = min(1.0, i / (0.01 * RATE), (count - i) / (0.04 * RATE))
            samples.append(volume * envelope * math.sin(2 * math.pi * frequency * i / RATE))
    return samples


SOUNDS = {
    "system": tone([(880, 0.12), (660, 0.18)]),
    "message": tone([(1046, 0.09), (1318, 0.14)]),
    "heavy": tone([(220, 0.25), (165, 0.3)], volume=0.6),
    "voice": tone([(523, 0.1), (659, 0.1), (784, 0.16)]),
}

os.makedirs(os.path.join(HERE, "wave"), exist_ok=True)
for name, samples in SOUNDS.items():
    with wave.open(os.path.join(HERE, "wave", name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))
