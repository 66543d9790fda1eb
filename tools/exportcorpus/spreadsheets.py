"""CSV files as spreadsheets save them in German, French and English settings."""

import numpy as np

from .signals import grid, sine
from .writing import Export, decimal_comma, general, kept, text_bytes, thousands_german


def german(name, time_text):
    """Zeit [ms];U [V] over 1.5 s, times written by `time_text`."""
    rate, rows = 1000, 1500
    ms = np.arange(rows, dtype=float)
    volts = kept(sine(ms / 1000, 1, 2.0, 2.5), ".3f")
    lines = ["Zeit [ms];U [V]"] + [f"{time_text(m)};{decimal_comma(f'{v:.3f}')}" for m, v in zip(ms, volts)]
    return Export(name, text_bytes(lines, "\r\n"), ["--board-range", "0-5V"], rate, volts[:, None],
                  ["semicolons, decimal commas; column 1 is time, 1 ms"],
                  holds=f"Zeit [ms];U [V] with decimal commas, 1,500 rows at 1 ms, times written "
                        f"{time_text(1234.0)}")


def german_quoted_names():
    rate, rows = 500, 300
    t = kept(grid(0, rows, rate), ".3f")
    u1, u2 = kept(sine(t, 3, 1.5), ".4f"), kept(sine(t, 5, 0.5, -1.0), ".4f")
    lines = ['"Zeit (s)";"U1 (V)";"U2 (V)"']
    lines += [f"{decimal_comma(f'{a:.3f}')};{decimal_comma(f'{b:.4f}')};{decimal_comma(f'{c:.4f}')}"
              for a, b, c in zip(t, u1, u2)]
    return Export("sheet-german-quoted-header.csv", text_bytes(lines), ["--board-range", "±5V"], rate,
                  np.column_stack([u1, u2]),
                  ["semicolons, decimal commas, quoted cells; column 1 is time, 2 ms"],
                  holds="quoted names over decimal commas, 2 channels at 2 ms")


def french():
    rate, rows = 500, 400
    t = kept(grid(0, rows, rate), ".3f")
    volts = kept(sine(t, 2, 4.0), ".4f")
    lines = ["Temps (s);Tension (V)"]
    lines += [f"{decimal_comma(general(a, 3))};{decimal_comma(general(v, 4))}" for a, v in zip(t, volts)]
    return Export("sheet-french-bom.csv", text_bytes(lines, "\r\n", bom=True), ["--board-range", "±5V"],
                  rate, volts[:, None], ["semicolons, decimal commas; column 1 is time, 2 ms"],
                  holds="Temps (s);Tension (V) with a byte-order mark and decimal commas, 2 ms")


def english():
    rate, rows = 2000, 400
    t = kept(grid(0, rows, rate), ".4f")
    volts, amps = kept(sine(t, 10, 3.0), ".5f"), kept(sine(t, 10, 0.25, 0.0, 0.5), ".5f")
    lines = ["Time (s),Voltage (V),Current (A)"]
    lines += [f"{general(a, 4)},{general(v, 5)},{general(i, 5)}" for a, v, i in zip(t, volts, amps)]
    return Export("sheet-english.csv", text_bytes(lines, "\r\n"), ["--board-range", "±5V"], rate,
                  np.column_stack([volts, amps]), ["column 1 is time, 0.5 ms"],
                  holds="Time (s),Voltage (V),Current (A), English settings, 0.5 ms")


EXPORTS = [lambda: german("sheet-german.csv", lambda m: decimal_comma(f"{m:.1f}")),
           lambda: german("sheet-german-thousands.csv", lambda m: thousands_german(m, 1)),
           german_quoted_names, french, english]
