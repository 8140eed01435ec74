#include "deform/Remap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

#include "colour/Colour.h"
#include "deform/SourcePixels.h"
#include "platform/SineCosine.h"

namespace lumora::deform {

namespace {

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
  [[gnu::noinline, gnu::cold]] static double sineOutside(double k, double divisor) { return std::sin(k / divisor); }
  [[gnu::noinline, gnu::cold]] void fill(double divisor) {
    divisor_ = divisor;
    for (int k = 0; k < kSize; ++k) sines_[k] = std::sin(k / divisor);
  }
  double divisor_ = std::nan("");
  std::array<double, kSize> sines_{};
};

// One table per thread serves the picture: its mode and divisors stay the same over a pass.
thread_local WholeSines wholeSines;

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
constexpr std::array<ArmLengthRule, 14> kDeformationModes = {
    stillArms,     byPositionWaves, fixedLengths, randomJitter, byCrossedAngles,  byChannels,    byAngleWaves,
    byChannelWaves, byRedWave,      byGreenWave,  byBlueWave,   byBrightnessWave, byCentreWaves, byCentreSwirl};

int modeIndex(double f) {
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
constexpr bool kDistancesMove = mode == 12 || mode == 13;

// Step 5: the source point, by offset mode. Modes other than 2 and 3 (1 as
// drawn, 5 and more after kind 13) add the three arms alone.
template <int mode>
inline void findSource(const Pass& p, Pixel& v, double x3, double y3, const DistanceOffsets& lineOffsets) {
  if (p.d != 2 && p.d != 3) {
    v.id = v.i + v.di1 + v.di2 + x3;
    v.jd = v.j + v.dj1 + v.dj2 + y3;
    return;
  }
  const DistanceOffsets o = kDistancesMove<mode> ? distanceOffsetsOf(v) : lineOffsets;
  if (p.d == 2) {
    v.id = v.i + v.di1 + v.di2 + x3 + o.d1;
    v.jd = v.j + v.dj1 + v.dj2 + y3 + o.d2;
  } else {  // 3: arm 1 moves x only, arm 2 y only
    v.id = v.i + v.di1 + o.d2;
    v.jd = v.j + v.dj2 + o.d3;
  }
}

// Step 6: fold the source point back at the borders, each test once, in order.
// A point beyond twice the canvas stays outside and reads -1.
inline void foldIntoCanvas(const Pass& p, Pixel& v) {
  if (v.id < kFoldMargin) v.id = std::fabs(v.id) + kFoldMargin;
  if (v.id > p.sir - kFoldMargin) v.id = 2 * (p.sir - kFoldMargin) - v.id;
  if (v.jd < kFoldMargin) v.jd = std::fabs(v.jd) + kFoldMargin;
  if (v.jd > p.vis - kFoldMargin) v.jd = 2 * (p.vis - kFoldMargin) - v.jd;
}

inline Colour colourAt(const Canvas& c, PixelSpot at) { return c.inside(at.x, at.y) ? c.pixel(at.x, at.y) : kNoColour; }

// Modes 1 and 6: the angles of the waves, from the arm angles and the
// pixel (i, j).
template <int mode>
constexpr bool kWaves = mode == 1 || mode == 6;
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
  ArmTrig t = {std::sin(v.fi1), std::cos(v.fi1), std::sin(v.fi2), std::cos(v.fi2), std::sin(v.fi3), std::cos(v.fi3), true};
  if constexpr (kWaves<mode>) {
    const WaveAngles w = waveAnglesOf<mode>(v.fi1, v.fi2, v.fi3, v.i, v.j);
    t.wave1 = std::sin(w[0]);
    t.wave2 = std::sin(w[1]);
    t.wave3 = std::sin(w[2]);
  }
  return t;
}

// Step 1: turn the arms a little further.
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

// Steps 2 and 3 for the pixel at `at` whose angles' sines and cosines are t:
// the snapshot's colour under it, in its components, and the arms' lengths by
// the deformation mode.
template <int mode>
inline ArmLengths armLengthsAt(const Pass& p, Pixel& v, PixelSpot at, const ArmTrig& t) {
  v.barvap = colourAt(*p.snapshot, at);
  splitReadColour(v, static_cast<Colour>(v.barvap));
  constexpr ArmLengthRule lengthsOf = kDeformationModes[mode];
  return lengthsOf(p, v, t);
}

// Steps 2 to 6 for the pixel whose arms are turned and whose angles' sines
// and cosines are t: the index of its source pixel on the snapshot (-1 off
// it). lineOffsets: the distance offsets at the line's start (see
// kDistancesMove).
template <int mode>
inline long findSourcePixel(const Pass& p, Pixel& v, PixelSpot at, const DistanceOffsets& lineOffsets, const ArmTrig& t) {
  const ArmLengths a = armLengthsAt<mode>(p, v, at, t);

  // 4. The arms' x and y components; a negative length turns its arm round.
  v.di1 = a[0] * t.cos1;
  v.dj1 = a[0] * t.sin1;
  v.di2 = a[1] * t.cos2;
  v.dj2 = a[1] * t.sin2;
  const double x3 = a[2] * t.cos3, y3 = a[2] * t.sin3;

  // 5, 6. The source point, folded back into the canvas.
  findSource<mode>(p, v, x3, y3, lineOffsets);
  foldIntoCanvas(p, v);
  return pixelIndexOf(*p.snapshot, static_cast<float>(v.id), static_cast<float>(v.jd));
}

// Steps 7 and 8: the colour of the snapshot's pixel source (-1: none), in
// its components, lifted by the brightness offset.
inline void readSource(const Pass& p, Pixel& v, long source, double drgb) {
  v.barva = source < 0 ? kNoColour : p.snapshot->pixels()[source];
  splitReadColour(v, static_cast<Colour>(v.barva));
  v.re3 = atLeastZero(v.re1 + drgb);
  v.gr3 = atLeastZero(v.gr1 + drgb);
  v.bl3 = atLeastZero(v.bl1 + drgb);
}

// Steps 1 to 8 for one pixel.
template <int mode>
void remapPixelIn(const Pass& p, Pixel& v, PixelSpot at, double drgb, const DistanceOffsets& lineOffsets) {
  turnArms(p, v);
  const long source = findSourcePixel<mode>(p, v, at, lineOffsets, armTrigOf<mode>(v));
  readSource(p, v, source, drgb);
}

// RGB(Int(re3), Int(gr3), Int(bl3)) for components of 0 or more: there Int
// is the truncation, and a whole number needs no further rounding before the
// cap at 255. The general rule's floors and roundings would cost more than
// the rest of the write.
inline Colour packComponents(double red, double green, double blue) {
  auto component = [](double v) { return std::min(static_cast<Colour>(v), Colour{255}); };
  return component(red) + 256 * component(green) + 65536 * component(blue);
}

// Step 9: the first pass writes into the work canvas, keeping the pixel's
// colour where the source lay off the canvas; the second (linepix = 1) writes
// the components onto the result canvas, black for such a source. Inline: a
// call per pixel would cost more than the choice.
inline Colour stepNineColour(const PassInputs& in, const PixelVariables& v) {
  if (in.cikel == 1) return static_cast<Colour>(v.barva);
  if (in.cikel == 2) return packComponents(v.re3, v.gr3, v.bl3);
  return kNoColour;
}

// The arm angles of a run of positions and the sines and cosines their
// pixels need, worked out in sweeps of their own: several angles at a time,
// and between the library's calls the pixel's other variables would go to
// memory and back. Offset mode 3 moves the source point by arm 1's x and
// arm 2's y alone: a pixel whose other arm components nobody reads
// (sourceOnly) needs only the cosine of angle 1 and the sine of angle 2, but
// mode 13's lengths turn with arms 1 and 2.
template <int mode, bool sourceOnly>
class TurnedArms {
 public:
  static constexpr size_t kMostPositions = 64;

