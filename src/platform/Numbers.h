// Number rules of the program: Int is the floor, every other conversion to an
// integer rounds to nearest with ties to even, and colours pack as
// red + 256 * green + 65536 * blue with each component capped at 255.
#pragma once

#include <cmath>
#include <cstdint>

namespace lumora {

using Colour = std::int32_t;  // packed red + 256*green + 65536*blue; -1 = no colour (outside a canvas)

inline constexpr Colour kNoColour = -1;

// Int(x): the largest integer not above x.
inline double floorToInt(double x) { return std::floor(x); }

// Conversion to an integer in every other place: nearest, ties to even.
inline double roundHalfEven(double x) { return std::nearbyint(x); }

// A 16-bit integer variable receiving a number: nearest, ties to even, wrapped to 16 bits.
inline std::int16_t toInt16(double x) { return static_cast<std::int16_t>(static_cast<std::int64_t>(std::nearbyint(x))); }

// a mod b with both operands first taken to integers (nearest, ties to even);
// the remainder keeps the sign of the left operand.
inline double modInt(double a, double b) { return std::fmod(roundHalfEven(a), roundHalfEven(b)); }

// RGB(r, g, b): each component taken as an integer (nearest, ties to even),
// above 255 counted as 255. Callers clamp at 0 themselves.
inline Colour rgb(double r, double g, double b) {
  auto component = [](double v) {
    double c = roundHalfEven(v);
    return c > 255 ? 255 : static_cast<Colour>(c);
  };
  return component(r) + 256 * component(g) + 65536 * component(b);
}

// Clamp a shade at 0 from below, the rule every shading loop uses.
inline double atLeastZero(double v) { return v < 0 ? 0 : v; }

}  // namespace lumora
