// The section frame (picture-name join, record counter, numbers), the section
// factory's stand-ins, the master report and the title bands, run on the
// report layer's page model with exact text widths.
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include "engine/core/setting.h"
#include "platform/report/page_painter.h"
#include "report/report_support.h"
#include "support/printout_stand_ins.h"
#include "support/temp_folder.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/caption_room.h"
#include "varizove/report/rpt_project.h"
#include "varizove/report/rpt_titles.h"
#include "varizove/report/section_factory.h"
#include "tests/support/picture_check.h"

namespace hv::reports::test {
namespace {

using report::Document;
using report::test::RunFixed;
using report::test::TextsOf;

// Reads the bytes as UTF-8, the encoding QString::fromStdString assumes.
QString Path(const std::string& path) { return QString::fromStdString(path); }

// A one-line caption before its value, of ten characters (1000 twips with the exact widths, so
// 1001 with its rounding) in a box of 500 from 3000, its value "1.000"
// right-aligned in 3560-4160 (its ink from 3660): the caption takes the free
// room of its row (up to 150 twips from the ink of the texts beside it), then
// pushes what stands after it toward the right edge, then what stands before
// it toward the left, and is shortened only where none of that is enough.
// Each printing starts from what the section set.
TEST(CaptionRoom, ACaptionTakesTheRoomOfItsRowBeforeItIsShortened) {
  // What else stands on the page near the caption, in twips. Only a visible text in the same row
  // counts, and it counts by its ink: the "x" in a frame from 1500 to 3000 ends at 1600, so it
  // takes nothing from a caption that starts at 2499.
  struct Neighbour {
    int left, top, width;
    const char* text;
    bool visible;
  };
  // One row layout and what must come out of it. The alignment decides which edge of the 3000-3500
  // box stays put while the caption grows: right-aligned it keeps 3500 and starts at 3500 - 1001 =
  // 2499, left-aligned it keeps 3000.
  struct Case {
    const char* what;
    Qt::Alignment alignment;
    std::vector<Neighbour> neighbours;
    // Expected left edge and width of the printed caption, measured from the page's left margin. A
    // width under 1001 goes with a shortened text.
    int left, width;
    bool shortened;
    // Left edge of the value's frame, not of its ink, which starts 100 twips further in.
    int valueLeft;
  };
  // With 100 twips a character, the length of these strings fixes where their ink ends, so the
  // free room of each case can be worked out exactly.
  const char* const eight = "xxxxxxxx";                          // 800 twips
  const char* const twentyEight = "xxxxxxxxxxxxxxxxxxxxxxxxxxxx";  // 2800 twips
  // With a text ending at 2800 the caption starts at 2950 and ends at 3951; the value's ink must
  // then start at 4101, so its frame goes from 3560 to 4001. With the row full after it, the
  // caption must end at 3660 - 150 = 3510 and so starts at 2509, and the text before it gives way.
  // With both sides stuck, 2950 to 3510 leaves 560, and the text is shortened. Centred growth
  // would reach 3750, is stopped at 3510, and the remainder goes left to 2509.
  const Case cases[] = {
      {"right-aligned, free to the margin", Qt::AlignRight, {}, 2499, 1001, false, 3560},
      {"right-aligned, a text ending at 2800 before it: up to its value, which moves on",
       Qt::AlignRight, {{2000, 0, 800, eight, true}}, 2950, 1001, false, 4001},
      {"right-aligned, that text on the next row", Qt::AlignRight, {{2000, 400, 800, eight, true}}, 2499, 1001, false,
       3560},
      {"right-aligned, that text hidden", Qt::AlignRight, {{2000, 0, 800, eight, false}}, 2499, 1001, false, 3560},
      {"right-aligned, a frame wider than its text before it", Qt::AlignRight, {{1500, 0, 1500, "x", true}}, 2499,
       1001, false, 3560},
      {"right-aligned, the row full after it: what stands before it moves left", Qt::AlignRight,
       {{2000, 0, 800, eight, true}, {4200, 0, 5800, "y", true}}, 2509, 1001, false, 3560},
      {"right-aligned, the row full both ways", Qt::AlignRight,
       {{0, 0, 2800, twentyEight, true}, {4200, 0, 5800, "y", true}}, 2950, 560, true, 3560},
      {"left-aligned, to the right, its value moving on", Qt::AlignLeft, {}, 3000, 1001, false, 4051},
      {"centred, half each way, the rest to the left", Qt::AlignHCenter, {}, 2509, 1001, false, 3560},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = report::CreateReport<report::Report>(QStringLiteral("rptRow"));
    // The right edge that pushed texts may not pass. The "y" field of 5800 from 4200 ends exactly
    // here, which is what makes a row full after the caption.
    report->SetPrintWidth(10000);
    auto& band = report->AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 1300);
    auto& caption = band.Add<report::Label>(QStringLiteral("lblCaption"), 3000, 0, 500, 250);
    caption.SetWordWrap(false);
    caption.SetAlignment(c.alignment);
    auto& value = band.Add<report::Field>(QStringLiteral("txtValue"), 3560, 0, 600, 250);
    value.SetWordWrap(false);
    // Right alignment puts the ink of the five characters at 3660 in a frame that starts at 3560,
    // so a layout that measured frames instead of ink would give other numbers.
    value.SetAlignment(Qt::AlignRight);
    value.SetText(QStringLiteral("1.000"));
    int n = 0;
    for (const Neighbour& neighbour : c.neighbours) {
      // The running number keeps the names of the neighbours apart within the band.
      auto& other = band.Add<report::Field>(QStringLiteral("txtOther%1").arg(n++), neighbour.left, neighbour.top,
                                            neighbour.width, 250);
      other.SetWordWrap(false);
      other.SetText(QString::fromLatin1(neighbour.text));
      other.SetVisible(neighbour.visible);
    }
    // The section sets its caption in its format, as a language's text.
    band.events.format = [&caption] { caption.SetCaption(QStringLiteral("ABCDEFGH :")); };
    // A column's caption, on a row of captions, takes no room another
    // column's frame holds.
    auto& column = band.Add<report::Label>(QStringLiteral("lblColumn"), 6000, 1000, 300, 250);
    column.SetWordWrap(false);
    column.SetCaption(QStringLiteral("Column"));
    column.SetElides(true);
    band.Add<report::Label>(QStringLiteral("lblNext"), 6300, 1000, 300, 250).SetCaption(QStringLiteral("Next"));
    // Called once, after the controls and the format event are in place, and it has to serve both
    // runs below.
    hv::reports::GiveCaptionsTheirRoom(*report);
    // The second run must land on the same numbers as the first. If moved positions were kept, a
    // value pushed to 4001 in run 0 would start run 1 from there instead of from 3560.
    for (int run = 0; run < 2; ++run) {
      const auto document = RunFixed(*report);
      const auto printed = report::test::ItemsOf<report::TextItem>(*document, QStringLiteral("lblCaption"));
      ASSERT_EQ(printed.size(), 1u);
      // Item rectangles are measured from the page's edge, so the left margin is taken off to
      // compare with band positions; rounding absorbs fractions of a twip.
      EXPECT_EQ(std::lround(printed[0].item->Rect().left() - report::test::kLeft), c.left) << "run " << run;
      EXPECT_EQ(std::lround(printed[0].item->Rect().width()), c.width) << "run " << run;
      // The ellipsis character is the sign of a shortened text; a caption that only moved must not
      // hold one.
      EXPECT_EQ(printed[0].item->text.contains(QChar(0x2026)), c.shortened) << printed[0].item->text.toStdString();
      const auto columns = report::test::ItemsOf<report::TextItem>(*document, QStringLiteral("lblColumn"));
      ASSERT_EQ(columns.size(), 1u);
      EXPECT_EQ(std::lround(columns[0].item->Rect().width()), 300);
      const auto values = report::test::ItemsOf<report::TextItem>(*document, QStringLiteral("txtValue"));
      ASSERT_EQ(values.size(), 1u);
      EXPECT_EQ(std::lround(values[0].item->Rect().left() - report::test::kLeft), c.valueLeft) << "run " << run;
    }
  }
}

// The joined path must hold exactly one separator whatever the folder ends with, and comes back in
// the letter case the disk has, not the one asked for. A name that is not found, is empty or would
// lead out of the folder gives an empty string rather than an error.
TEST(PictureFile, JoinsOnceReadsBackslashesAndFindsNamesWithoutRegardToCase) {
  hvtest::TempFolder folder;
  std::filesystem::create_directories(folder.File("Sub"));
  // One byte is enough, since the lookup is by name and nothing here decodes a picture.
  hvtest::WriteBytes(folder.File("Lamp.png"), {1});
  hvtest::WriteBytes(folder.File("Sub/Pole.bmp"), {1});
  hvtest::WriteBytes(folder.File("logo.bmp"), {1});
  // Two names that differ only in case: the test counts on a file system that tells them apart.
  // They show that an exact match goes before a match that ignores case.
  hvtest::WriteBytes(folder.File("Mark.bmp"), {1});
  hvtest::WriteBytes(folder.File("mark.bmp"), {1});
  const QString root = Path(folder.Path().string());
  const struct {
    const char* what;
    QString folder;
    QString name;
    QString expected;
  } cases[] = {
      {"folder with a separator", root + "/", "Lamp.png", root + "/Lamp.png"},
      {"folder without one", root, "Lamp.png", root + "/Lamp.png"},
      {"folder with two", root + "//", "Lamp.png", root + "/Lamp.png"},
      {"another letter case", root, "LAMP.PNG", root + "/Lamp.png"},
      {"a stored upper-case name", root + "/", "LOGO.BMP", root + "/logo.bmp"},
      {"both cases present: the exact name wins", root, "Mark.bmp", root + "/Mark.bmp"},
      {"both cases present: the other exact name wins", root, "mark.bmp", root + "/mark.bmp"},
      {"a backslash as separator", root, "Sub\\Pole.bmp", root + "/Sub/Pole.bmp"},
      {"a sub-folder and another case", root, "Sub\\POLE.BMP", root + "/Sub/Pole.bmp"},
      {"missing file", root, "None.png", ""},
      {"empty name", root, "", ""},
      {"absolute name", root, root + "/Lamp.png", ""},
      {"drive letter", root, "C:\\Lamp.png", ""},
      {"a .. part", root + "/Sub", "..\\Lamp.png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A null QString equals an empty one, so the "" rows accept either.
    EXPECT_EQ(PictureFile(c.folder, c.name), c.expected);
  }
  // A catalogue document names one file: a separator or a wildcard is refused.
  EXPECT_EQ(DocumentFile(root, "lamp.png"), root + "/Lamp.png");
  // The first two exist on disk and PictureFile finds the backslash form, so the refusal comes
  // from the separator and not from a missing file.
  for (const char* refused : {"Sub\\Pole.bmp", "Sub/Pole.bmp", "L*.png", "Lamp.pn?"})
    EXPECT_EQ(DocumentFile(root, QString::fromLatin1(refused)), QString()) << refused;
}

// A missing value prints as empty text, not as zero, both with a fixed format and with the
// decimals taken from the settings.
TEST(Numbers, ThreePathsAndEmptyValues) {
  EXPECT_EQ(NumberText(2.0 / 3.0, "0.000"), "0.667");
  EXPECT_EQ(NumberText(std::nullopt, "0.000"), "");
  hv::Setting& setting = hv::EngineSetting();
  // The engine's setting is shared by the tests of the process, so the decimals are kept here and
  // put back at the end.
  const std::int32_t kept = *setting.Precision(hvPrecisionLU);
  ASSERT_TRUE(setting.Precision(hvPrecisionLU, 2).ok());
  EXPECT_EQ(PrecisionNumberText(2.5, hvPrecisionLU), "2.50");
  EXPECT_EQ(PrecisionNumberText(std::nullopt, hvPrecisionLU), "");
  ASSERT_TRUE(setting.Precision(hvPrecisionLU, kept).ok());
}

// One row per item of a list whose length may change during the run.
class Rows : public Section {
 public:
  // The list belongs to the caller and must outlive the section: both the row count and the format
  // event read it through the pointer while the report runs.
  explicit Rows(std::vector<int>* items) : Section("rptRows", {}) {
    report::Band& detail = AddBand(report::BandKind::Detail, "Detail", 200);
    auto& value = detail.Add<report::Field>("txtValue", 0, 0, 1000, 200);
    // Handing over a function instead of a number lets the count be asked again for later fetches,
    // so a list that shrinks during the run ends the rows earlier.
    FetchRows([items] { return static_cast<std::int32_t>(items->size()); });
    detail.events.format = [this, items, &value] {
      // The counter is 1 for the first row, and 0 means that there is no row to show. Without this
      // return, an empty list would be read at index -1.
      if (Counter() == 0) return;
      value.SetText(QString::number((*items)[Counter() - 1]));
      // With {1, 2, 3, 4} the first row removes the 4, so the rows print 1, 2 and 3. A count taken
      // once at the start would lead to a fourth row and a read past the end. The size check
      // leaves the one-item list whole.
      if (Counter() == 1 && items->size() > 2) items->pop_back();  // read again at the next fetch
    };
  }
};

TEST(RecordCounter, EveryItemOnceInOrderNothingForNone) {
  for (const auto& [items, expected] : std::vector<std::pair<std::vector<int>, QStringList>>{
           {{}, {}}, {{7}, {"7"}}, {{1, 2, 3, 4}, {"1", "2", "3"}}}) {
    // A copy, because the run may take an item off the list and the table's entries are const.
    std::vector<int> list = items;
    auto section = report::CreateReport<Rows>(&list);
    const auto document = RunFixed(*section);
    EXPECT_EQ(TextsOf(*document, "txtValue"), expected);
  }
}

TEST(SectionFactory, StandInsPrintTheirNameInOneBandAndUnknownNamesFail) {
  const SectionFactory sections = hvtest::PrintoutStandIns();
  auto standIn = sections.Make("rptStandardBatch3", {});
  ASSERT_EQ(standIn->Bands().size(), 1u);
  EXPECT_EQ(standIn->Bands()[0]->Height(), hvtest::StandInHeight(1));
  EXPECT_TRUE(dynamic_cast<Section*>(standIn.get()));
  EXPECT_EQ(TextsOf(*RunFixed(*standIn), "lblTitle"), QStringList{"rptStandardBatch3"});
  EXPECT_THROW((void)sections.Make("rptNothing", {}), std::exception);
  // The cast proves that a Section comes back for these names too, made from an empty context; it
  // doesn't tell which class it is.
  for (const char* real : {"rptProject", "rptTitle", "rptTitle2", "rptTitle3", "rptFixtureHeader"})
    EXPECT_TRUE(dynamic_cast<Section*>(sections.Make(QString::fromLatin1(real), {}).get())) << real;
}

// The two functions cut opposite ends: a file name keeps its tail after "... ", a description
// keeps its head before " ...". Either mark takes four characters, so "abcdefghij" in 800 twips
// has 400 left for text and gives "... ghij" and "abcd ...".
TEST(PageHeaderTexts, FileNamesAndDescriptionsShortenedToFit) {
  // Every character 100 twips wide.
  const auto measure = [](const QString& text) { return 100.0 * text.size(); };
  // The first row is ten characters in 1000 twips: a text exactly as wide as the field counts as
  // fitting.
  const struct {
    const char* name;
    double width;
    const char* file;
    const char* description;
  } cases[] = {
      // fits: whole, no mark
      {"D:\\a\\b.lpf", 1000, "D:\\a\\b.lpf", "D:\\a\\b.lpf"},
      // 19 characters: in 1100 the mark leaves room for 7 ("\\ij.lpf"), in 1000
      // for 6 ("ij.lpf", no separator left to cut back to).
      {"D:\\ab\\cdefgh\\ij.lpf", 1100, "... \\ij.lpf", "D:\\ab\\c ..."},
      {"D:\\ab\\cdefgh\\ij.lpf", 1000, "... ij.lpf", "D:\\ab\\ ..."},
      {"ABCDEFGHIJKLMNO", 1000, "... JKLMNO", "ABCDEF ..."},
      // 21 characters in 1500: "... " and the last 11 ("te\\town.lpf"), cut back to
      // its first separator; the description keeps 11 and " ...".
      {"D:\\work\\site\\town.lpf", 1500, "... \\town.lpf", "D:\\work\\sit ..."},
      // a tail without any separator follows the mark unchanged
      {"abcdefghij", 800, "... ghij", "abcd ..."},
      // paths of this system are cut back at "/"
      {"/home/u/projects/town.lpf", 1500, "... /town.lpf", "/home/u/pro ..."},
      // wider marks than the field end with the text empty
      {"abc", 100, "... ", " ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FittedFileName(c.name, c.width, measure), c.file);
    EXPECT_EQ(FittedDescription(c.name, c.width, measure), c.description);
  }
}

// Runs the master report. The report is held in a member, so it stays alive after Run returns;
// tests that change controls or add sections before printing fill the member themselves and call
// RunFixed.
class ProjectReport : public TextLibraries {
 protected:
  std::shared_ptr<const Document> Run(const SectionContext& context) {
    master_ = report::CreateReport<rptProject>(context);
    return RunFixed(*master_);
  }
  report::ReportPtr<> master_;
};

TEST_F(ProjectReport, AMissingTextNumberPrintsTheLibrarysOwnAnswer) {
  // Stands before the lookups so that it is alive during both of them.
  const hvtest::AskingMissingOnPurpose onPurpose;
  EXPECT_EQ(ReportText(99999), "NOT FOUND");
  // The colon is added to whatever the lookup answers, even to the text for a missing number.
  EXPECT_EQ(CaptionText(99999), "NOT FOUND :");
}

// The project is never saved, so it has no file name, and it is not a standard one, so its
// interpolation method alone decides on the note.
TEST_F(ProjectReport, HeaderFooterAndCaptionsOfAFreeProject) {
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->ShortDescription(u"Ring road").ok());
  ASSERT_TRUE(project->Description(u"The ring road of the town").ok());
  ASSERT_TRUE(project->Owner(u"Ann").ok());
  ASSERT_TRUE(project->InterpolationMethod(hvQuadraticAndLinearInterpolation).ok());
  SectionContext context;
  context.project = project;
  context.settings.Address = "1 High Street";
  // An absent logo must leave only its own place empty: the run reports no error and the remaining
  // header texts still print.
  context.settings.LogoName = "/no/such/logo.png";
  std::vector<Pages> pages;
  // Records each progress call in order, so the test can check how often it comes as well as its
  // numbers.
  context.UpdatePages = [&](std::int32_t c, std::int32_t n, bool p) { pages.push_back({c, n, p}); };

  const auto document = Run(context);
  ASSERT_EQ(document->PageCount(), 1);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "lblProject"), QStringList{"Project :"});
  EXPECT_EQ(TextsOf(*document, "txtShortDescription"), QStringList{"Ring road"});
  // No file name: neither its label nor its field prints.
  EXPECT_TRUE(TextsOf(*document, "lblFilename").isEmpty());
  EXPECT_TRUE(TextsOf(*document, "txtFilename").isEmpty());
  EXPECT_EQ(TextsOf(*document, "lblAddress"), QStringList{"1 High Street"});
  EXPECT_EQ(TextsOf(*document, "txtDescription"), QStringList{"The ring road of the town"});
  EXPECT_EQ(TextsOf(*document, "chkInterpolation"), QStringList{"Quadratic interpolation"});
  EXPECT_EQ(TextsOf(*document, "lblUser"), QStringList{"User : Ann"});
  EXPECT_EQ(TextsOf(*document, "lblPage"), QStringList{"Page"});
  EXPECT_EQ(TextsOf(*document, "lblFootApp"), QStringList{"Quelvon"});
  EXPECT_EQ(TextsOf(*document, "txtPage"), QStringList{"1"});
  EXPECT_EQ(TextsOf(*document, "txtPageCount"), QStringList{"1"});
  // The brand logo is there; a logo file that does not exist leaves its place empty.
  EXPECT_EQ(report::test::ItemsOf<report::ImageItem>(*document, "imgLogo").size(), 1u);
  EXPECT_TRUE(report::test::ItemsOf<report::ImageItem>(*document, "imgLogoOpt").empty());
  EXPECT_EQ(pages, (std::vector<Pages>{{1, 1, true}}));
}

