// What a greeting drew, kept for the renderer's recipe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

// What a greeting drew, for the renderer's recipe: values the procedures keep
// only in locals or overwrite later.
struct Recipe {
  std::vector<int> codes;        // character codes of the joined names, every one the seed summed
  double backgroundRow = 0;      // strip row of the background colour
  int kindAttempts = 0;          // times the 23 kind switches were drawn
  std::vector<int> kinds;        // the kinds switched on, ascending
  double offsetModeDrawn = 0;    // d as drawn, before kind 13 may overwrite it
  double armAngles[3] = {};      // fi1..fi3 as drawn, before the passes turn them
  double treeApexDepth = 0;      // h of the bauble tree
  double treeAxis = 0;           // c of the bauble tree
  double lastBauble[2] = {};     // i, j of the 400th bauble
  double centres[3][2] = {};     // (i1, j1), (i2, j2), (i3, j3) as drawn; the tree reuses i1, j1
  std::uint64_t draws = 0;       // draws from the palette choice to the tree's last, inclusive
  std::vector<std::string> greetingFonts;  // families of the greeting line, in order of first use
  int missingGlyphs = 0;                   // characters of the line that no installed face draws
  float greetingPoints = 0;                // size of the line: 14, or smaller to fit the band; 0 for no line
};

}  // namespace lumora
