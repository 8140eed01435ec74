// Slovenian: the window's own language.
#include "commands/Messages.h"
#include "commands/ListFailures.h"
#include "commands/CommandFailures.h"
#include "compose/GreetingWords.h"
#include "compose/Greeting.h"
#include "mail/MailFailures.h"
#include "raster/RasterFailures.h"

namespace lumora {

namespace {

// Save or send before the first greeting.
constexpr const char* kMakeAGreetingFirst = "Najprej naredite voščilo z gumbom novo.";

// Wraps a text in » and «, the marks these Slovenian sentences quote with, so an empty text still
// shows as "»«" and is visibly empty.
std::string quoted(const std::string& text) { return "»" + text + "«"; }

// "vrstica 3, bajt 7 (0x81)" of the details "3 7 0x81".
std::string bytePlace(const std::string& d) {
  // Reads the first three space-separated words of the details through detailWord. A missing word
  // comes back empty, so details "3 7" give "vrstica 3, bajt 7 ()". A fourth word, the encoding,
  // is read by the caller where it needs one.
  return "vrstica " + detailWord(d, 0) + ", bajt " + detailWord(d, 1) + " (" + detailWord(d, 2) + ")";
}

// Adds the details in parentheses only when there are any. Empty details leave the phrase as it
// is; details "timeout" turn "poštni sistem je sporočilo zavrnil" into "poštni sistem je sporočilo
// zavrnil (timeout)".
std::string withDetails(const std::string& phrase, const std::string& details) {
  return details.empty() ? phrase : phrase + " (" + details + ")";
}

}  // namespace

// Every layer's failure kinds are constants of Failure outside its enum
// (platform/Result.h), which the compiler's switch warning does not know.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wswitch"
std::string reasonInSlovenian(const Result& r) {
  // d refers to r.details and is valid only while r is; every case that shows the details reads
  // them through it.
  const std::string& d = r.details;
  // Each failure kind maps to one phrase. Wrapping kinds such as FolderNotMade or NotSent append
  // the phrase of the Result they hold, got through causeOf, and recurse down the chain so that
  // each layer puts its own words in front. A kind with no case here leaves the switch and ends at
  // the return below it.
  switch (r.failure) {
    // Success has no reason. causeOf hands back a success Result when a wrapper holds no cause, so
    // such a wrapper's phrase ends in ": " with nothing after it.
    case Failure::None: return {};
    case CommandFailure::NoPicture: return "voščila še ni";
    case CommandFailure::Cancelled: return "preklicano";
    case Failure::FolderMissing: return "mapa ne obstaja";
    case Failure::FolderExists: return "mapa že obstaja";
    case Failure::NotWritable: return "v mapo ni mogoče pisati";
    case Failure::DiskFull: return "disk je poln";
    case Failure::FileTooLarge: return "datoteka bi bila večja, kot je dovoljeno";
    case RasterFailure::NotEncoded: return "slike ni bilo mogoče zapisati";
    // FileError shows its details inside the phrase; notSentInSlovenian relies on this and adds no
    // file place for this kind.
    case Failure::FileError: return "napaka pri pisanju (" + d + ")";
    case RasterFailure::NotAPicture: return d + " ni slika PNG";
    case CommandFailure::NoGreetingNames: return "slika " + d + " ne pove, čigavo voščilo je (ni je naredil lumora)";
    // The details hold the number the picture was drawn with. The algorithm this build draws with
    // comes from kPictureAlgorithm and is printed in decimal after it.
    case CommandFailure::UnknownAlgorithm:
      return "narisana je bila po algoritmu slik " + d + ", ki ga ta lumora ne pozna (riše po algoritmu " +
             std::to_string(kPictureAlgorithm) + ")";
    case ListFailure::FolderInUse: return "v mapi " + d + " že dela drug lumora-render; počakajte, da konča";
    // Example: details "izhod" and a cause of DiskFull give "mape izhod ni mogoče narediti: disk
    // je poln"; a cause that is itself a wrapper adds its own words before its cause's.
    case ListFailure::FolderNotMade: return "mape " + d + " ni mogoče narediti: " + reasonInSlovenian(causeOf(r));
    case ListFailure::FileNotWritten: return "datoteke " + d + " ni mogoče zapisati: " + reasonInSlovenian(causeOf(r));
    case ListFailure::AccountUnusable: return "pošiljanje ni mogoče: " + reasonInSlovenian(causeOf(r));
    case ListFailure::MailingStopped: return "pošiljanje se je ustavilo: " + reasonInSlovenian(causeOf(r));
    case ListFailure::PictureNotWritten: return "slike ni mogoče zapisati: " + reasonInSlovenian(causeOf(r));
    // The details hold the signal that ended the greeting, printed as they stand.
    case ListFailure::GreetingKilled: return "voščilo se je ustavilo s signalom " + d;
    case ListFailure::GreetingExited: return "voščilo se je ustavilo (izhodna koda " + d + ")";
    case ListFailure::WorkerNotStarted: return "delovnega procesa ni mogoče zagnati: " + d;
    case ListFailure::NoAddress: return "ni naslova";
    // The details hold the row whose address this row repeats.
    case ListFailure::AddressMailedAlready: return "isti naslov kot v vrstici " + d;
    case ListFailure::GreetingNotMadeAgain:
      return "voščila iz " + d + " ni mogoče narediti znova: " + reasonInSlovenian(causeOf(r));
    // The prefix says which template failed. A cause of SubjectTooLong with details "1000" gives
    // "zadeva: zadeva je daljša od 1000 bajtov".
    case ListFailure::SubjectUnusable: return "zadeva: " + reasonInSlovenian(causeOf(r));
    case ListFailure::MessageUnusable: return "sporočilo: " + reasonInSlovenian(causeOf(r));
    case ListFailure::TestMailNotSent: return "testno sporočilo na " + d + " ni poslano: " + reasonInSlovenian(causeOf(r));
    case ListFailure::NotSent: return "ni poslano: " + reasonInSlovenian(causeOf(r));
    case ListFailure::NameMissing: return "ni imena";
    case ListFailure::NameTooLong: return "ime ima več kot " + d + " znakov";
    case ListFailure::NameControlCharacter: return "ime vsebuje prelom vrstice ali drug krmilni znak";
    case ListFailure::VCardColumnsNamed:
      return "seznam vizitk vCard nima stolpcev, ki bi jih izbrali (--name-column in --email-column sta za sezname CSV)";
    // This case shows the cause's details as they stand and does not word the cause's kind; a
    // cause without details leaves nothing after the colon.
    case ListFailure::ListNotRead: return "datoteke " + d + " ni mogoče prebrati: " + causeOf(r).details;
    case ListFailure::InList: return d + ": " + reasonInSlovenian(causeOf(r));
    // The column name is quoted, and the cause's phrase is put inside the parentheses.
    case ListFailure::NoSuchColumn: return "stolpca " + quoted(d) + " ni (" + reasonInSlovenian(causeOf(r)) + ")";
    case ListFailure::ListHeaders: return "glave stolpcev so " + d;
    case ListFailure::NoNameColumn:
      return "ni stolpca z imeni (" + reasonInSlovenian(causeOf(r)) + "); izberite ga z --name-column";
    case ListFailure::ListEmpty: return "seznam je prazen";
    case ListFailure::QuoteNotClosed: return "polje v narekovajih ni zaprto";
    // The details carry four words: line, byte, value and encoding. "3 7 0x81 UTF-8" gives
    // "vrstica 3, bajt 7 (0x81) ni znak kodiranja UTF-8".
    case ListFailure::ByteNotInEncoding: return bytePlace(d) + " ni znak kodiranja " + detailWord(d, 3);
    case ListFailure::ByteNotInAnyEncoding: return bytePlace(d) + " ni znak kodiranja UTF-8, Windows-1250 ali ISO-8859-2";
    case ListFailure::Utf16Unsupported: return "ta sistem ne zna brati kodiranja UTF-16";
    case ListFailure::VCardLineNotProperty: return "pokvarjena vizitka vCard: vrstica " + d + " ni lastnost";
    case ListFailure::VCardNotEnded: return "pokvarjena vizitka vCard: pred vrstico " + d + " ni END:VCARD";
    case ListFailure::VCardNotEndedAtEnd: return "pokvarjena vizitka vCard: na koncu datoteke ni END:VCARD";
    // The cause's phrase comes first and the row from the details after it, so a cause of
    // NameMissing with details "12" reads "ni imena (vrstica 12)".
    case ListFailure::RowNotGreetable: return reasonInSlovenian(causeOf(r)) + " (vrstica " + d + ")";
    case ListFailure::ShardsMissing: return "manjkajo deli seznama: " + d;
    case ListFailure::RowsMissing: return "manjkajo vrstice: " + d;
    case ListFailure::RowsDoubled: return "vrstice, navedene večkrat: " + d;
    case ListFailure::ResultsOfOtherLists: return "rezultati so iz različnih seznamov: " + d;
    case ListFailure::ResultsOfOtherOwnNames: return "rezultati so za različna lastna imena: " + d;
    case ListFailure::ShardCountsDiffer: return "rezultati so iz različnega števila delov: " + d;
    case ListFailure::RowsOutsideShard: return "vrstice, ki niso iz dela svoje datoteke: " + d;
    case ListFailure::NoShardResults: return "v " + d + " ni datoteke results-K-of-N.csv";
    // The details name what could not be read, and the advice after them is part of the phrase
    // whatever they hold.
    case ListFailure::ResultsUnreadable:
      return "rezultatov ni mogoče prebrati (" + d + "); popravite ali odstranite datoteko, da kdo ne dobi pošte dvakrat";
    case Failure::IsAFolder: return d + " je mapa, ne datoteka";
    case Failure::NotARegularFile: return d + " ni navadna datoteka (temveč cev, naprava ali vtičnica)";
    case Failure::FileTooLargeToRead: return d + " je prevelika (je to prava datoteka?)";
    case Failure::NotAFolder: return d + " je datoteka, ne mapa";
    case Failure::LinkToMissingFolder: return d + " je povezava na mapo, ki ne obstaja";
    case RasterFailure::FontMissing:
      return "pisava " + quoted(d) + " ni priložena programu lumora";
    case RasterFailure::FaceFileUnreadable: return "pisave " + d + " ni mogoče prebrati; znova namestite lumora";
    case MailFailure::AddressMissing: return "elektronski naslov prijatelja ni vpisan";
    // The address is quoted as the user typed it, with a sample form of a single address after it.
    case MailFailure::AddressInvalid:
      return quoted(d) + " ni veljaven elektronski naslov; vpišite en sam naslov, na primer ime@domena.si";
    case MailFailure::AddressEncodedWord:
      return quoted(d) + " vsebuje »=?«, ki bi ga poštni program prebral kot drug naslov; vpišite navaden naslov";
    case MailFailure::SenderInvalid:
      return "pošiljatelj v nastavitvah pošte (" + quoted(d) + ") ni veljaven; vpišite na primer Ana Novak <ana@domena.si>";
    case MailFailure::RecipientChanged: return "naslova " + quoted(d) + " ni bilo mogoče zapisati nespremenjenega";
    case MailFailure::ControlCharacters: return "naslov in zadeva ne smeta vsebovati prelomov vrstic ali kontrolnih znakov";
    case MailFailure::AttachmentUnreadable: return "priponke " + d + " ni mogoče prebrati";
    case MailFailure::MessageNotBuilt: return withDetails("sporočila ni bilo mogoče sestaviti", d);
    case MailFailure::MailStackMissing: return withDetails("pošiljanje pošte ni pravilno nameščeno", d);
    case MailFailure::NoMailSystem: return "na računalniku ni poštnega sistema (ni programa " + d + ")";
    case MailFailure::MailSystemNotStarted: return withDetails("poštnega sistema ni bilo mogoče zagnati", d);
    case MailFailure::MailRefused: return withDetails("poštni sistem je sporočilo zavrnil", d);
    case MailFailure::MailIncomplete: return withDetails("poštni sistem ni prevzel celega sporočila", d);
    // The details hold a count of seconds, printed before " s".
    case MailFailure::MailTimedOut: return "poštni sistem se ni odzval v " + d + " s";
    case MailFailure::MailCancelled: return "pošiljanje je bilo prekinjeno";
    case MailFailure::MailNotSetUp: return withDetails("pošiljanje pošte še ni nastavljeno; v nastavitvah pošte vpišite strežnik", d);
    case CommandFailure::RouteNeedsWindow:
      return "poštni program namizja je dosegljiv le iz okna; v " + d + " izberite route=smtp ali route=sendmail";
    case MailFailure::PasswordNeedsEncryption:
      return "geslo se ne pošilja po nešifrirani povezavi; v nastavitvah pošte izberite STARTTLS ali TLS";
    case MailFailure::PasswordMissing: return "geslo za poštni račun ni vpisano";
    case CommandFailure::PasswordNotFound:
      return "geslo za poštni račun ni vpisano: ni ga v shrambi gesel namizja (tja ga shranijo nastavitve pošte v oknu), "
             "lumora-render pa ga prebere tudi iz datoteke (--password-file)";
    case CommandFailure::PasswordFileUnsafe: return "datoteko z geslom " + d + " lahko berejo tudi drugi; dovolite branje le sebi (chmod 600)";
    case CommandFailure::PasswordFileUnreadable: return withDetails("datoteke z geslom ni mogoče prebrati", d);
    // The phrase lists the three kinds of placeholder that a mail template takes, as MailText.h
    // describes them, with "Glava stolpca" standing in for a header.
    case CommandFailure::UnknownPlaceholder:
      return "neznano polje " + d + " (znana so {name}, {own} in {column:Glava stolpca})";
    case CommandFailure::UnknownColumn: return "seznam nima stolpca " + quoted(d);
    case CommandFailure::ColumnWithoutList: return "polje " + d + " je le za pošiljanje seznamu (--list)";
    case CommandFailure::SubjectNotOneLine: return "zadeva ima prelom vrstice ali drug kontrolni znak";
    // The details hold the limit in bytes, not the length that went over it.
    case CommandFailure::SubjectTooLong: return "zadeva je daljša od " + d + " bajtov";
    case CommandFailure::MessageTooLong: return "sporočilo je daljše od " + d + " bajtov";
    case CommandFailure::MessageFileUnreadable:
      return "datoteke s sporočilom " + d + " ni mogoče prebrati: " + reasonInSlovenian(causeOf(r));
    case CommandFailure::MessageNotUtf8: return "besedilo v " + d + " ni v kodiranju UTF-8";
    case CommandFailure::SendTimeMalformed:
      return quoted(d) + " ni čas pošiljanja: zapišite ga kot 2027-01-01 00:00 (sekunde lahko sledijo), v krajevnem "
             "času ali s časovnim pasom (Europe/Ljubljana) ali zamikom (+01:00) za njim";
    case CommandFailure::SendTimeUnknownZone:
      return "časovni pas " + quoted(d) + " ni znan (pas zapišite kot Europe/Ljubljana, zamik kot +01:00)";
    case CommandFailure::SendTimePassed: return "čas pošiljanja, " + d + ", je že mimo";
    case MailFailure::CaFileUnreadable: return "v datoteki " + d + " ni potrdila overitelja (PEM)";
    case MailFailure::ServerUnreachable: return withDetails("poštni strežnik ni dosegljiv ali ne sprejema povezave", d);
    case MailFailure::ServerNotSecure: return withDetails("s poštnim strežnikom ni bilo mogoče vzpostaviti šifrirane povezave", d);
    case MailFailure::CertificateUntrusted:
      return withDetails("potrdilu poštnega strežnika ni mogoče zaupati, zato geslo ni bilo poslano", d);
    case MailFailure::LoginRefused: return withDetails("poštni strežnik ni sprejel uporabniškega imena ali gesla", d);
    case MailFailure::SenderRefused: return withDetails("poštni strežnik ni sprejel pošiljatelja", d);
    case MailFailure::RecipientRefused: return withDetails("poštni strežnik ni sprejel prejemnika", d);
    case MailFailure::ServerRefused: return withDetails("poštni strežnik je sporočilo zavrnil", d);
    case MailFailure::ConnectionDropped:
      return withDetails("povezava s poštnim strežnikom se je prekinila; sporočilo morda ni bilo sprejeto", d);
    case MailFailure::MailPortInvalid: return "vrata v nastavitvah pošte (" + quoted(d) + ") niso število od 1 do 65535";
    case MailFailure::MailDeadlinePassed: return "poštni strežnik sporočila ni prevzel niti po " + d + " s";
    case MailFailure::ServerReplyTooLong: return withDetails("odgovor poštnega strežnika je daljši od odgovora katerega koli poštnega strežnika", d);
    case MailFailure::PortExpectsOtherSecurity:
      return "ta vrata poštnega strežnika zahtevajo security=" + d + "; spremenite to v nastavitvah pošte";
    case MailFailure::MailProgramFailed: return withDetails("poštnega programa ni bilo mogoče odpreti", d);
    // Greeting texts take {friend}, {own} and {year}, not the mail template's {name}. Each of the
    // two UnknownPlaceholder kinds has its own phrase, chosen by the layer that made the failure.
    case GreetingFailure::UnknownPlaceholder:
      return "besedilo voščila pozna le {friend}, {own} in {year}, ne " + d;
    case GreetingFailure::PlaceholderNotClosed: return "v besedilu voščila " + quoted(d) + " ni zaprt z »}«";
    case GreetingFailure::GreetingTooLong: return "besedilo voščila ima več kot " + d + " znakov";
    case GreetingFailure::VariantInvalid: return quoted(d) + " ni številka različice od 0 do 9999";
    case GreetingFailure::GreetingNotOneLine:
      return "besedilo voščila je ena vrstica: brez prelomov vrstic in drugih krmilnih znakov";
  }
  // Reached by a kind with no case, which the suppressed -Wswitch would not report: the raw
  // details are shown, and they are empty if the failure has none.
  return d;
}
#pragma GCC diagnostic pop

// Before any greeting the save fails with NoPicture, and the sentence asks for one to be made
// instead of giving a reason.
std::string notSavedInSlovenian(const std::string& folder, const Result& r) {
  if (r.failure == CommandFailure::NoPicture) return kMakeAGreetingFirst;
  return "Slika ni shranjena v " + folder + ": " + reasonInSlovenian(r) + ".";
}

// NoPicture gives the same words as a save before the first greeting.
std::string notSentInSlovenian(const Result& r) {
  if (r.failure == CommandFailure::NoPicture) return kMakeAGreetingFirst;
  // A failed save names the picture it could not write, where it is known.
  if (isFileFailure(r.failure)) {
    // For a file failure the details name the picture's path, which goes after " v ". FileError's
    // details are its error text, already inside its reason, so no place is added. Example:
    // DiskFull with "/tmp/a.png" gives "Voščilo ni poslano: slike ni bilo mogoče shraniti v
    // /tmp/a.png (disk je poln)."
    const std::string where = r.failure == Failure::FileError ? std::string() : " v " + r.details;
    return "Voščilo ni poslano: slike ni bilo mogoče shraniti" + where + " (" + reasonInSlovenian(r) + ").";
  }
  // Every other failure gives its reason after the colon, with its chain of causes, and a closing
  // period.
  return "Voščilo ni poslano: " + reasonInSlovenian(r) + ".";
}

std::string savedInSlovenian(const std::string& file) { return "Slika je shranjena v " + file + "."; }

std::string sentInSlovenian(const std::string& address) { return "Voščilo je poslano na " + address + "."; }

std::string preparedInSlovenian() {
  return "Voščilo je pripravljeno v vašem poštnem programu: pošljite ga iz njegovega okna.";
}

// Example: sent 3, failed 0, toGo 7 and nextIn 3 s give "poslanih: 3, še 7, naslednje čez 0:03".
std::string mailingCountInSlovenian(const MailingCount& count) {
  std::string line = "poslanih: " + std::to_string(count.sent);
  // The failed count appears only when some mail failed.
  if (count.failed > 0) line += ", neuspešnih: " + std::to_string(count.failed);
  line += ", še " + std::to_string(count.toGo);
  // The wait is shown only when sending is paced and mails remain, so the last line of a run has
  // none.
  if (count.nextIn && count.toGo > 0) line += ", naslednje čez " + minutesAndSeconds(*count.nextIn);
  return line;
}

// n.why is worded like any failure, causes included. minutesAndSeconds prints a 90 s wait as
// "1:30" and a negative one as "0:00".
std::string retryNoticeInSlovenian(const RetryNotice& n) {
  return "vrstica " + std::to_string(n.row) + " (" + n.address + "): " + reasonInSlovenian(n.why) + "; nov poskus čez " +
         minutesAndSeconds(n.wait) + " (poskus " + std::to_string(n.nextTry) + " od " + std::to_string(n.tries) + ")";
}

// These words match the Slovenian default message listed in MailText.h.
std::string defaultMessageInSlovenian() { return "Srečno novo leto!"; }

// The subject is written with c, not č.
std::string defaultSubjectInSlovenian() { return "voscilo"; }

// The braces fill ContactSheetWords in the order its fields are declared: language, title, rows,
// toBeSent, withProblems, picture, nameAndAddress, subjectAndMessage, pictureNotMade, sentAlready,
// mailFile. Reordering those fields would pair these words with the wrong places without any
// error.
ContactSheetWords contactSheetWordsInSlovenian() {
  return {"sl", "Predogled voščil", "Vrstice", "za pošiljanje", "s težavami", "Slika", "Ime in naslov",
          "Zadeva in sporočilo", "slike ni bilo mogoče narediti", "že poslano", "sporočilo, kot bo poslano"};
}

// Each name is added only when it is not empty. A NAME with an empty own gives "Novoletno voščilo
// za NAME", and two empty names give "Novoletno voščilo".
std::string pictureAltTextInSlovenian(const std::string& name, const std::string& own) {
  return "Novoletno voščilo" + (name.empty() ? "" : " za " + name) + (own.empty() ? "" : " od " + own);
}

// From one minute up, timeLeftWords rounds up to the minute: 7441 s becomes 125 min, "2 h 5 min".
// Under a minute the seconds stay, as in "45 s".
std::string waitingToSendInSlovenian(const std::string& when, std::chrono::seconds left) {
  return "vse je pripravljeno; pošiljanje ob " + when + ", čez " + timeLeftWords(left);
}

// Uses the same rounding as waitingToSendInSlovenian, without the time of sending.
std::string sendingInSlovenian(std::chrono::seconds left) { return "pošiljanje čez " + timeLeftWords(left); }

// when is printed as it was given.
std::string sendingNowInSlovenian(const std::string& when) { return "čas pošiljanja, " + when + ", je tu: pošiljam"; }

}  // namespace lumora