  // Turns v's arms once per position, count times (at most
  // kMostPositions). pixelAt(k): the pixel (i, j) of the k-th position.
  template <typename PixelAt>
  void turn(const Pass& p, Pixel& v, size_t count, PixelAt pixelAt) {
    for (size_t k = 0; k < count; ++k) {
      turnArms(p, v);
      fi1_[k] = v.fi1, fi2_[k] = v.fi2, fi3_[k] = v.fi3;
    }
    if constexpr (kWaves<mode>) findWaves(count, pixelAt);
    if constexpr (!sourceOnly) {
      sinesAndCosines(fi1_.data(), count, sin1_.data(), cos1_.data());
      sinesAndCosines(fi2_.data(), count, sin2_.data(), cos2_.data());
      sinesAndCosines(fi3_.data(), count, sin3_.data(), cos3_.data());
    } else if constexpr (mode == 13) {
      sinesAndCosines(fi1_.data(), count, sin1_.data(), cos1_.data());
      sinesAndCosines(fi2_.data(), count, sin2_.data(), cos2_.data());
    } else {
      cosinesOf(fi1_.data(), count, cos1_.data());
      sinesOf(fi2_.data(), count, sin2_.data());
    }
  }

  // The k-th position's angles into v, and their sines and cosines (as
  // armTrigOf gives them, but for those sourceOnly leaves out).
  ArmTrig at(size_t k, Pixel& v) const {
    v.fi1 = fi1_[k], v.fi2 = fi2_[k], v.fi3 = fi3_[k];
    ArmTrig t;
    if constexpr (!sourceOnly)
      t = {sin1_[k], cos1_[k], sin2_[k], cos2_[k], sin3_[k], cos3_[k], true};
    else if constexpr (mode == 13)
      t = {sin1_[k], cos1_[k], sin2_[k], cos2_[k], 0, 0, false};
    else
      t = {0, cos1_[k], sin2_[k], 0, 0, 0, false};
    if constexpr (kWaves<mode>) t.wave1 = waves_[0][k], t.wave2 = waves_[1][k], t.wave3 = sourceOnly ? 0 : waves_[2][k];
    return t;
  }

