// lumora-render with a mail account: a real SMTP server on 127.0.0.1 (STARTTLS,
// the account ana / skrivnost, its own CA), the mail settings in a private
// XDG_CONFIG_HOME that lumora-render inherits, and a password file. No keyring
// answers unless a test starts one: the session bus points nowhere.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
    setForTheTest("XDG_CONFIG_HOME", (dir_ / "config").string());  // lumora-render inherits it
    setForTheTest("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir_ / "no-bus").string());
  }
  void TearDown() override {
    for (const auto& [name, value] : savedEnvironment)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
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

  // Sets an environment variable (or with none, unsets it) until the test ends.
  void setForTheTest(const std::string& name, const std::optional<std::string>& value) {
    if (!savedEnvironment.count(name)) {
      const char* was = std::getenv(name.c_str());
      savedEnvironment[name] = was ? std::optional<std::string>(was) : std::nullopt;
    }
    value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

  std::unique_ptr<SmtpServer> server;
  std::map<std::string, std::optional<std::string>> savedEnvironment;
};

}  // namespace lumora::test
