// A mail merge's dry run shows what --send would send: each row's mail, the
// very bytes that would go to the SMTP server, in OUT_DIR/preview/row-N.eml
// (N the row's number in the list), and a contact sheet beside them
// (batch/ContactSheet.h).
#pragma once

#include <cstddef>
#include <string>

#include "mail/MailRoute.h"
#include "platform/Result.h"

namespace lumora {

// OUT_DIR/preview.
std::string previewFolder(const std::string& outDir);

// "row-7.eml".
std::string previewFileName(std::size_t row);

// Makes the preview folder and removes the row files an earlier dry run left
// there for the rows of this shard (whose position in the list, from 0, is
// shard-1 modulo shards), so that every file in it is this run's word.
Result preparePreviewFolder(const std::string& outDir, int shard, int shards);

// A route that sends nothing: it takes the mail as the SMTP route would put
// it on the wire (CRLF line ends) and keeps its bytes. Given to sendMail, it
// sees the mail after the very checks a send makes.
class PreviewRoute final : public MailRoute {
 public:
  Result deliver(const OutgoingMail& mail) override;
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace lumora
