#include "app/PrintedCard.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "raster/CardLayout.h"

namespace lumora {

namespace {

constexpr int kCardResolution = 720;  // dots per inch of the card's coordinates

// A box of the card's points in the writer's dots.
QRectF inDots(const CardBox& box) {
  constexpr double kDotsPerPoint = kCardResolution / 72.0;
  return {box.x * kDotsPerPoint, box.y * kDotsPerPoint, box.width * kDotsPerPoint, box.height * kDotsPerPoint};
}

// Images go into the PDF losslessly, and unsmoothed: a viewer shows each
// pixel as a square of its colour. The canvas's own format (RGBX) would
// reach the PDF with its unused byte taken for transparency: the picture
// goes as plain RGB.
void drawPicture(QPainter& painter, const QRectF& where, const QImage& picture) {
  painter.setRenderHint(QPainter::LosslessImageRendering);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(where, picture.convertToFormat(QImage::Format_RGB32));
}

void drawMessage(QPainter& painter, const QString& message, const CardLayout& card) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(card.fontSize);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(font, painter.device());
  constexpr double kPointsPerDot = 72.0 / kCardResolution;
  const auto widthOf = [&](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) * kPointsPerDot;
  };
  const QRectF band = inDots(card.message);
  double baseline = band.top() + metrics.ascent();
  for (const std::string& line : messageLines(message.toStdString(), card.message.width, card.mostLines, widthOf)) {
    painter.drawText(QPointF(band.left(), baseline), QString::fromStdString(line));
    baseline += card.lineHeight / kPointsPerDot;
  }
}

}  // namespace

bool printPicture(QPrinter& printer, const QImage& picture) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = painter.viewport();
  const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
  const QRect where(page.left() + (page.width() - size.width()) / 2, page.top() + (page.height() - size.height()) / 2,
                    size.width(), size.height());
  drawPicture(painter, where, picture);
  return painter.end();
}

bool writeCardPdf(const QString& path, const QImage& picture, const QString& message) {
  const CardLayout card = cardLayout(picture.width(), picture.height(), !message.isEmpty());
  QPdfWriter writer(path);
  writer.setTitle(QStringLiteral("lumora"));
  writer.setCreator(QStringLiteral("lumora"));
  writer.setResolution(kCardResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Landscape, QMarginsF()));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  drawPicture(painter, inDots(card.picture), picture);
  if (!message.isEmpty()) drawMessage(painter, message, card);
  return painter.end();
}

}  // namespace lumora
