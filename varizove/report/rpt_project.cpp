/*
 * Builds the frame of the printed project report: the report header with logos, address and
 * description, the page header with file name and short description, and the page footer. The
 * constructor lays out the controls once, and the format handlers fill them from the settings and
 * the project, which may be absent. Texts for the narrow page header fields are shortened first by
 * the two fitting functions, which know nothing of fonts and rely on the measuring function passed
 * in.
 */
#include "varizove/report/rpt_project.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "engine/project/project.h"
#include "engine/standards/standard_project.h"
#include "platform/report/table_fit.h"
#include "varizove/services/app_state.h"

namespace hv::reports {
namespace {

using report::BandKind;
using report::TextFont;

const TextFont kSmall(QStringLiteral("Arial"), 8);

// The steps of the report header fail alone: a step that fails leaves its
// control as the layout has it.
template <class Step>
void Independently(Step&& step) {
  try {
    step();
  } catch (...) {
  }
}

// A project without a standard answers by its own interpolation method. Otherwise only the type of
// the attached standard counts, and a standard that is missing or of another class gives false.
bool QuadraticInterpolation(const hv::Project& project) {
  if (!project.IsAStandard()) return project.InterpolationMethod() == hvQuadraticAndLinearInterpolation;
  const auto attached = project.Standard();
  const auto standard = attached ? std::dynamic_pointer_cast<hv::StandardProject>(*attached) : nullptr;
  return standard && standard->Type() == hvCIE140Standard;
}

}  // namespace

// Shortens from the front, so the end of the path survives. At one unit per character,
// "C:/jobs/road.hv" in a width of 14 is first cut to "bs/road.hv", as the mark takes 4, and then
// to the next separator: "... /road.hv".
QString FittedFileName(QString name, double width, const std::function<double(const QString&)>& measure) {
  QString mark;
  double measured = measure(name);
  // The test for an empty name ends the loop when even the mark is wider than the field; the mark
  // is then returned alone.
  while (width < measured && !name.isEmpty()) {
    mark = QStringLiteral("... ");
    name.remove(0, 1);
    measured = measure(mark + name);
  }
  if (!mark.isEmpty()) {
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    const qsizetype backslash = name.indexOf(QLatin1Char('\\'));
    // Takes the earlier of the two kinds of separator, or the only one present; -1 means there is
    // none.
    const qsizetype cut = slash < 0 ? backslash : (backslash < 0 ? slash : std::min(slash, backslash));
    // The separator itself stays. At 0 the name already starts with one, and at -1 a bare file
    // name keeps its cut beginning.
    if (cut > 0) name.remove(0, cut);
  }
  return mark + name;
}

// Shortens from the end and counts the mark in the width. At one unit per character, "Main street
// north" in a width of 12 becomes "Main str ..."; a text that fits comes back unchanged.
QString FittedDescription(QString text, double width, const std::function<double(const QString&)>& measure) {
  QString mark;
  while (width < measure(text + mark) && !text.isEmpty()) {
    mark = QStringLiteral(" ...");
    text.chop(1);
  }
  return text + mark;
}

// Backslashes are unified first so that one search finds the last separator: "logos\town\a.png" is
// looked up as folder "logos/town/", with its closing slash, and file "a.png".
QString LogoFile(const QString& logoName) {
  QString name = logoName;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return PictureFile(QString(), name);
  return PictureFile(name.left(slash + 1), name.mid(slash + 1));
}

rptProject::rptProject(SectionContext context) : Section(QStringLiteral("rptProject"), std::move(context)) {
  using namespace report;
  // A little room under the description before the page header.
  Band& header = AddBand(BandKind::ReportHeader, QStringLiteral("ReportHeader"), 2100);
  auto& logo = header.Add<Image>(QStringLiteral("imgLogo"), 5910, 90, 4305, 1502);
  auto& address = header.Add<Label>(QStringLiteral("lblAddress"), 2190, 90, 3000, 1502);
  address.SetFont(kSmall);
  auto& logoOpt = header.Add<Image>(QStringLiteral("imgLogoOpt"), 135, 85, 1523, 1502);
  header.Add<Line>(QStringLiteral("Line5")).SetPoints(57, 1984, 10247, 1984);
  // The description under the header's rule: a description of several
  // lines grows the band downward, clear of the rule.
  auto& description = header.Add<Field>(QStringLiteral("txtDescription"), 57, 2000, 10176, 43);
  description.SetText(QStringLiteral("Description"));
  description.SetFont(TextFont(QStringLiteral("Arial"), 9));
  auto& interpolation = header.Add<CheckBox>(QStringLiteral("chkInterpolation"), 43, 1630, 2310, 213);
  // The box stays ticked; the header's format handler conveys the answer by showing or hiding it.
  interpolation.SetChecked(true);
  interpolation.SetVisible(false);
  interpolation.SetFont(kSmall);
  interpolation.SetWordWrap(false);

  Band& pageHeader = AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 285);
  auto& project = pageHeader.Add<Label>(QStringLiteral("lblProject"), 28, 14, 737, 227);
  pageHeader.Add<Line>(QStringLiteral("Line7")).SetPoints(43, 255, report::kRuledWidth, 255);
  auto& shortDescription = pageHeader.Add<Field>(QStringLiteral("txtShortDescription"), 808, 14, 4464, 227);
  auto& fileLabel = pageHeader.Add<Label>(QStringLiteral("lblFilename"), 5386, 14, 836, 227);
  auto& file = pageHeader.Add<Field>(QStringLiteral("txtFilename"), 6265, 14, 3940, 227);
  // Without wrapping these texts stay on one line, which is what the width comparison in the
  // fitting functions assumes.
  for (TextControl* text : std::initializer_list<TextControl*>{&project, &shortDescription, &fileLabel, &file}) {
    text->SetFont(kSmall);
    text->SetWordWrap(false);
  }

