/*
 * Turns lumora-render's argv into RenderOptions, or into a ParsedCommandLine that carries the help
 * text, the version or a one-line usage error with its exit code. parseCommandLine registers all
 * options on one CLI11 App through the add* helpers, which write straight into RenderOptions,
 * BatchFlags, MailWordFlags and MergeFlags. Before the parser runs, argv is screened for missing
 * values and repeated options. After parsing, the rules between options that the parser cannot
 * express are applied in order. A merge request returns at once, a list run collects its settings
 * into BatchOptions, and a single greeting must write a picture, a recipe or a mail.
 */
#include "render/Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

#include "compose/Greeting.h"
#include "compose/GreetingWords.h"
#include "commands/GreetingNotes.h"
#include "commands/MailText.h"
#include "commands/Messages.h"
#include "mail/MailAddress.h"
#include "commands/SendTime.h"
#include "platform/WorkerPool.h"
#include "render/LikelyOption.h"
#include "render/ShardFromEngine.h"

namespace lumora {

namespace {

// Returns the picture format from the last extension, case-insensitively. A dot followed by a
// slash belongs to a folder, so "dir.v2/pic" gives none, while "out/Pic.PNG" gives Png. Any other
// extension, including ".pdf", gives none.
std::optional<ImageFormat> formatOf(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".bmp") return ImageFormat::Bmp;
  if (ext == ".png") return ImageFormat::Png;
  return std::nullopt;
}

// A name that ends in .pdf, in any case: the greeting as a card.
bool isCardPath(const std::string& path) {
  // Only the last four bytes are compared. A name shorter than four bytes, or a slash among those
  // four, cannot be a card.
  if (path.size() < 4 || path.find('/', path.size() - 4) != std::string::npos) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".pdf";
}

// An option's value that is really the next option ("--friend --own Bo")
// is a missing value, not a name.
std::string missingValue(const CLI::App& app, int argc, const char* const* argv) {
  // The loop stops one word early because the last word has no next word to check. A word written
  // as "--own=Bo" is not found under that spelling, so a value given with "=" is never reported
  // here. Flags such as --send expect no item and are skipped.
  for (int k = 1; k + 1 < argc; ++k) {
    const std::string arg = argv[k], next = argv[k + 1];
    const CLI::Option* option = arg.starts_with("--") ? app.get_option_no_throw(arg) : nullptr;
    const bool takesValue = option && option->get_items_expected_min() > 0;
    if (takesValue && next.starts_with("--")) return arg + " needs a value";
  }
  return {};
}

// An option given more than once. The parser refuses most such, but counts
// "--own= --own=Bo" (the first value empty, given with "=") as once.
std::string givenTwice(const CLI::App& app, int argc, const char* const* argv) {
  // Options are compared by pointer, so two spellings of one option count as the same option. The
  // help option is skipped, and words that are not options, such as values, are ignored.
  std::vector<const CLI::Option*> given;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    // The name is cut at "=", so "--own=" and "--own=Bo" both look up --own. The second one
    // returns "--own is given more than once".
    const std::string name = arg.substr(0, arg.find('='));
    const CLI::Option* option = arg.starts_with("--") ? app.get_option_no_throw(name) : nullptr;
    if (!option || option == app.get_help_ptr()) continue;
    if (std::find(given.begin(), given.end(), option) != given.end()) return name + " is given more than once";
    given.push_back(option);
  }
  return {};
}

// "K/N": shard K of N, 1 <= K <= N.
bool parseShard(const std::string& text, int& shard, int& shards) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return false;
  const auto number = [](const std::string& digits, int& value) {
    // At most six digits keeps std::stoi far below int overflow. Signs, spaces and empty parts are
    // refused, so "2/3" passes while "0/3", "3/2", "2/" and "-1/3" fail.
    if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return false;
    value = std::stoi(digits);
    return true;
  };
  return number(text.substr(0, slash), shard) && number(text.substr(slash + 1), shards) && shard >= 1 &&
         shard <= shards;
}

