/*
 * Gathers the session values a pass reads and the variables one pixel writes, copies those
 * variables back into the session, and sends a single pixel to the remapping rule compiled for its
 * deformation mode. passInputsOf and pixelVariablesOf come before the remapping and leaveInSession
 * after it. An f outside 1 to 13, or not whole, falls to index 0, whose arms stay still.
 */
#include "deform/Remap.h"

#include <array>
#include <utility>

#include "deform/RemapRule.h"

namespace lumora::deform {

namespace {

using namespace rule;

// One function pointer per mode index, in order, so entry f is findPixelColourIn<f>.
template <size_t... mode>
constexpr auto pixelRemappers(std::index_sequence<mode...>) {
  return std::array{&findPixelColourIn<mode>...};
}

// The steps compiled once per mode, so that each mode's own lengths sit in its code.
constexpr auto kPixelRemappers = pixelRemappers(std::make_index_sequence<kDeformationModes.size()>());

}  // namespace

PassInputs passInputsOf(const Session& s) {
  return {s.cikel, s.f,   s.d,   s.r1,  s.r2,  s.r3,  s.dfi1, s.dfi2, s.dfi3, s.bb1, s.bb2, s.bb3, s.bb4, s.bb5,
          s.bb6,   s.bb7, s.i1,  s.j1,  s.i2,  s.j2,  s.i3,   s.j3,   s.sir,  s.vis, &s.copyCanvas};
}

PixelVariables pixelVariablesOf(const Session& s) {
  return {s.i,   s.j,   s.fi1, s.fi2,    s.fi3,    s.rnd, s.d1,  s.d2,  s.d3,  s.di1, s.dj1,
          s.di2, s.dj2, s.id,  s.jd,     s.barva,  s.barvap, s.re1, s.gr1, s.bl1, s.re3, s.gr3, s.bl3};
}

// Every field goes back, rnd included, so the next pixel continues the generator's sequence.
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

// Mode 3 draws two values per arm for three arms, so six. An f of 3.5 maps to index 0 and draws
// none.
int drawsPerPixel(const PassInputs& in) { return modeIndex(in.f) == 3 ? 6 : 0; }

void centreDistancesOf(const PassInputs& p, PixelVariables& v) { distancesFromCentres(p, v); }

void findPixelColour(const PassInputs& in, PixelVariables& v, PixelSpot at, double drgb) {
  // The offsets come from v's distances as they stand before the arms turn. Modes 12 and 13
  // recompute them from the new distances.
  kPixelRemappers[static_cast<size_t>(modeIndex(in.f))](in, v, at, drgb, distanceOffsetsOf(v));
}

}  // namespace lumora::deform
