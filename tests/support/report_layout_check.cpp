#include "support/report_layout_check.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPicture>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <variant>
#include <vector>

#include "platform/report/fonts.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "platform/report/table_fit.h"
#include "support/text_places.h"

namespace hvtest::layout {

namespace {

using hv::report::ImageItem;
using hv::report::PictureItem;
using hv::report::TextItem;

// A twentieth of a point: what a rounding leaves over.
constexpr double kSlack = 1.0;
// Less room than this between two texts on one line (twips; a thin space
// of a small report font) and they read as one.
constexpr double kRunTogether = 25.0;

QString Where(const hv::report::ItemSource& source) {
  return source.report + QLatin1Char('/') + source.band + QLatin1Char('/') + source.control;
}

// Where the text's ink lies: the advance of the whole text placed by the
// item's alignment, less the blanks at either end, which leave no ink.
QRectF Ink(const TextItem& item, const hv::report::TextMeasurer& measurer) {
  const QString& text = item.text;
  qsizetype first = 0, last = text.size();
  while (first < last && text.at(first).isSpace()) ++first;
  while (last > first && text.at(last - 1).isSpace()) --last;
  const auto& style = *item.style;
  const double whole = measurer.Width(text, style.font);
  const double lead = measurer.Width(text.left(first), style.font);
  const double core = measurer.Width(text.mid(first, last - first), style.font);
  const QRectF rect = item.Rect();
  double left = rect.left();
  if (style.alignment & Qt::AlignRight) left = rect.right() - whole;
  else if (style.alignment & Qt::AlignHCenter) left = rect.center().x() - whole / 2;
  return {left + lead, rect.top(), core, rect.height()};
}

// Whether `inner` fills `frame` in one direction and sits in its middle.
bool FillsCentred(const QRectF& inner, const QRectF& frame, double fill) {
  const bool fills = inner.width() >= fill * frame.width() || inner.height() >= fill * frame.height();
  const bool centred = std::abs(inner.center().x() - frame.center().x()) <= 0.03 * frame.width() + kSlack &&
                       std::abs(inner.center().y() - frame.center().y()) <= 0.03 * frame.height() + kSlack;
  return fills && centred;
}

QString Box(const QRectF& r) {
  return QStringLiteral("%1x%2 at (%3,%4)")
      .arg(std::lround(r.width()))
      .arg(std::lround(r.height()))
      .arg(std::lround(r.left()))
      .arg(std::lround(r.top()));
}

// More free room than this beside a shortened text, or at the end of its
// line, and it could have printed longer (twips: a quarter of an inch).
constexpr double kUnusedRoom = 360;

// What a text shortened to its box ("…") leaves unused on its line: the
// room between its box and the boxes of the texts beside it, and after the
// line's last box to the frame's right edge; empty when it uses the room
// there is.
// A caption (any other control) counts only the room beside its box: the
// end of its line belongs to the columns after it.
QString UnusedRoom(const TextItem& item, const std::vector<std::pair<const TextItem*, QRectF>>& texts,
                   const QRectF& frame, bool captions) {
  if (!item.text.contains(QChar(0x2026))) return {};
  const bool value = item.style->source.control.startsWith(QStringLiteral("txt"));
  if (!value && !captions) return {};
  // A caption counts when a value stands on its row; a table's column
  // captions keep to their columns.
  if (!value) {
    bool valueBeside = false;
    for (const auto& [other, ink] : texts) {
      const QRectF a = item.Rect(), b = other->Rect();
      valueBeside = valueBeside || (other->style->source.control.startsWith(QStringLiteral("txt")) &&
                                    std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > 0);
    }
    if (!valueBeside) return {};
  }
  const QRectF box = item.Rect();
  double left = frame.left(), right = frame.right(), end = box.right();
  // The boxes of the texts beside it: what their columns hold is theirs.
  for (const auto& [other, ink] : texts) {
    if (other == &item) continue;
    const QRectF beside = other->Rect();
    const double shared = std::min(beside.bottom(), box.bottom()) - std::max(beside.top(), box.top());
    if (shared <= 0.5 * std::min(beside.height(), box.height())) continue;
    end = std::max(end, beside.right());
    if (beside.right() <= box.left() + kSlack) left = std::max(left, beside.right());
    if (beside.left() >= box.right() - kSlack) right = std::min(right, beside.left());
  }
  const double unused =
      std::max({box.left() - left, right - box.right(), value ? frame.right() - end : 0.0});
  if (unused <= kUnusedRoom) return {};
  return QStringLiteral(": \"%1\" is shortened in its box (%2) though its line leaves %3 twips free")
      .arg(item.text, Box(box))
      .arg(std::lround(unused));
}

}  // namespace

QStringList PageFindings(const hv::report::Page& page, bool captions) {
  QStringList findings;
  const auto measurer = hv::report::DefaultMeasurer();
  struct Shown {
    const TextItem* item;
    QRectF ink;
  };
  std::vector<Shown> texts;
  for (const hv::report::PageItem& any : page.items) {
    if (const auto* text = std::get_if<TextItem>(&any)) {
      if (text->text.trimmed().isEmpty()) continue;
      QRectF ink = Ink(*text, *measurer);
      if (const QRectF clip = text->Clip(); !clip.isNull()) {
        if (ink.left() < clip.left() - kSlack || ink.right() > clip.right() + kSlack)
          findings << Where(text->style->source) + QStringLiteral(": \"%1\" (%2 twips) cut by its box (%3)")
                                                       .arg(text->text)
                                                       .arg(std::lround(ink.width()))
                                                       .arg(Box(clip));
        ink = ink.intersected(clip);
      }
      texts.push_back({text, ink});
    } else if (const auto* image = std::get_if<ImageItem>(&any)) {
      const QRectF clip = image->Clip();
      if (image->style->image && !clip.isNull() && !FillsCentred(image->rect, clip, 0.98))
        findings << Where(image->style->source) +
                        QStringLiteral(": the picture (%1) does not fill its frame (%2) centred")
                            .arg(Box(image->rect), Box(clip));
    } else if (const auto* picture = std::get_if<PictureItem>(&any)) {
      const auto& style = *picture->style;
      const QRectF clip = picture->Clip();
      if (!style.picture || style.pictureSize.isEmpty() || clip.isNull()) continue;
      // What the recording drew, in page twips.
      const QRectF drawn = QRectF(style.picture->boundingRect());
      const double sx = picture->rect.width() / style.pictureSize.width();
      const double sy = picture->rect.height() / style.pictureSize.height();
      const QRectF ink(picture->rect.left() + drawn.left() * sx, picture->rect.top() + drawn.top() * sy,
                       drawn.width() * sx, drawn.height() * sy);
      if (!drawn.isEmpty() && !FillsCentred(ink, clip, 0.8))
        findings << Where(style.source) + QStringLiteral(": the drawing (%1) does not fill its frame (%2) centred")
                                              .arg(Box(ink), Box(clip));
    }
  }
  std::vector<std::pair<const TextItem*, QRectF>> inks;
  for (const Shown& shown : texts) inks.emplace_back(shown.item, shown.ink);
  for (const Shown& shown : texts)
    if (const QString unused = UnusedRoom(*shown.item, inks, DefaultFrame(), captions); !unused.isEmpty())
      findings << Where(shown.item->style->source) + unused;
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[i].item->style->source == texts[j].item->style->source) continue;
      const QRectF& a = texts[i].ink;
      const QRectF& b = texts[j].ink;
      const QRectF common = a.intersected(b);
      if (common.width() > kSlack * 20 && common.height() > kSlack * 20) {
        findings << QStringLiteral("%1 \"%2\" and %3 \"%4\" print over each other")
                        .arg(Where(texts[i].item->style->source), texts[i].item->text, Where(texts[j].item->style->source),
                             texts[j].item->text);
        continue;
      }
      // Two texts on one line closer than a thin space read as one word.
      const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
      const double gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
      if (shared > 0.5 * std::min(a.height(), b.height()) && gap > -kSlack * 20 && gap < kRunTogether)
        findings << QStringLiteral("%1 \"%2\" and %3 \"%4\" run together")
                        .arg(Where(texts[i].item->style->source), texts[i].item->text, Where(texts[j].item->style->source),
                             texts[j].item->text);
    }
  return findings;
}

