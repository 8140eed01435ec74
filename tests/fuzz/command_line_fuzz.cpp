// lumora-render's command line, any words (NUL-separated bytes): it either
// means one thing or says why not in one line, and what it accepts keeps its
// promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "compose/Greeting.h"
#include "platform/TextCodes.h"
#include "render/Options.h"

namespace {

// How often an option is given, as "--name VALUE" or "--name=VALUE".
int timesGiven(const std::vector<std::string>& words, const std::string& option) {
  int times = 0;
  for (std::size_t k = 1; k < words.size(); ++k)
    times += words[k] == option || words[k].starts_with(option + "=");
  return times;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  std::vector<std::string> words{"lumora-render"};
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty() && words.size() < 64) {
    const std::size_t end = input.find('\0');
    words.emplace_back(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());

  const ParsedCommandLine parsed = parseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!parsed.options) {
    // 1: a --message-file that cannot be read.
    FUZZ_CHECK(parsed.exitCode == 0 || parsed.exitCode == 1 || parsed.exitCode == 2);
    FUZZ_CHECK(!parsed.message.empty());
    // A usage error is one line that says where the help is.
    if (parsed.exitCode == 2)
      FUZZ_CHECK(parsed.message.find('\n') == std::string::npos &&
                 parsed.message.ends_with(" (see lumora-render --help)"));
    return 0;
  }

  // Accepted: every option at most once, names the prompts would take, and a
  // picture type for every file named.
  const RenderOptions& o = *parsed.options;
  for (const char* option : {"--friend", "--own", "--out", "--from", "--recipe", "--list", "--merge-results"})
    FUZZ_CHECK(timesGiven(words, option) <= 1);
  // Joining shards' results: a file to write and at least one folder, and nothing else.
  if (o.merge) {
    FUZZ_CHECK(!o.merge->folders.empty() && !o.batch && o.sendTo.empty() && !o.recipe);
    return 0;
  }
  FUZZ_CHECK(characterCount(normalisedName(o.friendName)) <= kMaxNameLength);
  FUZZ_CHECK(characterCount(normalisedName(o.ownName)) <= kMaxNameLength);
  FUZZ_CHECK(o.out.empty() == !(o.format.has_value() || o.card));
  FUZZ_CHECK(o.scale >= 1 && o.scale <= 4 && (o.scale == 1 || o.format));
  if (!o.batch) FUZZ_CHECK(!o.from.empty() || (timesGiven(words, "--friend") == 1 && timesGiven(words, "--own") == 1));
  // A single greeting writes something; a mail without a text of its own
  // gets the default one, and its subject is one line.
  if (!o.batch) FUZZ_CHECK(!o.out.empty() || o.recipe || !o.sendTo.empty());
  if (timesGiven(words, "--message") == 0 && timesGiven(words, "--message-file") == 0) FUZZ_CHECK(!o.message);
  // Test mails go with a dry run only, a few of them.
  if (o.batch && o.batch->mail && !o.batch->mail->testTo.empty())
    FUZZ_CHECK(!o.batch->mail->send && o.batch->mail->testRows >= 1 && o.batch->mail->testRows <= 100);
  if (!o.batch && o.subject)
    for (const char c : *o.subject) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  return 0;
}
