/*
 * Builds two report sections whose constructors place controls on bands and hang the work on
 * events. In the configuration section, report start fills the translated captions, the header
 * format writes the heading and the detail format fills one row. The configuration is looked up by
 * its index whenever it is needed, so no project object is held between events. The count handed
 * to FetchRows sets the number of rows, and Counter() tells the detail handler which luminaire to
 * show. The document section does its work in one detail format: a title, then either the rich
 * text read from the file or a single line of text.
 */
#include "varizove/report/rpt_configuration.h"
#include "varizove/report/flux_caption.h"

#include "engine/hvcompute.h"
#include "platform/report/rtf_document.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {
// Number of the caption that stands in the picture cell when a luminaire has no picture name.
constexpr std::int32_t kNoPictureText = 320;
constexpr std::int32_t kDocumentNotFoundText = 321;
}  // namespace

// The event handlers keep references to controls added here, so these controls must stay on their
// bands as long as the events can run.
rptConfiguration::rptConfiguration(SectionContext context)
    : Section(QStringLiteral("rptConfiguration"), std::move(context)) {
  report::Band& header =
      AddBand(report::BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 780);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 750);
  AddBand(report::BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 75);

  auto& enabled = AddCheck(header, QStringLiteral("chkEnabled"), 8055, 88, 284, 284);
  auto& activated = AddLabel(header, QStringLiteral("lblActived"), 6570, 88, 1425, 284);
  activated.SetCaption(QStringLiteral("Enabled"));
  activated.SetAlignment(Qt::AlignRight);
  auto& description = AddField(header, QStringLiteral("txtDescription"), 336, 90, 5805, 285);
  description.SetText(QStringLiteral("Description :"));
  description.SetFont(report::TextFont(QStringLiteral("Arial"), 9, true));
  // The columns join without gaps: 360 + 2000 = 2360, 2360 + 4200 = 6560, and so on. The detail
  // fields further down start at the same left edges with figures of their own, so a moved column
  // has to be changed in both places.
  const struct {
    const char* name;
    int left, width;
    std::int32_t text;
  } columns[] = {{"lblMatrix", 360, 2000, 67},
                 {"lblDescription", 2360, 4200, 56},
                 {"lblFlux", 6560, 1500, 113},
                 {"lblMF", 8060, 640, 114},
                 {"lblFixture", 8700, 1000, 108}};
  // Pairs a label with its text number, so that one loop at report start captions the heading's
  // enabled label and the column titles alike.
  std::vector<std::pair<report::Label*, std::int32_t>> captions{{&activated, 64}};
  for (const auto& column : columns) {
    auto& caption =
        AddLabel(header, QString::fromLatin1(column.name), column.left, 480, column.width, 285);
    caption.SetFont(report::TextFont(QStringLiteral("Arial"), 8, true));
    captions.emplace_back(&caption, column.text);
  }
  auto& rule = AddLine(header, QStringLiteral("linTitle"), 236, 375, 10233, 375);
  auto& bullet = header.Add<report::Shape>(QStringLiteral("shpPic"), 227, 175, 75, 75);
  bullet.SetFillColor(QColor(Qt::black));

  // The matrix column holds the delivered catalogue's names whole; a longer
  // name is shortened, never run into the description.
  auto& matrix = AddField(detail, QStringLiteral("txtMatrix"), 360, 0, 1960, 735);
  matrix.SetElides(true);
  // The flux column is as wide as its caption with the unit in every
  // language; the description gives it the room.
  auto& luminaire = AddField(detail, QStringLiteral("txtDescLum"), 2360, 0, 4200, 735);
  luminaire.SetWordWrap(true);
  auto& flux =
      AddField(detail, QStringLiteral("txtFlux"), 6560, 0, 1500, 735, QStringLiteral("0.0 "));
  auto& mf = AddField(detail, QStringLiteral("txtMF"), 8060, 0, 640, 735, QStringLiteral("0.00 "));
  auto& picture = detail.Add<report::Image>(QStringLiteral("imgFixture"), 8700, 0, 1005, 735);
  auto& noPicture = AddLabel(detail, QStringLiteral("lblNoPicture"), 8700, 0, 1005, 735);
  noPicture.SetWordWrap(true);
  noPicture.SetAlignment(Qt::AlignHCenter);
  noPicture.SetVisible(false);

  // The vector is copied into the handler because it is a local of the constructor; the labels it
  // points to belong to the header band and outlive it.
  events.reportStart = [captions, &noPicture] {
    noPicture.SetCaption(ReportText(kNoPictureText));
    for (const auto& [label, text] : captions)
      label->SetCaption(text == kFluxText ? FluxColumnText() : ReportText(text));
  };
  // Reads `iCfg` when an event runs, not while the section is built. The three users below share
  // this one lookup, so they agree on the configuration.
  const auto configuration = [this] {
    return ValueOrThrow(
        ProjectOf(*this).Configurations()->Item(Member(QStringLiteral("iCfg")).toInt()));
  };
  // The count is passed as a function, so the luminaires are counted when the rows are fetched
  // rather than here.
  FetchRows([configuration] { return ValueOrThrow(configuration()->FixturesUsed())->Count(); });
  // The default copy capture takes `configuration` by value: it is a local of the constructor, and
  // a reference to it would dangle by the time the band is formatted.
  header.events.format = [=, this, &enabled, &activated, &description, &rule, &bullet, &matrix, &header, &detail] {
    // A standard project gets a bare title. The bullet, which spans 227 to 302, is hidden, so the
    // text moves left from 336 to 113 and the rule starts at 85. Leaving here means `iCfg` is not
    // needed for this heading.
    if (Member(QStringLiteral("IsStandard")).toBool()) {
      description.SetLeft(113);
      description.SetText(ReportText(273));
      rule.SetX1(85);
      enabled.SetVisible(false);
      activated.SetVisible(false);
      bullet.SetVisible(false);
      return;
    }
    // With a negative index there is no configuration to name, so the heading stays as it was
    // built.
    if (Member(QStringLiteral("iCfg")).toInt() < 0) return;
    const auto shown = configuration();
    // The names print whole where the page has room for them.
    QStringList names;
    const auto used = ValueOrThrow(shown->FixturesUsed());
    // The names of the whole configuration are gathered, not those of one row, since the column
    // has a single width for the table.
    for (std::int32_t i = 0; i < used->Count(); ++i) names << PlainText(ValueOrThrow(used->Item(i))->Matrix());
    grid::WidenNameColumn(*this, matrix, names, detail, {&header});
    description.SetText(
        mdlGlobal::NodeLabel(ReportText(191), PlainText(shown->Description()), shown->ID()));
    enabled.SetChecked(shown->Enabled());
  };
  detail.events.format = [=, this, &matrix, &luminaire, &flux, &mf, &picture, &noPicture] {
    // Counter() starts at 1 while Item() starts at 0, so the third row shows Item(2). A counter
    // below 1 has no luminaire and would ask for a negative index.
    if (Counter() < 1) return;
    const auto used = ValueOrThrow(configuration()->FixturesUsed());
    const auto fixture = ValueOrThrow(used->Item(Counter() - 1));
    // The luminaires of the table read apart however their names are shortened.
    QStringList names;
    for (std::int32_t i = 0; i < used->Count(); ++i) names << PlainText(ValueOrThrow(used->Item(i))->Matrix());
    matrix.SetNamesOfColumn(names);
    matrix.SetText(PlainText(fixture->Matrix()));
    luminaire.SetText(PlainText(fixture->Description()));
    flux.SetValue(fixture->Flux());
    mf.SetValue(fixture->MF());
    const QString name = PlainText(fixture->Picture());
    // An empty name swaps the picture for the caption. The controls are reused from row to row, so
    // the picture is cleared as well as hidden and the earlier luminaire's image does not linger
    // in it.
    if (name.isEmpty()) {
      picture.ClearPicture();
      picture.SetVisible(false);
      noPicture.SetVisible(true);
      return;
    }
    // A picture that cannot be loaded leaves the cell empty; what shows
    // stays as the row before left it.
    const QString file = PictureFile(Context().settings.PathOfPictures, name);
    if (file.isEmpty()) {
      picture.ClearPicture();
      return;
    }
    if (!picture.SetPictureFromFile(file)) return;
    // Both switches are set again because an earlier row without a picture name may have reversed
    // them.
    picture.SetVisible(true);
    noPicture.SetVisible(false);
  };
}

