#include "platform/Files.h"

#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace lumora {

namespace {

Result failure(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return failed(Failure::FolderMissing, path);
    case EACCES:
    case EPERM:
    case EROFS: return failed(Failure::NotWritable, path);
    case ENOSPC:
    case EDQUOT: return failed(Failure::DiskFull, path);
    default: return failed(Failure::FileError, std::strerror(err));
  }
}

std::vector<unsigned char> toRgbBytes(const Snapshot& s) {
  std::vector<unsigned char> rgb(static_cast<size_t>(s.width) * s.height * 3);
  for (size_t k = 0; k < s.pixels.size(); ++k) {
    const Colour c = s.pixels[k] < 0 ? 0 : s.pixels[k];
    rgb[3 * k] = static_cast<unsigned char>(c & 0xFF);
    rgb[3 * k + 1] = static_cast<unsigned char>((c >> 8) & 0xFF);
    rgb[3 * k + 2] = static_cast<unsigned char>((c >> 16) & 0xFF);
  }
  return rgb;
}

struct Sink {
  std::FILE* file;
  bool failed = false;
  int err = 0;
};

void writeToSink(void* context, void* data, int size) {
  auto* sink = static_cast<Sink*>(context);
  if (sink->failed) return;
  if (std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size)) {
    sink->failed = true;
    sink->err = errno;
  }
}

}  // namespace

Result makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  if (errno == EEXIST) return failed(Failure::FolderExists, path);
  return failure(errno, path);
}

Result savePicture(const Snapshot& snapshot, const std::string& path, ImageFormat format) {
  const std::string temp = path + ".part";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return failure(errno, path);

  const std::vector<unsigned char> rgb = toRgbBytes(snapshot);
  Sink sink{file};
  const int written = format == ImageFormat::Bmp
                          ? stbi_write_bmp_to_func(writeToSink, &sink, snapshot.width, snapshot.height, 3, rgb.data())
                          : stbi_write_png_to_func(writeToSink, &sink, snapshot.width, snapshot.height, 3, rgb.data(),
                                                   snapshot.width * 3);
  if (!sink.failed && std::fflush(file) != 0) sink = {file, true, errno};
  if (!sink.failed && ::fsync(fileno(file)) != 0) sink = {file, true, errno};
  if (std::fclose(file) != 0 && !sink.failed) sink = {nullptr, true, errno};
  if (sink.failed || !written) {
    std::remove(temp.c_str());
    return sink.failed ? failure(sink.err, path) : failed(Failure::NotEncoded, path);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    std::remove(temp.c_str());
    return failure(err, path);
  }
  return {};
}

}  // namespace lumora
