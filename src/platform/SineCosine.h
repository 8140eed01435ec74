// Sines and cosines of runs of angles, several at a time, each the very double
// the C library's sin, cos and sincos give: the deformation turns its arms
// by a million angles per greeting, and a picture must not change by a bit.
//
// The reference is glibc's sin/cos (the dbl-64 algorithm: a table of
// sin and cos at multiples of 1/128 and short polynomials between them) as
// the library runs it on an x86-64 processor with FMA, its multiplications
// and additions fused where that build fuses them. Eight angles at a time
// with AVX-512, four with AVX2 and FMA; on a processor with neither the
// library itself is called, so the values are the library's there too.
//
// The table is our own (scripts/make-sine-table.py): the library's differs
// from it in the last bit of 18 of its 440 remainders, which can move a
// result only when the result lies within about 2^-106 of a rounding
// boundary. None of the 210 million angles compared with the library does.
#pragma once

#include <cstddef>

namespace lumora {

// Angles at a time: the processor's widest (widestTrigLanes) unless a test
// or benchmark asks for a narrower one.
enum class TrigLanes { One = 1, Four = 4, Eight = 8 };
TrigLanes widestTrigLanes();

// sines[k] = sin(angles[k]) and cosines[k] = cos(angles[k]), as sincos gives them.
void sinesAndCosines(const double* angles, std::size_t count, double* sines, double* cosines,
                     TrigLanes lanes = widestTrigLanes());

// sines[k] = sin(angles[k]), as sin gives it: for angles between about 0.86
// and 2.43 (in size) that can differ in the last bit from sincos's sine.
void sinesOf(const double* angles, std::size_t count, double* sines, TrigLanes lanes = widestTrigLanes());

// cosines[k] = cos(angles[k]), as cos (and sincos) give it.
void cosinesOf(const double* angles, std::size_t count, double* cosines, TrigLanes lanes = widestTrigLanes());

}  // namespace lumora
