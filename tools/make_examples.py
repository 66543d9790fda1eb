#!/usr/bin/env python3
"""Writes the example waveform tables of the player into ondula/examples/.

The player plays 1000 rows per second. Each name says the waveform, its frequency or channel
count, and the range to choose: "0-5V" tables stay within 0 to 5 V, "bipolar" ones within
±4 V and suit "±5V" or "±10V".

    tools/make_examples.py            (re)writes the examples
"""

import math
import pathlib

RATE = 1000  # rows per second
OUT = pathlib.Path(__file__).resolve().parent.parent / "ondula" / "examples"


def volts(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def write(name, rows, separator="\t", header=None):
    lines = [header] if header else []
    lines += [separator.join(volts(v) for v in row) for row in rows]
    (OUT / name).write_text("\n".join(lines) + "\n", encoding="ascii", newline="\n")


def seconds(n):
    return range(int(n * RATE))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write("sine-10Hz-bipolar.txt",
          [[4 * math.sin(2 * math.pi * 10 * i / RATE)] for i in seconds(2)])
    write("square-5Hz-0-5V.txt",
          [[5 if (i * 5 * 2 // RATE) % 2 == 0 else 0] for i in seconds(2)])
    write("ramp-1Hz-0-5V.txt",
          [[5 * (i % RATE) / RATE] for i in seconds(2)])
    # Eight steps of 0.625 V, 125 ms each; channel c starts c steps higher, so each channel
    # shows at a glance which output it is on.
    write("staircase-8ch-0-5V.txt",
          [[0.625 * ((i * 8 // RATE + c) % 8) for c in range(8)] for i in seconds(2)])
    write("header-sine-cosine-bipolar.csv",
          [[4 * math.sin(2 * math.pi * 2 * i / RATE), 4 * math.cos(2 * math.pi * 2 * i / RATE)]
           for i in seconds(1)],
          separator=",", header="sine,cosine")


if __name__ == "__main__":
    main()
