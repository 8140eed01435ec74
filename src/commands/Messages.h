// The words a user reads when something fails, made from a Result: one file
// per language (Messages.cpp Slovenian; MessagesEnglish.cpp English, the
// command line's). The window speaks either, as its user's language asks.
#pragma once

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "raster/RasterFailures.h"

namespace lumora {

// The failures a sentence words as "not saved": a file or folder could not be
// written.
inline bool isFileFailure(Failure f) {
  for (Failure file : {Failure::FolderMissing, Failure::FolderExists, Failure::NotWritable, Failure::DiskFull,
                       Failure::FileTooLarge, RasterFailure::NotEncoded, Failure::FileError})
    if (f == file) return true;
  return false;
}

// The failure that brought r about, or none (a Result that is success).
inline const Result& causeOf(const Result& r) {
  static const Result none;
  return r.cause ? *r.cause : none;
}

// The words of a failure's details that hold several, split at spaces
// ("3 7 0x81": a line, a byte in it and the byte's value); "" past the last.
inline std::string detailWord(const std::string& details, std::size_t k) {
  std::istringstream words(details);
  std::string word;
  for (std::size_t n = 0; n <= k; ++n)
    if (!(words >> word)) return {};
  return word;
}

// A time left, to the minute unless under one: "2 d 3 h 5 min", "45 s"
// (the units are the same in both languages).
inline std::string timeLeftWords(std::chrono::seconds left) {
  using namespace std::chrono;
  if (left < minutes(1)) return std::to_string(left.count()) + " s";
  const auto total = ceil<minutes>(left).count();
  const std::pair<long long, const char*> parts[] = {{total / 1440, " d"}, {total / 60 % 24, " h"}, {total % 60, " min"}};
  std::string words;
  for (const auto& [count, unit] : parts)
    if (count > 0) words += (words.empty() ? "" : " ") + std::to_string(count) + unit;
  return words;
}

// Why it failed, as a phrase: "mapa ne obstaja".
std::string reasonInSlovenian(const Result& failure);

// The save command's sentence: "Slika ni shranjena v FOLDER: reason."; before
// the first greeting, "Najprej naredite voščilo z gumbom novo."
std::string notSavedInSlovenian(const std::string& folder, const Result& failure);

// The send command's sentence: "Voščilo ni poslano: reason."; before the
// first greeting the same as the save command's.
std::string notSentInSlovenian(const Result& failure);

// After a save: "Slika je shranjena v FILE."
std::string savedInSlovenian(const std::string& file);

// After a send: "Voščilo je poslano na ADDRESS."
std::string sentInSlovenian(const std::string& address);

// After the desktop's mail program has been handed the greeting.
std::string preparedInSlovenian();

// The text of a greeting mail whose sender wrote none: "Srečno novo leto!"
std::string defaultMessageInSlovenian();

// The subject of a greeting mail whose sender chose none: "voscilo".
std::string defaultSubjectInSlovenian();

// While a mail waits for its time (--send-at), WHEN as SendTime::shown words
// it: "vse je pripravljeno; pošiljanje ob WHEN, čez 2 h 5 min", then now and
// then "pošiljanje čez 2 h", and at the time "čas pošiljanja, WHEN, je tu: pošiljam".
std::string waitingToSendInSlovenian(const std::string& when, std::chrono::seconds left);
std::string sendingInSlovenian(std::chrono::seconds left);
std::string sendingNowInSlovenian(const std::string& when);

// Why it failed, in English: "the folder does not exist".
std::string reasonInEnglish(const Result& failure);

// The save command's sentence: "The picture was not saved in FOLDER: reason.";
// before the first greeting, "First make a greeting with the new button."
std::string notSavedInEnglish(const std::string& folder, const Result& failure);

// The send command's sentence: "The greeting was not sent: reason."; before
// the first greeting the same as the save command's.
std::string notSentInEnglish(const Result& failure);

// After a save: "The picture was saved in FILE."
std::string savedInEnglish(const std::string& file);

// After a send: "The greeting was sent to ADDRESS."
std::string sentInEnglish(const std::string& address);

// After the desktop's mail program has been handed the greeting, in English.
std::string preparedInEnglish();

// A greeting mail's text and subject when its sender chose none, in English:
// "Happy New Year!", "New Year greeting".
std::string defaultMessageInEnglish();
std::string defaultSubjectInEnglish();

// While a mail waits for its time, in English: "everything is ready; sending
// at WHEN, in 2 h 5 min", "sending in 2 h", "the time to send, WHEN, has come: sending".
std::string waitingToSendInEnglish(const std::string& when, std::chrono::seconds left);
std::string sendingInEnglish(std::chrono::seconds left);
std::string sendingNowInEnglish(const std::string& when);

}  // namespace lumora