  // The run's sines and cosines into r (as at gives them: those not worked
  // out hold nothing to be read).
  void lendTrig(SourceRun& r) const {
    r.cos1 = cos1_.data(), r.sin1 = sin1_.data(), r.cos2 = cos2_.data(), r.sin2 = sin2_.data();
    r.cos3 = cos3_.data(), r.sin3 = sin3_.data();
  }

 private:
  using Run = std::array<double, kMostPositions>;

  template <typename PixelAt>
  void findWaves(size_t count, PixelAt pixelAt) {
    std::array<Run, 3> angles;
    for (size_t k = 0; k < count; ++k) {
      const auto [i, j] = pixelAt(k);
      const WaveAngles w = waveAnglesOf<mode>(fi1_[k], fi2_[k], fi3_[k], i, j);
      angles[0][k] = w[0], angles[1][k] = w[1], angles[2][k] = w[2];
    }
    for (size_t arm = 0; arm < (sourceOnly ? 2 : 3); ++arm) sinesOf(angles[arm].data(), count, waves_[arm].data());
  }

  Run fi1_, fi2_, fi3_;
  Run sin1_, cos1_, sin2_, cos2_, sin3_, cos3_;
  std::array<Run, 3> waves_;
};

// The values of a run's positions that their source pixels are found from,
// besides the arms' sines and cosines: the pixel, the arms' lengths and the
// distance offsets.
class RunValues {
 public:
  static constexpr size_t kMostPositions = 64;

  void note(size_t k, const Pixel& v, const ArmLengths& a, const DistanceOffsets& o) {
    i_[k] = v.i, j_[k] = v.j;
    a1_[k] = a[0], a2_[k] = a[1], a3_[k] = a[2];
    o1_[k] = o.d1, o2_[k] = o.d2, o3_[k] = o.d3;
  }

  // The run as findSourcePixels takes it, but for the arms' sines and cosines.
  SourceRun sourceRun(const Pass& p) const {
    const SourceRule rule = p.d == 2 ? SourceRule::ThreeArmsAndOffsets
                            : p.d == 3 ? SourceRule::OneArmEach
                                       : SourceRule::ThreeArms;
    const Canvas& snapshot = *p.snapshot;
    SourceRun r{};
    r.rule = rule;
    r.i = i_.data(), r.j = j_.data();
    r.a1 = a1_.data(), r.a2 = a2_.data(), r.a3 = a3_.data();
    r.o1 = o1_.data(), r.o2 = o2_.data(), r.o3 = o3_.data();
    r.sir = p.sir, r.vis = p.vis;
    r.scaleX = snapshot.pxPerUnitX(), r.scaleY = snapshot.pxPerUnitY();
    r.widthPx = snapshot.widthPx(), r.heightPx = snapshot.heightPx();
    return r;
  }

