/*
 * Lays out the heading sections and the luminaire head in constructor code. Each section gets page
 * bands of zero height and one detail band that holds its controls. The plain, bulleted and legend
 * headings share one protected constructor, which takes the section name and title width, and the
 * two variants add their own control to the band it made. Texts that depend on the run are filled
 * in later by events, when the report starts or the detail band is formatted.
 */
#include "varizove/report/rpt_titles.h"

namespace hv::reports {
namespace {

using namespace report;

Band& AddEmptyPageBandsAndDetail(Report& section, int height) {
  section.AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  section.AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  return section.AddBand(BandKind::Detail, QStringLiteral("Detail"), height);
}

}  // namespace

rptTitle::rptTitle(SectionContext context) : rptTitle(QStringLiteral("rptTitle"), std::move(context), 7597) {}

rptTitle::rptTitle(QString name, SectionContext context, int titleWidth) : Section(std::move(name), std::move(context)) {
  Band& detail = AddEmptyPageBandsAndDetail(*this, 435);
  detail.Add<Line>(QStringLiteral("Line1")).SetPoints(71, 369, 10304, 369);
  auto& title = detail.Add<Label>(QStringLiteral("lblTitle"), 0, 71, titleWidth, 283);
  title.SetCaption(QStringLiteral("Plan view"));
  title.SetFont(TextFont(QStringLiteral("Arial"), 8.5, true));
  title.SetWordWrap(false);
}

// The base constructor has already made the Detail band, so the lookup is used without a null
// check; renaming that band would break this.
rptTitle2::rptTitle2(SectionContext context) : rptTitle(QStringLiteral("rptTitle2"), std::move(context), 7597) {
  auto& bullet = FindBand(QStringLiteral("Detail"))->Add<Shape>(QStringLiteral("Shape1"), 0, 175, 75, 75);
  bullet.SetFillColor(QColor(Qt::black));
}

// The narrower title ends at 5754, 85 short of the legend at 5839, whose right edge at 5839 + 4437
// = 10276 stays within the rule's end at 10304.
rptTitle3::rptTitle3(SectionContext context) : rptTitle(QStringLiteral("rptTitle3"), std::move(context), 5754) {
  auto& legend = FindBand(QStringLiteral("Detail"))->Add<Label>(QStringLiteral("lblAverageLegend"), 5839, 71, 4437, 283);
  legend.SetFont(TextFont(QStringLiteral("Arial"), 7));
  legend.SetAlignment(Qt::AlignRight);
  legend.SetWordWrap(false);
  events.reportStart = [&legend] { legend.SetCaption(ReportText(302)); };
}

rptFixtureHeader::rptFixtureHeader(SectionContext context)
    : Section(QStringLiteral("rptFixtureHeader"), std::move(context)) {
  Band& detail = AddEmptyPageBandsAndDetail(*this, 1020);
  auto& picture = detail.Add<Image>(QStringLiteral("imgFixture"), 85, 340, 1162, 652);
  auto& description = detail.Add<Field>(QStringLiteral("txtDescription"), 1290, 340, 8915, 652);
  description.SetFont(TextFont(QStringLiteral("Arial"), 8));
  // The matrix name heads the luminaire's line on one line of its own, over
  // the thumbnail and the description: whole where the line has room,
  // shortened otherwise, never broken into the picture below.
  auto& number = detail.Add<Field>(QStringLiteral("txtNumber"), 85, 28, 10120, 270);
  number.SetFont(TextFont(QStringLiteral("Arial"), 8.5, true));
  number.SetWordWrap(false);
  number.SetElides(true);

  // Members are read at format time because the builder sets them after construction. Number and
  // description come first and outside the try, so trouble with the picture does not cost them.
  detail.events.format = [this, &picture, &description, &number] {
    number.SetText(Member(QStringLiteral("Number")).toString());
    description.SetText(Member(QStringLiteral("Description")).toString());
    try {
      const QString image = Member(QStringLiteral("Image")).toString();
      if (!image.isEmpty()) {
        // A missing or unreadable picture leaves the place visible and empty.
        (void)picture.SetPictureFromFile(PictureFile(Context().settings.PathOfPictures, image));
      } else {
        picture.ClearPicture();
        picture.SetVisible(false);
      }
    } catch (...) {
    }
  };
}

}  // namespace hv::reports
