// lumora-render --out card.pdf: the greeting as a card for print, by the
// card layout the window's PDF export keeps too (raster/CardLayout.h),
// written with cairo's PDF surface.
#pragma once

#include <string>
#include <string_view>

#include "platform/Result.h"
#include "raster/Canvas.h"

namespace lumora {

// One A6 page, landscape: the picture, and under it the message when there
// is one. The file is written whole or not at all.
Result writeCardPdf(BitmapView picture, std::string_view message, const std::string& path);

}  // namespace lumora
