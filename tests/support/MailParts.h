// A mail taken apart by Python's email module (support/mail_parts.py), a
// reader of its own beside vmime's.
#pragma once

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/SmtpServer.h"

namespace lumora::test {

// What mail_parts.py says of the mail in `file`, the parts' bytes written into `folder`.
inline nlohmann::json mailParts(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::string command = std::string(kSystemPython) + " " + LUMORA_TEST_SOURCE_DIR + "/support/mail_parts.py '" +
                              file.string() + "' '" + folder.string() + "'";
  std::FILE* out = ::popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  for (size_t n; out && (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  if (!out || ::pclose(out) != 0) return {};
  return nlohmann::json::parse(text);
}

// The first part of that type, or null.
inline nlohmann::json partOfType(const nlohmann::json& parts, const std::string& type) {
  for (const auto& part : parts["parts"])
    if (part["type"] == type) return part;
  return {};
}

}  // namespace lumora::test
