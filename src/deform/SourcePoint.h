// The source point of a pixel: the pixel moved by its arms' x and y
// components and by the distance offsets, as the offset mode says. Written
// once for one value (a pixel remapped by itself, through
// platform/OneLane.h) and for a vector of them (runs of positions): S
// supplies the value type V and its operations. It uses nothing of the
// standard library, whose inline functions must not be compiled for one
// processor and run on another: the files compiled for one instruction set
// include it.
#pragma once

namespace lumora::deform {

// How the source point is made of the pixel, the arms and the distance
// offsets (the offset mode).
enum class SourceRule {
  ThreeArms,            // offset modes other than 2 and 3 (1 as drawn, 5 and more after kind 13)
  ThreeArmsAndOffsets,  // 2: the arms, then offsets 1 and 2
  OneArmEach,           // 3: arm 1 moves x, arm 2 y, then offsets 2 and 3
};

inline constexpr SourceRule sourceRuleOf(double offsetMode) {
  if (offsetMode == 2) return SourceRule::ThreeArmsAndOffsets;
  if (offsetMode == 3) return SourceRule::OneArmEach;
  return SourceRule::ThreeArms;
}

// The arms' x and y components (a negative length turns its arm round) and
// the distance offsets Int(d1 / 10), Int(d2 / 10), Int(d3 / 10). OneArmEach
// reads only x1 and y2 of the arms.
template <class S>
struct SourceMoves {
  typename S::V x1, y1, x2, y2, x3, y3;
  typename S::V offset1, offset2, offset3;
};

template <class S>
struct SourcePoint {
  typename S::V x, y;
};

// The pixel (i, j) moved by m as the rule says, each addition in this order.
template <SourceRule rule, class S>
SourcePoint<S> sourcePointOf(typename S::V i, typename S::V j, const SourceMoves<S>& m) {
  if constexpr (rule == SourceRule::OneArmEach) {
    return {S::add(S::add(i, m.x1), m.offset2), S::add(S::add(j, m.y2), m.offset3)};
  } else {
    const typename S::V x = S::add(S::add(S::add(i, m.x1), m.x2), m.x3);
    const typename S::V y = S::add(S::add(S::add(j, m.y1), m.y2), m.y3);
    if constexpr (rule == SourceRule::ThreeArmsAndOffsets) return {S::add(x, m.offset1), S::add(y, m.offset2)};
    return {x, y};
  }
}

// The same with the rule chosen as the program runs.
template <class S>
SourcePoint<S> sourcePointOf(SourceRule rule, typename S::V i, typename S::V j, const SourceMoves<S>& m) {
  switch (rule) {
    case SourceRule::ThreeArmsAndOffsets: return sourcePointOf<SourceRule::ThreeArmsAndOffsets, S>(i, j, m);
    case SourceRule::OneArmEach: return sourcePointOf<SourceRule::OneArmEach, S>(i, j, m);
    case SourceRule::ThreeArms: break;
  }
  return sourcePointOf<SourceRule::ThreeArms, S>(i, j, m);
}

}  // namespace lumora::deform
