// A list split into shards the way cluster engines run it: the shard taken
// from a Slurm job array's or a Kubernetes Indexed Job's variables, the
// shards' results joined into one, and exit statuses an engine can act on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "batch/Results.h"
#include "support/MailAccountTest.h"
#include "support/RenderCommand.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::runRender;

// lumora-render in an environment without any engine's variables but `set`.
fs::path renderWith(const std::string& set) {
  return "env -u SLURM_ARRAY_TASK_ID -u SLURM_ARRAY_TASK_MIN -u SLURM_ARRAY_TASK_COUNT -u SLURM_ARRAY_TASK_STEP "
         "-u JOB_COMPLETION_INDEX -u LUMORA_SHARD_COUNT " +
         set + " " + LUMORA_RENDER_BIN;
}

// Twelve friends; bad rows and an address listed in rows of different shards.
const char* const kFriends =
    "Name,E-mail\n"
    "Ana,ana@example.org\n"
    "Bojan,bojan@example.org\n"
    "Cene,ana@example.org\n"  // Ana's address again, in the next shard of four
    "Dora,dora@example.org\n"
    ",nobody@example.org\n"   // no name: failed for good
    "Eva,EVA@example.org\n"
    "Franc,franc@example.org\n"
    "Gaja,gaja@example.org\n"
    "Hana,eva@example.org\n"  // Eva's, in another case
    "Igor,igor@example.org\n"
    "Jana,jana@example.org\n"
    "Klemen,klemen@example.org\n";

class ShardsTest : public test::RenderCommandTest {
 protected:
  void SetUp() override {
    RenderCommandTest::SetUp();
    test::writeFile(path("friends.csv"), kFriends);
  }

  // lumora-render over the list into `folder`, in the environment `set` gives.
  test::RenderRun batch(const std::string& folder, const std::string& options, const std::string& set = "") {
    return runRender("--list " + path("friends.csv") + " --own Bo --out-dir " + path(folder) + " " + options, dir_,
                     renderWith(set));
  }
};

TEST_F(ShardsTest, AutoTakesTheShardFromSlurmOrKubernetes) {
  const test::RenderRun given = batch("given", "--shard 3/4 --quiet");
  ASSERT_EQ(given.exitCode, 0) << given.err;
  EXPECT_EQ(given.err, "");
  const std::string want = readFile(dir_ / "given" / "results-3-of-4.csv");
  ASSERT_NE(want, "");

  struct Engine {
    std::string set, printed;
  };
  const Engine engines[] = {
      // Slurm arrays may start at 1 or at 0, and step.
      {"SLURM_ARRAY_TASK_ID=3 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=4",
       "shard 3/4 (SLURM_ARRAY_TASK_ID=3 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=4)"},
      {"SLURM_ARRAY_TASK_ID=2 SLURM_ARRAY_TASK_MIN=0 SLURM_ARRAY_TASK_COUNT=4 SLURM_ARRAY_TASK_STEP=1",
       "shard 3/4 (SLURM_ARRAY_TASK_ID=2 SLURM_ARRAY_TASK_MIN=0 SLURM_ARRAY_TASK_COUNT=4)"},
      {"SLURM_ARRAY_TASK_ID=5 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=4 SLURM_ARRAY_TASK_STEP=2",
       "shard 3/4 (SLURM_ARRAY_TASK_ID=5 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=4 SLURM_ARRAY_TASK_STEP=2)"},
      {"JOB_COMPLETION_INDEX=2 LUMORA_SHARD_COUNT=4", "shard 3/4 (JOB_COMPLETION_INDEX=2 LUMORA_SHARD_COUNT=4)"},
  };
  int k = 0;
  for (const Engine& engine : engines) {
    SCOPED_TRACE(engine.set);
    const std::string folder = "auto-" + std::to_string(k++);
    const test::RenderRun run = batch(folder, "--shard auto --quiet", engine.set);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "lumora-render: " + engine.printed + "\n");  // printed even with --quiet
    EXPECT_EQ(readFile(dir_ / folder / "results-3-of-4.csv"), want);
    EXPECT_NE(readFile(dir_ / folder / "results-3-of-4.json").find(engine.printed.substr(11, engine.printed.size() - 12)),
              std::string::npos);
  }
}

