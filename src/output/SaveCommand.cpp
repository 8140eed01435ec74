#include "output/SaveCommand.h"

#include <cassert>
#include <filesystem>

#include "output/Output.h"

namespace lumora {

namespace {

IoResult notSaved(const Session& s, const std::string& why) {
  return {false, "Slika ni shranjena v " + s.outputFolder + ": " + why + "."};
}

}  // namespace

std::string savedPicturePath(const Session& s) {
  return (std::filesystem::path(s.outputFolder) / (s.imeslike + ".bmp")).string();
}

IoResult savePictureCommand(Session& s) {
  assert(!s.outputFolder.empty() && "start-up names the output folder");

  // 1. A fresh name from the date and time of saving.
  makeImageName(s);

  // A file where the folder should be would only give the system's own words.
  std::error_code error;
  if (!std::filesystem::is_directory(s.outputFolder, error)) return notSaved(s, "mapa ne obstaja");

  // 2, 3. The picture as it is now, replacing a file of that name.
  const IoResult saved = savePicture(s.Picture4.image(), savedPicturePath(s), ImageFormat::Bmp);
  if (!saved) return notSaved(s, reasonInSlovenian(saved));
  return {};
}

}  // namespace lumora
