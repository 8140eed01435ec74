#!/usr/bin/env python3
"""Writes src/platform/SineCosineTable.inc: sin and cos of k/128 for k = 0 to
109, each as the nearest double and the nearest double to what is left, from
300-bit arithmetic (mpmath)."""
import pathlib
import mpmath

mpmath.mp.prec = 300
ROWS = 110


def split(value):
    high = float(value)
    return high, float(value - mpmath.mpf(high))


def row(k):
    x = mpmath.mpf(k) / 128
    return (*split(mpmath.sin(x)), *split(mpmath.cos(x)))


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "src/platform/SineCosineTable.inc"
    lines = ["// Written by scripts/make-sine-table.py: sin, its remainder, cos, its remainder of k/128, row by row."]
    for k in range(ROWS):
        lines.append(", ".join(v.hex() for v in row(k)) + ",")
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
