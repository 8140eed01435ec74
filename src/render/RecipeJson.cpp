/*
 * Writes what a greeting session drew as one compact JSON object, with keys in the order they are
 * set here. Each field is copied from the Session or its Recipe. Numbers that hold a whole value
 * are written as integers through number and numbers.
 */
#include "render/RecipeJson.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "compose/GreetingWords.h"

namespace lumora {

namespace {

using nlohmann::ordered_json;

// Session numbers are doubles; the whole ones read better as integers.
ordered_json number(double v) {
  // A double with no fraction and a magnitude below 9.0e15, which is under 2^53, converts to long
  // long exactly. For example, 3.0 is written as 3, while 2.5, 1e16 and NaN stay doubles; NaN
  // fails the comparison with itself.
  if (std::nearbyint(v) == v && std::fabs(v) < 9.0e15) return static_cast<long long>(v);
  return v;
}

ordered_json numbers(std::initializer_list<double> values) {
  ordered_json list = ordered_json::array();
  for (double v : values) list.push_back(number(v));
  return list;
}

}  // namespace

std::string recipeJson(const Session& s) {
  const Recipe& r = s.recipe;
  ordered_json j;
  j["friend"] = s.tt;
  j["own"] = s.t;
  j["codes"] = r.codes;
  j["seed"] = s.seed;
  j["variant"] = s.choices.variant;
  j["greetingLanguage"] = languageCode(s.choices.language);
  j["greetingText"] = s.choices.text;
  j["palette"] = number(s.tipp);
  j["backgroundRow"] = number(r.backgroundRow);
  j["bb"] = numbers({s.bb1, s.bb2, s.bb3, s.bb4, s.bb5, s.bb6, s.bb7});
  // Three centres, each written as an [x, y] pair.
  j["centres"] = {numbers({r.centres[0][0], r.centres[0][1]}), numbers({r.centres[1][0], r.centres[1][1]}),
                  numbers({r.centres[2][0], r.centres[2][1]})};
  j["kindAttempts"] = r.kindAttempts;
  j["kinds"] = r.kinds;
  j["rounds"] = number(s.no);
  j["deformationMode"] = number(s.f);
  j["offsetMode"] = number(r.offsetModeDrawn);
  j["offsetModeRead"] = number(s.d);
  j["armAngles"] = numbers({r.armAngles[0], r.armAngles[1], r.armAngles[2]});
  j["armLengths"] = numbers({s.r1, s.r2, s.r3});
  j["armIncrements"] = numbers({s.dfi1, s.dfi2, s.dfi3});
  j["treeApexDepth"] = number(r.treeApexDepth);
  j["treeAxis"] = number(r.treeAxis);
  j["lastBauble"] = numbers({r.lastBauble[0], r.lastBauble[1]});
  j["draws"] = r.draws;
  j["greetingFonts"] = r.greetingFonts;
  j["missingGlyphs"] = r.missingGlyphs;
  j["greetingPoints"] = number(r.greetingPoints);
  // The indent of -1 gives a single line. The replace handler writes invalid UTF-8, such as a name
  // of arbitrary bytes, as U+FFFD instead of throwing.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace lumora
