"""Oscilloscopes' CSV exports: an index with the header's start and step, key and value columns
beside time and volts, time and volts under names with units, names over a units line."""

import numpy as np

from .signals import cosine, grid, record_phase, ripple, sine, square
from .writing import BAND_LIMITED, Export, kept, table_lines, text_bytes


def index_increment():
    rate, start, rows = 2000, -0.025, 100
    t = grid(start, rows, rate)
    ch1 = kept(sine(t, 50, 2.0), ".2e")
    ch2 = kept(square(t, 100, 0.0, 3.3), ".2e")
    lines = ["X,CH1,CH2,Start,Increment,", f"Sequence,Volt,Volt,{start:.6e},{1 / rate:.6e}"]
    lines += [f"{n},{a:.2e},{b:.2e}," for n, (a, b) in enumerate(zip(ch1, ch2))]
    return Export("scope-index-increment.csv", text_bytes(lines), ["--board-range", "±5V"], rate,
                  np.column_stack([ch1, ch2]), ["index column 1, start -25 ms, step 0.5 ms from the header"],
                  holds="an index with its start and step in the header, 2 channels at 0.5 ms")


def four_channels_index_increment():
    start, step, points, rate = -0.05, 5e-5, 2000, 1000

    def below_half_the_rate(t):
        x = record_phase(t, start, points, step)
        return [1.5 * cosine(x, 1), 2.0 * cosine(x, 2), 0.5 + cosine(x, 3), -1.0 + 0.8 * cosine(x, 1)]

    t = grid(start, points, 1 / step)
    written = below_half_the_rate(t)
    written[0] = written[0] + ripple(record_phase(t, start, points, step), 400)
    lines = ["X,CH1,CH2,CH3,CH4,Start,Increment,", f"Sequence,Volt,Volt,Volt,Volt,{start:.6e},{step:.6e}"]
    lines += [f"{n}," + ",".join(f"{v:.4e}" for v in row) + "," for n, row in enumerate(zip(*written))]
    return Export("scope-4ch-index-increment.csv", text_bytes(lines), ["--board-range", "±5V"], rate,
                  np.column_stack(below_half_the_rate(grid(start, round(points * step * rate), rate))),
                  ["index column 1, start -50 ms, step 50 µs from the header", "resampled from 2,000 points",
                   "to 100 rows at 1,000 rows/s"], BAND_LIMITED,
                  "4 channels at 50 µs, 10 to 30 Hz, 4 kHz ripple on channel 1, played at 1,000 rows/s")


def metadata_keys(step, points, text_values):
    """The key, value and unit lines a scope writes beside its first points: numbers alone, or
    with text values among them (the source, units, point format, model, firmware)."""
    numbers = [("Record Length", f"{points:.6e}", "Points"), ("Sample Interval", f"{step:.6e}", "s"),
               ("Trigger Point", f"{points / 2:.12e}", "Samples"), ("Vertical Scale", "5.000000e-01", "V"),
               ("Vertical Offset", "0.000000e+00", "V"), ("Horizontal Scale", f"{step * 250:.6e}", "s"),
               ("Yzero", "0.000000e+00", "V"), ("Probe Atten", "1.000000e+01", "")]
    if not text_values:
        return numbers
    return (numbers[:2] + [("Source", "CH1", ""), ("Vertical Units", "V", "")] + numbers[2:5]
            + [("Horizontal Units", "s", "")] + numbers[5:6] + [("Pt Fmt", "Y", "")] + numbers[6:]
            + [("Model Number", "SC-2204B", ""), ("Serial Number", "Q100321", ""),
               ("Firmware Version", "FV:v20.01", "")])


def metadata_left(keys, t, volts):
    """Key, value and unit in the first three columns beside the first points, blank cells there
    below them; every line ends with a comma and CR LF."""
    blank = ("", "", "")
    return text_bytes([",".join(keys[i] if i < len(keys) else blank) + f",{time:.12f},{v:.5f},"
                       for i, (time, v) in enumerate(zip(t, volts))], "\r\n")


def metadata_numbers_left():
    step, points, rate = 4e-5, 2500, 1000
    t = kept(-0.05 + step * np.arange(1, points + 1), ".12f")
    x = record_phase(t, t[0], points, step)
    volts = kept(0.8 + 1.2 * cosine(x, 3) + ripple(x, 250), ".5f")
    at = record_phase(grid(t[0], round(points * step * rate), rate), t[0], points, step)
    return Export("scope-metadata-numeric-left.csv",
                  metadata_left(metadata_keys(step, points, False), t, volts),
                  ["--board-range", "±5V"], rate, (0.8 + 1.2 * cosine(at, 3))[:, None],
                  ["metadata in columns 1-3; column 4 is time", "resampled from 2,500 points",
                   "to 100 rows at 1,000 rows/s"], BAND_LIMITED,
                  "key, numeric value and unit beside 2,500 points at 40 µs: 30 Hz with 2.5 kHz ripple")


