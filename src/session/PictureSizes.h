// The sizes of a greeting's canvases.
#pragma once

namespace lumora {

// The picture canvases of the window: 900 x 675 units over 896 x 671 pixels,
// and the palette strip counted in pixels.
inline constexpr int kPictureWidthPx = 896;
inline constexpr int kPictureHeightPx = 671;
inline constexpr double kPictureWidthUnits = 900;
inline constexpr double kPictureHeightUnits = 675;
inline constexpr int kStripWidthPx = 21;
inline constexpr int kStripHeightPx = 671;

}  // namespace lumora