// A wait in seconds, "45" or "0.2", from 0 to an hour.
std::optional<double> secondsOfWait(const std::string& text) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // from_chars must consume the whole text, so "45s" is refused. "nan" and "inf" parse but fail
  // isfinite. Examples: "0.2" gives 0.2, and "3600.5" is out of range.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 || seconds > 3600)
    return std::nullopt;
  return seconds;
}

// These are the list options whose raw text is converted only after parsing. format is mapped
// through formatOf, shard through chooseShard, and encoding through encodingNamed. list and send
// are kept as pointers so that other options can declare needs on them.
struct BatchFlags {
  BatchOptions options;
  std::string format = "png";
  std::string shard = "1/1";
  std::string encoding;  // empty: the one the list's bytes show
  MailMergeOptions mail;
  CLI::Option* list = nullptr;
  CLI::Option* send = nullptr;
};

void addBatchOptions(CLI::App& app, BatchFlags& flags) {
  BatchOptions& b = flags.options;
  // hardware_concurrency may report 0 when the count is unknown, so the default number of jobs is
  // at least 1.
  b.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::string batch = "Greetings for a whole list";
  flags.list = app.add_option("--list", b.list, "make a greeting for every friend of a CSV or vCard file")
                   ->group(batch);
  // Each option passed through needsList joins the batch help group and is refused by the parser
  // without --list.
  const auto needsList = [&](CLI::Option* option) { option->group(batch)->needs(flags.list); };
  needsList(app.add_option("--out-dir", b.outDir, "the folder for the pictures and results.csv"));
  needsList(app.add_option("--format", flags.format, "bmp or png (the default)")
                ->check(CLI::IsMember({"bmp", "png"}, CLI::ignore_case)));
  needsList(app.add_option("--jobs", b.jobs, "greetings made at once (default: one per core)")
                ->check(CLI::Range(1, 256)));
  needsList(app.add_flag("--quiet", b.quiet, "no progress and no summary"));
  needsList(app.add_option("--shard", flags.shard,
                           "K/N: only the rows whose position (from 0) mod N is K-1; auto: the shard a Slurm job "
                           "array or a Kubernetes Indexed Job gives (SLURM_ARRAY_TASK_ID, JOB_COMPLETION_INDEX)")
                ->check([](const std::string& text) {
                  int k = 0, n = 0;
                  // This only validates the text. The accepted K/N is parsed again into numbers by
                  // chooseShard after parsing.
                  return text == "auto" || parseShard(text, k, n) ? std::string() : "must be K/N with 1 <= K <= N, or auto";
                }));
  needsList(app.add_option("--name-column", b.columns.name, "the column of names: its header or number"));
  needsList(app.add_option("--email-column", b.columns.address, "the column of addresses: its header or number"));
  needsList(app.add_option("--greeting-column", b.columns.greeting,
                           "the column of each row's own greeting line (as --greeting; an empty cell: the run's): its header or number"));
  needsList(app.add_option("--encoding", flags.encoding,
                           "the list's encoding: utf-8, utf-16, windows-1250 or iso-8859-2 (default: the one its bytes show)")
                ->check([](const std::string& name) {
                  return encodingNamed(name) ? std::string() : "must be utf-8, utf-16, windows-1250 or iso-8859-2";
                }));
  // --send itself needs --list, so every option below that needs --send needs --list as well.
  flags.send = app.add_flag("--send", flags.mail.send, "mail each picture to its row's address (without it: a dry run)");
  needsList(flags.send);
  app.add_option("--per-minute", flags.mail.perMinute, "send at most N mails a minute")
      ->group(batch)
      ->needs(flags.send)
      ->check(CLI::Range(1, 10000));
  app.add_option("--retries", flags.mail.retry.retries,
                 "try a mail the server turns down for now (4xx, a connection refused or lost, no answer) again up to N "
                 "times, after waits that double each time, before its row is marked failed (default: 3; 0: never)")
      ->group(batch)
      ->needs(flags.send)
      ->check(CLI::Range(0, 10));
  // The seconds are rounded to whole milliseconds: 0.2 gives 200 ms and 45 gives 45000 ms. The
  // check below limits the value to 0–3600 s, so llround cannot overflow.
  const auto retryWait = [&flags](double seconds) {
    flags.mail.retry.firstWait = std::chrono::milliseconds(std::llround(seconds * 1000));
  };
  app.add_option_function<double>("--retry-wait", retryWait,
                                  "the wait before the first retry, each next twice as long (default: 45, so 3 "
                                  "retries take about five minutes)")
      ->type_name("SECONDS")
      ->group(batch)
      ->needs(flags.send)
      ->check([](const std::string& text) {
        return secondsOfWait(text) ? std::string() : "must be a number of seconds from 0 to 3600";
      });
  app.add_flag("--resend-uncertain", flags.mail.resendUncertain,
               "mail again the rows an earlier run handed to the server but ended before the answer (\"sending: ...\")")
      ->group(batch)
      ->needs(flags.send);
  // A test send and a real send cannot be combined. --test-rows below depends on this option.
  CLI::Option* testTo =
      app.add_option("--test-to", flags.mail.testTo,
                     "a dry run that also mails the first rows' mails to this address, \"[test] \" before each subject; "
                     "no row is marked sent")
          ->excludes(flags.send)
          ->check([](const std::string& address) {
            const AddressCheck checked = checkAddress(address);
            return checked.result ? std::string() : reasonInEnglish(checked.result);
          });
  needsList(testTo);
  app.add_option("--test-rows", flags.mail.testRows, "how many rows' mails --test-to sends (default 3)")
      ->group(batch)
      ->needs(testTo)
      ->check(CLI::Range(1, 100));
}

// The shard of --shard: K/N as given, or for "auto" the one the cluster
// engine's variables give; empty, or why there is none.
std::string chooseShard(const std::string& given, const EnvironmentVariable& variable, BatchOptions& b) {
  // A K/N value, including the default "1/1", has already passed the --shard check, so
  // parseShard's result is not needed here. For "auto", a problem reported by the engine lookup
  // becomes a usage error and BatchOptions stays unchanged.
  if (given != "auto") {
    parseShard(given, b.shard, b.shards);
    return {};
  }
  const EngineShard engine = shardFromEngine(variable);
  if (!engine.problem.empty()) return engine.problem;
  b.shard = engine.shard;
  b.shards = engine.shards;
  b.shardChosenBy = engine.chosenBy;
  return {};
}

// --merge-results OUT.csv DIR...: a command of its own, with no other option.
struct MergeFlags {
  std::vector<std::string> outAndFolders;
  CLI::Option* option = nullptr;
};

void addMergeOptions(CLI::App& app, MergeFlags& flags) {
  // Requiring at least two items guarantees an OUT and one DIR, which parseCommandLine relies on
  // when it takes front() and the rest.
  flags.option = app.add_option("--merge-results", flags.outAndFolders,
                                "OUT.csv DIR...: join the shards' results-K-of-N.csv of the folders into OUT.csv, "
                                "each row of the list once, in list order")
                     ->group("Greetings for a whole list")
                     ->type_name("OUT.csv DIR")
                     ->expected(2, CLI::detail::expected_max_vector_size);
  // CLI11's get_option throws for a name that is not registered yet, so this must run after the
  // single-greeting, mail and batch options have been added.
  for (const char* other : {"--friend", "--own", "--from", "--out", "--recipe", "--send-to", "--message", "--password-file",
                            "--list", "--threads"})
    flags.option->excludes(app.get_option(other));
}

// The options that make a list's run a mail merge (a dry run without --send).
constexpr const char* kMailWordOptions[] = {"--message", "--message-file", "--subject"};

