#include "app/CommandLine.h"

#include <QCommandLineParser>

#include "commands/GreetingNotes.h"

namespace lumora {

namespace {

// The help with a usage line that names the program as the user calls it.
// QCommandLineParser takes the application's first argument (a path, as the
// program was started), or before an application exists, as for --help,
// "<executable_name>".
QString helpTextOf(const QCommandLineParser& parser) {
  const QString text = parser.helpText();
  return "Usage: lumora [options]" + text.mid(text.indexOf('\n'));
}

}  // namespace

WindowCommandLine parseWindowCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription("Makes New Year greeting pictures from two names.");
  // Qt's own help option would also offer --help-all, which only
  // QCommandLineParser::process answers: the window would start instead.
  const QCommandLineOption help({"h", "help"}, "Displays help on commandline options.");
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption lang("lang", "The window's language: sl (Slovenian) or en (English); by default the user's.",
                                "sl|en");
  parser.addOption(lang);

  const QString usage = "\n\n" + helpTextOf(parser);
  if (!parser.parse(arguments)) return {std::nullopt, 2, parser.errorText() + usage};
  if (!parser.positionalArguments().isEmpty())
    return {std::nullopt, 2, "unexpected argument " + parser.positionalArguments().first() + usage};
  if (parser.isSet(help)) return {std::nullopt, 0, helpTextOf(parser)};
  if (parser.isSet(version)) return {std::nullopt, 0, QString("lumora %1\n").arg(programVersion())};
  if (!parser.isSet(lang)) return {};
  if (const auto language = languageNamed(parser.value(lang))) return {language, std::nullopt, {}};
  return {std::nullopt, 2, "--lang takes sl or en, not \"" + parser.value(lang) + "\"" + usage};
}

}  // namespace lumora