rptFixtDoc::rptFixtDoc(SectionContext context)
    : Section(QStringLiteral("rptFixtDoc"), std::move(context)) {
  report::Band& detail = DetailOnly(*this, 720);
  // The matrix number takes the line its rule spans: a name of 40 wide
  // letters prints whole.
  auto& title = AddField(detail, QStringLiteral("txtTitle"), 99, 57, 10134, 283);
  title.SetText(QStringLiteral("Document"));
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  AddLine(detail, QStringLiteral("Line1"), 90, 354, 10233, 354);
  auto& document = detail.Add<report::RichTextBox>(QStringLiteral("rtfDoc"), 85, 425, 10134, 269);
  document.SetFont(report::TextFont(QStringLiteral("Arial"), 8));

  detail.events.format = [this, &title, &document] {
    // Set before the file is looked for, so the title prints even when the document cannot be
    // shown.
    title.SetText(Member(QStringLiteral("MatrixNumber")).toString());
    // The name is that of one file in the documents folder; a name the join
    // refuses, a missing file and a file the reader refuses print alike.
    const QString file = DocumentFile(Member(QStringLiteral("PathOfDocument")).toString(),
                                      Member(QStringLiteral("DocName")).toString());
    // An empty path skips the reader and gives the same null pointer as a refused file, which
    // leaves one test for both.
    std::unique_ptr<QTextDocument> read = file.isEmpty() ? nullptr : report::ReadRichTextFile(file);
    if (!read) {
      document.SetText(ReportText(kDocumentNotFoundText));
      return;
    }
    // Ownership moves from the unique pointer to a shared one that the text box is given; `read`
    // is null afterwards.
    document.SetDocument(std::shared_ptr<QTextDocument>(std::move(read)));
  };
}

}  // namespace hv::reports
