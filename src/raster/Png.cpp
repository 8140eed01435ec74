#include "raster/Png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/TextCodes.h"
#include "raster/RasterFailures.h"

namespace lumora {

namespace {

struct WriteTarget {
  PictureFileBytes bytes;
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
  target->bytes.insert(target->bytes.end(), data, data + size);
}

void noFlush(png_structp) {}

bool isAscii(const std::string& text) {
  for (const unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

std::vector<png_text> textChunks(const PictureNotes& notes) {
  std::vector<png_text> chunks(notes.size());
  for (size_t k = 0; k < notes.size(); ++k) {
    png_text& chunk = chunks[k];
    std::memset(&chunk, 0, sizeof chunk);
    const bool utf8 = !isAscii(notes[k].text) && isUtf8(notes[k].text);
    chunk.compression = utf8 ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
    chunk.key = const_cast<char*>(notes[k].keyword.c_str());
    chunk.text = const_cast<char*>(notes[k].text.c_str());
    if (utf8) {
      chunk.itxt_length = notes[k].text.size();
      chunk.lang = const_cast<char*>("");
      chunk.lang_key = const_cast<char*>("");
    } else {
      chunk.text_length = notes[k].text.size();
    }
  }
  return chunks;
}

// libpng reports its errors by a long jump back here, so nothing between the
// setjmp and the calls may need a destructor: the caller owns all buffers.
bool writePng(png_structp png, png_infop info, BitmapView s, std::vector<png_text>& chunks,
              std::vector<png_bytep>& rows, WriteTarget& target) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &target, appendBytes, noFlush);
  // The greetings' wide areas of one colour pack best unfiltered, and
  // twice as fast as with libpng's adaptive filters.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!chunks.empty()) png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}

// libpng allocates what a chunk's header claims before it reads a byte of
// it: a text chunk ahead of the image data that claims more than a note may
// hold makes the file unreadable here. Leaves the file after its signature.
bool textChunksFit(std::FILE* file) {
  unsigned char header[8];
  while (std::fread(header, 1, sizeof header, file) == sizeof header) {
    const unsigned long length = (static_cast<unsigned long>(header[0]) << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    const std::string_view type(reinterpret_cast<const char*>(header + 4), 4);
    if (type == "IDAT") break;
    if ((type == "tEXt" || type == "zTXt" || type == "iTXt") && length > kMaxPngChunkBytes) return false;
    if (std::fseek(file, static_cast<long>(length) + 4, SEEK_CUR) != 0) break;  // the data and its CRC
  }
  return std::fseek(file, 8, SEEK_SET) == 0;
}

bool readTextChunks(png_structp png, png_infop info, std::FILE* file, PictureNotes& notes) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Only the text chunks are read: every other chunk ahead of the image data
  // is skipped unread. libpng would keep up to 1000 text chunks of 8 MB each,
  // zTXt inflated: far more than a picture's few notes need.
  static constexpr png_byte kTextChunks[] = "tEXt\0zTXt\0iTXt";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kTextChunks, 3);
  png_set_chunk_cache_max(png, kMaxPngNotes);
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
  png_init_io(png, file);
  png_read_info(png, info);
  png_textp text = nullptr;
  const int count = png_get_text(png, info, &text, nullptr);
  for (int k = 0; k < count; ++k) {
    const size_t length = text[k].compression >= PNG_ITXT_COMPRESSION_NONE ? text[k].itxt_length : text[k].text_length;
    notes.push_back({text[k].key, std::string(text[k].text, length)});
  }
  return true;
}

// libpng's own words are not the user's business: an error jumps back to the
// caller's setjmp, which reports it as a value; warnings are dropped.
[[noreturn]] void stop(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet(png_structp, png_const_charp) {}

}  // namespace

PictureFileBytes encodePng(BitmapView bitmap, const PictureNotes& notes) {
  std::vector<unsigned char> rgb = rgbBytes(bitmap);
  std::vector<png_bytep> rows(static_cast<size_t>(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) rows[static_cast<size_t>(y)] = rgb.data() + static_cast<size_t>(y) * bitmap.width * 3;
  std::vector<png_text> chunks = textChunks(notes);
  WriteTarget target;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stop, quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info && writePng(png, info, bitmap, chunks, rows, target);
  png_destroy_write_struct(&png, &info);
  return written ? std::move(target.bytes) : PictureFileBytes();
}

PngNotes readPngNotes(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return {failed(Failure::FileError, path + ": " + std::strerror(errno)), {}};
  unsigned char signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0)
    return {failed(RasterFailure::NotAPicture, path), {}};

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stop, quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  PngNotes read;
  if (info) png_set_sig_bytes(png, 8);
  if (!info || !textChunksFit(file.get()) || !readTextChunks(png, info, file.get(), read.notes))
    read = {failed(RasterFailure::NotAPicture, path), {}};
  png_destroy_read_struct(&png, &info, nullptr);
  return read;
}

}  // namespace lumora
