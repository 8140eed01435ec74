// The contact sheet of a mail merge's dry run: one HTML page beside the
// preview's row files that any browser opens from the file system, a row of
// it per row of the list with the picture, the name, the address, the
// subject and the message, and the problems marked: no address, an address
// an earlier row has, a picture that could not be made, a mail that cannot
// be sent. It speaks the mail's language.
#pragma once

#include <string>
#include <vector>

#include "batch/MailMerge.h"
#include "batch/Results.h"

namespace lumora {

struct ContactSheet {
  const std::vector<ResultRow>& rows;   // after the dry run, in list order
  const MergeWords& words;
  const std::string& ownName;
  const OtherShardsMail& otherShards;   // the mailboxes of earlier rows in other shards
};

// The page; its pictures are linked relative to the preview folder.
std::string contactSheetHtml(const ContactSheet& sheet);

// index.html, or index-K-of-N.html for shard K of N, so that shards sharing
// one folder keep a page each.
std::string contactSheetFileName(int shard, int shards);

}  // namespace lumora
