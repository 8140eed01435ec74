// The words of a greeting mail: its subject and its text, each a template in
// which {name} stands for the friend's name, {own} for the own name and
// {column:Header} for a cell of the friend's row in a contact list. The
// defaults follow the mail's language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/MailSettings.h"
#include "platform/Result.h"

namespace lumora {

enum class MailLanguage { Slovenian, English };

// "sl" or "en", as lumora.ini's [mail] language= takes them; nothing for any other.
std::optional<MailLanguage> mailLanguageNamed(std::string_view name);
std::string mailLanguageName(MailLanguage language);

// The settings' language, or `otherwise` when they choose none: the window's
// language in the window, Slovenian on the command line.
MailLanguage mailLanguageOf(const MailSettings& settings, MailLanguage otherwise);

// The subject and the text of a mail whose sender chose none.
std::string defaultSubject(MailLanguage language);  // "voscilo", "New Year greeting"
std::string defaultMessage(MailLanguage language);  // "Srečno novo leto!", "Happy New Year!"

// The settings' subject template, or the language's default subject.
std::string subjectTemplateOf(const MailSettings& settings, MailLanguage language);

// Which part of the mail a template fills: a subject is a header, one line.
enum class MailPart { Subject, Message };

// What the placeholders stand for.
struct MailFields {
  std::string name;                                   // {name}: the friend's name
  std::string own;                                    // {own}: the own name
  const std::vector<std::string>* headers = nullptr;  // a contact list's column headers; none without a list
  const std::vector<std::string>* cells = nullptr;    // the row's cells, column by column; none: all empty
};

// A subject or a message may be at most this long, before and after its
// placeholders are filled (in bytes; a mail's text holds pages of it).
inline constexpr std::size_t kMostSubjectBytes = 1000;
inline constexpr std::size_t kMostMessageBytes = 64 << 10;

// The text with its placeholders filled. A placeholder is "{", a letter, and
// up to the next "}" no brace or line break; any other brace is text. Fails, naming
// it, on an unknown placeholder or column, a column without a list, and a
// subject that holds (or is filled with) a line break or control character.
Result fillMailTemplate(std::string_view text, MailPart part, const MailFields& fields, std::string& filled);

// The message of a file (--message-file): a regular file of at most
// kMostMessageBytes of UTF-8 text, a byte order mark before it left out.
Result readMessageFile(const std::string& path, std::string& message);

// Whether a template can be filled for any row of a list with these headers
// (none: no list); the same failures, found before anything is made or sent.
Result checkMailTemplate(std::string_view text, MailPart part, const std::vector<std::string>* headers = nullptr);

}  // namespace lumora
