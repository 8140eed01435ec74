/*
 * Names the dry run's preview folder and its row-N.eml files, clears this shard's old row files
 * before a new dry run, and keeps in PreviewRoute the bytes a mail would have on the wire.
 * preparePreviewFolder reads row numbers back from names of the form previewFileName writes, so
 * the two must keep one form.
 */
#include "batch/MailPreview.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "commands/ListFailures.h"
#include "platform/Files.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

// The row of a "row-N.eml", or 0 for any other name.
std::size_t rowOfPreviewFile(const std::string& name) {
  constexpr std::string_view kStart = "row-", kEnd = ".eml";
  // At least one character must lie between "row-" and ".eml", so "row-.eml" gives 0.
  if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd)) return 0;
  std::size_t row = 0;
  const char* first = name.data() + kStart.size();
  const char* last = name.data() + name.size() - kEnd.size();
  // from_chars must take every character up to ".eml", so "row-7x.eml", "row-+7.eml" and a number
  // too big for size_t all give 0; "row-0.eml" gives 0 too and is never removed.
  const auto [end, error] = std::from_chars(first, last, row);
  return error == std::errc() && end == last ? row : 0;
}

}  // namespace

std::string previewFolder(const std::string& outDir) { return (fs::path(outDir) / "preview").string(); }

std::string previewFileName(std::size_t row) { return "row-" + std::to_string(row) + ".eml"; }

Result preparePreviewFolder(const std::string& outDir, int shard, int shards) {
  const std::string folder = previewFolder(outDir);
  if (const Result made = makeFolders(folder); !made) return failedBecause(ListFailure::FolderNotMade, folder, made);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::size_t row = rowOfPreviewFile(entry.path().filename().string());
    // Rows count from 1 and positions from 0: with shards 3 and shard 2, row 5 (position 4, and 4
    // % 3 = 1) is removed, and row 4 is kept for shard 1.
    if (row > 0 && (row - 1) % static_cast<std::size_t>(shards) == static_cast<std::size_t>(shard - 1))
      fs::remove(entry.path(), error);
  }
  return {};
}

Result PreviewRoute::deliver(const OutgoingMail& mail) { return buildMimeMessage(mail, message_, LineEnds::Crlf); }

}  // namespace lumora