// --message, --subject and --password-file go with a mail: --send-to, or a
// list's; the message may go on a card instead.
std::string mailOptionWithoutMail(const CLI::App& app, const RenderOptions& o) {
  // With --send-to or --list, every mail option has a use.
  if (app.count("--send-to") > 0 || app.count("--list") > 0) return {};
  for (const char* option : {"--message", "--message-file", "--subject", "--password-file"}) {
    // A card prints the message, so "--out c.pdf --message hi" is accepted, while --subject or
    // --password-file without a mail is still refused.
    const bool onTheCard = o.card && std::string_view(option).starts_with("--message");
    if (!onTheCard && app.count(option) > 0) return std::string(option) + " needs --send-to or --list";
  }
  return {};
}

// What the mail's words are made of: the mail settings and, on the command
// line, --message, --message-file and --subject.
struct MailWordFlags {
  std::string message, messageFile, subject;
};

// --send-to and what the mail needs besides the address.
CLI::Option* addSendOptions(CLI::App& app, RenderOptions& o, MailWordFlags& words) {
  const std::string mail = "Mail";
  CLI::Option* sendTo = app.add_option("--send-to", o.sendTo, "mail the greeting to this address with the account of the mail settings")
                            ->group(mail)
                            ->check([](const std::string& address) { return address.empty() ? "needs an address" : std::string(); });
  CLI::Option* message =
      app.add_option("--message", words.message,
                     "the text of the mail; {name} and {own} are filled in, and with --list {column:Header} too "
                     "(without it, --send-to mails \"" + defaultMessageInSlovenian() + "\", or \"" + defaultMessageInEnglish() +
                         "\" when the mail speaks English: language=en in the mail settings, or none and --greeting-lang en)")
          ->group(mail);
  app.add_option("--message-file", words.messageFile, "the text of the mail from a file (UTF-8, several lines), as --message")
      ->group(mail)
      ->excludes(message)
      ->check([](const std::string& path) { return path.empty() ? "needs a file name" : std::string(); });
  app.add_option("--subject", words.subject,
                 "the subject, one line, with the same placeholders (default: subject= of the mail settings, else \"" +
                     defaultSubjectInSlovenian() + "\", or \"" + defaultSubjectInEnglish() + "\" when the mail speaks English)")
      ->group(mail);
  app.add_option("--password-file", o.passwordFile,
                 "the mail account's password: a file only you may read; without it, the one in the keyring")
      ->group(mail);
  return sendTo;
}

// --send-at: the mail goes at that time instead of at once.
void addSendAtOption(CLI::App& app, std::string& sendAt) {
  app.add_option("--send-at", sendAt,
                 "with --send-to, or --list and --send: make and check everything now, then wait and send at this time: "
                 "\"2027-01-01 00:00\" (local time; seconds may follow), or with a time zone or offset after it, "
                 "\"2027-01-01 00:00 Europe/Ljubljana\", \"2027-01-01 00:00 +01:00\"")
      ->group("Mail")
      ->type_name("TIME");
}

// The greeting line's language, the sender's own words and the variant, for
// one greeting and for a list's.
void addGreetingOptions(CLI::App& app, RenderOptions& o) {
  const std::string line = "The greeting line and the picture";
  // Using add_option_function leaves the optional empty unless the option was given. The later
  // value_or fallbacks, and a --from picture's own values, therefore still apply.
  app.add_option_function<std::string>(
         "--greeting-lang", [&o](const std::string& code) { o.greetingLanguage = greetingLanguageNamed(code); },
         "the greeting line's language: sl (the default, whatever the locale) or en")
      ->group(line)
      ->check([](const std::string& code) { return greetingLanguageNamed(code) ? std::string() : "must be sl or en"; });
  app.add_option_function<std::string>(
         "--greeting", [&o](const std::string& text) { o.greeting = text; },
         "your own greeting line, with {friend}, {own} and {year} (at most 300 characters); the signature follows it")
      ->group(line)
      ->check([](const std::string& text) {
        const Result checked = checkGreetingText(text);
        return checked ? std::string() : reasonInEnglish(checked);
      });
  app.add_option_function<int>(
         "--variant", [&o](int n) { o.variant = n; },
         "another picture of the same names: 0 (the default) is the names' own, 1, 2, ... others")
      ->group(line)
      ->check(CLI::Range(0, kMaxVariant));
}