 private:
  using Run = std::array<double, kMostPositions>;
  Run i_, j_, a1_, a2_, a3_, o1_, o2_, o3_;
};

// One line of a pass, the mode fixed.
template <int mode>
class LineRemapper {
 public:
  LineRemapper(const Pass& p, const LineLayout& layout, int line, double drgb, Colour* out)
      : p_(p), layout_(layout), line_(line), linePx_(layout.linePx[static_cast<size_t>(line)]), drgb_(drgb), out_(out) {}

  // Every position of the line from the variables v, leaving them as the
  // last pixel leaves them.
  void remap(Pixel& v) const {
    const size_t positions = layout_.positionPx.size();
    if (positions == 0) return;
    const DistanceOffsets lineOffsets = distanceOffsetsOf(v);
    if (p_.d == 3)
      remapAllButLast<true>(v, positions - 1, lineOffsets);
    else
      remapAllButLast<false>(v, positions - 1, lineOffsets);
    remapLast(v, lineOffsets);
  }

 private:
  // The pixels before the last work in variables of their own, of which
  // the next pixel reads only the arm angles and the generator; in offset
  // mode 3 their arm components are only those of the source point. A run
  // goes in sweeps: its arms' lengths one pixel after another (the generator
  // and the mode's rule), its source pixels several at a time, then their
  // colours, fetched first so that their reads (scattered over the
  // snapshot) overlap rather than wait one by one.
  template <bool sourceOnly>
  [[gnu::flatten]] void remapAllButLast(Pixel& v, size_t count, const DistanceOffsets& lineOffsets) const {
    static_assert(TurnedArms<mode, sourceOnly>::kMostPositions == RunValues::kMostPositions);
    TurnedArms<mode, sourceOnly> arms;
    RunValues values;
    SourceRun sourceRun = values.sourceRun(p_);
    arms.lendTrig(sourceRun);
    std::array<long, RunValues::kMostPositions> sources;
    Random rnd = v.rnd;
    for (size_t first = 0; first < count; first += arms.kMostPositions) {
      const size_t run = std::min(count - first, arms.kMostPositions);
      arms.turn(p_, v, run, [&](size_t k) { return pixelAt(first + k); });
      for (size_t k = 0; k < run; ++k) {
        Pixel pixel;
        pixel.rnd = rnd;
        const ArmTrig t = arms.at(k, pixel);
        const ArmLengths a = armLengthsAt<mode>(p_, pixel, placePixel(first + k, pixel), t);
        values.note(k, pixel, a, kDistancesMove<mode> ? distanceOffsetsOf(pixel) : lineOffsets);
        rnd = pixel.rnd;
      }
      findSourcePixels(sourceRun, run, sources.data());
      for (size_t k = 0; k < run; ++k) __builtin_prefetch(p_.snapshot->pixels() + std::max(sources[k], 0L));
      for (size_t k = 0; k < run; ++k) {
        Pixel pixel;
        readSource(p_, pixel, sources[k], drgb_);
        writeColour(first + k, pixel);
      }
    }
    v.rnd = rnd;
  }

  // The last pixel: every step on the variables v.
  void remapLast(Pixel& v, const DistanceOffsets& lineOffsets) const {
    const size_t k = layout_.positionPx.size() - 1;
    remapPixelIn<mode>(p_, v, placePixel(k, v), drgb_, lineOffsets);
    writeColour(k, v);
  }

  // The pixel (i, j) at the position k of the line.
  std::pair<double, double> pixelAt(size_t k) const {
    if (layout_.columns) return {line_, static_cast<double>(k)};
    return {static_cast<double>(k), line_};
  }

