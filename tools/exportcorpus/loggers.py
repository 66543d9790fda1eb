"""Data loggers' and DAQ programs' exports: many channels, a time column in the units they spell
it in, date and time stamps."""

import numpy as np

from .signals import grid, sensors, stamp, straight_lines
from .writing import LINEAR, Export, decimal_comma, kept, table_lines, text_bytes


def sixteen_channels_semicolons():
    rate, rows = 1000, 200
    ms = np.arange(rows)
    channels = [kept(c, ".3f") for c in sensors(ms / 1000, 16, 16)]
    lines = ["Zeit/ms;Datum/Uhrzeit;" + ";".join(f"Kanal {c + 1}" for c in range(16))]
    lines += [f"{m};{stamp(m, '%d.%m.%Y %H:%M:%S,')};"
              + ";".join(decimal_comma(f"{c[i]:.3f}") for c in channels) for i, m in enumerate(ms)]
    return Export("logger-16ch-semicolon.csv", text_bytes(lines, "\r\n"), ["--board-range", "±5V"], rate,
                  np.column_stack(channels[:8]),
                  ["semicolons, decimal commas; column 1 is time, 1 ms", "Not played: columns 11-18"],
                  holds="Zeit/ms, a date and time stamp and 16 channels, semicolons and decimal commas: "
                        "the first 8 play")


def header_block():
    rate, rows = 500, 250
    t = kept(grid(0, rows, rate), ".3f")
    channels = [kept(c, ".4f") for c in sensors(t, 3, 5)]
    lines = [f"Start time,{stamp(0, '%Y-%m-%d %H:%M:%S.')}", "Sample interval,2 ms", "",
             "Time [s],CH1 [V],CH2 [V],CH3 [V]"]
    lines += table_lines([t] + channels, [lambda v: f"{v:.3f}"] + [lambda v: f"{v:.4f}"] * 3, ",")
    return Export("logger-header-block.csv", text_bytes(lines, "\r\n"), ["--board-range", "±5V"], rate,
                  np.column_stack(channels), ["column 1 is time, 2 ms"],
                  holds="the start's date and time and the interval above Time [s] and 3 channels at 2 ms")


def ten_channels_time_brackets():
    rate, rows = 500, 250
    t = kept(grid(0, rows, rate), ".3f")
    channels = [kept(c, ".4f") for c in sensors(t, 10, 10)]
    lines = ["Time [s]," + ",".join(f"CH{c + 1} [V]" for c in range(10))]
    lines += table_lines([t] + channels, [lambda v: f"{v:.3f}"] + [lambda v: f"{v:.4f}"] * 10, ",")
    return Export("logger-10ch-time-brackets.csv", text_bytes(lines, "\r\n"), ["--board-range", "±5V"], rate,
                  np.column_stack(channels[:8]), ["column 1 is time, 2 ms", "Not played: columns 10-11"],
                  holds="Time [s] and 10 channels at 2 ms: the first 8 play")


def ten_channels_no_time():
    rows = 300
    channels = [kept(c, ".5f") for c in sensors(np.arange(rows) / 2000, 10, 11)]
    lines = [",".join(f"AI{c}" for c in range(10))] + table_lines(channels, [lambda v: f"{v:.5f}"] * 10, ",")
    return Export("daq-10ch-no-time.csv", text_bytes(lines), ["--board-range", "±5V", "--rate", "2000"],
                  2000, np.column_stack(channels[:8]), ["Not played: columns 9-10"],
                  holds="10 channels without times, played at 2,000 rows/s as asked: the first 8 play")


def t_slash_s():
    rate, rows = 2000, 300
    t = kept(grid(0, rows, rate), ".4f")
    channels = [kept(c, ".4f") for c in sensors(t, 3, 3)]
    lines = ["t / s\tU1 / V\tU2 / V\tU3 / V"] + table_lines([t] + channels, [lambda v: f"{v:.4f}"] * 4, "\t")
    return Export("daq-t-slash-s.txt", text_bytes(lines), ["--board-range", "±5V"], rate,
                  np.column_stack(channels), ["column 1 is time, 0.5 ms"],
                  holds="t / s and 3 channels, tabs, at 0.5 ms")


def x_bracket_s():
    rate, rows = 1000, 300
    t = kept(grid(0, rows, rate), ".6f")
    channels = [kept(c + 2.5, ".6f") for c in sensors(t, 2, 2)]
    lines = ["X[s],AI0[V],AI1[V]"] + table_lines([t] + channels, [lambda v: f"{v:.6f}"] * 3, ",")
    return Export("daq-x-bracket-s.csv", text_bytes(lines, "\r\n"), ["--board-range", "0-5V"], rate,
                  np.column_stack(channels), ["column 1 is time, 1 ms"],
                  holds="X[s] (time named by its unit) and 2 channels at 1 ms, on 0-5V")


def units_line_sec():
    step, points, rate = 0.01, 40, 1000
    t = kept(grid(0, points, 1 / step), ".2f")
    channels = [kept(c + 5, ".3f") for c in sensors(t * 0.2, 2, 4)]
    lines = ['"Time","Ch 1","Ch 2"', '"sec","V","V"']
    lines += table_lines([t] + channels, [lambda v: f"{v:.2f}"] + [lambda v: f"{v:.3f}"] * 2, ",")
    return Export("logger-units-line-sec.csv", text_bytes(lines, "\r\n"), ["--board-range", "0-10V"], rate,
                  straight_lines(t, channels, rate, round(points * step * rate)),
                  ["column 1 is time, steps of 10 ms", "to 400 rows at 1,000 rows/s"], LINEAR,
                  "names over a units line sec,V,V: 2 channels every 10 ms, on 0-10V")


EXPORTS = [sixteen_channels_semicolons, header_block, ten_channels_time_brackets, ten_channels_no_time,
           t_slash_s, x_bracket_s, units_line_sec]
