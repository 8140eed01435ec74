// Sines and cosines, of one angle or of runs of them several at a time, by
// an algorithm of our own that gives the same doubles on any IEEE-754
// machine: a picture must not change by a bit from one processor, C library
// or architecture to another.
//
// The values are those glibc's sin, cos and sincos gave the pictures so far
// (the dbl-64 algorithm: a table of sin and cos at multiples of 1/128 and
// short polynomials between them, as the library runs it on an x86-64
// processor with FMA, its multiplications and additions fused where that
// build fuses them). The same steps run eight angles at a time with AVX-512,
// four with AVX2 and FMA, and one at a time with std::fma elsewhere; the
// C library is never called.
//
// The table is our own (scripts/make-sine-table.py): the library's differs
// from it in the last bit of 18 of its 440 remainders, which can move a
// result only when the result lies within about 2^-106 of a rounding
// boundary. None of the 210 million angles compared with the library does.
// Beyond 105414350 in size (no picture turns an angle that far) the library
// reduces by a longer 2/pi; there the values are our own, the same on every
// machine but not the library's.
#pragma once

#include <cstddef>

namespace lumora {

// Angles at a time.
enum class TrigLanes { One = 1, Four = 4, Eight = 8 };
// The widest this processor has.
TrigLanes processorLanes();
// The width the vector code runs at: the processor's widest, or a narrower
// one asked for by LUMORA_VECTOR_LANES=1|4|8 (for tests and benchmarks; a
// width the processor lacks gives its widest).
TrigLanes vectorLanes();

// sines[k] and cosines[k] of angles[k], as sincos gave them.
void sinesAndCosines(const double* angles, std::size_t count, double* sines, double* cosines,
                     TrigLanes lanes = vectorLanes());

// sines[k] of angles[k], as sin gave it: for angles between about 0.86
// and 2.43 (in size) that can differ in the last bit from sincos's sine.
void sinesOf(const double* angles, std::size_t count, double* sines, TrigLanes lanes = vectorLanes());

// cosines[k] of angles[k], as cos (and sincos) gave it.
void cosinesOf(const double* angles, std::size_t count, double* cosines, TrigLanes lanes = vectorLanes());

// One angle.
struct SineAndCosine {
  double sine, cosine;
};
SineAndCosine sineAndCosineOf(double angle);  // as sincos
double sineOf(double angle);                  // as sin
double cosineOf(double angle);                // as cos

}  // namespace lumora
