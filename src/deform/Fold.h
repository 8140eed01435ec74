// The fold that brings a source point back into the canvas at its edges,
// written once for one value (a pixel remapped by itself, through
// platform/OneLane.h) and for a vector of them (runs of positions): S
// supplies the value type V and its operations. It uses nothing of the
// standard library, whose inline functions must not be compiled for one
// processor and run on another: the files compiled for one instruction set
// include it.
#pragma once

namespace lumora::deform {

// Source points are folded back this far inside the canvas's edges.
inline constexpr double kFoldMargin = 5;

// v (an x or a y) folded back at both ends of a side `length` units long:
// below the margin it becomes |v| + margin, then beyond length - margin it
// is mirrored to 2 (length - margin) - v. Each test once and in this order,
// so that a point beyond twice the side stays outside.
template <class S>
typename S::V foldedIntoSide(typename S::V v, double length) {
  using V = typename S::V;
  const V margin = S::all(kFoldMargin), far = S::all(length - kFoldMargin);
  const V pastStart = S::choose(S::less(v, margin), S::add(S::magnitude(v), margin), v);
  return S::choose(S::less(far, pastStart), S::sub(S::all(2 * (length - kFoldMargin)), pastStart), pastStart);
}

}  // namespace lumora::deform
