#include "deform/RemapLines.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "deform/RemapRule.h"
#include "deform/SourcePixels.h"
#include "platform/SineCosine.h"

namespace lumora::deform {

namespace {

using namespace rule;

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
    const Canvas& snapshot = *p.snapshot;
    SourceRun r{};
    r.rule = sourceRuleOf(p.d);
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
    findPixelColourIn<mode>(p_, v, placePixel(k, v), drgb_, lineOffsets);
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

  // The colour the pixel at the position k takes, as v leaves it, into the line.
  void writeColour(size_t k, const Pixel& v) const {
    const int alongPx = layout_.positionPx[k];
    const Colour c = colourWritten(p_, v);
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
constexpr auto lineRemappers(std::index_sequence<mode...>) {
  return std::array{&remapLineIn<mode>...};
}

// The sweeps compiled once per mode, so that each mode's own lengths sit in its loop.
constexpr auto kLineRemappers = lineRemappers(std::make_index_sequence<kDeformationModes.size()>());

}  // namespace

void remapLine(const PassInputs& in, const LineLayout& layout, int line, double drgb, PixelVariables& v, Colour* out) {
  kLineRemappers[static_cast<size_t>(modeIndex(in.f))](in, layout, line, drgb, v, out);
}

}  // namespace lumora::deform
