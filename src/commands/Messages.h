// The words a user reads when something fails, made from a Result: one file
// per language (Messages.cpp Slovenian; MessagesEnglish.cpp English, the
// command line's). The window speaks either, as its user's language asks.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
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

// A wait as minutes and seconds: "1:30".
inline std::string minutesAndSeconds(std::chrono::seconds wait) {
  const long long seconds = wait.count() < 0 ? 0 : wait.count();
  const std::string tens = seconds % 60 < 10 ? "0" : "";
  return std::to_string(seconds / 60) + ":" + tens + std::to_string(seconds % 60);
}

// How far a mail merge has got, after each mail.
struct MailingCount {
  std::size_t sent = 0;
  std::size_t failed = 0;
  std::size_t toGo = 0;                   // mails still to send
  std::optional<std::chrono::seconds> nextIn;  // the wait before the next, when --per-minute paces them
};

// A mail merge's mail turned down for now, to be tried again after a wait.
struct RetryNotice {
  std::size_t row = 0;  // in the list, from 1
  std::string address;
  Result why;
  int nextTry = 2;      // the try that comes after the wait, from 1
  int tries = 4;        // in all
  std::chrono::seconds wait{};
};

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

// A mail merge's progress: "poslanih: 3, neuspešnih: 1, še 7, naslednje čez 0:03".
std::string mailingCountInSlovenian(const MailingCount& count);

// "vrstica 4 (zaseden@…): reason; nov poskus čez 0:45 (poskus 2 od 4)".
std::string retryNoticeInSlovenian(const RetryNotice& notice);

// The text of a greeting mail whose sender wrote none: "Srečno novo leto!"
std::string defaultMessageInSlovenian();

// The subject of a greeting mail whose sender chose none: "voscilo".
std::string defaultSubjectInSlovenian();

// What a greeting mail says in place of its picture where pictures are not
// shown: "Novoletno voščilo za NAME od OWN", a name left out when empty.
std::string pictureAltTextInSlovenian(const std::string& name, const std::string& own);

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

// A mail merge's progress: "3 sent, 1 failed, 7 to go, the next in 0:03".
std::string mailingCountInEnglish(const MailingCount& count);

// "row 4 (zaseden@…): reason; trying again in 0:45 (try 2 of 4)".
std::string retryNoticeInEnglish(const RetryNotice& notice);

// A greeting mail's text and subject when its sender chose none, in English:
// "Happy New Year!", "New Year greeting".
std::string defaultMessageInEnglish();
std::string defaultSubjectInEnglish();

// The words of a mail merge's contact sheet (OUT_DIR/preview/index.html).
struct ContactSheetWords {
  std::string language;        // the page's language code: "sl"
  std::string title;           // "Predogled voščil"
  std::string rows;            // before the count of rows: "Vrstice"
  std::string toBeSent;        // before the count of mails --send would send: "za pošiljanje"
  std::string withProblems;    // before the count of rows marked: "s težavami"
  std::string picture;         // the columns' headings
  std::string nameAndAddress;
  std::string subjectAndMessage;
  std::string pictureNotMade;  // a row whose picture could not be made
  std::string sentAlready;     // a row an earlier run mailed
  std::string mailFile;        // the link to the row's message file
};
ContactSheetWords contactSheetWordsInSlovenian();
ContactSheetWords contactSheetWordsInEnglish();

// The same in English: "New Year greeting for NAME from OWN".
std::string pictureAltTextInEnglish(const std::string& name, const std::string& own);

// While a mail waits for its time, in English: "everything is ready; sending
// at WHEN, in 2 h 5 min", "sending in 2 h", "the time to send, WHEN, has come: sending".
std::string waitingToSendInEnglish(const std::string& when, std::chrono::seconds left);
std::string sendingInEnglish(std::chrono::seconds left);
std::string sendingNowInEnglish(const std::string& when);

}  // namespace lumora
