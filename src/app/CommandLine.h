// lumora's command line: --lang to choose the window's language, --help and
// --version. Its words are English, as lumora-render's.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/Language.h"

namespace lumora {

struct WindowCommandLine {
  std::optional<Language> language;  // --lang; none: the user's locale decides
  std::optional<int> exitCode;       // set when the program is to end at once
  QString message;                   // then: the help, the version or the error
};

WindowCommandLine parseWindowCommandLine(const QStringList& arguments);

}  // namespace lumora
