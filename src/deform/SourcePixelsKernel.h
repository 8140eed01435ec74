// findSourcePixels written once for any vector width: S supplies the vector
// of doubles (V), a mask of lanes (M) and the operations on them. Included by
// the files compiled for each instruction set; like the sines' kernel it uses
// nothing of the standard library, whose inline functions must not be
// compiled for one processor and run on another. The source point, the fold
// and the mapping onto pixels are those a pixel remapped by itself goes
// through (SourcePoint.h, Fold.h, raster/UnitsToPixels.h).
#pragma once

#include <cstddef>

#include "deform/Fold.h"
#include "deform/SourcePixels.h"
#include "deform/SourcePoint.h"
#include "raster/UnitsToPixels.h"

namespace lumora::deform::source {

template <class S>
struct Kernel {
  using V = typename S::V;
  using M = typename S::M;

  // The pixel column (or row) of the unit v as single precision holds it, as
  // the canvas maps it.
  static V pixelOf(V v, double pxPerUnit) { return units::pixelOfUnits<S>(S::throughFloat(v), pxPerUnit); }

  static V inside(V px, double size, V index) {
    const M in = S::andMask(S::lessOrEqual(S::all(0), px), S::less(px, S::all(size)));
    return S::choose(in, index, S::all(-1));
  }

  // Position k's arm components and offsets, loading only what the rule
  // reads (the rest is 0).
  template <SourceRule rule>
  static SourceMoves<S> movesAt(const SourceRun& r, std::size_t k) {
    const V none = S::all(0);
    const V a1 = S::load(r.a1 + k), a2 = S::load(r.a2 + k);
    if constexpr (rule == SourceRule::OneArmEach) {
      return {S::mul(a1, S::load(r.cos1 + k)), none, none, S::mul(a2, S::load(r.sin2 + k)), none, none,
              none, S::load(r.o2 + k), S::load(r.o3 + k)};
    } else {
      const V a3 = S::load(r.a3 + k);
      const bool offsets = rule == SourceRule::ThreeArmsAndOffsets;
      return {S::mul(a1, S::load(r.cos1 + k)), S::mul(a1, S::load(r.sin1 + k)), S::mul(a2, S::load(r.cos2 + k)),
              S::mul(a2, S::load(r.sin2 + k)), S::mul(a3, S::load(r.cos3 + k)), S::mul(a3, S::load(r.sin3 + k)),
              offsets ? S::load(r.o1 + k) : none, offsets ? S::load(r.o2 + k) : none, none};
    }
  }

  template <SourceRule rule>
  static void run(const SourceRun& r, std::size_t count, long* sources) {
    for (std::size_t k = 0; k + S::kLanes <= count; k += S::kLanes) {
      const SourcePoint<S> point = sourcePointOf<rule, S>(S::load(r.i + k), S::load(r.j + k), movesAt<rule>(r, k));
      const V px = pixelOf(foldedIntoSide<S>(point.x, r.sir), r.scaleX);
      const V py = pixelOf(foldedIntoSide<S>(point.y, r.vis), r.scaleY);
      const V index = S::add(S::mul(py, S::all(r.widthPx)), px);
      S::storeWhole(sources + k, inside(py, r.heightPx, inside(px, r.widthPx, index)));
    }
  }

  static void run(const SourceRun& r, std::size_t count, long* sources) {
    switch (r.rule) {
      case SourceRule::ThreeArms: return run<SourceRule::ThreeArms>(r, count, sources);
      case SourceRule::ThreeArmsAndOffsets: return run<SourceRule::ThreeArmsAndOffsets>(r, count, sources);
      case SourceRule::OneArmEach: return run<SourceRule::OneArmEach>(r, count, sources);
    }
  }
};

// The positions below count less count's remainder by the lanes.
void findOnFourLanes(const SourceRun& run, std::size_t count, long* sources);
void findOnEightLanes(const SourceRun& run, std::size_t count, long* sources);

}  // namespace lumora::deform::source