  // v's pixel (i, j) at the position k of the line, and its spot in the bitmaps.
  PixelSpot placePixel(size_t k, Pixel& v) const {
    std::tie(v.i, v.j) = pixelAt(k);
    const int alongPx = layout_.positionPx[k];
    return layout_.columns ? PixelSpot{linePx_, alongPx} : PixelSpot{alongPx, linePx_};
  }

  // Step 9 for the pixel at the position k, as v leaves it.
  void writeColour(size_t k, const Pixel& v) const {
    const int alongPx = layout_.positionPx[k];
    const Colour c = stepNineColour(p_, v);
    if (c != kNoColour && static_cast<unsigned>(alongPx) < static_cast<unsigned>(layout_.pixelsAlong)) out_[alongPx] = c;
  }

  const Pass& p_;
  const LineLayout& layout_;
  const int line_, linePx_;
  const double drgb_;
  Colour* const out_;
};

template <int mode>
void remapLineIn(const Pass& p, const LineLayout& layout, int line, double drgb, Pixel& v, Colour* out) {
  LineRemapper<mode>(p, layout, line, drgb, out).remap(v);
}

template <size_t... mode>
constexpr auto pixelRemappers(std::index_sequence<mode...>) {
  return std::array{&remapPixelIn<mode>...};
}
template <size_t... mode>
constexpr auto lineRemappers(std::index_sequence<mode...>) {
  return std::array{&remapLineIn<mode>...};
}

// The steps compiled once per mode, so that each mode's own lengths sit in its loop.
constexpr auto kPixelRemappers = pixelRemappers(std::make_index_sequence<kDeformationModes.size()>());
constexpr auto kLineRemappers = lineRemappers(std::make_index_sequence<kDeformationModes.size()>());

}  // namespace

PassInputs passInputsOf(const Session& s) {
  return {s.cikel, s.f,   s.d,   s.r1,  s.r2,  s.r3,  s.dfi1, s.dfi2, s.dfi3, s.bb1, s.bb2, s.bb3, s.bb4, s.bb5,
          s.bb6,   s.bb7, s.i1,  s.j1,  s.i2,  s.j2,  s.i3,   s.j3,   s.sir,  s.vis, &s.copyCanvas};
}

PixelVariables pixelVariablesOf(const Session& s) {
  return {s.i,   s.j,   s.fi1, s.fi2,    s.fi3,    s.rnd, s.d1,  s.d2,  s.d3,  s.di1, s.dj1,
          s.di2, s.dj2, s.id,  s.jd,     s.barva,  s.barvap, s.re1, s.gr1, s.bl1, s.re3, s.gr3, s.bl3};
}

void leaveInSession(Session& s, const PixelVariables& v) {
  s.i = v.i, s.j = v.j;
  s.fi1 = v.fi1, s.fi2 = v.fi2, s.fi3 = v.fi3;
  s.rnd = v.rnd;
  s.d1 = v.d1, s.d2 = v.d2, s.d3 = v.d3;
  s.di1 = v.di1, s.dj1 = v.dj1, s.di2 = v.di2, s.dj2 = v.dj2;
  s.id = v.id, s.jd = v.jd;
  s.barva = v.barva, s.barvap = v.barvap, s.re1 = v.re1, s.gr1 = v.gr1, s.bl1 = v.bl1;
  s.re3 = v.re3, s.gr3 = v.gr3, s.bl3 = v.bl3;
}

Colour colourWritten(const PassInputs& in, const PixelVariables& v) { return stepNineColour(in, v); }

int drawsPerPixel(const PassInputs& in) { return modeIndex(in.f) == 3 ? 6 : 0; }

void centreDistancesOf(const PassInputs& p, PixelVariables& v) { distancesFromCentres(p, v); }

void remapPixelSteps(const PassInputs& in, PixelVariables& v, PixelSpot at, double drgb) {
  kPixelRemappers[static_cast<size_t>(modeIndex(in.f))](in, v, at, drgb, distanceOffsetsOf(v));
}

void remapLine(const PassInputs& in, const LineLayout& layout, int line, double drgb, PixelVariables& v, Colour* out) {
  kLineRemappers[static_cast<size_t>(modeIndex(in.f))](in, layout, line, drgb, v, out);
}

}  // namespace lumora::deform
