// Greetings for a whole list: lumora-render --list run as a user runs it,
// over a list of twelve rows with a repeated name, a name that tries to leave
// the folder and two rows that cannot be greeted.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "batch/Results.h"
#include "support/RenderCommand.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::runRender;
using test::shellQuoted;

struct ListRow {
  std::string name, address;
  std::string file;    // expected in the folder; empty for a bad row
  std::string status;  // of a first run
};

const std::string kTooLong(101, 'x');

const std::vector<ListRow> kList = {
    {"Ana Novak", "ana@example.org", "Ana-Novak.png", "done"},
    {"Bojan Kralj", "bojan@example.org", "Bojan-Kralj.png", "done"},
    {"Špela Kovač", "spela@example.si", "Špela-Kovač.png", "done"},
    {"ana novak", "ana2@example.org", "ana-novak-2.png", "done"},  // upper and lower case make one file name
    {"", "nobody@example.org", "", "failed: no name (line 6)"},
    {"../../etc/passwd", "", "etc-passwd.png", "done"},
    {"Žiga", "ziga@example.si", "Žiga.png", "done"},
    {"Tina", "tina@example.org", "Tina.png", "done"},
    {kTooLong, "long@example.org", "", "failed: the name has more than 100 characters (line 10)"},
    {"Jan Horvat", "jan@example.org", "Jan-Horvat.png", "done"},
    {"Eva", "eva@example.org", "Eva.png", "done"},
    {"Ana Novak", "ana3@example.org", "Ana-Novak-3.png", "done"},
};

std::string listCsv() {
  std::string csv = "Name;E-mail\n";
  for (const ListRow& row : kList) csv += row.name + ";" + row.address + "\n";
  return csv;
}

// The pictures of a folder by file name.
std::map<std::string, std::string> picturesIn(const fs::path& dir) {
  std::map<std::string, std::string> pictures;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".png") pictures[entry.path().filename().string()] = readFile(entry.path());
  return pictures;
}

std::vector<ResultRow> resultsIn(const fs::path& file) { return parseResults(readFile(file)).rows; }

// One batch of the list made once for the whole suite; each test compares
// other runs with it.
class BatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = test::freshFolder("batch");
    test::writeFile(scratch_ / "friends.csv", listCsv());
    first_ = batch("first", "--jobs 1");
  }
  static void TearDownTestSuite() { fs::remove_all(scratch_); }

  // A batch of the list into a folder of the scratch folder.
  static test::RenderRun batch(const std::string& folder, const std::string& options) {
    return runRender("--list " + (scratch_ / "friends.csv").string() + " --own Bo --out-dir " +
                         (scratch_ / folder).string() + " " + options,
                     scratch_);
  }

  static inline fs::path scratch_;
  static inline test::RenderRun first_;
};

TEST_F(BatchTest, EachPictureIsTheGreetingOfItsRowAndEachRowIsReported) {
  EXPECT_EQ(first_.exitCode, 1);  // two rows failed
  EXPECT_NE(first_.err.find("lumora-render: 100% (10 of 10 pictures)\n"), std::string::npos) << first_.err;
  EXPECT_NE(first_.err.find("12 rows: 10 done, 0 skipped, 2 failed; results in "), std::string::npos) << first_.err;

  const std::map<std::string, std::string> pictures = picturesIn(scratch_ / "first");
  EXPECT_EQ(pictures.size(), 10u);
  const std::vector<ResultRow> results = resultsIn(scratch_ / "first" / "results.csv");
  ASSERT_EQ(results.size(), kList.size());
  for (size_t k = 0; k < kList.size(); ++k) {
    const ListRow& want = kList[k];
    const ResultRow& got = results[k];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.row, k + 1);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.address, want.address);
    EXPECT_EQ(got.file, want.file);
    EXPECT_EQ(statusText(got.status), want.status);
    if (want.file.empty()) continue;

    const test::RenderRun single = runRender(
        "--friend " + shellQuoted(want.name) + " --own Bo --out " + (scratch_ / "single.png").string() + " --recipe",
        scratch_);
    ASSERT_EQ(single.exitCode, 0);
    EXPECT_NE(single.out.find("\"seed\":" + got.seed + ","), std::string::npos) << single.out;
    ASSERT_TRUE(pictures.contains(want.file));
    EXPECT_TRUE(pictures.at(want.file) == readFile(scratch_ / "single.png"));
  }
}

