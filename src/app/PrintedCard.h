// The picture on paper: printed on a page through Qt's print dialog, or
// written as a card, an A6 PDF page placed by the card layout
// (raster/CardLayout.h) that lumora-render's cards keep too.
#pragma once

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace lumora {

// The picture as large as the printer's page allows, its proportions kept,
// centred. False when the printer cannot be painted on.
bool printPicture(QPrinter& printer, const QImage& picture);

// The card as a PDF file: the picture and, when not empty, the message under
// it. Each of the picture's pixels stays a sharp square, losslessly kept.
// False when the file cannot be written.
bool writeCardPdf(const QString& path, const QImage& picture, const QString& message);

}  // namespace lumora
