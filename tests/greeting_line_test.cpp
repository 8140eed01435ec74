// The image name, the greeting line and the failure sentences.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/FreshSession.h"
#include "commands/ListFailures.h"
#include "commands/Messages.h"
#include "compose/GreetingLine.h"
#include "raster/Font.h"
#include "raster/TextLine.h"
#include "mail/MailFailures.h"

namespace lumora {
namespace {

// A clock that gives the moments it was made with, one per reading, and then
// keeps giving the last one.
class FakeClock final : public Clock {
 public:
  // The list of moments must hold at least one: after the last is given, the index is held at
  // size() - 1, so a clock made with two moments gives the first, then the second, and the second
  // again on every reading after that.
  explicit FakeClock(std::vector<LocalTime> moments) : moments_(std::move(moments)) {}
  LocalTime now() const override {
    const LocalTime t = moments_[std::min(readings_, moments_.size() - 1)];
    // Counted even past the last moment, so readings() tells how often the clock was read, not how
    // many moments were used.
    ++readings_;
    return t;
  }
  size_t readings() const { return readings_; }

 private:
  std::vector<LocalTime> moments_;
  // Mutable because now() is const and still has to count each reading.
  mutable size_t readings_ = 0;
};

// Each part of the date and time is zero-padded to a fixed width after "GR-": the third case turns
// October 9 at midnight into 1009 and 000000, which gives fourteen digits in every case.
TEST(ImageNameTest, DateAndTimeAsFourteenDigits) {
  struct Case { LocalTime t; const char* name; } cases[] = {
      {{2017, 1, 1, 9, 30, 5}, "GR-20170101093005"},  // 1 January 2017, 09:30:05
      {{2026, 12, 31, 23, 59, 59}, "GR-20261231235959"},
      {{2000, 10, 9, 0, 0, 0}, "GR-20001009000000"},
  };
  for (const Case& c : cases) {
    auto s = test::freshSession();
    // A fresh session and a clock of one moment per case, so no reading is carried from one case
    // into the next.
    FakeClock clock({c.t});
    s->clock = &clock;
    makeImageName(*s);
    EXPECT_EQ(s->imeslike, c.name);
  }
}

// The two moments lie on either side of New Year. A name whose date came from one reading and
// whose time came from another would mix 2016-12-31 with 00:00:00 or 2017-01-01 with 23:59:59. The
// expected name and the single reading show that one reading gives both.
TEST(ImageNameTest, AcrossMidnightDateAndTimeComeFromOneReading) {
  auto s = test::freshSession();
  FakeClock clock({{2016, 12, 31, 23, 59, 59}, {2017, 1, 1, 0, 0, 0}});
  s->clock = &clock;
  makeImageName(*s);
  EXPECT_EQ(s->imeslike, "GR-20161231235959");
  EXPECT_EQ(clock.readings(), 1u);
}

TEST(GreetingTextTest, WishesLuckForTheComingYear) {
  // Every input date is in 2024; the expected year moves on between June 30 and July 1, so dates
  // from July onwards wish luck for the following year.
  struct Case { int month, day, year; } cases[] = {
      {1, 1, 2024}, {6, 30, 2024}, {7, 1, 2025}, {12, 31, 2025},
  };
  for (const Case& c : cases) EXPECT_EQ(comingYear({2024, c.month, c.day, 12, 0, 0}), c.year) << c.month << "/" << c.day;
}

TEST(GreetingTextTest, LineJoinsNamesWishAndSignature) {
  // The year 2025 in both lines follows from the clock's November 2024 moment below. An empty
  // friend's name is left empty and is not refused, so the comma follows "dragi/a " directly.
  struct Case { const char* friendName; const char* own; const char* line; } cases[] = {
      {"Ana", "Bo", "dragi/a Ana, veliko sreče v novem letu 2025! Bo           lumora.example "},
      {"", "Bo", "dragi/a , veliko sreče v novem letu 2025! Bo           lumora.example "},
  };
  for (const Case& c : cases) {
    auto s = test::freshSession();
    FakeClock clock({{2024, 11, 20, 18, 0, 0}});
    s->clock = &clock;
    // tt is set from the friend's name and t from the sender's own name, as the cases pair them.
    s->tt = c.friendName, s->t = c.own;
    EXPECT_EQ(greetingLine(*s), c.line);
  }
}

// An empty own name leaves the canvas untouched: every pixel keeps the back colour, the font stays
// at its 14 points and dolz stays 0.
TEST(GreetingTextTest, WithoutOwnNameNothingIsDrawn) {
  auto s = test::freshSession();
  s->tt = "Ana", s->t = "";
  s->resultCanvas.setBackColor(0x123456);
  drawGreetingText(*s);
  const Colour* px = s->resultCanvas.pixels();
  EXPECT_EQ(std::count(px, px + kPictureWidthPx * kPictureHeightPx, 0x123456), kPictureWidthPx * kPictureHeightPx);
  EXPECT_EQ(s->resultCanvas.fontSize(), 14);
  EXPECT_EQ(s->dolz, 0);
}

// The last column of a canvas's blue pixels, and how many lie outside the
// rows or left of the column.
struct BluePixels {
  // rightmost stays -1 when the canvas has no blue pixel at all; outsideTheLine counts blue pixels
  // above top, at or below bottom, or left of left.
  int rightmost = -1, outsideTheLine = 0;
};

BluePixels bluePixelsOf(const Canvas& canvas, int top, int bottom, int left) {
  BluePixels blue;
  for (int y = 0; y < kPictureHeightPx; ++y)
    for (int x = 0; x < kPictureWidthPx; ++x) {
      // Colour keeps red in its low byte and blue in its high byte, so 0xFF0000 is pure blue.
      if (canvas.pixel(x, y) != 0xFF0000) continue;
      if (y < top || y >= bottom || x < left) ++blue.outsideTheLine;
      blue.rightmost = std::max(blue.rightmost, x);
    }
  return blue;
}

// A black back colour keeps the pale band and the blue line apart from the background.
TEST(GreetingTextTest, BandAndBlueLine) {
  auto s = test::freshSession();
  s->tt = "Ana", s->t = "Bo";
  s->resultCanvas.setBackColor(0x000000);
  drawGreetingText(*s);

  // Red 250, green 250, blue 150, packed as the low, middle and high bytes.
  const Colour band = 250 + 256 * 250 + 65536 * 150, blue = 0xFF0000;
  EXPECT_EQ(s->dolz, 2);
  EXPECT_EQ(s->resultCanvas.foreColor(), blue);
  EXPECT_EQ(s->resultCanvas.fontName(), kDefaultFontName);
  EXPECT_EQ(s->resultCanvas.fontSize(), 14);
  // Band colour at (5, 635) and (895, 665) and black just outside at x 4 and x 896 bound the band
  // to x 5 through 895 and y 635 through 665 in canvas coordinates.
  EXPECT_EQ(s->resultCanvas.pixelAt(5, 635), band);
  EXPECT_EQ(s->resultCanvas.pixelAt(895, 665), band);
  EXPECT_EQ(s->resultCanvas.pixelAt(4, 650), 0x000000);
  EXPECT_EQ(s->resultCanvas.pixelAt(896, 650), 0x000000);
  // A line this short fits at the full 14 points, so nothing is shrunk.
  EXPECT_EQ(fittedGreetingLine(*s)->points(), 14);
}

// A line too long for the band at 14 points is set smaller until it fits:
// its blue pixels lie inside the band, and the signature, the line's last
// piece, is drawn in blue where the layout puts it. Names of 98 and 100
// characters are the longest a sender types.
TEST(GreetingTextTest, LongLineShrinksIntoTheBand) {
  // Plain ASCII, so its 98 bytes are also 98 characters; the assertion keeps the case at the
  // stated length.
  const std::string longOwn = "Dr. Janez Kranjc ml. in druzina Kranjc iz Ljubljane in vsi nasi prijatelji iz Maribora in Kopra xx";
  ASSERT_EQ(longOwn.size(), 98u);
  const struct {
    std::string friendName, own;
  } cases[] = {
      {"Ana", longOwn},
      {std::string(100, 'W'), "Bo"},
      {std::string(100, 'W'), longOwn},
      {"Ana " + std::string(96, 'm'), "Žiga Šušteršič " + std::string(85, 'M')},
  };
  for (const auto& c : cases) {
    auto s = test::freshSession();
    s->tt = c.friendName, s->t = c.own;
    s->resultCanvas.setBackColor(0x000000);
    ASSERT_TRUE(drawGreetingText(*s));

    const std::optional<TextLine> line = fittedGreetingLine(*s);
    ASSERT_TRUE(line);
    // Below 14 points shows the line was shrunk rather than left at full size and cut off at the
    // canvas's edge.
    EXPECT_LT(line->points(), 14) << c.own;
    // The shrunk line must fit the room the band gives it, which bandRoomPx measures on this
    // canvas.
    EXPECT_LE(line->widthPx(), bandRoomPx(s->resultCanvas));
    EXPECT_TRUE(line->text().ends_with(std::string(kAuthorWebAddress) + " "));

    // Every blue pixel on the band's rows, from the line's start.
    const int left = s->resultCanvas.toPxX(11);
    const BluePixels blue =
        bluePixelsOf(s->resultCanvas, s->resultCanvas.toPxY(635), s->resultCanvas.toPxY(665) + 1, left);
    EXPECT_EQ(blue.outsideTheLine, 0) << c.own;
    // No blue beyond the band's right edge at canvas x 895.
    EXPECT_LE(blue.rightmost, s->resultCanvas.toPxX(895)) << c.own;

    // The signature's address begins where the line without it ends.
    const std::string withoutAddress = line->text().substr(0, line->text().size() - std::string(kAuthorWebAddress).size() - 1);
    // The prefix is measured in the line's own face and points, so its width is where the address
    // is placed on the canvas.
    const int addressStart = left + TextLine(line->face(), withoutAddress, line->points()).widthPx();
    // Blue more than 10 pixels past that point shows the address itself was drawn, not left out or
    // cut off where the prefix ends.
    EXPECT_GT(blue.rightmost, addressStart + 10) << c.own;
  }
}

// The sentences the window shows in each of its languages; a save that
// failed during a send names the picture it could not write.
TEST(MessagesTest, SentencesInBothLanguages) {
  const Result folderMissing = failed(Failure::FolderMissing, "/home/ana/wimgx");
  const Result diskFull = failed(Failure::DiskFull, "/home/ana/wimgx/GR-20170101093005.bmp");
  const Result noAddress = failed(MailFailure::AddressMissing);
  // Three sent, one failed, seven to go and a three-second wait, which the sentences below show as
  // 0:03.
  const MailingCount paced{3, 1, 7, std::chrono::seconds(3)};
  // Row 4, try 3 of 4, with a wait of 90 seconds that is shown as 1:30; the refusal's detail "450
  // busy" is quoted in brackets.
  const RetryNotice busy{4, "zaseden@example.si", failed(MailFailure::RecipientRefused, "450 busy"), 3, 4,
                         std::chrono::seconds(90)};
  const struct {
    std::string sentence, expected;
  } cases[] = {
      {notSavedInSlovenian("/home/ana/wimgx", folderMissing), "Slika ni shranjena v /home/ana/wimgx: mapa ne obstaja."},
      {notSavedInEnglish("/home/ana/wimgx", folderMissing),
       "The picture was not saved in /home/ana/wimgx: the folder does not exist."},
      {notSentInSlovenian(diskFull),
       "Voščilo ni poslano: slike ni bilo mogoče shraniti v /home/ana/wimgx/GR-20170101093005.bmp (disk je poln)."},
      {notSentInEnglish(diskFull),
       "The greeting was not sent: the picture could not be saved in /home/ana/wimgx/GR-20170101093005.bmp (the disk "
       "is full)."},
      {notSentInSlovenian(noAddress), "Voščilo ni poslano: elektronski naslov prijatelja ni vpisan."},
      {notSentInEnglish(noAddress), "The greeting was not sent: no e-mail address was given."},
      // A mail merge's line after each mail, and before a wait to try one again.
      {mailingCountInSlovenian(paced), "poslanih: 3, neuspešnih: 1, še 7, naslednje čez 0:03"},
      {mailingCountInEnglish(paced), "3 sent, 1 failed, 7 to go, the next in 0:03"},
      {mailingCountInEnglish({12, 0, 0, std::chrono::seconds(3)}), "12 sent, 0 to go"},
      {retryNoticeInSlovenian(busy),
       "vrstica 4 (zaseden@example.si): poštni strežnik ni sprejel prejemnika (450 busy); nov poskus čez 1:30 (poskus 3 od 4)"},
      {retryNoticeInEnglish(busy),
       "row 4 (zaseden@example.si): the mail server refused the recipient (450 busy); trying again in 1:30 (try 3 of 4)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sentence, c.expected);
}

// A run over a list words its failures in either language, a failure that
// another caused with that one's words in the same language; the English
// ones are the command line's, as results.csv and scripts know them.
TEST(MessagesTest, ListFailuresInBothLanguages) {
  // The cause that several cases below share; its words follow a colon after the outer failure's
  // words.
  const Result diskFull = failed(Failure::DiskFull, "out/Ana.png");
  const struct {
    Result failure;
    std::string english, slovenian;
  } cases[] = {
      {failedBecause(ListFailure::FileNotWritten, "out/results.csv", diskFull),
       "cannot write out/results.csv: the disk is full", "datoteke out/results.csv ni mogoče zapisati: disk je poln"},
      {failedBecause(ListFailure::PictureNotWritten, {}, diskFull), "cannot write the picture: the disk is full",
       "slike ni mogoče zapisati: disk je poln"},
      {failedBecause(ListFailure::NotSent, {}, failed(MailFailure::AddressMissing)),
       "not sent: no e-mail address was given", "ni poslano: elektronski naslov prijatelja ni vpisan"},
      {failed(ListFailure::NoAddress), "no address", "ni naslova"},
      {failed(ListFailure::AddressMailedAlready, "3"), "the address of row 3", "isti naslov kot v vrstici 3"},
      {failed(ListFailure::GreetingExited, "2"), "the greeting stopped (exit status 2)",
       "voščilo se je ustavilo (izhodna koda 2)"},
      // A contact list and its rows, worded as results.csv has always had them.
      {failedBecause(ListFailure::RowNotGreetable, "4", failed(ListFailure::NameMissing)), "no name (line 4)",
       "ni imena (vrstica 4)"},
      {failed(ListFailure::NameTooLong, "100"), "the name has more than 100 characters", "ime ima več kot 100 znakov"},
      {failed(ListFailure::NameControlCharacter), "the name holds a line break or another control character",
       "ime vsebuje prelom vrstice ali drug krmilni znak"},
      {failed(ListFailure::VCardColumnsNamed),
       "a list of vCards has no columns to name (--name-column and --email-column are for CSV lists)",
       "seznam vizitk vCard nima stolpcev, ki bi jih izbrali (--name-column in --email-column sta za sezname CSV)"},
      {failedBecause(ListFailure::ListNotRead, "a.csv", failed(Failure::FileError, "No such file or directory")),
       "cannot read a.csv: No such file or directory",
       "datoteke a.csv ni mogoče prebrati: No such file or directory"},
      {failedBecause(ListFailure::InList, "a.csv", failed(ListFailure::ListEmpty)), "a.csv: the list is empty",
       "a.csv: seznam je prazen"},
      {failedBecause(ListFailure::NoSuchColumn, "Nom", failed(ListFailure::ListHeaders, "\"Name\", \"Email\"")),
       "there is no column \"Nom\" (the headers are \"Name\", \"Email\")",
       "stolpca »Nom« ni (glave stolpcev so \"Name\", \"Email\")"},
      {failedBecause(ListFailure::NoNameColumn, {}, failed(ListFailure::ListHeaders, "\"Phone\"")),
       "no column of names (the headers are \"Phone\"); name it with --name-column",
       "ni stolpca z imeni (glave stolpcev so \"Phone\"); izberite ga z --name-column"},
      {failed(ListFailure::QuoteNotClosed), "a quoted field is not closed", "polje v narekovajih ni zaprto"},
      {failed(ListFailure::ByteNotInEncoding, "3 7 0x81 Windows-1250"),
       "line 3, byte 7 (0x81) is no character of Windows-1250",
       "vrstica 3, bajt 7 (0x81) ni znak kodiranja Windows-1250"},
      {failed(ListFailure::ByteNotInAnyEncoding, "2 1 0x98"),
       "line 2, byte 1 (0x98) is no character of UTF-8, Windows-1250 or ISO-8859-2",
       "vrstica 2, bajt 1 (0x98) ni znak kodiranja UTF-8, Windows-1250 ali ISO-8859-2"},
      {failed(ListFailure::Utf16Unsupported), "this system cannot read UTF-16", "ta sistem ne zna brati kodiranja UTF-16"},
      {failed(ListFailure::VCardLineNotProperty, "3"), "broken vCard: line 3 is no property",
       "pokvarjena vizitka vCard: vrstica 3 ni lastnost"},
      {failed(ListFailure::VCardNotEnded, "9"), "broken vCard: no END:VCARD before line 9",
       "pokvarjena vizitka vCard: pred vrstico 9 ni END:VCARD"},
      {failed(ListFailure::VCardNotEndedAtEnd), "broken vCard: no END:VCARD at the end of the file",
       "pokvarjena vizitka vCard: na koncu datoteke ni END:VCARD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reasonInEnglish(c.failure), c.english);
    EXPECT_EQ(reasonInSlovenian(c.failure), c.slovenian);
  }
  // Every kind of the list has words of its own in each language.
  for (int kind = 400; kind <= 442; ++kind) {
    const Result r = failedBecause(static_cast<Failure>(kind), "x", diskFull);
    EXPECT_NE(reasonInEnglish(r), "x") << kind;
    EXPECT_NE(reasonInSlovenian(r), "x") << kind;
    EXPECT_NE(reasonInEnglish(r), reasonInSlovenian(r)) << kind;
  }
}

}  // namespace
}  // namespace lumora