TEST_F(ShardsTest, AutoWithoutAShardIsAUsageError) {
  struct Case {
    std::string set, error;
  };
  const Case cases[] = {
      {"", "--shard auto: neither SLURM_ARRAY_TASK_ID (a Slurm job array) nor JOB_COMPLETION_INDEX with "
           "LUMORA_SHARD_COUNT (a Kubernetes Indexed Job) is set"},
      {"JOB_COMPLETION_INDEX=0", "but LUMORA_SHARD_COUNT is not: set it to the Job's completions"},
      {"JOB_COMPLETION_INDEX=4 LUMORA_SHARD_COUNT=4", "gives no shard from 1 to 4"},
      {"JOB_COMPLETION_INDEX=0 LUMORA_SHARD_COUNT=0", "gives no shards"},
      {"JOB_COMPLETION_INDEX=x LUMORA_SHARD_COUNT=4", "JOB_COMPLETION_INDEX=x is no index"},
      {"SLURM_ARRAY_TASK_ID=7", "sets SLURM_ARRAY_TASK_ID, SLURM_ARRAY_TASK_MIN and SLURM_ARRAY_TASK_COUNT"},
      {"SLURM_ARRAY_TASK_ID=8 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=3",  // --array=1,3,8: no range
       "gives no shard from 1 to 3"},
      {"SLURM_ARRAY_TASK_ID=2 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=4 SLURM_ARRAY_TASK_STEP=2",
       "is no task of the array's range"},
      {"SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=4 JOB_COMPLETION_INDEX=0",
       "both SLURM_ARRAY_TASK_ID (Slurm) and JOB_COMPLETION_INDEX (Kubernetes) are set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    const test::RenderRun run = batch("none", "--shard auto", c.set);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "none"));
  }
}

// Four shards of the list, each in a folder of its own, made once for the
// tests that join them; and the whole list in one run.
class MergeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = test::freshFolder("merge");
    test::writeFile(scratch_ / "friends.csv", kFriends);
    whole_ = batch("whole", "");
    for (int k = 1; k <= 4; ++k) batch("shard-" + std::to_string(k), "--shard " + std::to_string(k) + "/4");
  }
  static void TearDownTestSuite() { fs::remove_all(scratch_); }

  static test::RenderRun batch(const std::string& folder, const std::string& options, const std::string& own = "Bo") {
    return runRender("--list " + (scratch_ / "friends.csv").string() + " --own " + own + " --out-dir " +
                         (scratch_ / folder).string() + " --quiet " + options,
                     scratch_, renderWith(""));
  }
  static std::string folder(const std::string& name) { return (scratch_ / name).string(); }
  static test::RenderRun merge(const std::string& folders) {
    fs::remove(scratch_ / "merged.csv");
    return runRender("--merge-results " + folder("merged.csv") + " " + folders, scratch_);
  }

  static inline fs::path scratch_;
  static inline test::RenderRun whole_;
};

