// Sending from the desktop's mail program: lumora opens a new message there
// with the address, subject, text and picture, and the user sends it from the
// program's own window.
#pragma once

#include <string>
#include <vector>

#include "mail/MailRoute.h"

namespace lumora {

// The files a mail program is given, which cannot show a picture in the
// text: the mail's picture as a PNG file, then its attachments. The PNG is
// written into a new folder of our own in the temporary folder and left
// there, for the mail program to read whenever the user sends.
Result filesForMailProgram(const OutgoingMail& mail, std::vector<std::string>& files);

// Through xdg-email (xdg-utils), which opens the user's default mail program
// with the files of filesForMailProgram attached.
// Ok once the program has the message: xdg-email ended well, or it is still
// running after a short wait (a mail program that keeps it in the
// foreground), in which case it is left to run on its own.
class XdgEmailRoute final : public MailRoute {
 public:
  explicit XdgEmailRoute(SendLimits limits = {}, std::string program = "xdg-email")
      : limits_(limits), program_(std::move(program)) {}
  Result deliver(const OutgoingMail& mail) override;

 private:
  SendLimits limits_;
  std::string program_;  // found on PATH
};

}  // namespace lumora