namespace {

// Whether `printed` can be `name` shortened: the name whole, or a beginning
// and an end of it around one "…".
bool CanBe(const QString& printed, const QString& name) {
  const QString text = printed.trimmed();
  if (text == name) return true;
  const qsizetype mark = text.indexOf(QChar(0x2026));
  if (mark < 0 || text.indexOf(QChar(0x2026), mark + 1) >= 0) return false;
  const QString head = text.left(mark), tail = text.mid(mark + 1);
  return head.size() + tail.size() < name.size() && name.startsWith(head) && name.endsWith(tail);
}

}  // namespace

QStringList AmbiguousNames(const hv::report::Document& document, const QStringList& names) {
  QStringList findings;
  for (std::size_t n = 0; n < document.pages.size(); ++n)
    for (const hv::report::PageItem& any : document.pages[n].items) {
      const auto* text = std::get_if<TextItem>(&any);
      if (!text || text->text.trimmed().isEmpty()) continue;
      QStringList fits;
      for (const QString& name : names)
        if (CanBe(text->text, name) && !fits.contains(name)) fits << name;
      if (fits.size() > 1)
        findings << QStringLiteral("page %1: %2 \"%3\" reads as any of %4")
                        .arg(n + 1)
                        .arg(Where(text->style->source), text->text, fits.join(QStringLiteral(", ")));
    }
  return findings;
}

