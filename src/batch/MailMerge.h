// A list's pictures mailed, each to its row's address, with the account of
// the mail settings: a text made for each row, duplicate addresses mailed
// once, a paced rate, and never a row mailed twice, however often the batch
// runs. Without --send it is a dry run that says what would be sent.
#pragma once

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/Results.h"
#include "mail/MailRoute.h"

namespace lumora {

struct MailMergeOptions {
  bool send = false;          // false: a dry run, nothing is mailed
  std::string message;        // the text; {name} and {own} become the row's name and the own name
  std::string passwordFile;   // the mail account's password; empty: none
  int perMinute = 0;          // at most this many mails a minute; 0: as fast as the server takes them
};

// The text of one row's mail.
std::string mergedMessage(const std::string& text, const std::string& name, const std::string& ownName);

// The sender and the route of the mail settings, or why there are none; the
// route sends within `limits`.
struct MailAccount {
  std::shared_ptr<MailRoute> route;
  std::string from;
};
Result commandLineAccount(const MailMergeOptions& options, MailAccount& account, const SendLimits& limits = {});

struct MailMergeRun {
  const MailMergeOptions& options;
  const std::string& ownName;
  const std::string& folder;           // where the pictures are
  const MailAccount& account;          // unused in a dry run
  const std::vector<bool>& sentBefore;  // of each row: an earlier run mailed it
  const volatile std::sig_atomic_t& stop;  // set: no further mail is sent
};

// Mails the rows whose picture is made, in list order, and sets their
// status. `saved` is called after every mail sent, so that a run cut short
// still knows what it mailed.
void mailPictures(std::vector<ResultRow>& rows, const MailMergeRun& run, const std::function<void()>& saved);

}  // namespace lumora
