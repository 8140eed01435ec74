#include "commands/SaveCommand.h"

#include <cassert>
#include <filesystem>

#include "compose/GreetingLine.h"
#include "commands/CommandFailures.h"

namespace lumora {

namespace {

// The output folder, made again when it has gone while the program runs. A
// file in its place is left alone and reported as a missing folder.
Result outputFolderReady(const Session& s) {
  assert(!s.outputFolder.empty() && "start-up names the output folder");
  if (const Result made = makeFolder(s.outputFolder); !made && made.failure != Failure::FolderExists) return made;
  std::error_code error;
  if (!std::filesystem::is_directory(s.outputFolder, error)) return failed(Failure::FolderMissing, s.outputFolder);
  return {};
}

// resultCanvas in a new file named after imeslike, which then names the file written.
Result saveUnderImageName(Session& s) {
  if (const Result ready = outputFolderReady(s); !ready) return ready;
  const NewFile saved = saveNewPicture(s.resultCanvas, s.outputFolder, s.imeslike);
  if (!saved.result) return saved.result;
  s.imeslike = std::filesystem::path(saved.path).stem().string();
  s.savedPicture = saved.path;
  return {};
}

}  // namespace

Result savePictureCommand(Session& s) {
  if (!s.pictureFinished) return failed(CommandFailure::NoPicture);

  // A fresh name from the date and time of saving.
  makeImageName(s);

  // The picture as it is now, in a file of its own.
  return saveUnderImageName(s);
}

Result savePictureForSending(Session& s) {
  std::error_code error;
  if (!s.savedPicture.empty() && std::filesystem::is_regular_file(s.savedPicture, error)) return {};
  return saveUnderImageName(s);
}

}  // namespace lumora
