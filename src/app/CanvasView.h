// Showing a canvas in the window: its pixels at one screen pixel per bitmap
// pixel (or scaled down, where the screen is too small for it), read straight
// from the canvas each time the widget paints.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "raster/Canvas.h"

namespace lumora {

// The canvas's bitmap as an image that shares its memory (no copy). Valid
// while the canvas lives; the canvas must not be drawn on while it is used.
QImage imageOf(const Canvas& canvas);

// The rows of a canvas that changed since they were last looked at, so that
// only those are painted again: it keeps a copy of the canvas as it was.
class ChangedRows {
 public:
  struct Rows {
    int first, last;  // none: first > last
  };
  // The rows that differ from the copy; the copy then holds the canvas as it is.
  Rows since(const Canvas& canvas);

 private:
  std::vector<Colour> seen_;
};

// A canvas inside a sunken border, like a picture box of the window.
class CanvasView final : public QWidget {
 public:
  CanvasView(const Canvas& canvas, int borderPx, QWidget* parent);

  // The size of the view that shows the canvas at `scale` (at most 1), its
  // proportions kept, border included.
  QSize sizeAt(double scale) const;
  // Shows the canvas at that scale; the canvas itself stays as it is.
  void setScale(double scale);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Canvas& canvas_;
  int borderPx_;  // drawn around the bitmap, inside the widget
};

}  // namespace lumora