  AddBand(BandKind::Detail, QStringLiteral("Detail"), 0);

  Band& footer = AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 315);
  footer.Add<Shape>(QStringLiteral("Shape1"), 14, 14, 10432, 284);
  auto& page = footer.Add<Field>(QStringLiteral("txtPage"), 4876, 43, 460, 226);
  page.SetCounter(PageCounter::PageNumber);
  page.SetOutputFormat(QStringLiteral("0"));
  page.SetAlignment(Qt::AlignRight);
  // A thin space narrower than laid out, so that a shortened name stays
  // apart from the page caption after it.
  auto& user = footer.Add<Label>(QStringLiteral("lblUser"), 2438, 43, 1628, 226);
  auto& brand = footer.Add<Label>(QStringLiteral("lblFootApp"), 28, 43, 2268, 226);
  brand.SetCaption(QStringLiteral("Kestrune V2"));
  // The user caption ends at 2438 + 1628 = 4066, which leaves 34 before this one.
  auto& pageLabel = footer.Add<Label>(QStringLiteral("lblPage"), 4100, 43, 780, 226);
  auto& date = footer.Add<Field>(QStringLiteral("txtDate"), 7370, 43, 2920, 226);
  date.SetAlignment(Qt::AlignRight);
  auto& count = footer.Add<Field>(QStringLiteral("txtPageCount"), 5500, 43, 539, 226);
  count.SetText(QStringLiteral("##"));
  count.SetCounter(PageCounter::PageCount);
  count.SetOutputFormat(QStringLiteral("0"));
  // A slanted stroke drawn as the slash between page number and page count: the number ends at
  // 4876 + 460 = 5336 and the count starts at 5500.
  footer.Add<Line>(QStringLiteral("Line6")).SetPoints(5358, 241, 5457, 71);
  for (TextControl* text : std::initializer_list<TextControl*>{&page, &user, &brand, &pageLabel, &date, &count}) {
    text->SetFont(kSmall);
    text->SetWordWrap(false);
  }
  // A designer's long name is shortened before the page number.
  user.SetElides(true);
  AddBand(BandKind::ReportFooter, QStringLiteral("ReportFooter"), 0);

  events.reportStart = [&project, &fileLabel, &interpolation] {
    project.SetCaption(CaptionText(228));
    fileLabel.SetCaption(CaptionText(229));
    interpolation.SetCaption(ReportText(286));
  };

  header.events.format = [this, &logo, &logoOpt, &address, &description, &interpolation] {
    Independently([&] {
      const auto* brandLibrary = mdlGlobal::BrandingCompany();
      if (!brandLibrary) return;
      const auto bytes = brandLibrary->GetResPicture(51, 0);
      if (!bytes) return;
      QImage picture;
      // Bytes that do not decode as an image leave the logo as it was.
      if (picture.loadFromData(bytes->data(), static_cast<int>(bytes->size()))) logo.SetPicture(picture);
    });
    Independently([&] {
      const QString& logoName = Context().settings.LogoName;
      // An empty name skips the file lookup, and a file that cannot be loaded ends the same way:
      // the picture is cleared.
      if (logoName.isEmpty() || !logoOpt.SetPictureFromFile(LogoFile(logoName))) logoOpt.ClearPicture();
    });
    Independently([&] { address.SetCaption(Context().settings.Address); });
    // A printout without a project prints no placeholder.
    Independently([&] { description.SetText(Project() ? PlainText(Project()->Description()) : QString()); });
    Independently([&] { interpolation.SetVisible(Project() && QuadraticInterpolation(*Project())); });
  };

  pageHeader.events.format = [this, &fileLabel, &file, &shortDescription] {
    const QString name = Project() ? PlainText(Project()->Filename()) : QString();
    // Label and field are hidden together, so a project without a file name leaves no lone
    // caption.
    fileLabel.SetVisible(!name.isEmpty());
    file.SetVisible(!name.isEmpty());
    // Measures with the field's own font and width, so a change to either in the layout carries
    // over to the shortening.
    file.SetText(FittedFileName(name, file.Width(), [&](const QString& text) { return MeasureText(text, file.Font()); }));
    const QString text = Project() ? PlainText(Project()->ShortDescription()) : QString();
    shortDescription.SetText(FittedDescription(
        text, shortDescription.Width(), [&](const QString& s) { return MeasureText(s, shortDescription.Font()); }));
  };

  events.pageStart = [this](int pageNumber, int pagesSoFar) {
    // The callback is optional and is tested before the call.
    if (Context().UpdatePages) Context().UpdatePages(pageNumber, pagesSoFar, true);
  };

  footer.events.format = [this, &date, &user, &pageLabel, &brand] {
    const QLocale locale;
    // The clock is read at each footer format, so the printed time is that of the page and not of
    // the start of the run.
    date.SetText(locale.toString(QDate::currentDate(), QLocale::ShortFormat) + QStringLiteral("    ") +
                 locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    user.SetCaption(ReportText(230) + QStringLiteral(" : ") + (Project() ? PlainText(Project()->Owner()) : QString()));
    pageLabel.SetCaption(ReportText(231));
    // Replaces the caption given in the layout.
    brand.SetCaption(mdlGlobal::BrandText(51));
  };
}

}  // namespace hv::reports
