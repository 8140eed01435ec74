// The rule that remaps one pixel, written once and compiled per deformation
// mode: turn the arms, read the colour under the pixel, the arms' lengths by
// the mode, the source point by the offset mode, folded back into the
// canvas, and the snapshot's colour there. A pixel remapped by itself takes
// every step here (Remap.cpp); the lines of a pass take the same steps in
// sweeps over runs of positions (RemapLines.cpp).
#pragma once

#include <array>
#include <cmath>
#include <limits>

#include "colour/Colour.h"
#include "deform/Fold.h"
#include "deform/Remap.h"
#include "deform/SourcePoint.h"
#include "platform/OneLane.h"
#include "platform/SineCosine.h"

namespace lumora::deform::rule {

using Pass = PassInputs;
using Pixel = PixelVariables;

// The turned arm angles' sines and cosines at the current pixel. Without
// thirdArm only those the source point needs are there (the others are 0),
// and the third arm's length is not needed either. Modes 1 and 6 also take
// a sine of each angle (of the angle by the position, or by a factor) for
// the arms' lengths: the waves.
struct ArmTrig {
  double sin1, cos1, sin2, cos2, sin3, cos3;
  bool thirdArm;
  double wave1 = 0, wave2 = 0, wave3 = 0;
};

// A1, A2, A3: the arms' lengths at the current pixel.
using ArmLengths = std::array<double, 3>;

// sin(k / divisor) for whole k from 0 to 1199: channels (up to 255), their
// sum (765) and distances on the canvas (1125). Each entry is the same sin of
// the same quotient, computed once per divisor instead of once per pixel.
class WholeSines {
 public:
  double operator()(double k, double divisor) {
    if (!(k >= 0 && k < kSize) || k != static_cast<int>(k)) [[unlikely]]
      return sineOutside(k, divisor);
    if (divisor != divisor_) [[unlikely]]
      fill(divisor);
    return sines_[static_cast<int>(k)];
  }

