// The files of a batch: the pictures' names and the results table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/FileNames.h"
#include "batch/FolderLock.h"
#include "batch/Results.h"
#include "support/RenderCommand.h"
#include "commands/ListFailures.h"

namespace lumora {
namespace {

TEST(PictureFileNamesTest, SafeOnAnyFileSystem) {
  struct Case { std::string name, stem; } cases[] = {
      {"Ana Novak", "Ana-Novak"},
      {"Špela Kovač", "Špela-Kovač"},
      {"S\xCC\x8C" "pela", "Špela"},  // a combining caron: the same file as the precomposed name
      {"张伟", "张伟"},
      {"../../etc/passwd", "etc-passwd"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
      {".hidden", "hidden"},
      {"--help", "help"},
      {"Ana.", "Ana"},
      {"Ana\xE2\x80\x8B Novak", "Ana-Novak"},                    // a zero-width space
      {"Ana\xE2\x80\xAE" "kavoN", "Ana-kavoN"},                  // a right-to-left override
      {"a\xE2\x88\x95" "b\xEF\xBC\x8F" "c", "a-b-c"},            // slashes that only look like one
      {"An\xFF" "a", "An-a"},                                    // a byte that is not UTF-8
      {"", "greeting"},
      {"...", "greeting"},
      {"CON", "CON_"},
      {"lpt1", "lpt1_"},
      {"con.txt", "con_.txt"},  // a device name with any extension is the device
      {"NUL.png " + std::string(200, 'a'), "NUL_.png-" + std::string(111, 'a')},  // still within the length
      {"Console", "Console"},
      {std::string(200, 'a'), std::string(120, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(safeFileStem(c.name), c.stem) << c.name;
  // A cut never splits a character: 119 bytes of "a" and two-byte letters.
  const std::string cut = safeFileStem(std::string(119, 'a') + "ŠŠŠ");
  EXPECT_EQ(cut, std::string(119, 'a'));
}

TEST(PictureFileNamesTest, EachNameOnce) {
  PictureFileNames names(".png");
  const std::vector<std::string> given = {"Ana", "ana", "Ana 2", "Ana", "", "...", "Špela", "ŠPELA"};
  const std::vector<std::string> expected = {"Ana.png",      "ana-2.png",      "Ana-2-2.png", "Ana-3.png",
                                             "greeting.png", "greeting-2.png", "Špela.png",   "ŠPELA-2.png"};
  for (size_t k = 0; k < given.size(); ++k) EXPECT_EQ(names.nameFor(given[k]), expected[k]) << given[k];
}

// What a spreadsheet would run as a formula is written so that it is not, and
// read back as it was; quotes, separators and line breaks survive.
TEST(ResultsTest, ReadBackAsWritten) {
  const std::vector<ResultRow> rows = {
      {1, "=HYPERLINK(\"http://x\")", "+1@example.org", "4399015", "HYPERLINK-http-x.png", RowState::Done},
      {2, "Kovač, \"Tina\"", "-a@example.org", "", "", {RowState::Failed, "no name (line 3)"}},
      {3, "@Ana", "", "4399015", "Ana.png", {RowState::SendFailed, "550 no such user\nbye"}, 12},
  };
  const std::string csv = resultsCsv(rows);
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "row,name,address,seed,file,status,variant\r\n");
  EXPECT_NE(csv.find("1,\"'=HYPERLINK(\"\"http://x\"\")\",'+1@example.org,4399015,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("\n="), std::string::npos);
  EXPECT_EQ(csv.find(",="), std::string::npos);

  const std::vector<ResultRow> read = parseResults(csv).rows;
  ASSERT_EQ(read.size(), rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(read[k].row, rows[k].row);
    EXPECT_EQ(read[k].name, rows[k].name);
    EXPECT_EQ(read[k].address, rows[k].address);
    EXPECT_EQ(read[k].seed, rows[k].seed);
    EXPECT_EQ(read[k].file, rows[k].file);
    EXPECT_EQ(read[k].status, rows[k].status);
    EXPECT_EQ(read[k].variant, rows[k].variant);
  }
}

// A spreadsheet's own guard, and a name that starts with one, come back as
// they were; a file saved again with semicolons (and a byte order mark and
// an empty column) reads the same.
TEST(ResultsTest, ApostrophesAndSemicolonsReadBackExactly) {
  const std::vector<ResultRow> rows = {
      {1, "'=Ana", "'+a@example.org", "1", "Ana.png", RowState::Sent},
      {2, "''@Bo", "'", "2", "'Bo.png", {RowState::Sending, "<1f@example.si>"}},
      {3, "O'Hara", "o@example.org", "3", "O-Hara.png", RowState::NotSentYet},
      {4, "Vrstica\r\nnova", "", "", "", {RowState::Failed, "no name"}},
  };
  EXPECT_EQ(parseResults(resultsCsv(rows)).rows, rows);
  EXPECT_TRUE(parseResults(resultsCsv(rows)).problem.empty());

  const ParsedResults semicolons = parseResults(
      "\xEF\xBB\xBFrow;name;address;seed;file;status;\r\n"
      "1;\"Kovač, Tina\";tina@example.si;12;Kovač-Tina.png;sent;\r\n"
      ";;;;;;\r\n"
      "2;'=Eva;eva@example.si;13;Eva.png;sending: <ab@example.si>;\r\n");
  EXPECT_TRUE(semicolons.problem.empty()) << semicolons.problem;
  const std::vector<ResultRow> expected = {{1, "Kovač, Tina", "tina@example.si", "12", "Kovač-Tina.png", RowState::Sent},
                                           {2, "=Eva", "eva@example.si", "13", "Eva.png", {RowState::Sending, "<ab@example.si>"}}};
  EXPECT_EQ(semicolons.rows, expected);
}

// Each state in results.csv's words, which the next run reads back (and
// scripts and spreadsheets read too): they never change.
TEST(ResultsTest, EveryStatusHasItsWords) {
  const std::pair<RowStatus, std::string> cases[] = {
      {RowState::Done, "done"},
      {RowState::Skipped, "skipped"},
      {{RowState::Failed, "no name (line 3)"}, "failed: no name (line 3)"},
      {RowState::NotDone, "not done"},
      {RowState::WouldSend, "would send"},
      {RowState::Sent, "sent"},
      {{RowState::SendFailed, "550 no\r\nuser\there"}, "send failed: 550 no  user here"},
      {{RowState::NotSent, "no address"}, "not sent: no address"},
      {{RowState::CannotSend, "no valid e-mail address"}, "cannot send: no valid e-mail address"},
      {{RowState::Sending, "<1f@example.si>"}, "sending: <1f@example.si>"},
      {RowState::NotSentYet, "not sent yet"},
  };
  for (const auto& [status, text] : cases) {
    EXPECT_EQ(statusText(status), text);
    EXPECT_EQ(statusOfText(text), status) << text;
    const std::string csv = resultsCsv({{1, "Ana", "a@b", "1", "Ana.png", status}});
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), "1,Ana,a@b,1,Ana.png," + text + ",0\r\n");
  }
  EXPECT_EQ(statusText({RowState::Sent, "a reason"}), "sent");  // a state without one keeps none
  EXPECT_FALSE(statusOfText("Done"));
  EXPECT_FALSE(statusOfText("sent "));
  EXPECT_FALSE(statusOfText("not sent"));
}

// A results file that cannot be read whole is refused, never half read.
TEST(ResultsTest, AFileThatCannotBeReadWholeIsRefused) {
  const std::string header = "row,name,address,seed,file,status\r\n";
  struct Case { std::string text, problem; } cases[] = {
      {"\x89PNG\r\n\x1a\n", "its first line is not the header"},
      {"name,address\nAna,a@b\n", "its first line is not the header"},
      {header + "1,Ana,a@b,1,Ana.png,sent\r\n2,Bo,b@c,2,Bo.png\r\n", "line 3 does not have the 6 columns"},
      {header + "1,Ana,a@b,1,Ana.png,sent\r\n2,\"Bo,b@c,2,Bo.png,sent\r\n", "line 3 has a quote that is never closed"},
      {header + "x1,Ana,a@b,1,Ana.png,sent\r\n", "line 2 has no row number"},
      {header + "1,Ana,a@b,1,Ana.png,sent,extra\r\n", "line 2 does not have the 6 columns"},
      {header + "1,Ana,a@b,1,Ana.png,sent\r\n2,Bo,b@c,2,Bo.png,Sent\r\n", "line 3 has a status lumora does not write"},
      {header + "1,Ana,a@b,1,Ana.png,failed\r\n", "line 2 has a status lumora does not write"},
  };
  for (const Case& c : cases) {
    const ParsedResults parsed = parseResults(c.text);
    EXPECT_EQ(parsed.problem.substr(0, c.problem.size()), c.problem) << c.text;
  }
  EXPECT_TRUE(parseResults("").problem.empty());
}

// Results written before a greeting could be another picture of its names
// have no variant column: every row is variant 0. A variant is a number.
TEST(ResultsTest, VariantColumnOrNone) {
  const struct {
    std::string text;
    int variant;
    std::string problem;
  } cases[] = {
      {"row,name,address,seed,file,status\r\n1,Ana,a@b,1,Ana.png,done\r\n", 0, ""},
      {"row;name;address;seed;file;status;variant\n1;Ana;a@b;1;Ana.png;done;4\n", 4, ""},
      {"row,name,address,seed,file,status,variant\n1,Ana,a@b,1,Ana.png,done,\n", 0, ""},
      {"row,name,address,seed,file,status,variant\n1,Ana,a@b,1,Ana.png,done\n", 0, "line 2 does not have the 7 columns"},
      {"row,name,address,seed,file,status,variant\n1,Ana,a@b,1,Ana.png,done,x\n", 0, "line 2 has no variant number"},
      {"row,name,address,seed,file,status,variant\n1,Ana,a@b,1,Ana.png,done,-1\n", 0, "line 2 has no variant number"},
  };
  for (const auto& c : cases) {
    const ParsedResults parsed = parseResults(c.text);
    EXPECT_EQ(parsed.problem.substr(0, c.problem.size()), c.problem) << c.text;
    if (!c.problem.empty()) continue;
    ASSERT_EQ(parsed.rows.size(), 1u) << c.text;
    EXPECT_EQ(parsed.rows[0].variant, c.variant) << c.text;
  }
}

// Shards of one list share a folder; any other two runs keep each other out.
TEST(FolderLockTest, OneRunAFolderOrOneRunAShard) {
  const std::filesystem::path dir = test::freshFolder("lock");
  struct Case { int firstShard, firstShards, secondShard, secondShards; bool together; } cases[] = {
      {1, 1, 1, 1, false}, {1, 2, 2, 2, true}, {1, 2, 1, 2, false}, {1, 2, 1, 1, false}, {1, 1, 2, 3, false},
  };
  for (const Case& c : cases) {
    FolderLock first, second;
    ASSERT_TRUE(first.claim(dir.string(), c.firstShard, c.firstShards));
    const Result claimed = second.claim(dir.string(), c.secondShard, c.secondShards);
    EXPECT_EQ(static_cast<bool>(claimed), c.together) << c.firstShard << "/" << c.firstShards << " and " << c.secondShard;
    if (!c.together) {
      EXPECT_EQ(claimed.failure, ListFailure::FolderInUse);
    }
  }
  {
    FolderLock again;
    EXPECT_TRUE(again.claim(dir.string(), 1, 1));  // each run's lock went with it
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumora
