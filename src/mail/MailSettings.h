// How the user sends mail: the [mail] group of $XDG_CONFIG_HOME/lumora/lumora.ini,
// written by the window's mail settings (QSettings, INI format) or by hand:
//   [mail]
//   route=smtp            ; smtp | program | sendmail
//   host=smtp.example.org
//   port=587
//   security=starttls     ; starttls | tls | none
//   user=ana
//   from=Ana Novak <ana@example.org>
//   cafile=               ; optional extra trusted CA (PEM)
//   subject=              ; the greeting mail's subject; {name}, {own} filled in; empty: the language's
//   language=             ; sl | en: the mail's language; empty: the window's (Slovenian on the command line)
//   picture=inline        ; inline | bitmap | both: the picture shown in the mail's text as a PNG, the
//                         ; saved bitmap attached instead, or both; the desktop's mail program, which
//                         ; cannot show it in the text, is given the PNG as an attachment
// The password is never in this file.
#pragma once

#include <string>
#include <string_view>

#include "mail/Smtp.h"

namespace lumora {

enum class RouteChoice {
  NotChosen,  // the first send asks
  Smtp,       // the user's own account
  Program,    // the desktop's mail program
  Sendmail,   // the machine's mail system
};

// How a greeting mail carries its picture.
enum class PictureInMail {
  Inline,  // shown in the mail's HTML text as a PNG of the same pixels, nothing attached
  Bitmap,  // the saved bitmap attached, the HTML text without a picture
  Both,    // shown in the text, and the bitmap attached as well
};

struct MailSettings {
  RouteChoice route = RouteChoice::NotChosen;
  std::string host;
  int port = 587;          // 0 when the file's port is no number from 1 to 65535
  std::string portWritten;  // then the port as the file writes it (its first 20 bytes)
  Security security = Security::StartTls;
  std::string user;
  std::string from;
  std::string caFile;
  std::string subject;   // a template (commands/MailText.h); empty: the default of the mail's language
  std::string language;  // "sl", "en", or empty for the front end's own
  PictureInMail picture = PictureInMail::Inline;
};

// $XDG_CONFIG_HOME/lumora/lumora.ini, or ~/.config/lumora/lumora.ini without it.
std::string mailSettingsPath();

// The settings in the file; a missing file, group or key leaves the default,
// and a value that is none of the known words leaves the route unchosen (and
// the picture inline).
// Reads the file as QSettings writes it: comments after ";", values in
// quotes with backslash escapes; a UTF-8 byte order mark before the first
// line is skipped. A line whose value holds a line break or another control
// character is left out, and only the file's first megabyte is read: no
// settings file is nearly that long.
MailSettings readMailSettings(const std::string& path);

// The same, of the file's text.
MailSettings mailSettingsOf(std::string_view text);

// The words the file uses.
std::string routeName(RouteChoice route);
std::string securityName(Security security);
std::string pictureInMailName(PictureInMail picture);

// The account of the settings, with the password given.
SmtpAccount smtpAccountOf(const MailSettings& settings, std::string password);

}  // namespace lumora