TEST_F(BatchTest, TheSameFilesForAnyNumberOfJobs) {
  const test::RenderRun run = batch("two-jobs", "--jobs 2 --quiet");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(picturesIn(scratch_ / "two-jobs") == picturesIn(scratch_ / "first"));
  EXPECT_EQ(readFile(scratch_ / "two-jobs" / "results.csv"), readFile(scratch_ / "first" / "results.csv"));
}

// Two machines sharing one folder, each with its shard: every row once, with
// the file name and picture the whole list gives it.
TEST_F(BatchTest, TwoShardsTogetherGiveTheWhole) {
  EXPECT_EQ(batch("shared", "--shard 1/2 --jobs 2").exitCode, 1);  // the bad rows are both in shard 1
  EXPECT_EQ(batch("shared", "--shard 2/2 --jobs 2").exitCode, 0);
  EXPECT_FALSE(fs::exists(scratch_ / "shared" / "results.csv"));
  EXPECT_TRUE(picturesIn(scratch_ / "shared") == picturesIn(scratch_ / "first"));

  std::vector<ResultRow> shard1 = resultsIn(scratch_ / "shared" / "results-1-of-2.csv");
  const std::vector<ResultRow> shard2 = resultsIn(scratch_ / "shared" / "results-2-of-2.csv");
  for (const ResultRow& r : shard1) EXPECT_EQ(r.row % 2, 1u) << r.row;
  for (const ResultRow& r : shard2) EXPECT_EQ(r.row % 2, 0u) << r.row;
  shard1.insert(shard1.end(), shard2.begin(), shard2.end());
  std::sort(shard1.begin(), shard1.end(), [](const ResultRow& a, const ResultRow& b) { return a.row < b.row; });
  EXPECT_EQ(resultsCsv(shard1), readFile(scratch_ / "first" / "results.csv"));
}

