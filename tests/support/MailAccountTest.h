// lumora-render with a mail account: a real SMTP server on 127.0.0.1 (STARTTLS,
// the account ana / skrivnost, its own CA), the mail settings in a private
// XDG_CONFIG_HOME that lumora-render inherits, and a password file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/RenderCommand.h"
#include "support/SmtpServer.h"

namespace lumora::test {

class MailAccountTest : public RenderCommandTest {
 protected:
  void SetUp() override {
    RenderCommandTest::SetUp();
    if (const std::string missing = smtpServerMissing(); !missing.empty()) GTEST_SKIP() << missing;
    std::filesystem::create_directories(dir_ / "server");
    server = std::make_unique<SmtpServer>(dir_ / "server");
    ASSERT_TRUE(server->ready()) << "the test mail server did not start";
    std::filesystem::create_directories(dir_ / "config/lumora");
    std::ofstream(dir_ / "config/lumora/lumora.ini")
        << "[mail]\nroute=smtp            ; the account\nhost=localhost\nport=" << server->port("starttls")
        << "\nsecurity=starttls\nuser=ana\nfrom=Ana Novak <ana@example.si>\ncafile=" << server->caFile() << "\n";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    savedConfigHome = config ? std::optional<std::string>(config) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);  // lumora-render inherits it
  }
  void TearDown() override {
    savedConfigHome ? ::setenv("XDG_CONFIG_HOME", savedConfigHome->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    server.reset();
    RenderCommandTest::TearDown();
  }

  void writePassword(const std::string& text, std::filesystem::perms mode) {
    writeFile(dir_ / "password", text);
    std::filesystem::permissions(dir_ / "password", mode);
  }

  // The messages the server took, in order.
  std::vector<nlohmann::json> messages() const {
    std::vector<nlohmann::json> taken;
    for (const nlohmann::json& e : server->events())
      if (e["event"] == "message") taken.push_back(e);
    return taken;
  }

  std::unique_ptr<SmtpServer> server;
  std::optional<std::string> savedConfigHome;
};

}  // namespace lumora::test