QStringList DrawnTexts(const hv::report::PictureItem& picture) {
  if (!picture.style->picture) return {};
  hvtest::TextPlaces recorder;
  QPainter painter(&recorder);
  QPicture recording(*picture.style->picture);
  recording.play(&painter);
  painter.end();
  QStringList texts;
  for (const hvtest::TextPlaces::Drawn& drawn : recorder.drawn) texts << drawn.text;
  return texts;
}

QRectF DefaultFrame() {
  const hv::report::PageSettings page;
  return QRectF(page.leftMargin, page.topMargin, hv::report::kA4Width - page.leftMargin - page.rightMargin,
                hv::report::kA4Height - page.topMargin - page.bottomMargin);
}

namespace {

// Where an item's ink ends on the right: a text's ink (and the frame it
// prints with), a line's farther end, what shows of a shape or a picture.
double RightEdge(const hv::report::PageItem& any, const hv::report::TextMeasurer& measurer) {
  if (const auto* text = std::get_if<TextItem>(&any)) {
    double right = 0;
    if (!text->text.trimmed().isEmpty()) {
      QRectF ink = Ink(*text, measurer);
      if (const QRectF clip = text->Clip(); !clip.isNull()) ink = ink.intersected(clip);
      right = ink.isEmpty() ? 0 : ink.right();
    }
    return text->style->Framed() ? std::max(right, text->Frame().right()) : right;
  }
  if (const auto* line = std::get_if<hv::report::LineItem>(&any)) return std::max(line->from.x(), line->to.x());
  if (const auto* rich = std::get_if<hv::report::RichTextItem>(&any)) return rich->rect.right();
  const auto shown = [](const QRectF& rect, const QRectF& clip) { return clip.isNull() ? rect : rect.intersected(clip); };
  if (const auto* shape = std::get_if<hv::report::ShapeItem>(&any)) return shown(shape->rect, shape->Clip()).right();
  if (const auto* image = std::get_if<ImageItem>(&any)) return shown(image->rect, image->Clip()).right();
  if (const auto* picture = std::get_if<PictureItem>(&any)) return shown(picture->rect, picture->Clip()).right();
  return 0;
}

}  // namespace

