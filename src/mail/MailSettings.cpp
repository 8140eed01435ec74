/*
 * Reads the [mail] group of an INI file as QSettings writes it and turns it into MailSettings.
 * groupOf skips a byte order mark, splits the text into lines and follows [group] headers. It
 * decodes each value of the wanted group with valueOf and drops values holding control characters.
 * mailSettingsOf then maps the words to enums through the same name functions used for writing,
 * and checks the port. Unknown words fall back to defaults.
 */
#include "mail/MailSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>

namespace lumora {

namespace {

std::string trimmed(const std::string& text) {
  // Trims spaces, tabs and CR, so a CRLF file parses like an LF one. A blank string gives empty.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A value as QSettings writes it: plain up to a ";" comment, or in quotes
// with backslash escapes.
std::string valueOf(const std::string& raw) {
  // Quotes toggle quoting and are themselves dropped. For example, `"a;b" ; c` gives a;b. Inside
  // quotes, \n, \t and \r become their control characters and any other escaped character stands
  // for itself, so \" gives ".
  std::string value;
  bool quoted = false;
  for (size_t k = 0; k < raw.size(); ++k) {
    const char c = raw[k];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted && c == '\\' && k + 1 < raw.size()) {
      const char e = raw[++k];
      value += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    } else if (!quoted && c == ';') {
      break;
    } else {
      value += c;
    }
  }
  // Trimming comes after decoding, so spaces kept inside quotes at either end are trimmed too: `"
  // x "` gives x.
  return trimmed(value);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::streamsize kMaxSettingsFile = 1 << 20;

bool hasControlCharacter(const std::string& text) {
  // The cast keeps UTF-8 bytes above 0x7F from counting; tab counts as a control character.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The keys of one group of an INI file, but those whose values hold a control character.
std::map<std::string, std::string> groupOf(std::string_view text, const std::string& group) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::map<std::string, std::string> keys;
  std::string current;
  for (size_t start = 0; start < text.size();) {
    // For a last line without "\n", find gives npos and min turns it into the text's end.
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line = trimmed(std::string(text.substr(start, end - start)));
    start = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // Keys before any header have an empty group and are ignored.
    if (line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (current != group || equals == std::string::npos) continue;
    const std::string key = trimmed(line.substr(0, equals));
    // A later duplicate key overwrites an earlier one, but a dropped value leaves the earlier one
    // in place.
    if (std::string value = valueOf(line.substr(equals + 1)); !hasControlCharacter(value)) keys[key] = std::move(value);
  }
  return keys;
}

RouteChoice routeNamed(const std::string& name) {
  // Compares against routeName, so reading and writing use the same words; an unknown word gives
  // NotChosen.
  for (RouteChoice r : {RouteChoice::Smtp, RouteChoice::Program, RouteChoice::Sendmail})
    if (routeName(r) == name) return r;
  return RouteChoice::NotChosen;
}

// An unknown word keeps otherwise, which the caller passes as the current default.
Security securityNamed(const std::string& name, Security otherwise) {
  for (Security s : {Security::StartTls, Security::Tls, Security::None})
    if (securityName(s) == name) return s;
  return otherwise;
}

PictureInMail pictureInMailNamed(const std::string& name) {
  // "inline" and every unknown word both end in Inline.
  for (PictureInMail p : {PictureInMail::Bitmap, PictureInMail::Both})
    if (pictureInMailName(p) == name) return p;
  return PictureInMail::Inline;
}

// A value short enough to be shown, cut between characters.
std::string shortened(const std::string& text) {
  constexpr size_t kShown = 20;
  if (text.size() <= kShown) return text;
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "…";
}

// A port from 1 to 65535, or 0.
int portNamed(const std::string& text) {
  int port = 0;
  // from_chars rejects leading spaces and "+". "587x" is not whole, "70000" and "-1" are out of
  // range, and all three give 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  const bool whole = error == std::errc() && end == text.data() + text.size();
  return whole && port >= 1 && port <= 65535 ? port : 0;
}

}  // namespace

std::string mailSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME is used only when it is an absolute path.
  if (config && *config == '/') return std::string(config) + "/lumora/lumora.ini";
  const char* home = std::getenv("HOME");
  // Without HOME the path is relative to the current folder.
  return std::string(home && *home ? home : ".") + "/.config/lumora/lumora.ini";
}

std::string routeName(RouteChoice route) {
  switch (route) {
    case RouteChoice::Smtp: return "smtp";
    case RouteChoice::Program: return "program";
    case RouteChoice::Sendmail: return "sendmail";
    case RouteChoice::NotChosen: break;
  }
  // NotChosen has no word; routeNamed never compares against it.
  return {};
}

std::string securityName(Security security) {
  switch (security) {
    case Security::StartTls: return "starttls";
    case Security::Tls: return "tls";
    case Security::None: return "none";
  }
  return {};
}

std::string pictureInMailName(PictureInMail picture) {
  switch (picture) {
    case PictureInMail::Inline: return "inline";
    case PictureInMail::Bitmap: return "bitmap";
    case PictureInMail::Both: return "both";
  }
  return {};
}

MailSettings readMailSettings(const std::string& path) {
  // A missing file makes read fail with gcount 0, so the text is empty and every default stays.
  std::ifstream in(path, std::ios::binary);
  std::string text(kMaxSettingsFile, '\0');
  in.read(text.data(), kMaxSettingsFile);
  // Shrinks the buffer to the bytes read; a longer file is cut at 1 MiB.
  text.resize(static_cast<size_t>(in.gcount()));
  return mailSettingsOf(text);
}

MailSettings mailSettingsOf(std::string_view text) {
  MailSettings settings;
  const std::map<std::string, std::string> keys = groupOf(text, "mail");
  // An absent key leaves the default; a key present with an empty value sets the field empty.
  const auto textOf = [&](const char* key, std::string& field) {
    if (auto found = keys.find(key); found != keys.end()) field = found->second;
  };
  if (auto route = keys.find("route"); route != keys.end()) settings.route = routeNamed(route->second);
  textOf("host", settings.host);
  if (auto port = keys.find("port"); port != keys.end()) {
    settings.port = portNamed(port->second);
    // portWritten is filled only for an unusable port, to be shown with port 0.
    if (settings.port == 0) settings.portWritten = shortened(port->second);
  }
  if (auto security = keys.find("security"); security != keys.end())
    settings.security = securityNamed(security->second, settings.security);
  textOf("user", settings.user);
  textOf("from", settings.from);
  textOf("cafile", settings.caFile);
  textOf("subject", settings.subject);
  textOf("language", settings.language);
  if (auto picture = keys.find("picture"); picture != keys.end()) settings.picture = pictureInMailNamed(picture->second);
  return settings;
}

// The password comes from the caller, since the file never holds it.
SmtpAccount smtpAccountOf(const MailSettings& settings, std::string password) {
  SmtpAccount account;
  account.host = settings.host;
  account.port = settings.port;
  account.security = settings.security;
  account.user = settings.user;
  account.password = std::move(password);
  account.caFile = settings.caFile;
  return account;
}

}  // namespace lumora
