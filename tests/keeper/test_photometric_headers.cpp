// The header readers of the Import Files tab, the format search of a matrix
// named without its format and the format question.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <string>

#include "catalog/keeper/frm_format.h"
#include "catalog/keeper/photometric_headers.h"
#include "keeper_test_util.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using hv::keeper::HeaderRead;
using hvtest::TempFolder;

// The readers take the folder and the file name apart, so the folder is given with its closing
// slash.
QString DataFolder(const char* sub) { return QString::fromStdString(std::string(HV_TEST_DATA) + "/" + sub + "/"); }
QString Headers() { return DataFolder("catalog/headers"); }

// The same form for a temporary folder, whose path is given without a closing slash.
QString Folder(const fs::path& p) { return QString::fromStdString(p.string() + "/"); }

// Reading runs through the tilt line and stops three lines later: here the tilt line is the 4th,
// so 4 + 3 = 7 lines are shown.
TEST(KeeperHeaders, IesShowsThroughTheTiltLineAndThreeMore) {
  const HeaderRead none = hv::keeper::ReadIES(Headers(), "tilt_none.ies");
  EXPECT_FALSE(none.error);
  EXPECT_FALSE(none.tiltRefused);
  EXPECT_EQ(none.message, "");
  EXPECT_EQ(none.lines, QStringList({"IESNA:LM-63-2002", "[TEST] hand-made, tilt none", "[MANUFAC] Nobody",
                                     "TILT=NONE", "1 1000 1 3 1 1 2 0.5 0.5 0.1", "1 1 100", "0 45 90"}));

  const HeaderRead include = hv::keeper::ReadIES(Headers(), "tilt_include.ies");
  // A refused tilt is not a read error: error stays empty, tiltRefused and the message report it,
  // and the lines up to and including the tilt line are still shown.
  EXPECT_FALSE(include.error);
  EXPECT_TRUE(include.tiltRefused);
  EXPECT_EQ(include.message, "!! Bad file , TILT=NONE required !!");
  EXPECT_EQ(include.lines, QStringList({"IESNA:LM-63-2002", "[TEST] hand-made, tilt table", "TILT=INCLUDE"}));

  // The tilt test is case-sensitive: a tilt line in small letters is no tilt line.
  const HeaderRead lower = hv::keeper::ReadIES(Headers(), "tilt_lower.ies");
  EXPECT_FALSE(lower.tiltRefused);
  EXPECT_EQ(lower.lines.size(), 5);

  // A file ending within the three lines after the tilt line shows what it has.
  const HeaderRead shortFile = hv::keeper::ReadIES(Headers(), "tilt_short.ies");
  EXPECT_FALSE(shortFile.error);
  EXPECT_FALSE(shortFile.tiltRefused);
  EXPECT_EQ(shortFile.lines, QStringList({"IESNA:LM-63-2002", "TILT=NONE", "1 1000 1 3 1 1 2 0.5 0.5 0.1"}));
}

// Only the first line that begins with "TILT=" is the tilt line, and it passes
// only when "NONE" follows the "=" at once, as the engine reads it: a keyword
// line that mentions a tilt neither refuses a good file nor lets a tilted one
// through.
TEST(KeeperHeaders, TheTiltLineIsTheLineThatBeginsWithTilt) {
  struct Case {
    const char* file;
    bool refused;
    int lines;  // through the tilt line, and 3 more when it passes
  };
  const Case cases[] = {
      {"tilt_keyword_first.ies", false, 6},  // keyword line "... TILT=INCLUDE ...", then TILT=NONE
      {"tilt_keyword_none.ies", true, 3},    // keyword line "... TILT=NONE ...", then TILT=INCLUDE
      {"tilt_file_none.ies", true, 3},       // TILT=lamp_NONE.tlt: a tilt file
      {"tilt_blank_none.ies", true, 3},      // TILT= NONE
  };
  for (const Case& c : cases) {
    // Adds the file name to a failure, since the checks below do not print it.
    SCOPED_TRACE(c.file);
    const HeaderRead read = hv::keeper::ReadIES(Headers(), c.file);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.tiltRefused, c.refused);
    EXPECT_EQ(read.message, c.refused ? "!! Bad file , TILT=NONE required !!" : "");
    // Must stop the test on a mismatch, because the next check indexes the third line. The tilt
    // line is the 3rd in each of these files, so a refused file shows 3 lines and a passed one 3 +
    // 3 = 6.
    ASSERT_EQ(read.lines.size(), c.lines);
    EXPECT_TRUE(read.lines[2].startsWith("TILT="));
  }
}