QStringList DocumentFindings(const hv::report::Document& document, const QRectF& frame, bool shortenedCaptions) {
  QStringList findings;
  const auto measurer = hv::report::DefaultMeasurer();
  // The captions each list printed above its rows on the last page it had
  // rows on: report name -> the controls of its group headers.
  std::map<QString, std::set<QString>> captions;
  const double content = frame.left() + hv::report::kContentWidth;
  for (std::size_t n = 0; n < document.pages.size(); ++n) {
    const hv::report::Page& page = document.pages[n];
    const QString number = QStringLiteral("page %1: ").arg(n + 1);
    for (const QString& finding : PageFindings(page, shortenedCaptions)) findings << number + finding;
    std::map<QString, std::set<QString>> headersHere;
    std::set<QString> listsHere;
    // The luminaire groups' tables are fitted to the page header's rule, so
    // that they end where the page's column does; every other block keeps
    // to the content's width.
    double ruleEnd = 0;
    for (const hv::report::PageItem& any : page.items)
      if (const auto* line = std::get_if<hv::report::LineItem>(&any);
          line && hv::report::SourceOf(any).bandKind == hv::report::BandKind::PageHeader &&
          line->from.y() == line->to.y())
        ruleEnd = std::max({ruleEnd, line->from.x(), line->to.x()});
    for (const hv::report::PageItem& any : page.items) {
      const hv::report::ItemSource& source = hv::report::SourceOf(any);
      const bool ruled = ruleEnd > 0 && source.report.startsWith(QLatin1String("rptGroup"));
      const double right = ruled ? ruleEnd : content;
      // The page footer frames the page.
      if (const double end = RightEdge(any, *measurer);
          source.bandKind != hv::report::BandKind::PageFooter && end > right + kSlack)
        findings << number + Where(source) +
                        QStringLiteral(" ends %1 twips past the %2 (%3)")
                            .arg(std::lround(end - right))
                            .arg(ruled ? QStringLiteral("page header's rule") : QStringLiteral("content's width"))
                            .arg(std::lround(right - frame.left()));
      const auto* text = std::get_if<TextItem>(&any);
      if (!text || text->text.trimmed().isEmpty()) continue;
      if (source.bandKind == hv::report::BandKind::GroupHeader)
        headersHere[source.report].insert(source.band + QLatin1Char('/') + source.control);
      else if (source.bandKind == hv::report::BandKind::Detail)
        listsHere.insert(source.report);
      QRectF ink = Ink(*text, *measurer);
      if (const QRectF clip = text->Clip(); !clip.isNull()) ink = ink.intersected(clip);
      if (!ink.isEmpty() && (ink.left() < frame.left() - kSlack || ink.right() > frame.right() + kSlack ||
                             ink.top() < frame.top() - kSlack || ink.bottom() > frame.bottom() + kSlack))
        findings << number + Where(source) + QStringLiteral(": \"%1\" (%2) passes the page's frame (%3)")
                                               .arg(text->text, Box(ink), Box(frame));
    }
    for (const QString& list : listsHere) {
      const auto before = captions.find(list);
      if (before != captions.end() && !before->second.empty()) {
        const std::set<QString>& here = headersHere[list];
        QStringList missing;
        for (const QString& caption : before->second)
          if (!here.count(caption)) missing << caption;
        if (!missing.isEmpty())
          findings << number + list + QStringLiteral(" goes on without its captions ") + missing.join(QStringLiteral(", "));
      }
      if (!headersHere[list].empty()) captions[list] = headersHere[list];
    }
  }
  return findings;
}

}  // namespace hvtest::layout
