#!/usr/bin/python3
"""Resampling benchmark: the player's resampling (resample_bench) beside scipy and numpy on the
same data, in one invocation.

    bench/run_resample_bench.py [BUILD_DIR]     (default build/release; built here in Release)

- band-limited: 1 M rows x 8 channels captured at 100 kHz, to each board rate, beside
  scipy.signal.resample_poly along the rows;
- linear: 1 M rows x 8 channels on an uneven axis (steps 0.5 to 1.5 ms), to each board rate,
  beside numpy.interp per channel;
- a 10-minute 44.1 kHz stereo WAV (16-bit) loaded and resampled to 2000 rows/s, beside
  soundfile.read and resample_poly.

Each measurement runs in its own process: the best of at least 3 runs in wall-clock time (ours and
libsoxr use every core) and in processor time (all threads). Only ratios within one run count;
rerun on a busy machine.
"""

import os
import subprocess
import sys
import tempfile

from run_audio_bench import WRITE
from run_loader_bench import SOURCE, build, measure

RATES = [500, 1000, 2000]

# The tables resample_bench makes, made the same way, and the reference's call, timed alone.
PYTHON = r"""
import resource, sys, time
import numpy as np
from math import gcd
mode, rate = sys.argv[1], int(sys.argv[2])
rows, channels = 1000000, 8
freqs = np.array([3 + 7 * c for c in range(channels)])

def sines(t):
    return np.sin(2 * np.pi * freqs[None, :] * t[:, None])

if mode == "band-limited":
    from scipy.signal import resample_poly
    t = np.arange(rows) * 1e-5
    v = sines(t)
    g = gcd(rate, 100000)
    work = lambda: resample_poly(v, rate // g, 100000 // g, axis=0)
elif mode == "linear":
    r = np.arange(1, rows, dtype=np.int64)
    steps = 0.0005 + 0.001 * ((r * 7919) % 1000) / 1000
    t = np.concatenate([[0.0], np.cumsum(steps)])
    v = sines(t)
    grid = t[0] + np.arange(int(np.floor((t[-1] - t[0]) * rate)) + 1) / rate
    work = lambda: np.stack([np.interp(grid, t, v[:, c]) for c in range(channels)], axis=1)
else:
    import soundfile
    from scipy.signal import resample_poly
    path = sys.argv[3]
    def work():
        data, source_rate = soundfile.read(path, dtype="float64", always_2d=True)
        g = gcd(rate, source_rate)
        return resample_poly(data, rate // g, source_rate // g, axis=0)

start_peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
best, best_cpu, result = None, None, None
for _ in range(3):
    wall, cpu = time.perf_counter(), time.process_time()
    result = work()
    wall, cpu = time.perf_counter() - wall, time.process_time() - cpu
    if best is None or wall < best:
        best, best_cpu = wall, cpu
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 - start_peak
print(best, peak, len(result), best_cpu)
"""

def row(label, ours, theirs, reference):
    if not ours or not theirs:
        print(f"{label:<28} fails")
        return
    print(f"{label:<28}{ours[0] * 1000:>9.1f}{theirs[0] * 1000:>10.1f}{theirs[0] / ours[0]:>8.1f}x"
          f"{theirs[2] / ours[2]:>9.1f}x  {reference}")


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "release"))
    bench = build(build_dir, "resample_bench")
    python = "/usr/bin/python3"
    print(f"{'case':<28}{'ours ms':>9}{'theirs ms':>10}{'ratio':>9}{'cpu ratio':>10}  reference")
    for mode, reference in [("band-limited", "scipy.signal.resample_poly"), ("linear", "numpy.interp")]:
        for rate in RATES:
            row(f"{mode} to {rate}", measure([bench, mode, str(rate)]),
                measure([python, "-c", PYTHON, mode, str(rate)]), reference)
    # tmpfs where there is one, so that the disk stays out of the comparison.
    where = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(prefix="resample-bench-", dir=where) as tmp:
        wav = os.path.join(tmp, "ten-minutes.wav")
        subprocess.run([python, "-c", WRITE, wav, "10", "44100", "PCM_16"], check=True)
        row("WAV 10 min 44.1 kHz to 2000", measure([bench, "file", wav, "2000"]),
            measure([python, "-c", PYTHON, "wav", "2000", wav]), "soundfile.read + resample_poly")


if __name__ == "__main__":
    main()
