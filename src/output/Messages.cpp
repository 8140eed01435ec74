// Slovenian: the window's own language.
#include "output/Messages.h"

namespace lumora {

namespace {

// Save or send before the first greeting.
constexpr const char* kMakeAGreetingFirst = "Najprej naredite voščilo z gumbom novo.";

// Slovenian quoting puts the text between » and «, the marks pointing inwards; an empty text still
// gets both marks, so the reader sees that the value was empty.
std::string quoted(const std::string& text) { return "»" + text + "«"; }

// Adds the details in parentheses only when there are any, so a failure that carries none reads as
// the bare phrase: with details "550 5.1.1" the phrase becomes "poštni sistem je sporočilo zavrnil
// (550 5.1.1)", and with none it stays as it is.
std::string withDetails(const std::string& phrase, const std::string& details) {
  return details.empty() ? phrase : phrase + " (" + details + ")";
}

}  // namespace

// Picks one fixed phrase per failure and weaves in the Result's details where that failure carries
// them (a path, a name, a number of seconds or the system's own words). The phrase has no capital
// and no full stop, because the not-saved and not-sent sentences below put it after a colon or
// inside parentheses.
std::string reasonInSlovenian(const Result& r) {
  // A reference into r, so the phrase is built from r's own details and holds nothing once the
  // call returns.
  const std::string& d = r.details;
  switch (r.failure) {
    // No failure gives an empty phrase, not a sentence about success.
    case Failure::None: return {};
    case Failure::NoPicture: return "voščila še ni";
    case Failure::Cancelled: return "preklicano";
    case Failure::FolderMissing: return "mapa ne obstaja";
    case Failure::FolderExists: return "mapa že obstaja";
    case Failure::NotWritable: return "v mapo ni mogoče pisati";
    case Failure::DiskFull: return "disk je poln";
    case Failure::FileTooLarge: return "datoteka bi bila večja, kot je dovoljeno";
    case Failure::NotEncoded: return "slike ni bilo mogoče zapisati";
    // The details here are the system's error text (Files.cpp passes strerror's words), so they
    // are wrapped in parentheses rather than named as a place.
    case Failure::FileError: return "napaka pri pisanju (" + d + ")";
    // From here to LinkToMissingFolder the details are the path in question, named at the start or
    // inside the phrase.
    case Failure::NotAPicture: return d + " ni slika PNG";
    case Failure::NoGreetingNames: return "slika " + d + " ne pove, čigavo voščilo je (ni je naredil lumora)";
    case Failure::FolderInUse: return "v mapi " + d + " že dela drug lumora-render; počakajte, da konča";
    case Failure::ResultsUnreadable:
      return "rezultatov ni mogoče prebrati (" + d + "); popravite ali odstranite datoteko, da kdo ne dobi pošte dvakrat";
    case Failure::IsAFolder: return d + " je mapa, ne datoteka";
    case Failure::NotARegularFile: return d + " ni navadna datoteka (temveč cev, naprava ali vtičnica)";
    case Failure::FileTooLargeToRead: return d + " je prevelika (je to prava datoteka?)";
    case Failure::NotAFolder: return d + " je datoteka, ne mapa";
    case Failure::LinkToMissingFolder: return d + " je povezava na mapo, ki ne obstaja";
    case Failure::FontMissing:
      // The details are the font's name, shown in the Slovenian quotation marks.
      return "pisava " + quoted(d) + " ni nameščena; namestite pakete fonts-liberation2 in fonts-dejavu-core";
    case Failure::AddressMissing: return "elektronski naslov prijatelja ni vpisan";
    case Failure::AddressInvalid:
      return quoted(d) + " ni veljaven elektronski naslov; vpišite en sam naslov, na primer ime@domena.si";
    case Failure::AddressEncodedWord:
      return quoted(d) + " vsebuje »=?«, ki bi ga poštni program prebral kot drug naslov; vpišite navaden naslov";
    case Failure::SenderInvalid:
      return "pošiljatelj v nastavitvah pošte (" + quoted(d) + ") ni veljaven; vpišite na primer Ana Novak <ana@domena.si>";
    case Failure::RecipientChanged: return "naslova " + quoted(d) + " ni bilo mogoče zapisati nespremenjenega";
    case Failure::ControlCharacters: return "naslov in zadeva ne smeta vsebovati prelomov vrstic ali kontrolnih znakov";
    case Failure::AttachmentUnreadable: return "priponke " + d + " ni mogoče prebrati";
    case Failure::MessageNotBuilt: return withDetails("sporočila ni bilo mogoče sestaviti", d);
    case Failure::MailStackMissing: return withDetails("pošiljanje pošte ni pravilno nameščeno", d);
    case Failure::MailProgramMissing: return "poštni program " + quoted(d) + " ni na voljo";
    case Failure::MailMemberUnknown: return "poštni program ne pozna " + quoted(d);
    case Failure::MailItemUnsupported: return "poštni program zna narediti le elektronsko sporočilo (createitem 0)";
    case Failure::MailArgumentInvalid: return "poštni program je za " + quoted(d) + " dobil napačen podatek";
    case Failure::MailObjectMissing: return "poštni program ni vrnil pričakovanega predmeta";
    case Failure::NoMailSystem: return "na računalniku ni poštnega sistema (ni programa " + d + ")";
    case Failure::MailSystemNotStarted: return withDetails("poštnega sistema ni bilo mogoče zagnati", d);
    case Failure::MailRefused: return withDetails("poštni sistem je sporočilo zavrnil", d);
    case Failure::MailIncomplete: return withDetails("poštni sistem ni prevzel celega sporočila", d);
    // The details hold the number of seconds as text, so "30" reads "poštni sistem se ni odzval v
    // 30 s".
    case Failure::MailTimedOut: return "poštni sistem se ni odzval v " + d + " s";
    case Failure::MailCancelled: return "pošiljanje je bilo prekinjeno";
    case Failure::MailNotSetUp: return withDetails("pošiljanje pošte še ni nastavljeno; v nastavitvah pošte vpišite strežnik", d);
    case Failure::RouteNeedsWindow:
      // The details name where the route is chosen, and the user is pointed there.
      return "poštni program namizja je dosegljiv le iz okna; v " + d + " izberite route=smtp ali route=sendmail";
    case Failure::PasswordNeedsEncryption:
      return "geslo se ne pošilja po nešifrirani povezavi; v nastavitvah pošte izberite STARTTLS ali TLS";
    case Failure::PasswordMissing: return "geslo za poštni račun ni vpisano";
    case Failure::PasswordNotFound:
      // The two literals are joined by the compiler into one phrase, so no + is needed between
      // them.
      return "geslo za poštni račun ni vpisano: ni ga v shrambi gesel namizja (tja ga shranijo nastavitve pošte v oknu), "
             "lumora-render pa ga prebere tudi iz datoteke (--password-file)";
    case Failure::PasswordFileUnsafe: return "datoteko z geslom " + d + " lahko berejo tudi drugi; dovolite branje le sebi (chmod 600)";
    case Failure::PasswordFileUnreadable: return withDetails("datoteke z geslom ni mogoče prebrati", d);
    case Failure::CaFileUnreadable: return "v datoteki " + d + " ni potrdila overitelja (PEM)";
    case Failure::ServerUnreachable: return withDetails("poštni strežnik ni dosegljiv ali ne sprejema povezave", d);
    case Failure::ServerNotSecure: return withDetails("s poštnim strežnikom ni bilo mogoče vzpostaviti šifrirane povezave", d);
    case Failure::CertificateUntrusted:
      return withDetails("potrdilu poštnega strežnika ni mogoče zaupati, zato geslo ni bilo poslano", d);
    case Failure::LoginRefused: return withDetails("poštni strežnik ni sprejel uporabniškega imena ali gesla", d);
    case Failure::SenderRefused: return withDetails("poštni strežnik ni sprejel pošiljatelja", d);
    case Failure::RecipientRefused: return withDetails("poštni strežnik ni sprejel prejemnika", d);
    case Failure::ServerRefused: return withDetails("poštni strežnik je sporočilo zavrnil", d);
    case Failure::ConnectionDropped:
      return withDetails("povezava s poštnim strežnikom se je prekinila; sporočilo morda ni bilo sprejeto", d);
    case Failure::MailPortInvalid: return "vrata v nastavitvah pošte (" + quoted(d) + ") niso število od 1 do 65535";
    case Failure::MailDeadlinePassed: return "poštni strežnik sporočila ni prevzel niti po " + d + " s";
    case Failure::ServerReplyTooLong: return withDetails("odgovor poštnega strežnika je daljši od odgovora katerega koli poštnega strežnika", d);
    case Failure::PortExpectsOtherSecurity:
      return "ta vrata poštnega strežnika zahtevajo security=" + d + "; spremenite to v nastavitvah pošte";
    case Failure::MailProgramFailed: return withDetails("poštnega programa ni bilo mogoče odpreti", d);
  }
  // Reached only for a failure value that no case names; the details then stand alone as the
  // reason.
  return d;
}

// A save before any picture gets its own whole sentence, without a folder or a reason. Any other
// failure reads, for folder "/home/ana/wimgx" and FolderMissing: "Slika ni shranjena v
// /home/ana/wimgx: mapa ne obstaja."
std::string notSavedInSlovenian(const std::string& folder, const Result& r) {
  if (r.failure == Failure::NoPicture) return kMakeAGreetingFirst;
  return "Slika ni shranjena v " + folder + ": " + reasonInSlovenian(r) + ".";
}

// Failures that isFileFailure accepts are worded as a failed save of the picture, with the reason
// in parentheses; all others follow a colon.
std::string notSentInSlovenian(const Result& r) {
  if (r.failure == Failure::NoPicture) return kMakeAGreetingFirst;
  // A failed save names the picture it could not write, where it is known.
  if (isFileFailure(r.failure)) {
    // FileError's details are the system's words rather than a path, so no place is named. For
    // DiskFull with details "/x/GR-1.bmp" the sentence reads "Voščilo ni poslano: slike ni bilo
    // mogoče shraniti v /x/GR-1.bmp (disk je poln)."
    const std::string where = r.failure == Failure::FileError ? std::string() : " v " + r.details;
    return "Voščilo ni poslano: slike ni bilo mogoče shraniti" + where + " (" + reasonInSlovenian(r) + ").";
  }
  return "Voščilo ni poslano: " + reasonInSlovenian(r) + ".";
}

// The file is shown exactly as given, so the caller decides whether it is a full path.
std::string savedInSlovenian(const std::string& file) { return "Slika je shranjena v " + file + "."; }

// The address is inserted as given, with no quotation marks.
std::string sentInSlovenian(const std::string& address) { return "Voščilo je poslano na " + address + "."; }

// Says the message waits in the desktop mail program for the user to send it, so it must not be
// worded as already sent.
std::string preparedInSlovenian() {
  return "Voščilo je pripravljeno v vašem poštnem programu: pošljite ga iz njegovega okna.";
}

// A fixed New Year wish, the same on every call.
std::string defaultMessageInSlovenian() { return "Srečno novo leto!"; }

}  // namespace lumora
