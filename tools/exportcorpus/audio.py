"""Audio files as sound tools write them through libsndfile: WAV of 16 and 24 bits and of floats,
FLAC, and a 48 kHz recording resampled onto the board's rate."""

import io
import struct

import numpy as np
import soundfile

from .signals import cosine, grid, record_phase, ripple, sine, square
from .writing import BAND_LIMITED, WRITTEN_EPOCH, Export


def sound(frames, rate, subtype, kind):
    buffer = io.BytesIO()
    soundfile.write(buffer, frames, rate, subtype=subtype, format=kind)
    data = bytearray(buffer.getvalue())
    # A float WAV's peak chunk carries the time it was written, after its version.
    at = data.find(b"PEAK")
    if at >= 0:
        data[at + 12:at + 16] = struct.pack("<I", WRITTEN_EPOCH)
    return bytes(data)


def wav_16_bits():
    rate = 1000
    ints = np.round(sine(np.arange(500) / rate, 8, 29000)).astype(np.int16)
    return Export("audio-wav-pcm16.wav", sound(ints, rate, "PCM_16", "WAV"),
                  ["--board-range", "±5V", "--full-scale", "4"], rate, (ints / 32768 * 4)[:, None],
                  ["WAV, 16-bit, 1 channel at 1,000 Hz, full scale ±4 V"],
                  holds="16-bit mono at 1,000 Hz, full scale played as ±4 V")


def wav_24_bits():
    rate = 2000
    t = np.arange(400) / rate
    ints = np.round(np.column_stack([sine(t, 12, 7e6), sine(t, 30, 3e6, -2e6)])).astype(np.int32)
    # libsndfile takes 32-bit words and keeps their upper 24 bits.
    return Export("audio-wav-pcm24.wav", sound(ints * 256, rate, "PCM_24", "WAV"),
                  ["--board-range", "+-10V", "--full-scale", "10"], rate, ints / 2 ** 23 * 10,
                  ["WAV, 24-bit, 2 channels at 2,000 Hz, full scale ±10 V"],
                  holds="24-bit stereo at 2,000 Hz, full scale played as ±10 V")


def wav_floats():
    rate = 500
    t = np.arange(250) / rate
    frames = np.column_stack([sine(t, 2, 0.5, 0.5), square(t, 4, 0.1, 0.9)]).astype(np.float32)
    return Export("audio-wav-float.wav", sound(frames, rate, "FLOAT", "WAV"),
                  ["--board-range", "0-5V", "--full-scale", "5"], rate, frames.astype(float) * 5,
                  ["WAV, 32-bit float, 2 channels at 500 Hz, full scale ±5 V"],
                  holds="32-bit float stereo at 500 Hz, 0 to 1, played on 0-5V")


def flac():
    rate = 2000
    t = np.arange(600) / rate
    ints = np.round(np.column_stack([sine(t, 20, 20000), sine(t, 7, 12000, 4000)])).astype(np.int16)
    return Export("audio-flac-pcm16.flac", sound(ints, rate, "PCM_16", "FLAC"), ["--board-range", "±5V"],
                  rate, ints / 32768, ["FLAC, 16-bit, 2 channels at 2,000 Hz, full scale ±1 V"],
                  holds="16-bit FLAC stereo at 2,000 Hz")


def wav_48_khz():
    points, source, rate = 4800, 48000, 1000

    def below_half_the_rate(x):
        return [0.6 * cosine(x, 5), 0.8 * cosine(x, 2)]

    x = record_phase(np.arange(points) / source, 0.0, points, 1 / source)
    held = below_half_the_rate(x)
    ints = np.round(np.column_stack([held[0] + ripple(x, 300), held[1]]) * 32767).astype(np.int16)
    at = record_phase(grid(0, round(points / source * rate), rate), 0.0, points, 1 / source)
    return Export("audio-wav-48k.wav", sound(ints, source, "PCM_16", "WAV"), ["--board-range", "±5V"], rate,
                  np.column_stack(below_half_the_rate(at)) * 32767 / 32768,
                  ["WAV, 16-bit, 2 channels at 48,000 Hz, full scale ±1 V", "to 100 rows at 1,000 rows/s"],
                  BAND_LIMITED, "16-bit stereo at 48 kHz, 50 and 20 Hz, a 3 kHz tone on channel 1, "
                                "played at 1,000 rows/s")


EXPORTS = [wav_16_bits, wav_24_bits, wav_floats, flac, wav_48_khz]
