#!/bin/bash
# Fails if PROGRAM takes from the C library's maths anything but the
# functions whose results IEEE 754 fixes to the bit (sqrt, fma, the roundings,
# fmod, frexp and ldexp): any other (sin, pow, exp, ...) rounds as each
# library pleases, and a picture would depend on the machine.
# Usage: exact-maths-only.sh PROGRAM LIBM
set -eu
program=$1 libm=$2
exact='^(sqrt|sqrtf|fma|fmaf|floor|floorf|ceil|ceilf|trunc|truncf|round|roundf|lround|lroundf|llround|nearbyint|rint|lrint|fmod|fmodf|frexp|ldexp|scalbn|copysign|fabs)$'
symbols() { nm -D "$@" | awk '{print $NF}' | sed 's/@.*//' | sort -u; }
inexact=$(comm -12 <(symbols --defined-only "$libm") <(symbols --undefined-only "$program") | grep -Ev "$exact" || true)
if [ -n "$inexact" ]; then
  echo "$program takes these from the C library's maths, whose results differ between libraries:" $inexact
  exit 1
fi
echo "$program takes only exact functions from the C library's maths"
