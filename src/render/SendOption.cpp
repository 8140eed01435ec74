#include "render/SendOption.h"

#include "raster/PictureFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "commands/CommandLineMail.h"
#include "commands/MailText.h"
#include "commands/SendCommand.h"
#include "commands/SendWait.h"
#include "mail/MailAddress.h"
#include "mail/Sending.h"
#include "platform/StopSignals.h"
#include "mail/MailFailures.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

// A folder of its own for the attachment, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "lumora-send-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The picture as the window names it: the --out file copied under that name,
// or the result canvas saved as a bitmap of that name.
Result attachment(const Session& s, const std::string& picture, const fs::path& folder, std::string& path) {
  if (folder.empty()) return failed(Failure::FileError, std::strerror(errno));
  const std::string extension = picture.empty() ? ".bmp" : fs::path(picture).extension().string();
  path = (folder / (s.imeslike + extension)).string();
  if (picture.empty()) return savePicture(s.resultCanvas, path);
  std::error_code error;
  if (!fs::copy_file(picture, path, error)) return failed(MailFailure::AttachmentUnreadable, picture);
  return {};
}

}  // namespace

Result sendFromCommandLine(const Session& s, const SendRequest& request) {
  // While the greeting is sent, SIGINT and SIGTERM end the send, and so the
  // command, instead of the process: the temporary copy of the picture goes too.
  const StopSignals stopSignals;
  const MailSettings settings = readMailSettings(mailSettingsPath());
  // The mail speaks the settings' language, else the greeting line's.
  const MailLanguage line = s.choices.language == GreetingLanguage::English ? MailLanguage::English : MailLanguage::Slovenian;
  const MailLanguage language = mailLanguageOf(settings, line);
  const MailFields names{s.tt, s.t, nullptr, nullptr};
  GreetingMail mail{request.address, {}, {}, {}, s.tt, s.t, language, settings.picture};
  if (Result subject = fillMailTemplate(request.subject.value_or(subjectTemplateOf(settings, language)), MailPart::Subject,
                                        names, mail.subject);
      !subject)
    return subject;
  if (Result message = fillMailTemplate(request.message.value_or(defaultMessage(language)), MailPart::Message, names, mail.message);
      !message)
    return message;
  std::shared_ptr<MailRoute> route;
  if (Result chosen = commandLineRoute(settings, request.passwordFile, route, {.stopSignal = &stopRequested}); !chosen)
    return chosen;

  TemporaryFolder folder;
  if (Result attached = attachment(s, request.picture, folder.path(), mail.picture); !attached) return attached;
  OutgoingMail outgoing;
  if (Result composed = outgoingGreeting(mail, settings.from, outgoing); !composed) return composed;
  if (request.sendAt) {
    if (const AddressCheck checked = checkAddress(request.address); !checked.result) return checked.result;
    const auto say = [](const std::string& line) { std::cerr << "lumora-render: " << line << "\n"; };
    if (Result waited = waitToSend(*request.sendAt, stopRequested, say); !waited) return waited;
  }
  return sendMail(outgoing, *route);
}

}  // namespace lumora
