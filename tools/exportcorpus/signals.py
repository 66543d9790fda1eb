"""The signals the exports hold, and the rows they play as on the board's grid."""

import datetime
import math

import numpy as np


def sine(t, hz, amplitude=1.0, offset=0.0, phase=0.0):
    return offset + amplitude * np.sin(2 * np.pi * hz * t + phase)


def square(t, hz, low, high):
    return np.where(np.mod(t * hz, 1.0) < 0.5, high, low)


def record_phase(t, start, points, step):
    """Time as the part of a record from its first point to its last. Cosines of whole cycles in
    it are level and flat at both ends, sines of whole cycles 0 there: what a band-limited
    resampler makes of such a record's edges is its own accuracy, not a guess at what lay
    beyond them."""
    return (t - start) / ((points - 1) * step)


def cosine(x, cycles):
    return np.cos(2 * np.pi * cycles * x)


def ripple(x, cycles, amplitude=0.1):
    """Switching ripple or a tone far above half the play rate, which must be filtered out."""
    return amplitude * np.sin(2 * np.pi * cycles * x)


def grid(start, rows, rate):
    return start + np.arange(rows) / rate


def uneven_times(seed, end, smallest, largest):
    """A simulator's time points: uneven steps from 0, the last one at the end time."""
    steps = np.random.default_rng(seed).uniform(smallest, largest, int(2 * end / smallest))
    times = np.concatenate(([0.0], np.cumsum(steps)))
    return np.append(times[times < end - smallest / 2], end)


def straight_lines(times, columns, rate, rows=None):
    """Straight lines between the points onto start + n / rate, the last point held. Without a
    row count, the rows from the first time to the last."""
    if rows is None:
        rows = math.floor((times[-1] - times[0]) * rate + 1e-9) + 1
    at = grid(times[0], rows, rate)
    return np.column_stack([np.interp(at, times, c) for c in columns])


def rc_charge(t, tau, volts=5.0, start=0.001):
    """A capacitor charged through a resistor from a step at `start`."""
    return np.where(t < start, 0.0, volts * (1 - np.exp(-(t - start) / tau)))


def sensors(t, count, seed):
    """Slowly varying sensor voltages with a little noise, one per channel."""
    noise = np.random.default_rng(seed).normal(0, 0.004, (count, len(t)))
    return [sine(t, 2 + c, 0.4 + 0.1 * c, 0.3 * c - 1.5, c) + noise[c] for c in range(count)]


def stamp(ms, layout):
    """The date and time of a sample `ms` milliseconds after the start, to the millisecond."""
    moment = datetime.datetime(2026, 3, 5, 10, 14, 12) + datetime.timedelta(milliseconds=int(ms))
    return moment.strftime(layout) + f"{moment.microsecond // 1000:03d}"