TEST(KeeperHeaders, FilesOfOtherProgramsShowTheirHeaders) {
  const QString folder = DataFolder("third-party/photometry");
  // CR LF lines; the tilt line is the 13th.
  const HeaderRead ies = hv::keeper::ReadIES(folder + "ies95/", "absolute_photometry.ies");
  // 13 lines through the tilt line and 3 more give 16, so index 12 is the tilt line and index 15
  // the last one shown.
  ASSERT_EQ(ies.lines.size(), 16);
  // Comparing whole lines also proves that the CR of the line end is gone.
  EXPECT_EQ(ies.lines[0], "IESNA:LM-63-1995");
  EXPECT_EQ(ies.lines[12], "TILT=NONE");
  EXPECT_TRUE(ies.lines[15].startsWith("0.0 2.5 5.0 7.5"));

  const HeaderRead ldt = hv::keeper::ReadLDT(folder + "ldt/", "absolute.ldt");
  ASSERT_EQ(ldt.lines.size(), 32);
  EXPECT_EQ(ldt.lines[0], "ACME Inc.");
  EXPECT_EQ(ldt.lines[31], "15");
}

TEST(KeeperHeaders, CountLineReadersEndWithItOrListTheWholeFile) {
  // The list of function pointers compiles only while the three readers have the same signature.
  // They all read the same .cen file, so none of them may depend on the extension.
  for (auto reader : {&hv::keeper::ReadCEN, &hv::keeper::ReadCIE, &hv::keeper::ReadPHL}) {
    const HeaderRead counted = reader(Headers(), "ncon.cen");
    // The NCON line itself is shown as the last one.
    EXPECT_EQ(counted.lines, QStringList({"CEN hand-made", "LUMINAIRE=Road 1", "NCON=3"}));
    // With no NCON line there is nothing to stop at, so all four lines are listed.
    EXPECT_EQ(reader(Headers(), "no_ncon.cen").lines.size(), 4);
  }
}

TEST(KeeperHeaders, FixedCountReadersStopAtTheirCountOrTheEnd) {
  TempFolder temp;
  std::string twenty, forty;
  for (int i = 1; i <= 40; ++i) (i <= 20 ? twenty : forty) += "line " + std::to_string(i) + "\n";
  temp.Write("short.ldt", twenty);
  temp.Write("long.ldt", twenty + forty);
  // 20 lines are fewer than the 32 the reader asks for, so the end of the file stops it without an
  // error.
  EXPECT_EQ(hv::keeper::ReadLDT(Folder(temp.Path()), "short.ldt").lines.size(), 20);
  const HeaderRead longFile = hv::keeper::ReadLDT(Folder(temp.Path()), "long.ldt");
  ASSERT_EQ(longFile.lines.size(), 32);
  // The numbered text shows that the first 32 lines are kept, not just any 32.
  EXPECT_EQ(longFile.lines.back(), "line 32");

  EXPECT_EQ(hv::keeper::ReadINR(Headers(), "lum6").lines,
            QStringList({"INR hand-made", "line two", "line three", "line four"}));
}

TEST(KeeperHeaders, LineEndsAndCodePage) {
  TempFolder temp;
  // In Windows-1252 the bytes E9 and 80 are é and €. Latin-1 has a control character at 80, so the
  // euro sign tells the two code pages apart. The blank after each escape also ends it; otherwise
  // the 5 would be read as another hex digit.
  temp.Write("lf.cen", "Caf\xE9 \x80 5\nNCON=1\n");
  temp.Write("crlf.cen", "Caf\xE9 \x80 5\r\nNCON=1\r\n");
  const QStringList expected{QString::fromUtf8("Café € 5"), "NCON=1"};
  EXPECT_EQ(hv::keeper::ReadCEN(Folder(temp.Path()), "lf.cen").lines, expected);
  EXPECT_EQ(hv::keeper::ReadCEN(Folder(temp.Path()), "crlf.cen").lines, expected);
}

TEST(KeeperHeaders, CibseShowsEightLinesAndTheLaboratoryInclination) {
  const HeaderRead untilted = hv::keeper::ReadCIB(Headers(), "untilted.cib");
  // The message is built only when the check fails, so error is dereferenced only when it holds a
  // text.
  ASSERT_FALSE(untilted.error) << untilted.error->toStdString();
  EXPECT_EQ(untilted.lines.size(), 8);
  EXPECT_EQ(untilted.lines[1], "K-0");
  EXPECT_EQ(untilted.inclination, 0);

  const HeaderRead tilted = hv::keeper::ReadCIB(Headers(), "tilted.cib");
  ASSERT_FALSE(tilted.error);
  EXPECT_EQ(tilted.inclination, 15);

  // A file that is no CIBSE file: the engine's refusal, nothing shown.
  const HeaderRead wrong = hv::keeper::ReadCIB(Headers(), "ncon.cen");
  ASSERT_TRUE(wrong.error);
  EXPECT_EQ(*wrong.error, "The format of file is invalid");
  EXPECT_TRUE(wrong.lines.isEmpty());
}

