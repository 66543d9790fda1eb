"""What every export is made of: its bytes, how the player is asked to play it, the volts the
board must get, and the number formats and lines tools write."""

from dataclasses import dataclass

import numpy as np

# Files carry the moment they were written in places; a fixed one keeps the corpus reproducible.
WRITTEN_ASCTIME = "Wed Mar  5 10:14:12 2025"
WRITTEN_EPOCH = 1741169652

# Straight lines between a file's points, worked out in doubles both here and in the player:
# only the last bits differ, which can tip a word that lies on a rounding edge.
LINEAR = (1e-6, "straight lines between the file's points: only the last bits of the doubles differ")
# A band-limited resampler keeps what lies below half the rate to within a small part of its
# amplitude. Where a record starts, it cuts the ripple off, which leaves about the ripple's
# amplitude x rate / (2 pi x its frequency) in the first row. A tone folded down instead of
# filtered out, or rows half a step late, are ten times more.
BAND_LIMITED = (0.01, "band-limited onto the rate: below 1 mV of passband error on signals of 1 to 2 V; "
                      "the 0.1 V ripple cut off where the record starts leaves up to 7 mV in the first "
                      "row; the ripple folded down instead of filtered out, or rows half a step late, "
                      "would be 50 to 100 mV")


@dataclass
class Export:
    name: str
    data: bytes
    args: list         # to `ondula --play FILE`, as a user gives them
    rate: int          # rows a second the board plays
    volts: np.ndarray  # rows x channels: what the board must get
    words: list        # what the load line must say
    tolerance: tuple = (0.0, "")  # volts, and why; 0: word for word
    holds: str = ""


def kept(values, number_format):
    """The values as a file written with this number format (".4f") holds them."""
    return np.array([float(format(v, number_format)) for v in np.ravel(values)]).reshape(np.shape(values))


def three_digit_exponent(v, digits):
    """1.000000e+000, as some C libraries print %e."""
    mantissa, exponent = format(v, f".{digits}e").split("e")
    return f"{mantissa}e{int(exponent):+04d}"


def decimal_comma(text):
    return text.replace(".", ",")


def thousands_german(v, decimals):
    """1.000,0: points group the thousands, a comma is the decimal point."""
    return format(v, f",.{decimals}f").translate(str.maketrans(",.", ".,"))


def general(v, decimals):
    """A spreadsheet's general format: no trailing zeros, no exponent."""
    text = f"{v:.{decimals}f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def text_bytes(lines, eol="\n", bom=False):
    return (("\ufeff" if bom else "") + eol.join(lines) + eol).encode("utf-8")


def table_lines(columns, formats, separator):
    """A line per row, each column's values in its format."""
    return [separator.join(f(v) for f, v in zip(formats, row)) for row in zip(*columns)]