// Three pages show which header parts repeat: file name, description, user and page count print on
// each, while the address and the optional logo print once in the whole document.
TEST_F(ProjectReport, EveryPageShortensItsHeaderTextsWhileAMissingBrandLeavesTheOtherStepsRunning) {
  hvtest::TempFolder folder;
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->ShortDescription(u"ABCDEFGHIJKLMNO").ok());
  // Saving is what gives the project a file name. The full path of the temporary folder is longer
  // than the field, so only its tail can print.
  ASSERT_TRUE(project->Save(1, Path(folder.File("ij.lpf")).toStdU16String()).ok());
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  ASSERT_TRUE(logo.save(Path(folder.File("logo.png"))));
  // No branding library: no brand logo and no brand name.
  ASSERT_FALSE(mdlGlobal::CreateBrandingCompany("Nobody", HV_BIN_DIR).ok());
  ASSERT_EQ(mdlGlobal::BrandingCompany(), nullptr);

  SectionContext context;
  context.project = project;
  context.settings.Address = "1 High Street";
  // The file on disk is logo.png, so the logo prints only if the name is found without regard to
  // case.
  context.settings.LogoName = Path(folder.File("LOGO.PNG"));
  std::vector<Pages> pages;
  context.UpdatePages = [&](std::int32_t c, std::int32_t n, bool p) { pages.push_back({c, n, p}); };
  master_ = report::CreateReport<rptProject>(context);
  // With 100 twips a character: "... " and 7 characters of the file name,
  // 6 characters of the description and " ...".
  master_->Find<report::Field>("txtFilename")->SetWidth(1100);
  master_->Find<report::Field>("txtShortDescription")->SetWidth(1000);
  report::Band* detail = master_->FindBand("Detail");
  for (int i = 0; i < 3; ++i) {
    // A break at the top of the second and third sections gives each its own page; none before the
    // first, which would add a page.
    if (i > 0) detail->Add<report::PageBreak>(QStringLiteral("PageBreak%1").arg(i), 0, i * 300, 0, 0);
    report::test::AddSection(*master_, QStringLiteral("T%1").arg(i), i * 300,
                             report::test::MakeTitle(QStringLiteral("rptT%1").arg(i), 300));
  }
  const auto document = RunFixed(*master_);
  ASSERT_EQ(document->PageCount(), 3);
  // The count passed along is the number of pages made so far, so it grows with the page. The
  // printed page count is 3 on all pages, which can be known only after the last one.
  EXPECT_EQ(pages, (std::vector<Pages>{{1, 1, true}, {2, 2, true}, {3, 3, true}}));
  EXPECT_EQ(TextsOf(*document, "txtFilename"), QStringList(3, "... /ij.lpf"));
  EXPECT_EQ(TextsOf(*document, "lblFilename"), QStringList(3, "File :"));
  EXPECT_EQ(TextsOf(*document, "txtShortDescription"), QStringList(3, "ABCDEF ..."));
  // An empty owner leaves the user label ending with " : ".
  EXPECT_EQ(TextsOf(*document, "lblUser"), QStringList(3, "User : "));
  EXPECT_EQ(TextsOf(*document, "txtPageCount"), QStringList(3, "3"));
  EXPECT_TRUE(report::test::ItemsOf<report::ImageItem>(*document, "imgLogo").empty());
  ASSERT_EQ(report::test::ItemsOf<report::ImageItem>(*document, "imgLogoOpt").size(), 1u);
  EXPECT_EQ(TextsOf(*document, "lblAddress"), QStringList{"1 High Street"});
}

