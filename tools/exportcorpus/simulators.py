"""Circuit simulators' text exports: uneven time steps, by tabs or spaces, several variables,
stepped runs one after the other, every vector beside its own copy of the time."""

import numpy as np

from .signals import rc_charge, straight_lines, uneven_times
from .writing import LINEAR, Export, kept, table_lines, text_bytes, three_digit_exponent

RATE = 1000
TIME_AND_VALUES = [lambda v: three_digit_exponent(v, 15)] + [lambda v: three_digit_exponent(v, 6)] * 3


def rc_low_pass(t, tau=0.002):
    """An RC low-pass driven by a 5 V step at 1 ms: input, output and the resistor's current."""
    vin = np.where(t < 0.001, 0.0, 5.0)
    vout = rc_charge(t, tau)
    return vin, vout, (vin - vout) / 1000


def tabs(name, names, t, columns, args, holds):
    """Names, then time and values by tabs with three-digit exponents, CR LF."""
    lines = ["\t".join(names)] + table_lines([t] + columns, TIME_AND_VALUES, "\t")
    volts = straight_lines(kept(t, ".15e"), columns, RATE)
    return Export(name, text_bytes(lines, "\r\n"), args, RATE, volts,
                  ["column 1 is time, uneven steps", f"to {len(volts)} rows"], LINEAR, holds)


def time_vout():
    t = uneven_times(1, 0.1, 2e-5, 1.5e-3)
    return tabs("sim-tab-time-vout.txt", ["time", "V(out)"], t, [kept(rc_low_pass(t)[1], ".6e")],
                ["--board-range", "0-10V"], "time and V(out) by tabs, uneven steps to 100 ms")


def several_variables():
    t = uneven_times(2, 0.05, 1e-5, 1e-3)
    return tabs("sim-several-variables.txt", ["time", "V(in)", "V(out)", "I(R1)"], t,
                [kept(c, ".6e") for c in rc_low_pass(t)],
                ["--board-range", "±10V", "--channel-ranges", "0-5V,0-5V"],
                "time, V(in), V(out) and I(R1) by tabs, uneven steps to 50 ms; the voltages on 0-5V")


def stepped_runs():
    lines = ["time\tV(out)"]
    runs = []
    for run, kilohms in enumerate((1, 2, 3), start=1):
        t = uneven_times(10 + run, 0.05, 2e-5, 1e-3)
        runs.append((kept(t, ".15e"), kept(rc_charge(t, kilohms * 0.001), ".6e")))
        lines.append(f"Step Information: R={kilohms}K  (Run: {run}/3)")
        lines += table_lines([t, runs[-1][1]], TIME_AND_VALUES, "\t")
    times, vout = runs[0]
    return Export("sim-stepped-runs.txt", text_bytes(lines, "\r\n"), ["--board-range", "0-5V"], RATE,
                  straight_lines(times, [vout], RATE), ["column 1 is time", "Not played: runs 2-3 of 3"],
                  LINEAR, "a stepped run of 3 (R = 1K, 2K, 3K), each under its step line: the first run "
                          "plays, resampled")


def padded(cells, width=16):
    return "".join(f"{cell:>{width}}" for cell in cells)


def spaces():
    t = uneven_times(3, 0.04, 1e-5, 8e-4)
    vin, vout, _ = (kept(c, ".8e") for c in rc_low_pass(t, 0.005))
    lines = [padded(["time", "v(in)", "v(out)"])]
    lines += [padded(f"{v:.8e}" for v in row) for row in zip(t, vin, vout)]
    return Export("sim-spaces.txt", text_bytes(lines), ["--board-range", "±10V"], RATE,
                  straight_lines(kept(t, ".8e"), [vin, vout], RATE),
                  ["spaces; column 1 is time, uneven steps", "to 41 rows"], LINEAR,
                  "names over columns padded with spaces, uneven steps to 40 ms")


def index_spaces():
    t = uneven_times(4, 0.03, 1e-5, 6e-4)
    vout = kept(rc_low_pass(t, 0.003)[1], ".6e")
    lines = ["Index   time            v(out)"]
    lines += [f"{n:<8}{a:<16.6e}{b:.6e}" for n, (a, b) in enumerate(zip(t, vout))]
    return Export("sim-index-spaces.txt", text_bytes(lines), ["--board-range", "0-5V"], RATE,
                  straight_lines(kept(t, ".6e"), [vout], RATE),
                  ["spaces; index column 1; column 2 is time, uneven steps", "to 31 rows"], LINEAR,
                  "Index, time and v(out) padded with spaces, uneven steps to 30 ms")


def wrdata(name, names):
    """Every vector after its own copy of the time (time v time i), each value followed by a space,
    with names above or none."""
    t = uneven_times(5, 0.02, 1e-5, 5e-4)
    _, vout, current = (kept(c, ".8e") for c in rc_low_pass(t, 0.004))
    lines = [padded(names)] if names else []
    lines += ["".join(f"{time: .8e} {v: .8e} " for v in row) for time, row in zip(t, zip(vout, current))]
    return Export(name, text_bytes(lines), ["--board-range", "±5V"], RATE,
                  straight_lines(kept(t, ".8e"), [vout, current], RATE),
                  ["column 1 is time", "Not played: column 3, a copy of the time column"], LINEAR,
                  "time v time i by spaces, uneven steps, "
                  + ("names above" if names else "no names"))


EXPORTS = [time_vout, several_variables, stepped_runs, spaces, index_spaces,
           lambda: wrdata("sim-wrdata.txt", None),
           lambda: wrdata("sim-wrdata-names.txt", ["time", "v(out)", "time", "i(vdd)"])]