std::string checkName(const std::string& name) {
  return nameFitsPrompt(name) ? std::string() : "a name may have at most 100 characters";
}

// The text with its control characters escaped ("\n", "\x1b"), so that a
// word of the command line that holds one still gives one line.
std::string escaped(const std::string& text) {
  // Bytes 0x20 and above pass through unchanged, except DEL, so UTF-8 names stay readable. For
  // example, ESC becomes "\x1b", DEL becomes "\x7f", and a newline becomes "\n".
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) out += c;
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
  }
  return out;
}

// A usage error: one line, and where to read more.
ParsedCommandLine usageError(const std::string& what) {
  // Every usage error exits with 2 and has its control characters escaped, so an odd word from
  // argv cannot break the line.
  return {std::nullopt, 2, escaped(what) + " (see lumora-render --help)"};
}

// The mail's words as given: the message read from its file, and a single
// greeting's templates checked (a list's are checked against its headers).
// Nothing when they can be used, else why not.
std::optional<ParsedCommandLine> takeMailWords(const CLI::App& app, const MailWordFlags& words, RenderOptions& o) {
  // --message and --message-file exclude each other, so at most one of them sets o.message.
  if (app.count("--message") > 0) o.message = words.message;
  if (app.count("--subject") > 0) o.subject = words.subject;
  if (app.count("--message-file") > 0) {
    std::string text;
    // An unreadable message file is not a usage error: it exits with 1, and only the reason is
    // escaped, with no pointer to --help.
    if (const Result read = readMessageFile(words.messageFile, text); !read)
      return ParsedCommandLine{std::nullopt, 1, escaped(reasonInEnglish(read))};
    o.message = std::move(text);
  }
  // A list's templates may name {column:Header}, which can be checked only once the list's headers
  // are known.
  if (app.count("--list") > 0) return std::nullopt;
  if (o.subject)
    if (const Result usable = checkMailTemplate(*o.subject, MailPart::Subject); !usable)
      return usageError("--subject: " + reasonInEnglish(usable));
  if (o.message)
    if (const Result usable = checkMailTemplate(*o.message, MailPart::Message); !usable)
      return usageError("the message: " + reasonInEnglish(usable));
  return std::nullopt;
}

