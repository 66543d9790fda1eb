"""MATLAB's files as the scientific Python stack writes them: MAT v5 by scipy.io.savemat,
compressed and not, and v7.3 (HDF5) through h5py; and numbers saved as text, without names."""

import io

import h5py
import numpy as np
import scipy.io

from .signals import sine
from .writing import WRITTEN_ASCTIME, Export, kept, text_bytes


def v5(variables, **options):
    buffer = io.BytesIO()
    scipy.io.savemat(buffer, variables, **options)
    data = buffer.getvalue()
    at = data.index(b"Created on: ") + len(b"Created on: ")
    return data[:at] + WRITTEN_ASCTIME.encode() + data[at + len(WRITTEN_ASCTIME):]


def v73(variables):
    """HDF5 behind a 512-byte user block that holds the MAT header; each variable a dataset stored
    transposed (MATLAB keeps a column's values together) with its class as a fixed-length string."""
    buffer = io.BytesIO()
    with h5py.File(buffer, "w", userblock_size=512) as file:
        for name, value in variables.items():
            data = file.create_dataset(name, data=np.asarray(value, dtype=float).T, track_times=False)
            data.attrs.create("MATLAB_class", np.bytes_("double"))
    header = f"MATLAB 7.3 MAT-file, Platform: posix, Created on: {WRITTEN_ASCTIME} HDF5 schema 1.00 ."
    data = bytearray(buffer.getvalue())
    data[:128] = header.encode().ljust(116) + bytes(8) + b"\x00\x02IM"
    return bytes(data)


def time_and_v():
    rate = 2000
    time = np.arange(300) / rate
    v = sine(time, 15, 6.0)
    return Export("mat-v5-time-v.mat", v5({"time": time, "v": v}), ["--board-range", "±10V"], rate,
                  v[:, None], ["MAT v5, 'v' 1 × 300, time from 'time'"],
                  holds="time and v as numpy vectors, saved as row vectors, 0.5 ms")


def compressed_t_and_y():
    rate = 1000
    t = np.arange(400) / rate
    y = np.column_stack([sine(t, 5, 3.0), sine(t, 5, 3.0, phase=np.pi / 2)])
    return Export("mat-v5-compressed-t-y.mat", v5({"t": t[:, None], "y": y}, do_compression=True),
                  ["--board-range", "±5V"], rate, y, ["MAT v5, 'y' 400 × 2, time from 't'"],
                  holds="t as a column and y with 2 columns, compressed, 1 ms")


def t_as_row():
    rate = 500
    t = np.arange(250) / rate
    y = sine(t, 3, 2.0, 2.5)[:, None]
    return Export("mat-v5-t-row.mat", v5({"t": t[None, :], "y": y}), ["--board-range", "0-5V"], rate, y,
                  ["MAT v5, 'y' 250 × 1, time from 't'"],
                  holds="t as a row vector beside y as a column, 2 ms")


def variable_chosen():
    rate = 1000
    t = (np.arange(300) / rate)[:, None]
    y, y2 = sine(t, 10, 4.0), sine(t, 10, -4.0)
    return Export("mat-v5-variable-y.mat", v5({"t": t, "y": y, "y2": y2}),
                  ["--board-range", "±5V", "--variable", "y"], rate, y,
                  ["MAT v5, 'y' 300 × 1, time from 't'", "Not played: variable 'y2'"],
                  holds="t, y and y2: y chosen, y2 said not to play")


def v73_t_and_y():
    rate = 2000
    t = np.arange(300) / rate
    y = np.column_stack([sine(t, 20, 1.5), sine(t, 40, 0.5, 0.5)])
    return Export("mat-v73-t-y.mat", v73({"t": t[:, None], "y": y}), ["--board-range", "±5V"], rate, y,
                  ["MAT v7.3, 'y' 300 × 2, time from 't'"],
                  holds="v7.3 (HDF5): t as a column and y with 2 columns, 0.5 ms")


def ascii_columns():
    """t and v saved as text: each number in 16 characters, 8 digits, no names; the user says
    that the first column is time."""
    rate = 2000
    t = np.arange(400) / rate
    v = kept(sine(t, 25, 7.5) * np.exp(-t * 5), ".7e")
    lines = ["".join(f"{x:16.7e}" for x in row) for row in zip(t, v)]
    return Export("text-columns-no-header.txt", text_bytes(lines),
                  ["--board-range", "±10V", "--first-column", "time"], rate, v[:, None],
                  ["spaces; column 1 is time, 0.5 ms"], holds="t and v as text columns, no names, 0.5 ms")


EXPORTS = [time_and_v, compressed_t_and_y, t_as_row, variable_chosen, v73_t_and_y, ascii_columns]