// A second run makes only the picture that went missing; the others are not
// touched, and a file whose earlier run is not on record is made again.
TEST_F(BatchTest, ASecondRunMakesOnlyWhatIsMissing) {
  fs::copy(scratch_ / "first", scratch_ / "again");
  fs::remove(scratch_ / "again" / "Tina.png");
  struct stat before {};
  ASSERT_EQ(::stat((scratch_ / "again" / "Eva.png").c_str(), &before), 0);

  const test::RenderRun run = batch("again", "--jobs 2");
  EXPECT_NE(run.err.find("12 rows: 1 done, 9 skipped, 2 failed"), std::string::npos) << run.err;
  EXPECT_TRUE(picturesIn(scratch_ / "again") == picturesIn(scratch_ / "first"));
  struct stat after {};
  ASSERT_EQ(::stat((scratch_ / "again" / "Eva.png").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  for (const ResultRow& r : resultsIn(scratch_ / "again" / "results.csv"))
    EXPECT_EQ(statusText(r.status), r.file == "Tina.png" ? "done" : r.file.empty() ? statusText(r.status) : "skipped") << r.file;

  // Another own name is another greeting: nothing is skipped.
  const test::RenderRun other = runRender("--list " + (scratch_ / "friends.csv").string() +
                                              " --own Mojca --out-dir " + (scratch_ / "again").string() + " --quiet",
                                          scratch_);
  EXPECT_EQ(other.exitCode, 1);
  for (const ResultRow& r : resultsIn(scratch_ / "again" / "results.csv"))
    if (!r.file.empty()) {
      EXPECT_EQ(statusText(r.status), "done") << r.file;
    }
}

// SIGTERM (as a job scheduler sends it) stops the batch after the greetings
// being made: the results say which rows were not done, no half picture is
// left, and the same command then makes the rest.
TEST_F(BatchTest, AStoppedBatchSaysWhatIsNotDoneAndGoesOnLater) {
  const fs::path dir = scratch_ / "stopped", err = scratch_ / "stopped.err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(errFile, STDERR_FILENO);
    const std::string list = (scratch_ / "friends.csv").string(), out = dir.string();
    ::execl(LUMORA_RENDER_BIN, LUMORA_RENDER_BIN, "--list", list.c_str(), "--own", "Bo", "--out-dir", out.c_str(),
            "--jobs", "1", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Stopped once the first picture is made.
  for (int waited = 0; readFile(err).find("% (") == std::string::npos && waited < 60000; waited += 10) ::usleep(10000);
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 75);  // a rerun finishes it
  EXPECT_NE(readFile(err).find(" not done; results in "), std::string::npos) << readFile(err);

  std::size_t done = 0, notDone = 0;
  for (const ResultRow& r : resultsIn(dir / "results.csv")) {
    done += statusText(r.status) == "done";
    notDone += statusText(r.status) == "not done";
    if (!r.file.empty()) {
      EXPECT_EQ(fs::exists(dir / r.file), statusText(r.status) == "done") << r.file;
    }
  }
  EXPECT_GE(done, 1u);
  EXPECT_GE(notDone, 1u);
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != ".lumora.lock") {
      EXPECT_NE(entry.path().filename().string()[0], '.');  // no temporary file left
    }

  const test::RenderRun rest = batch("stopped", "--quiet");
  EXPECT_EQ(rest.exitCode, 1);  // the two bad rows
  EXPECT_TRUE(picturesIn(dir) == picturesIn(scratch_ / "first"));
  std::size_t skipped = 0;
  for (const ResultRow& r : resultsIn(dir / "results.csv")) skipped += statusText(r.status) == "skipped";
  EXPECT_EQ(skipped, done);
}

TEST_F(BatchTest, BitmapsAsWell) {
  test::writeFile(scratch_ / "eva.vcf", "BEGIN:VCARD\nVERSION:3.0\nFN:Eva\nEND:VCARD\n");
  const test::RenderRun run = runRender("--list " + (scratch_ / "eva.vcf").string() + " --own Bo --format bmp --out-dir " +
                                            (scratch_ / "bitmaps").string(), scratch_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(runRender("--friend Eva --own Bo --out " + (scratch_ / "eva.bmp").string(), scratch_).exitCode, 0);
  EXPECT_TRUE(readFile(scratch_ / "bitmaps" / "Eva.bmp") == readFile(scratch_ / "eva.bmp"));
}

TEST_F(BatchTest, CommandLinesThatMeanNothing) {
  const std::string list = " --list " + (scratch_ / "friends.csv").string();
  const std::string dir = " --out-dir " + (scratch_ / "unused").string();
  struct Case { std::string args; const char* says; } cases[] = {
      {list + dir, "--own is required"},
      {list + " --own Bo", "--out-dir is required"},
      {"--friend Ana --own Bo --jobs 2", "--jobs requires --list"},
      {list + dir + " --own Bo --friend Ana", "--friend excludes --list"},
      {list + dir + " --own Bo --out x.png", "--out excludes --list"},
      {list + dir + " --own Bo --jobs 0", "--jobs"},
      {list + dir + " --own Bo --shard 3/2", "must be K/N with 1 <= K <= N"},
      {list + dir + " --own Bo --shard 1", "must be K/N"},
      {list + dir + " --own Bo --format jpg", "--format"},
      {list + dir + " --own Bo --name-column", "--name-column"},
      {"--friend Ana --own Bo --send", "--send requires --list"},
      {list + dir + " --own Bo --per-minute 5", "--per-minute requires --send"},
      {list + dir + " --own Bo --resend-uncertain", "--resend-uncertain requires --send"},
      {list + dir + " --own Bo --retries 2", "--retries requires --send"},
      {list + dir + " --own Bo --retry-wait 1", "--retry-wait requires --send"},
      {list + dir + " --own Bo --send --retry-wait nan", "--retry-wait: must be a number of seconds from 0 to 3600"},
      {"--friend Ana --own Bo --message hi", "--message needs --send-to or --list"},
      {list + dir + " --own Bo --quiet --jobs --shard 1/2", "--jobs needs a value"},  // not --quiet, a flag
      {list + dir + " --own Bo --send-to ana@example.org", "--send-to excludes --list"},
      {list + dir + " --own Bo --send --test-to ana@example.org", "--send excludes --test-to"},
      {"--friend Ana --own Bo --out x.png --test-to ana@example.org", "--test-to requires --list"},
      {list + dir + " --own Bo --test-to 'Ana <ana@example.org>'", "is not one valid e-mail address"},
      {list + dir + " --own Bo --test-rows 2", "--test-rows requires --test-to"},
      {list + dir + " --own Bo --test-to ana@example.org --test-rows 0", "--test-rows"},
  };
  for (const auto& c : cases) {
    const test::RenderRun run = runRender(c.args, scratch_);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(scratch_ / "unused"));

  const test::RenderRun missing = runRender("--list " + (scratch_ / "none.csv").string() + " --own Bo" + dir, scratch_);
  EXPECT_EQ(missing.exitCode, 2);  // a list that cannot be used
  EXPECT_NE(missing.err.find("cannot read " + (scratch_ / "none.csv").string()), std::string::npos) << missing.err;
}

// A list in ISO-8859-2 is read as such, and the summary says so.
TEST_F(BatchTest, ListInLatin2) {
  test::writeFile(scratch_ / "latin2.csv", "ime;priimek;e-po\xB9ta\n\xA9pela;\xAE" "agar;spela@example.si\n");
  const test::RenderRun run = runRender("--list " + (scratch_ / "latin2.csv").string() + " --own Bo --out-dir " +
                                            (scratch_ / "latin2").string(), scratch_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("the list was read as ISO-8859-2"), std::string::npos) << run.err;
  const std::vector<ResultRow> rows = resultsIn(scratch_ / "latin2" / "results.csv");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Špela Žagar");
  EXPECT_EQ(rows[0].file, "Špela-Žagar.png");
  EXPECT_TRUE(fs::exists(scratch_ / "latin2" / "Špela-Žagar.png"));
}

// What is no list or no folder is named for what it is, at once and before
// any picture.
TEST_F(BatchTest, FilesThatAreNotWhatTheySeem) {
  const fs::path pipe = scratch_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(scratch_ / "nowhere", scratch_ / "dangling");
  test::writeFile(scratch_ / "no-encoding.csv", "name\nAna\nJo\x81ze\n");
  const std::string list = "--list " + (scratch_ / "friends.csv").string() + " --own Bo";
  const std::string out = " --out-dir " + (scratch_ / "unused").string();
  // A list that cannot be used exits 2, a folder that cannot be made 1.
  struct Case { std::string args; std::string says; int exitCode; } cases[] = {
      {"--list " + scratch_.string() + " --own Bo" + out, scratch_.string() + " is a folder, not a file", 2},
      {"--list " + pipe.string() + " --own Bo" + out, pipe.string() + " is not a regular file", 2},
      {"--list " + (scratch_ / "no-encoding.csv").string() + " --own Bo" + out,
       "no-encoding.csv: line 3, byte 3 (0x81) is no character of UTF-8, Windows-1250 or ISO-8859-2", 2},
      {list + " --out-dir " + (scratch_ / "dangling").string(),
       (scratch_ / "dangling").string() + " is a link to a folder that does not exist", 1},
  };
  for (const Case& c : cases) {
    const test::RenderRun run = runRender(c.args, scratch_);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(scratch_ / "nowhere"));
  const test::RenderRun unknown = runRender(list + out + " --encoding latin9", scratch_);
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("must be utf-8, utf-16, windows-1250 or iso-8859-2"), std::string::npos) << unknown.err;
}

// A list may give each row its own greeting line and variant; a row without
// them takes the run's. Each picture is the single greeting of the same
// choices, and results.csv says the variant; a cell that is no variant, or
// a line that would be refused, fails its row alone.
TEST(BatchChoicesTest, RowsWithTheirOwnLineAndVariant) {
  const fs::path dir = test::freshFolder("batch-choices");
  test::writeFile(dir / "list.csv",
                  "Name,Email,Besedilo,Variant\n"
                  "Ana,ana@example.org,Za {friend} od {own},2\n"
                  "Bojan,bojan@example.org,,\n"
                  "Eva,eva@example.org,Hi {name},\n"
                  "Tina,tina@example.org,,two\n");
  const test::RenderRun run = runRender("--list " + (dir / "list.csv").string() + " --own Bo --out-dir " +
                                            (dir / "out").string() + " --greeting-column Besedilo --greeting-lang en --jobs 2",
                                        dir);
  EXPECT_EQ(run.exitCode, 1) << run.err;

  const std::vector<ResultRow> rows = resultsIn(dir / "out" / "results.csv");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].variant, 2);
  EXPECT_EQ(rows[1].variant, 0);
  EXPECT_EQ(statusText(rows[2].status), "failed: a greeting text knows only {friend}, {own} and {year}, not {name} (line 4)");
  EXPECT_EQ(statusText(rows[3].status), "failed: \"two\" is no variant number from 0 to 9999 (line 5)");

  const struct {
    std::string file, args;
  } same[] = {
      {"Ana.png", "--friend Ana --own Bo --greeting-lang en --greeting 'Za {friend} od {own}' --variant 2"},
      {"Bojan.png", "--friend Bojan --own Bo --greeting-lang en"},
  };
  for (const auto& c : same) {
    const test::RenderRun single = runRender(c.args + " --out " + (dir / "single.png").string(), dir);
    ASSERT_EQ(single.exitCode, 0) << single.err;
    EXPECT_EQ(readFile(dir / "out" / c.file), readFile(dir / "single.png")) << c.file;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lumora
