#include "output/SaveCommand.h"

#include <cassert>
#include <filesystem>

#include "output/Output.h"

namespace lumora {

std::string savedPicturePath(const Session& s) {
  return (std::filesystem::path(s.outputFolder) / (s.imeslike + ".bmp")).string();
}

Result savePictureCommand(Session& s) {
  assert(!s.outputFolder.empty() && "start-up names the output folder");

  // 1. A fresh name from the date and time of saving.
  makeImageName(s);

  // A file where the folder should be would only give the system's own words.
  std::error_code error;
  if (!std::filesystem::is_directory(s.outputFolder, error)) return failed(Failure::FolderMissing, s.outputFolder);

  // 2, 3. The picture as it is now, replacing a file of that name.
  return savePicture(s.Picture4.image(), savedPicturePath(s), ImageFormat::Bmp);
}

}  // namespace lumora
