/*
 * Draws the picture and an optional message on one PDF page with cairo, the file's bytes collected
 * in memory rather than on disk. The card layout gives every box and size, the picture is painted
 * first, then the message, and the page is finished. Only after cairo reports success are the
 * bytes handed to writeFileAtomically, so a failed drawing leaves any existing file untouched.
 */
#include "render/CardPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/Files.h"
#include "raster/CardLayout.h"

namespace lumora {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Cairo's stream callback: each chunk of the PDF is appended to the string passed as closure, and
// success is always reported.
cairo_status_t appendBytes(void* bytes, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The picture's pixels as cairo's 24-bit image: one 32-bit word per pixel, 0x00RRGGBB.
Surface imageOf(BitmapView picture) {
  // A row may be longer than width times four bytes, so rows are addressed by the surface's
  // stride.
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height), cairo_surface_destroy);
  const std::vector<unsigned char> rgb = rgbBytes(picture);
  const int stride = cairo_image_surface_get_stride(image.get());
  // Flushed before its memory is written directly, and marked dirty after, so cairo reads the new
  // pixels.
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.width; ++x) {
      // Three bytes a pixel, row after row: pixel (2, 1) of a picture 10 wide starts at byte (1 *
      // 10 + 2) * 3 = 36.
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) * 3];
      row[x] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

// The picture in its box, each of its pixels a sharp square: no smoothing
// between them, in the file or in a viewer that honours it.
void drawPicture(cairo_t* cr, BitmapView picture, const CardBox& box) {
  const Surface image = imageOf(picture);
  cairo_save(cr);
  cairo_translate(cr, box.x, box.y);
  // Units per pixel: a 400-pixel-wide picture in a box 300 wide is scaled by 0.75.
  cairo_scale(cr, box.width / picture.width, box.height / picture.height);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  // Set after cairo_set_source_surface, which makes the pattern this filter applies to.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  // Drops the translation and scale, so the message is drawn in page units.
  cairo_restore(cr);
}

// The message's lines in its band, in DejaVu Sans as the greeting line is.
void drawMessage(cairo_t* cr, std::string_view message, const CardLayout& card) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, card.fontSize);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const auto widthOf = [cr](std::string_view text) {
    const std::string line(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    return extents.x_advance;
  };
  // The first baseline one font size below the band's top, the next ones lineHeight apart.
  double baseline = card.message.y + card.fontSize;
  // Lines are wrapped by widths measured in the face and size just selected.
  for (const std::string& line : messageLines(message, card.message.width, card.mostLines, widthOf)) {
    cairo_move_to(cr, card.message.x, baseline);
    cairo_show_text(cr, line.c_str());
    baseline += card.lineHeight;
  }
}

}  // namespace

Result writeCardPdf(BitmapView picture, std::string_view message, const std::string& path) {
  // Room for a message is kept only when there is one.
  const CardLayout card = cardLayout(picture.width, picture.height, !message.empty());
  std::string bytes;
  {
    Surface pdf(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, card.pageWidth, card.pageHeight), cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE, "lumora");
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR, "lumora-render");
    const Context cr(cairo_create(pdf.get()), cairo_destroy);
    drawPicture(cr.get(), picture, card.picture);
    if (!message.empty()) drawMessage(cr.get(), message, card);
    cairo_show_page(cr.get());
    // Finishing makes cairo write the rest of the file through appendBytes; only then does the
    // status cover every step.
    cairo_surface_finish(pdf.get());
    if (const cairo_status_t status = cairo_surface_status(pdf.get()); status != CAIRO_STATUS_SUCCESS)
      return failed(Failure::FileError, cairo_status_to_string(status));
  }
  // The whole file at once, or nothing.
  return writeFileAtomically(path, bytes);
}

}  // namespace lumora
