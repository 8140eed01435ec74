// The 23 motif generators, each drawing on workCanvas with its own draws, and
// the table that calls them in kind order.
#pragma once

#include <array>
#include <string_view>

#include "session/Session.h"

namespace lumora {

void motifGradientBands(Session& s);   // kind 1
void motifRayFan(Session& s);          // kind 2
void motifRingedEllipse(Session& s);   // kind 3
void motifFanTriangles(Session& s);    // kind 4
void motifDotSweep(Session& s);        // kind 5
void motifCircleCluster(Session& s);   // kind 6
void motifBarBlocks(Session& s);       // kind 7
void motifExtrudedLetter(Session& s);  // kind 8
void motifDottedBall(Session& s);      // kind 9
void motifColourWheel(Session& s);     // kind 10
void motifPetalRose(Session& s);       // kind 11
void motifStarburst(Session& s);       // kind 12
void motifSquareCluster(Session& s);   // kind 13
void motifDashCluster(Session& s);     // kind 14
void motifLissajousTrail(Session& s);  // kind 15
void motifRandomWalks(Session& s);     // kind 16
void motifRaggedBand(Session& s);      // kind 17
void motifShadedRods(Session& s);      // kind 18
void motifShadedBalls(Session& s);     // kind 19
void motifSquarePyramids(Session& s);  // kind 20
void motifRayPyramids(Session& s);     // kind 21
void motifCones(Session& s);           // kind 22
void motifRingTubes(Session& s);       // kind 23

// The face of kind 8's letter.
inline constexpr std::string_view kLetterFont = "Times New Roman";

using MotifGenerator = void (*)(Session&);
inline constexpr int kMotifKinds = 23;

// The generators in kind order: kMotifGenerators[k - 1] draws kind k.
inline constexpr std::array<MotifGenerator, kMotifKinds> kMotifGenerators = {
    motifGradientBands, motifRayFan,        motifRingedEllipse, motifFanTriangles,   motifDotSweep,
    motifCircleCluster, motifBarBlocks,     motifExtrudedLetter, motifDottedBall,    motifColourWheel,
    motifPetalRose,     motifStarburst,     motifSquareCluster, motifDashCluster,    motifLissajousTrail,
    motifRandomWalks,   motifRaggedBand,    motifShadedRods,    motifShadedBalls,    motifSquarePyramids,
    motifRayPyramids,   motifCones,         motifRingTubes};

}  // namespace lumora