TEST_F(MergeTest, FourShardsGiveTheWholeListsResults) {
  ASSERT_EQ(whole_.exitCode, 1) << whole_.err;  // the row without a name
  const test::RenderRun run =
      merge(folder("shard-3") + " " + folder("shard-1") + " " + folder("shard-4") + " " + folder("shard-2"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "lumora-render: 12 rows of 4 results files in " + folder("merged.csv") + "\n");
  EXPECT_EQ(readFile(scratch_ / "merged.csv"), readFile(scratch_ / "whole" / "results.csv"));

  // Joined into the folder of the shards as results.csv, and joined there again.
  fs::create_directories(scratch_ / "shared");
  for (int k = 1; k <= 4; ++k)
    for (const char* extension : {".csv", ".json"}) {
      const std::string file = "results-" + std::to_string(k) + "-of-4" + extension;
      fs::copy_file(scratch_ / ("shard-" + std::to_string(k)) / file, scratch_ / "shared" / file);
    }
  for (int time = 0; time < 2; ++time) {
    const test::RenderRun again = runRender("--merge-results " + folder("shared/results.csv") + " " + folder("shared"), scratch_);
    EXPECT_EQ(again.exitCode, 0) << again.err;
  }
  EXPECT_EQ(readFile(scratch_ / "shared" / "results.csv"), readFile(scratch_ / "whole" / "results.csv"));
}

TEST_F(MergeTest, WhatIsMissingDoubledOrMixedIsNamedAndNothingWritten) {
  // Shard 1's results again, in another folder; shard 4 of another own name and of another list.
  fs::create_directories(scratch_ / "copy");
  fs::copy(scratch_ / "shard-1", scratch_ / "copy", fs::copy_options::recursive);
  ASSERT_EQ(batch("mojca", "--shard 4/4", "Mojca").exitCode, 0);
  test::writeFile(scratch_ / "other.csv", std::string(kFriends) + "Lara,lara@example.org\n");
  ASSERT_EQ(runRender("--list " + folder("other.csv") + " --own Bo --quiet --shard 4/4 --out-dir " + folder("other"),
                      scratch_).exitCode, 0);

  const std::string all = folder("shard-1") + " " + folder("shard-2") + " " + folder("shard-3") + " ";
  struct Case {
    std::string folders;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {folder("shard-1") + " " + folder("shard-3") + " " + folder("shard-4"),
       {"lumora-render: shards missing: 2/4\n", "lumora-render: rows missing: 2, 6, 10\n"}},
      {folder("shard-1") + " " + folder("shard-2") + " " + folder("shard-3"),
       {"shards missing: 4/4\n", "rows missing: 4, 8, 12\n"}},  // the last rows too: the records know the list's length
      {all + folder("shard-4") + " " + folder("copy"),
       {"rows given more than once: row 1 (" + folder("shard-1") + "/results-1-of-4.csv, " + folder("copy") +
        "/results-1-of-4.csv); row 5 ("}},
      {all + folder("mojca"),
       {"the results are of different own names: \"Bo\" (" + folder("shard-1") + "/results-1-of-4.csv, ",
        "\"Mojca\" (" + folder("mojca") + "/results-4-of-4.csv)"}},
      {all + folder("other"), {"the results are of different lists: ", "13 rows, "}},
      {all + folder("whole"), {"the results are of different numbers of shards: 1 (" + folder("whole") + "/results.csv)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folders);
    const test::RenderRun run = merge(c.folders);
    EXPECT_EQ(run.exitCode, 1);
    for (const std::string& said : c.said) EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(folder("merged.csv") + " is not written"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch_ / "merged.csv"));
  }
}

TEST_F(MergeTest, WhatCannotBeUsedExitsTwo) {
  struct Case {
    std::string args, said;
  };
  const Case cases[] = {
      {"--merge-results " + folder("merged.csv"), "--merge-results"},
      {"--merge-results " + folder("merged.csv") + " " + folder("nowhere"), folder("nowhere") + ": No such file or directory"},
      {"--merge-results " + folder("merged.csv") + " " + scratch_.string(), "no results-K-of-N.csv in " + scratch_.string()},
      {"--merge-results " + folder("merged.csv") + " " + folder("shard-1") + " --list x.csv", "excludes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::RenderRun run = runRender(c.args, scratch_);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

// The shards of a list mailed against the test mail server.
class ShardsMailTest : public test::MailAccountTest {
 protected:
  void SetUp() override {
    test::MailAccountTest::SetUp();
    if (IsSkipped()) return;
    test::writeFile(path("friends.csv"), kFriends);
    writePassword("skrivnost\n", fs::perms::owner_read | fs::perms::owner_write);
  }

  test::RenderRun send(const std::string& options) {
    return runRender("--list " + path("friends.csv") + " --own Bo --out-dir " + path("out") +
                         " --quiet --message 'Hi {name}' --send --retry-wait 0 --password-file " + path("password") +
                         " " + options,
                     dir_, renderWith(""));
  }

  std::string statusOfRow(const std::string& file, std::size_t row) const {
    for (const ResultRow& r : parseResults(readFile(dir_ / "out" / file)).rows)
      if (r.row == row) return statusText(r.status);
    return "no row " + std::to_string(row);
  }
};

// An address in rows of several shards is mailed by the shard of its first
// row that can be greeted, once; the others say which row mails it.
TEST_F(ShardsMailTest, ShardsNeverMailAnAddressTwice) {
  for (int k = 1; k <= 4; ++k) {
    const test::RenderRun run = send("--shard " + std::to_string(k) + "/4");
    EXPECT_EQ(run.exitCode, k == 1 ? 1 : 0) << run.err;  // shard 1 holds the row without a name
  }
  std::map<std::string, int> mailsTo;
  for (const nlohmann::json& message : messages())
    for (const auto& to : message["rcpt_tos"]) ++mailsTo[to.get<std::string>()];
  const std::map<std::string, int> once = {
      {"ana@example.org", 1},   {"bojan@example.org", 1}, {"dora@example.org", 1},
      {"EVA@example.org", 1},   {"franc@example.org", 1}, {"gaja@example.org", 1},
      {"igor@example.org", 1},  {"jana@example.org", 1},  {"klemen@example.org", 1},
  };
  EXPECT_EQ(mailsTo, once);
  EXPECT_EQ(statusOfRow("results-3-of-4.csv", 3), "not sent: the address of row 1");  // Cene, ana@
  EXPECT_EQ(statusOfRow("results-1-of-4.csv", 9), "not sent: the address of row 6");  // Hana, eva@

  // Run again, no shard mails anyone.
  for (int k = 1; k <= 4; ++k) send("--shard " + std::to_string(k) + "/4");
  EXPECT_EQ(messages().size(), 9u);
}

// A mail server that cannot be reached is a failure a rerun may mend: 75.
TEST_F(ShardsMailTest, AnUnreachableServerExitsTryAgain) {
  std::ofstream(dir_ / "config/lumora/lumora.ini")
      << "[mail]\nroute=smtp\nhost=127.0.0.1\nport=" << server->port("closed")
      << "\nsecurity=starttls\nuser=ana\nfrom=Ana Novak <ana@example.si>\ncafile=" << server->caFile() << "\n";
  const test::RenderRun run = send("--shard 2/4");
  EXPECT_EQ(run.exitCode, 75) << run.err;
  EXPECT_TRUE(messages().empty());
}

// A server that answers 4xx ("not now") leaves a row a rerun may send: 75;
// one that refuses an address for good leaves exit 1.
TEST_F(ShardsMailTest, ABusyMailboxExitsTryAgainAndAMissingOneFailsForGood) {
  test::writeFile(path("friends.csv"), "Name,E-mail\nAna,ana@localhost\nZala,zaseden@localhost\nNik,nikogar@localhost\n");
  const test::RenderRun run = send("");
  EXPECT_EQ(run.exitCode, 75) << run.err;
  EXPECT_EQ(statusOfRow("results.csv", 2).substr(0, 12), "send failed:");
  EXPECT_NE(statusOfRow("results.csv", 2).find("450"), std::string::npos) << statusOfRow("results.csv", 2);

  test::writeFile(path("friends.csv"), "Name,E-mail\nAna,ana@localhost\nNik,nikogar@localhost\n");
  EXPECT_EQ(send("").exitCode, 1);
}

}  // namespace
}  // namespace lumora