 private:
  static constexpr int kSize = 1200;
  // Out of the per-pixel loops, where a call's clobbered registers would cost every pixel.
  [[gnu::noinline, gnu::cold]] static double sineOutside(double k, double divisor) { return sineOf(k / divisor); }
  [[gnu::noinline, gnu::cold]] void fill(double divisor) {
    divisor_ = divisor;
    std::array<double, kSize> quotients;
    for (int k = 0; k < kSize; ++k) quotients[k] = k / divisor;
    sinesOf(quotients.data(), kSize, sines_.data());
  }
  double divisor_ = std::numeric_limits<double>::quiet_NaN();
  std::array<double, kSize> sines_{};
};

// One table per thread serves the picture: its mode and divisors stay the same
// over a pass. Set up before the program starts, so reading it costs no call.
inline constinit thread_local WholeSines wholeSines;

// A length whose division fails (a zero divisor) is never assigned and stays 0.
inline double over(double numerator, double divisor) { return divisor == 0 ? 0 : numerator / divisor; }
inline double sineOver(double numerator, double divisor) { return divisor == 0 ? 0 : wholeSines(numerator, divisor); }

// d1, d2, d3: the pixel's distances from the three centres, floored.
inline void distancesFromCentres(const Pass& p, Pixel& v) {
  auto distance = [&](double ci, double cj) {
    return floorToInt(std::sqrt((v.i - ci) * (v.i - ci) + (v.j - cj) * (v.j - cj)));
  };
  v.d1 = distance(p.i1, p.j1);
  v.d2 = distance(p.i2, p.j2);
  v.d3 = distance(p.i3, p.j3);
}

// Mode 3: a factor from 1 to under 1.2 from two draws. The factor and its
// product with the base length are single precision, as the draws are.
inline double jitteredLength(Random& rnd, double base) {
  const float u = rnd.next();
  const float w = rnd.next();
  const float factor = u / (w * 50.0f + 5.0f) + 1.0f;
  return static_cast<float>(base) * factor;
}

// ---- the thirteen deformation modes ----------------------------------------

inline ArmLengths byPositionWaves(const Pass& p, Pixel&, const ArmTrig& t) {  // 1
  return {p.r1 * (t.wave1 + 1), p.r2 * (t.wave2 + 1), t.thirdArm ? p.r3 * (t.wave3 + 1) : 0};
}

inline ArmLengths fixedLengths(const Pass& p, Pixel&, const ArmTrig&) { return {p.r1, p.r2, p.r3}; }  // 2

inline ArmLengths randomJitter(const Pass& p, Pixel& v, const ArmTrig&) {  // 3: draws u1, w1, u2, w2, u3, w3
  const double a1 = jitteredLength(v.rnd, p.r1);
  const double a2 = jitteredLength(v.rnd, p.r2);
  const double a3 = jitteredLength(v.rnd, p.r3);
  return {a1, a2, a3};
}

inline ArmLengths byCrossedAngles(const Pass& p, Pixel& v, const ArmTrig&) {  // 4: arm 1 follows angle 3 and arm 3 angle 1
  return {p.r1 * (1 + 0.04 * v.fi3), p.r2 * (1 + 0.04 * v.fi2), p.r3 * (1 + 0.04 * v.fi1)};
}

inline ArmLengths byChannels(const Pass& p, Pixel& v, const ArmTrig&) {  // 5
  return {over(p.r1 * v.re1, p.bb1), over(p.r2 * v.gr1, p.bb2), over(p.r3 * v.bl1, p.bb3)};
}

inline ArmLengths byAngleWaves(const Pass& p, Pixel&, const ArmTrig& t) {  // 6
  return {p.r1 * t.wave1, p.r2 * t.wave2, t.thirdArm ? p.r3 * t.wave3 : 0};
}

inline ArmLengths byChannelWaves(const Pass& p, Pixel& v, const ArmTrig&) {  // 7
  return {p.r1 * sineOver(v.re1, p.bb4), p.r2 * sineOver(v.gr1, p.bb4), p.r3 * sineOver(v.bl1, p.bb4)};
}

inline ArmLengths allByOneWave(const Pass& p, double wave) { return {p.r1 * wave, p.r2 * wave, p.r3 * wave}; }

inline ArmLengths byRedWave(const Pass& p, Pixel& v, const ArmTrig&) { return allByOneWave(p, sineOver(v.re1, p.bb5)); }    // 8
inline ArmLengths byGreenWave(const Pass& p, Pixel& v, const ArmTrig&) { return allByOneWave(p, sineOver(v.gr1, p.bb5)); }  // 9
inline ArmLengths byBlueWave(const Pass& p, Pixel& v, const ArmTrig&) { return allByOneWave(p, sineOver(v.bl1, p.bb5)); }   // 10
inline ArmLengths byBrightnessWave(const Pass& p, Pixel& v, const ArmTrig&) {                                                 // 11
  return allByOneWave(p, sineOver(v.re1 + v.gr1 + v.bl1, p.bb6));
}

inline ArmLengths byCentreWaves(const Pass& p, Pixel& v, const ArmTrig&) {  // 12
  distancesFromCentres(p, v);
  return {p.r1 * sineOver(v.d1, 100), p.r2 * sineOver(v.d2, 100), p.r3 * sineOver(v.d3, 100)};
}

inline ArmLengths byCentreSwirl(const Pass& p, Pixel& v, const ArmTrig& t) {  // 13
  distancesFromCentres(p, v);
  return {over(v.d1, p.bb7) * (t.sin1 + 1) * t.cos1, over(v.d2, p.bb7) * (t.sin2 + 1) * t.cos2,
          over(v.d3, p.bb7) * (t.sin3 + 1) * t.cos3};
}

inline ArmLengths stillArms(const Pass&, Pixel&, const ArmTrig&) { return {0, 0, 0}; }  // no mode of that number

using ArmLengthRule = ArmLengths (*)(const Pass&, Pixel&, const ArmTrig&);

// The deformation modes: kDeformationModes[f] gives the arm lengths of mode f.
inline constexpr std::array<ArmLengthRule, 14> kDeformationModes = {
    stillArms,     byPositionWaves, fixedLengths, randomJitter, byCrossedAngles,  byChannels,    byAngleWaves,
    byChannelWaves, byRedWave,      byGreenWave,  byBlueWave,   byBrightnessWave, byCentreWaves, byCentreSwirl};

inline int modeIndex(double f) {
  const bool known = f >= 1 && f < kDeformationModes.size() && f == static_cast<int>(f);
  return known ? static_cast<int>(f) : 0;
}

// ---- the steps of one pixel ------------------------------------------------

// splitColour for a colour read from a canvas (packed, or -1 outside it),
// with integer arithmetic: the same barvap, re1, gr1 and bl1, without the
// floating-point remainders that would dominate the per-pixel cost.
inline void splitReadColour(Pixel& v, Colour c) {
  if (c < 0) {  // -1: red -1 clamps to 0, and nothing is left of it
    v.barvap = 0;
    v.re1 = v.gr1 = v.bl1 = 0;
    return;
  }
  v.re1 = c & 0xFF;
  v.barvap = c - (c & 0xFF);
  v.bl1 = c >> 16;
  v.gr1 = (c >> 8) & 0xFF;
}

// The offsets of offset modes 2 and 3: Int(d1 / 10), Int(d2 / 10), Int(d3 / 10).
struct DistanceOffsets {
  double d1, d2, d3;
};
inline DistanceOffsets distanceOffsetsOf(const Pixel& v) {
  return {floorToInt(v.d1 / 10), floorToInt(v.d2 / 10), floorToInt(v.d3 / 10)};
}

// Only modes 12 and 13 change the distances from one pixel to the next; in
// the others the offsets of the line's start hold for all of it.
template <int mode>
inline constexpr bool kDistancesMove = mode == 12 || mode == 13;

// The source point (SourcePoint.h): the pixel moved by the arms and, in
// offset modes 2 and 3, by the distance offsets.
template <int mode>
inline void findSource(const Pass& p, Pixel& v, double x3, double y3, const DistanceOffsets& lineOffsets) {
  const SourceRule rule = sourceRuleOf(p.d);
  SourceMoves<OneLane> moves = {v.di1, v.dj1, v.di2, v.dj2, x3, y3, 0, 0, 0};
  if (rule != SourceRule::ThreeArms) {
    const DistanceOffsets o = kDistancesMove<mode> ? distanceOffsetsOf(v) : lineOffsets;
    moves.offset1 = o.d1, moves.offset2 = o.d2, moves.offset3 = o.d3;
  }
  const SourcePoint<OneLane> point = sourcePointOf<OneLane>(rule, v.i, v.j, moves);
  v.id = point.x, v.jd = point.y;
}

// The source point folded back into the canvas at its edges (Fold.h). A
// point beyond twice the canvas stays outside and reads -1.
inline void foldIntoCanvas(const Pass& p, Pixel& v) {
  v.id = foldedIntoSide<OneLane>(v.id, p.sir);
  v.jd = foldedIntoSide<OneLane>(v.jd, p.vis);
}

inline Colour colourAt(const Canvas& c, PixelSpot at) { return c.inside(at.x, at.y) ? c.pixel(at.x, at.y) : kNoColour; }

// Modes 1 and 6: the angles of the waves, from the arm angles and the
// pixel (i, j).
template <int mode>
inline constexpr bool kWaves = mode == 1 || mode == 6;
using WaveAngles = std::array<double, 3>;
template <int mode>
inline WaveAngles waveAnglesOf(double fi1, double fi2, double fi3, double i, double j) {
  if constexpr (mode == 1)
    return {fi1 * i / 500, fi2 * j / 500, fi3 * (i + j) / 500};
  else
    return {2.1 * fi1, 1.8 * fi2, 1.5 * fi3};
}

// The sines and cosines of the pixel's arm angles, and in modes 1 and 6 its waves.
template <int mode>
inline ArmTrig armTrigOf(const Pixel& v) {
  const SineAndCosine arm1 = sineAndCosineOf(v.fi1), arm2 = sineAndCosineOf(v.fi2), arm3 = sineAndCosineOf(v.fi3);
  ArmTrig t = {arm1.sine, arm1.cosine, arm2.sine, arm2.cosine, arm3.sine, arm3.cosine, true};
  if constexpr (kWaves<mode>) {
    const WaveAngles w = waveAnglesOf<mode>(v.fi1, v.fi2, v.fi3, v.i, v.j);
    t.wave1 = sineOf(w[0]);
    t.wave2 = sineOf(w[1]);
    t.wave3 = sineOf(w[2]);
  }
  return t;
}

// Turn the arms a little further.
inline void turnArms(const Pass& p, Pixel& v) {
  v.fi1 += p.dfi1;
  v.fi2 += p.dfi2;
  v.fi3 += p.dfi3;
}

// Where the unit point (x, y) lies in the canvas's bitmap, as an index into
// its pixels; -1 outside it. Canvas::point reads the same pixel.
inline long pixelIndexOf(const Canvas& c, float x, float y) {
  const int px = c.toPxX(x), py = c.toPxY(y);
  return c.inside(px, py) ? static_cast<long>(py) * c.widthPx() + px : -1;
}

// The arms' lengths for the pixel at `at` whose angles' sines and cosines
// are t: the snapshot's colour under it, in its components, and the lengths
// the deformation mode makes of them.
template <int mode>
inline ArmLengths armLengthsAt(const Pass& p, Pixel& v, PixelSpot at, const ArmTrig& t) {
  v.barvap = colourAt(*p.snapshot, at);
  splitReadColour(v, static_cast<Colour>(v.barvap));
  constexpr ArmLengthRule lengthsOf = kDeformationModes[mode];
  return lengthsOf(p, v, t);
}

// Where the pixel whose arms are turned and whose angles' sines and cosines
// are t reads its colour: its arms' lengths, their x and y components, the
// source point, and the index of the snapshot's pixel there (-1 off it).
// lineOffsets: the distance offsets at the line's start (see kDistancesMove).
template <int mode>
inline long findSourcePixel(const Pass& p, Pixel& v, PixelSpot at, const DistanceOffsets& lineOffsets, const ArmTrig& t) {
  const ArmLengths a = armLengthsAt<mode>(p, v, at, t);

  // The arms' x and y components; a negative length turns its arm round.
  v.di1 = a[0] * t.cos1;
  v.dj1 = a[0] * t.sin1;
  v.di2 = a[1] * t.cos2;
  v.dj2 = a[1] * t.sin2;
  const double x3 = a[2] * t.cos3, y3 = a[2] * t.sin3;

  // The source point, folded back into the canvas.
  findSource<mode>(p, v, x3, y3, lineOffsets);
  foldIntoCanvas(p, v);
  return pixelIndexOf(*p.snapshot, static_cast<float>(v.id), static_cast<float>(v.jd));
}

// The colour of the snapshot's pixel source (-1: none), in its components,
// and those lifted by the brightness offset.
inline void readSource(const Pass& p, Pixel& v, long source, double drgb) {
  v.barva = source < 0 ? kNoColour : p.snapshot->pixels()[source];
  splitReadColour(v, static_cast<Colour>(v.barva));
  v.re3 = atLeastZero(v.re1 + drgb);
  v.gr3 = atLeastZero(v.gr1 + drgb);
  v.bl3 = atLeastZero(v.bl1 + drgb);
}

// Every step for one pixel but the write: the arms turned, the source pixel
// found, its colour read.
template <int mode>
void findPixelColourIn(const Pass& p, Pixel& v, PixelSpot at, double drgb, const DistanceOffsets& lineOffsets) {
  turnArms(p, v);
  const long source = findSourcePixel<mode>(p, v, at, lineOffsets, armTrigOf<mode>(v));
  readSource(p, v, source, drgb);
}

}  // namespace lumora::deform::rule
