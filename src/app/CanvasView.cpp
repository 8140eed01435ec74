#include "app/CanvasView.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>

namespace lumora {

// A packed colour r + 256g + 65536b lies in memory as the bytes r, g, b, 0:
// exactly the layout of RGBX8888 on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "canvas pixels are shown as RGBX8888");

QImage imageOf(const Canvas& canvas) {
  return QImage(reinterpret_cast<const uchar*>(canvas.pixels()), canvas.widthPx(), canvas.heightPx(),
                canvas.widthPx() * static_cast<qsizetype>(sizeof(Colour)), QImage::Format_RGBX8888);
}

ChangedRows::Rows ChangedRows::since(const Canvas& canvas) {
  const size_t width = static_cast<size_t>(canvas.widthPx());
  const size_t pixels = width * static_cast<size_t>(canvas.heightPx());
  if (seen_.size() != pixels) {
    seen_.assign(canvas.pixels(), canvas.pixels() + pixels);
    return {0, canvas.heightPx() - 1};
  }
  Rows changed{canvas.heightPx(), -1};
  for (int row = 0; row < canvas.heightPx(); ++row) {
    const Colour* now = canvas.pixels() + static_cast<size_t>(row) * width;
    Colour* seen = seen_.data() + static_cast<size_t>(row) * width;
    if (std::equal(now, now + width, seen)) continue;
    std::copy(now, now + width, seen);
    changed.first = std::min(changed.first, row);
    changed.last = row;
  }
  return changed;
}

CanvasView::CanvasView(const Canvas& canvas, int borderPx, QWidget* parent)
    : QWidget(parent), canvas_(canvas), borderPx_(borderPx) {
  setScale(1.0);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted below
}

// Rounded down, so that the view never needs more room than the scale allows.
QSize CanvasView::sizeAt(double scale) const {
  auto scaled = [scale](int pixels) { return static_cast<int>(std::floor(pixels * scale + 1e-9)); };
  return QSize(scaled(canvas_.widthPx()), scaled(canvas_.heightPx())) + QSize(2 * borderPx_, 2 * borderPx_);
}

void CanvasView::setScale(double scale) { setFixedSize(sizeAt(scale)); }

void CanvasView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect picture = rect().adjusted(borderPx_, borderPx_, -borderPx_, -borderPx_);

  // The sunken border: dark along the top and left, light along the bottom and right.
  const QColor shadow(0x69, 0x69, 0x69), light(0xE3, 0xE3, 0xE3);
  for (int k = 0; k < borderPx_; ++k) {
    const QRect ring = picture.adjusted(-k - 1, -k - 1, k + 1, k + 1);
    painter.setPen(k == 0 ? shadow : QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(ring.topLeft(), ring.topRight());
    painter.drawLine(ring.topLeft(), ring.bottomLeft());
    painter.setPen(k == 0 ? light : Qt::white);
    painter.drawLine(ring.bottomLeft(), ring.bottomRight());
    painter.drawLine(ring.topRight(), ring.bottomRight());
  }

  // One to one, only the part that needs painting is copied from the canvas;
  // scaled down, the whole canvas is drawn smoothly into the view.
  const QRect dirty = event->rect() & picture;
  if (dirty.isEmpty()) return;
  if (picture.size() == QSize(canvas_.widthPx(), canvas_.heightPx())) {
    painter.drawImage(dirty.topLeft(), imageOf(canvas_), dirty.translated(-picture.topLeft()));
    return;
  }
  painter.setClipRect(dirty);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(picture, imageOf(canvas_));
}

}  // namespace lumora