// The time of --send-at, or why it cannot be used. A single greeting's must
// be ahead; a list's is checked with its folder (batch/ScheduledSend.h).
std::optional<ParsedCommandLine> takeSendTime(const CLI::App& app, const std::string& text, RenderOptions& o) {
  if (app.count("--send-at") == 0) return std::nullopt;
  // --send counts here because it is accepted only together with --list.
  if (app.count("--send-to") == 0 && app.count("--send") == 0) return usageError("--send-at needs --send-to, or --list and --send");
  SendTime time;
  // A text without a zone is read in the machine's time zone.
  if (const Result parsed = parseSendTime(text, machineTimeZone(), time); !parsed)
    return usageError("--send-at: " + reasonInEnglish(parsed));
  if (app.count("--list") == 0)
    if (const Result ahead = checkSendTimeAhead(time, std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
        !ahead)
      return usageError("--send-at: " + reasonInEnglish(ahead));
  o.sendAt = time;
  return std::nullopt;
}

// The words the parser took for no option: the first that looks like an
// option, with the option it most likely meant, or else the first word.
std::string unexpectedWords(const CLI::App& app) {
  const std::vector<std::string> words = app.remaining();
  // Words that do not start with "-" are reported only when none of the words looks like an
  // option.
  const auto option = std::find_if(words.begin(), words.end(), [](const std::string& w) { return w.starts_with("-"); });
  if (option == words.end()) return "unexpected argument " + words.front();
  std::vector<std::string> known;
  // Every long name of every registered option is a candidate, including the help and version
  // flags.
  for (const CLI::Option* o : app.get_options())
    for (const std::string& name : o->get_lnames()) known.push_back("--" + name);
  // The value after "=" is dropped, so "--frend=Ana" is reported as "unknown option --frend: did
  // you mean --friend?".
  const std::string typed = option->substr(0, option->find('='));
  const std::string meant = likelyOption(typed, known);
  return "unknown option " + typed + (meant.empty() ? "" : ": did you mean " + meant + "?");
}

// A single greeting that would write nothing: no picture, recipe or mail.
bool writesNothing(const RenderOptions& o) { return !o.batch && o.out.empty() && !o.recipe && o.sendTo.empty(); }

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv, const EnvironmentVariable& variable) {
  RenderOptions o;
  // The description and the program name become the head of the text that --help prints.
  CLI::App app{"Makes the greeting picture of two names (upper and lower case differ).", "lumora-render"};
  CLI::Option* friendName = app.add_option("--friend", o.friendName, "the friend's name")->check(checkName);
  CLI::Option* ownName = app.add_option("--own", o.ownName, "your own name")->check(checkName);
  app.add_option("--from", o.from, "make again the greeting of a PNG that lumora made (it carries the names)")
      ->check([](const std::string& path) { return path.empty() ? "needs a file name" : std::string(); })
      ->excludes(friendName)
      ->excludes(ownName);
  // The value is only validated and never copied into RenderOptions. Any number that
  // drawsByAlgorithm refuses makes the parse fail.
  int algorithm = kPictureAlgorithm;  // the only one this build draws by, so far
  app.add_option("--algorithm", algorithm,
                 "draw by this picture algorithm (a change that alters pictures comes as a new one; this build draws by " +
                     std::to_string(kPictureAlgorithm) + ")")
      ->check([](const std::string& n) {
        int a = 0;
        // The whole text must be a number, so "1x" or " 1" is refused before drawsByAlgorithm is
        // asked.
        const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), a);
        return error == std::errc() && end == n.data() + n.size() && drawsByAlgorithm(a)
                   ? std::string()
                   : "this lumora draws by picture algorithm " + std::to_string(kPictureAlgorithm) + " only";
      });
  CLI::Option* out =
      app.add_option("--out", o.out,
                     "write the picture as a Windows bitmap (.bmp) or PNG (.png), or as a card for print (.pdf: an A6 "
                     "page, landscape, the picture and under it --message or --message-file when given)")
          ->check([](const std::string& path) -> std::string {
            if (path.empty()) return "needs a file name";
            return formatOf(path) || isCardPath(path) ? std::string() : "unknown picture type of " + path + " (use .bmp, .png or .pdf)";
          });
  // A scale of 1 is accepted as the default. Whether a card may be scaled is decided after
  // parsing, because only then is --out known.
  app.add_option("--scale", o.scale, "2, 3 or 4: a larger .png or .bmp for print, each pixel repeated (shrunk back, the very picture)")
      ->needs(out)
      ->check(CLI::Range(1, 4));
  CLI::Option* recipe = app.add_flag("--recipe", o.recipe, "print what the greeting drew as one JSON object");
  app.add_option("--threads", o.threads, "threads for the motifs and the deformation (default: LUMORA_THREADS, or one per core)")
      ->check([](const std::string& n) { return parseThreadCount(n) ? std::string() : "must be a whole number from 1 to 64"; });
  addGreetingOptions(app, o);
  MailWordFlags words;
  CLI::Option* sendTo = addSendOptions(app, o, words);
  std::string sendAt;
  addSendAtOption(app, sendAt);
  BatchFlags batch;
  addBatchOptions(app, batch);
  app.set_version_flag("--version", std::string("lumora-render ") + programVersion(), "print the version and exit");
  MergeFlags merge;
  addMergeOptions(app, merge);
  // These exclusions are declared here because they join options made by different helpers, and
  // each of those options must exist first.
  batch.list->excludes(sendTo)->excludes(friendName)->excludes(recipe)->excludes(app.get_option("--from"))->excludes(app.get_option("--out"));

  // Both screens run on raw argv before parsing, so "--friend --own Bo" is reported as a missing
  // value and not as a friend named "--own".
  if (std::string missing = missingValue(app, argc, argv); !missing.empty()) return usageError(missing);
  if (std::string twice = givenTwice(app, argc, argv); !twice.empty()) return usageError(twice);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, app.help()};
  } catch (const CLI::CallForVersion& version) {
    return {std::nullopt, 0, std::string(version.what()) + "\n"};
  } catch (const CLI::ExtrasError&) {
    return usageError(unexpectedWords(app));
  } catch (const CLI::ParseError& e) {
    return usageError(e.what());
  }
  // A merge excludes the greeting options, so none of the checks below apply to it.
  if (merge.option->count() > 0) {
    o.merge = MergeRequest{merge.outAndFolders.front(), {merge.outAndFolders.begin() + 1, merge.outAndFolders.end()}};
    return {o, 0, {}};
  }
  const bool isBatch = batch.list->count() > 0;
  std::vector<const CLI::Option*> required;
  // A list needs --own and --out-dir. A single greeting without --from needs both names, while a
  // --from picture already carries the names.
  if (isBatch) required = {ownName, app.get_option("--out-dir")};
  else if (o.from.empty()) required = {friendName, ownName};
  for (const CLI::Option* option : required)
    if (option->count() == 0) return usageError(option->get_name() + " is required");
  // o.card must be set before mailOptionWithoutMail, which allows --message on a card.
  o.card = isCardPath(o.out);
  if (const std::string alone = mailOptionWithoutMail(app, o); !alone.empty()) return usageError(alone);
  if (o.card && o.scale > 1) return usageError("--scale is for a .png or .bmp picture; a card is printed at its own size");
  // The mail words are taken before the send time. Each step returns the first refusal it finds,
  // so the later steps do not run.
  if (std::optional<ParsedCommandLine> refused = takeMailWords(app, words, o)) return *refused;
  if (std::optional<ParsedCommandLine> refused = takeSendTime(app, sendAt, o)) return *refused;
  if (isBatch) {
    BatchOptions& b = batch.options;
    b.ownName = o.ownName;
    b.threads = o.threads;
    // Options that were not given fall back to Slovenian, an empty greeting line and variant 0.
    b.choices = {o.greetingLanguage.value_or(GreetingLanguage::Slovenian), o.greeting.value_or(""), o.variant.value_or(0)};
    // --format accepts any case, and formatOf lowercases the extension, so "PNG" becomes ".PNG"
    // and then Png.
    b.format = formatOf("." + batch.format).value_or(ImageFormat::Png);
    b.sendAt = o.sendAt;
    if (const std::string problem = chooseShard(batch.shard, variable, b); !problem.empty()) return usageError(problem);
    // An empty --encoding leaves b.encoding unset, so the list's bytes decide.
    if (!batch.encoding.empty()) b.encoding = encodingNamed(batch.encoding);
    const bool mailWords = std::any_of(std::begin(kMailWordOptions), std::end(kMailWordOptions),
                                       [&](const char* option) { return app.count(option) > 0; });
    // Without --send, a mail word or --test-to, b.mail keeps its defaults and the run makes only
    // pictures.
    if (batch.mail.send || mailWords || !batch.mail.testTo.empty()) {
      batch.mail.message = o.message.value_or("");
      batch.mail.subject = o.subject;
      batch.mail.passwordFile = o.passwordFile;
      b.mail = batch.mail;
    }
    o.batch = b;
  }
  // A card has no picture format, so o.format stays empty for a .pdf.
  if (!o.out.empty() && !o.card) o.format = formatOf(o.out);
  if (writesNothing(o)) return usageError("nothing to do: add --out FILE.png, --recipe or --send-to ADDRESS");
  return {o, 0, {}};
}

}  // namespace lumora