// For a free project the method decides, for a standard one the type does: CIE 140 shows the note
// even with linear interpolation, and CEN 2004 hides it even with the quadratic method.
TEST_F(ProjectReport, InterpolationNoteFollowsTheMethodOrTheCie140Standard) {
  const struct {
    const char* what;
    bool standard;
    // Read only for standard projects; the free rows carry a placeholder.
    hvStandardType type;
    hvInterpolationMethod method;
    bool shown;
  } cases[] = {
      {"free, default", false, hvUndefinedStandard, hvDefaultInterpolation, false},
      {"free, linear", false, hvUndefinedStandard, hvLinearInterpolation, false},
      {"free, quadratic and linear", false, hvUndefinedStandard, hvQuadraticAndLinearInterpolation, true},
      {"CIE 140", true, hvCIE140Standard, hvLinearInterpolation, true},
      {"CEN 2004", true, hvCEN2004Standard, hvQuadraticAndLinearInterpolation, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto project = hv::Project::Create();
    // As a project file holds it: the setter refuses the default method.
    project->InterpolationMethod_(c.method);
    if (c.standard) {
      // The project is made a standard one before its standard is fetched and cast to the road
      // type that holds the standard's type.
      ASSERT_TRUE(project->IsAStandard(true).ok());
      auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
      ASSERT_TRUE(road->Type(c.type).ok());
    }
    SectionContext context;
    context.project = project;
    EXPECT_EQ(TextsOf(*Run(context), "chkInterpolation").size(), c.shown ? 1 : 0);
  }
}

// Makes a picture for the eye, with few checks. Each title's own name serves as its caption, so
// the bands can be told apart on it.
TEST_F(ProjectReport, PictureOfTheFirstPageWithTitles) {
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->ShortDescription(u"Ring road").ok());
  ASSERT_TRUE(project->Owner(u"Ann").ok());
  SectionContext context;
  context.project = project;
  master_ = report::CreateReport<rptProject>(context);
  report::Band* detail = master_->FindBand("Detail");
  int top = 0;
  for (const char* name : {"rptTitle", "rptTitle2", "rptTitle3"}) {
    auto& container = detail->Add<report::SubReport>(name, 0, top, master_->PrintWidth(), 0);
    container.SetReport(SectionFactory().Make(QString::fromLatin1(name), context));
    auto* label = container.SectionReport()->Find<report::Label>("lblTitle");
    label->SetCaption(QString::fromLatin1(name));
    // The container starts with height 0, so its height is read only after the section is in it;
    // otherwise the titles would be laid over one another.
    top += container.Height();
  }
  // RunReport instead of RunFixed, as the picture is meant to show the page without the test's
  // fixed text widths.
  const auto document = report::RunReport(*master_);
  ASSERT_EQ(document->PageCount(), 1);
  EXPECT_EQ(TextsOf(*document, "lblAverageLegend"), QStringList{"Average type : Arithmetic (A) or Weighted (W)"});
  hvtest::SavePicture(report::PageImage(document->pages[0], document->pageSize, 96), "project_report_page1.png");
}