TEST(KeeperHeaders, MissingFileAndReaderChoice) {
  const HeaderRead missing = hv::keeper::ReadIES(Headers(), "absent.ies");
  EXPECT_TRUE(missing.error);
  EXPECT_TRUE(missing.lines.isEmpty());

  // No value means that the format has no header reader, which differs from a reader that ran and
  // reported an error.
  EXPECT_FALSE(hv::keeper::ReadHeader("MAT", Headers(), "x.mat"));
  EXPECT_FALSE(hv::keeper::ReadHeader("CDF", Headers(), "x.cdf"));
  // The format name is given in small letters here, so the choice of reader must not depend on
  // case.
  const auto inr = hv::keeper::ReadHeader("inr", Headers(), "lum6");
  ASSERT_TRUE(inr);
  EXPECT_EQ(inr->lines.size(), 4);
}

// Formats are tried in number order, so lumA gives 3 (IES) although a .cen file, format 4, is
// there too. A MAT file is found by the first six characters of the name, with its extension in
// either case, and a file without an extension counts as 2, INR. The question is put only when
// nothing matches.
TEST(KeeperRetrieveFmt, FindsTheFirstFormatWithAFileOrAsks) {
  struct Case {
    const char* name;
    std::vector<const char*> files;
    int expected;
    bool asked;
  } cases[] = {
      {"12345678", {"123456.mat"}, 1, false},
      {"12345678", {"123456.MAT"}, 1, false},
      {"lumA", {"lumA.ies", "lumA.cen"}, 3, false},
      {"lumB", {"lumB"}, 2, false},
      {"lumC", {"lumC.cie"}, 8, false},
      {"lumD", {"other.ies"}, 4, true},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that files of an earlier case cannot be found.
    TempFolder temp;
    for (const char* f : c.files) temp.Write(f, "x\n");
    QStringList asked;
    const int format = hv::keeper::RetrieveFmtFromFile(Folder(temp.Path()), c.name, [&](const QString& m) {
      asked << m;
      // None of the cases that find a file expects 4, so this result can only come from the
      // question.
      return 4;
    });
    EXPECT_EQ(format, c.expected) << c.name;
    EXPECT_EQ(asked, c.asked ? QStringList{c.name} : QStringList{}) << c.name;
  }
  // A missing folder asks with the whole name.
  QStringList asked;
  EXPECT_EQ(hv::keeper::RetrieveFmtFromFile("/nonexistent-folder/", "12345678",
                                            [&](const QString& m) {
                                              asked << m;
                                              return 1;
                                            }),
            1);
  // The six-character cut serves the file search only; the user is asked about the full name.
  EXPECT_EQ(asked, QStringList{"12345678"});
}

TEST(KeeperFrmFormat, StartsAtMatOffersNoCieAndOnlyOkCloses) {
  hv::keeper::KeeperTexts texts;
  hv::keeper::FrmFormat form(texts);
  form.TxtMatrix().setText("lumD");
  EXPECT_EQ(form.windowTitle(), "Matrix Format");
  EXPECT_TRUE(form.TxtMatrix().isReadOnly());
  // Fmt is the option index plus one: it starts at 1 for option 0, and option 4, CIBSE, gives 5.
  // The buttons cover 1 to 7, so format 8, CIE, can be found by the file search but not chosen
  // here.
  EXPECT_EQ(form.Fmt, 1);
  EXPECT_TRUE(form.Option(0).isChecked());
  QStringList captions;
  for (int i = 0; i < 7; ++i) captions << form.Option(i).text();
  EXPECT_EQ(captions, QStringList({"MAT", "INR", "IES", "CEN", "CIBSE", "EULUMDAT", "PHILLUM"}));
  form.Option(4).click();
  EXPECT_EQ(form.Fmt, 5);

  // The form has to be shown first, or the visibility checks below would say nothing about
  // closing.
  form.show();
  // Escape in a QDialog ends in reject(), which normally hides the dialog. This form has to stay
  // open, so that the caller gets a format confirmed with OK.
  form.reject();
  EXPECT_TRUE(form.isVisible());
  // Taken while the form is still open, before OK hides it.
  keeper_test::SavePicture(form, "keeper_frm_format.png");
  form.OK().click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Fmt, 5);
}

}  // namespace
