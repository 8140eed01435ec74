/*
 * Draws rings of radius 0 up to rings.outermost, one pixel apart, each drawn once at every offset
 * drawThickened hands the lambda, and moves every channel by rings.step per ring, never below
 * zero.
 */
#include "colour/Colour.h"
#include "raster/Thickened.h"

namespace lumora {

void drawShadedRings(Canvas& canvas, double x, double y, float aspect, const ShadedRings& rings) {
  for (rings.radius = 0; rings.radius <= rings.outermost; rings.radius += 1) {
    rings.red = atLeastZero(rings.red + rings.step);
    rings.green = atLeastZero(rings.green + rings.step);
    rings.blue = atLeastZero(rings.blue + rings.step);
    const Colour colour = rgb(rings.red, rings.green, rings.blue);
    const float radius = static_cast<float>(rings.radius);
    drawThickened([&](double dx, double dy) {
      canvas.circle(static_cast<float>(x + dx), static_cast<float>(y + dy), radius, colour, aspect);
    });
  }
}

}  // namespace lumora