def metadata_text_left():
    step, points, rate = 1e-3, 2500, 1000
    t = kept(-1.25 + step * np.arange(points), ".12f")
    volts = kept(sine(t, 2, 2.5), ".5f")
    return Export("scope-metadata-text-left.csv", metadata_left(metadata_keys(step, points, True), t, volts),
                  ["--board-range", "±5V"], rate, volts[:, None],
                  ["metadata in columns 1-3; column 4 is time, 1 ms"],
                  holds="key, value (text or number) and unit beside 2,500 points at 1 ms")


def time_volts():
    rate, rows = 2000, 400
    t = kept(grid(-0.05, rows, rate), ".6e")
    volts = kept(sine(t, 20, 3.0) * np.exp(-np.abs(t) * 10), ".4f")
    lines = ["Time(s),CH1(V)"] + table_lines([t, volts], [lambda v: f"{v:.6e}", lambda v: f"{v:.4f}"], ",")
    return Export("scope-time-volts.csv", text_bytes(lines, "\r\n"), ["--board-range", "+-5V"], rate,
                  volts[:, None], ["column 1 is time, 0.5 ms"],
                  holds="Time(s),CH1(V): a decaying 20 Hz burst at 0.5 ms")


def xaxis_text(names, t, channels):
    """A names line over second,Volt…, then times and volts with upper-case exponents, CR LF."""
    lines = [names, ",".join(["second"] + ["Volt"] * len(channels))]
    lines += table_lines([t] + channels, [lambda v: f"{v:.8E}"] + [lambda v: f"{v:.5E}"] * len(channels), ",")
    return text_bytes(lines, "\r\n")


def xaxis_channel():
    rate, rows = 2000, 300
    t = kept(grid(-0.075, rows, rate), ".8E")
    ch1 = kept(sine(t, 20, 1.5), ".5E")
    return Export("scope-xaxis-second-volt.csv", xaxis_text("x-axis,CH1", t, [ch1]),
                  ["--board-range", "±5V"], rate, ch1[:, None], ["column 1 is time, 0.5 ms"],
                  holds="x-axis,CH1 over second,Volt: time by its units line, 0.5 ms")


def xaxis_numbered():
    step, points, rate = 1e-4, 1000, 1000
    t = kept(grid(-0.05, points, 1 / step), ".8E")
    x = record_phase(t, t[0], points, step)
    channels = [kept(2.0 * cosine(x, 2) + ripple(x, 300), ".5E"), kept(1.0 + cosine(x, 4), ".5E")]
    at = record_phase(grid(t[0], round(points * step * rate), rate), t[0], points, step)
    return Export("scope-xaxis-numbered-second-volt.csv", xaxis_text("x-axis,1,2", t, channels),
                  ["--board-range", "±5V"], rate,
                  np.column_stack([2.0 * cosine(at, 2), 1.0 + cosine(at, 4)]),
                  ["names and units lines; column 1 is time", "resampled from 1,000 points",
                   "to 100 rows at 1,000 rows/s"], BAND_LIMITED,
                  "x-axis,1,2 over second,Volt,Volt: 20 and 40 Hz at 100 µs, 3 kHz ripple on channel 1")


def unit_named_time():
    rate, rows = 2000, 200
    t = kept(grid(-0.02, rows, rate), ".10e")
    c1 = kept(sine(t, 25, 1.8), ".6e")
    c2 = kept(square(t + 0.02, 50, -0.5, 0.5), ".6e")
    lines = ["in s,C1 in V,C2 in V"]
    lines += table_lines([t, c1, c2], [lambda v: f"{v:.10e}"] + [lambda v: f"{v:.6e}"] * 2, ",")
    return Export("scope-unit-named-time.csv", text_bytes(lines, "\r\n"), ["--board-range", "±5V"], rate,
                  np.column_stack([c1, c2]), ["column 1 is time, 0.5 ms"],
                  holds="in s,C1 in V,C2 in V: time named by its unit alone, 2 channels at 0.5 ms")


EXPORTS = [index_increment, four_channels_index_increment, metadata_numbers_left, metadata_text_left,
           time_volts, xaxis_channel, xaxis_numbered, unit_named_time]