// The legend explains both letters, A and W, so its text must not change with the method the
// project uses.
TEST_F(ProjectReport, TheAverageLegendPrintsWhateverTheAverageMethod) {
  for (hv::hvAverageMethod method : {hv::hvArithmeticAverage, hv::hvWeightedAverage}) {
    SCOPED_TRACE(method);
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->AverageMethod(method).ok());
    SectionContext context;
    context.project = project;
    auto title = report::CreateReport<rptTitle3>(context);
    EXPECT_EQ(TextsOf(*RunFixed(*title), "lblAverageLegend"),
              QStringList{"Average type : Arithmetic (A) or Weighted (W)"});
  }
}

// A hidden picture and an empty one are different results: no name hides the control, while a name
// whose file is absent keeps it visible but prints no image. So the test checks both the printed
// items and the control itself.
TEST_F(ProjectReport, FixtureHeaderPicturesNumberAndDescription) {
  hvtest::TempFolder folder;
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(Path(folder.File("lamp.png"))));
  SectionContext context;
  context.settings.PathOfPictures = Path(folder.Path().string()) + "/";
  const struct {
    const char* what;
    const char* image;
    int images;
    bool visible;
  } cases[] = {
      {"a picture, another letter case", "LAMP.png", 1, true},
      {"no picture name: hidden", "", 0, false},
      {"a picture file that is absent: visible and empty", "none.png", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto header = report::CreateReport<rptFixtureHeader>(context);
    // The values are handed over by name before the run. The empty description must print no text
    // at all, not an empty item.
    header->SetMember("Number", "M123");
    header->SetMember("Description", "");
    header->SetMember("Image", QString::fromLatin1(c.image));
    const auto document = RunFixed(*header);
    EXPECT_EQ(TextsOf(*document, "txtNumber"), QStringList{"M123"});
    EXPECT_TRUE(TextsOf(*document, "txtDescription").isEmpty());
    EXPECT_EQ(report::test::ItemsOf<report::ImageItem>(*document, "imgFixture").size(), static_cast<size_t>(c.images));
    // Asked after the run, so it shows the state the printing left the control in.
    EXPECT_EQ(header->Find<report::Image>("imgFixture")->Visible(), c.visible);
  }
}

}  // namespace
}  // namespace hv::reports::test
