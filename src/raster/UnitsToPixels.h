// The mapping of canvas units onto pixels, written once for one value (the
// canvas's own drawing and reading, through platform/OneLane.h) and for a
// vector of them (the deformation's source pixels): S supplies the value
// type V and its operations. It uses nothing of the standard library, whose
// inline functions must not be compiled for one processor and run on
// another: the files compiled for one instruction set include it.
#pragma once

namespace lumora::units {

// Pixel numbers farther than this from 0 are taken as this far, so that
// every one fits an int.
inline constexpr double kFarthestPx = 1e7;

// The pixel column (or row) of v units at pxPerUnit pixels a unit: the
// nearest one, halves going up, held within kFarthestPx of 0 (NaN gives
// -kFarthestPx).
template <class S>
typename S::V pixelOfUnits(typename S::V v, double pxPerUnit) {
  using V = typename S::V;
  const V nearest = S::floor(S::add(S::mul(v, S::all(pxPerUnit)), S::all(0.5)));
  const V notBelow = S::choose(S::less(S::all(-kFarthestPx), nearest), nearest, S::all(-kFarthestPx));
  return S::choose(S::less(S::all(kFarthestPx), notBelow), S::all(kFarthestPx), notBelow);
}

}  // namespace lumora::units
