#include "mail/MailSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>

namespace lumora {

namespace {

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A value as QSettings writes it: plain up to a ";" comment, or in quotes
// with backslash escapes.
std::string valueOf(const std::string& raw) {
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
  return trimmed(value);
}

// The keys of one group of an INI file.
std::map<std::string, std::string> groupOf(const std::string& path, const std::string& group) {
  std::map<std::string, std::string> keys;
  std::ifstream in(path);
  std::string current;
  for (std::string line; std::getline(in, line);) {
    line = trimmed(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (current == group && equals != std::string::npos)
      keys[trimmed(line.substr(0, equals))] = valueOf(line.substr(equals + 1));
  }
  return keys;
}

RouteChoice routeNamed(const std::string& name) {
  for (RouteChoice r : {RouteChoice::Smtp, RouteChoice::Program, RouteChoice::Sendmail})
    if (routeName(r) == name) return r;
  return RouteChoice::NotChosen;
}

Security securityNamed(const std::string& name, Security otherwise) {
  for (Security s : {Security::StartTls, Security::Tls, Security::None})
    if (securityName(s) == name) return s;
  return otherwise;
}

int portNamed(const std::string& text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc() && end == text.data() + text.size() ? port : 0;
}

}  // namespace

std::string mailSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::string(config) + "/lumora/lumora.ini";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/lumora/lumora.ini";
}

std::string routeName(RouteChoice route) {
  switch (route) {
    case RouteChoice::Smtp: return "smtp";
    case RouteChoice::Program: return "program";
    case RouteChoice::Sendmail: return "sendmail";
    case RouteChoice::NotChosen: break;
  }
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

MailSettings readMailSettings(const std::string& path) {
  MailSettings settings;
  const std::map<std::string, std::string> keys = groupOf(path, "mail");
  const auto text = [&](const char* key, std::string& field) {
    if (auto found = keys.find(key); found != keys.end()) field = found->second;
  };
  if (auto route = keys.find("route"); route != keys.end()) settings.route = routeNamed(route->second);
  text("host", settings.host);
  if (auto port = keys.find("port"); port != keys.end()) settings.port = portNamed(port->second);
  if (auto security = keys.find("security"); security != keys.end())
    settings.security = securityNamed(security->second, settings.security);
  text("user", settings.user);
  text("from", settings.from);
  text("cafile", settings.caFile);
  return settings;
}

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
