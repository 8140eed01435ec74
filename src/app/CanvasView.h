// Showing a canvas in the window: its pixels at one screen pixel per bitmap
// pixel, read straight from the canvas each time the widget paints.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/Canvas.h"

namespace lumora {

// The canvas's bitmap as an image that shares its memory (no copy). Valid
// while the canvas lives; the canvas must not be drawn on while it is used.
QImage imageOf(const Canvas& canvas);

// A canvas inside a sunken border, like a picture box of the window.
class CanvasView final : public QWidget {
 public:
  CanvasView(const Canvas& canvas, int borderPx, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Canvas& canvas_;
  int borderPx_;  // drawn around the bitmap, inside the widget
};

}  // namespace lumora
