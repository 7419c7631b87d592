/*
 * Holds the state of a report section and the helpers that sections share for texts, numbers and
 * file names. A builder makes a section and sets members on it by name, which can be read back by
 * the same name; sections with one row per item install a fetch hook that moves a counter. The
 * helpers turn absent values into empty texts and files not found into an empty path, so callers
 * test for emptiness.
 */
#include "varizove/report/section_frame.h"

#include <QFileInfo>
#include <QStringList>

#include <filesystem>

#include "catalog/db/catalog_files.h"
#include "engine/core/setting.h"
#include "platform/widgets/desktop.h"
#include "varizove/services/app_state.h"
#include "varizove/services/documents.h"

namespace hv::reports {

Section::Section(QString name, SectionContext context) : report::Report(std::move(name)), context_(std::move(context)) {
  // The view is copied now: the composer moves on to the next block right
  // after making the section.
  if (context_.sv) view_ = *context_.sv;
  // The pointer refers to the composer's own view, so it is cleared once copied; later code must
  // read View() and not Context().sv.
  context_.sv = nullptr;
}

// Setting a name again overwrites the value in place, so the member keeps its first position in
// Members().
void Section::SetMember(const QString& name, const QVariant& value) {
  for (auto& member : members_) {
    if (member.first == name) {
      member.second = value;
      return;
    }
  }
  members_.emplace_back(name, value);
}

QVariant Section::Member(const QString& name) const {
  for (const auto& member : members_) {
    if (member.first == name) return member.second;
  }
  return {};
}

void Section::FetchRows(std::function<std::int32_t()> count) {
  counter_ = 0;
  // The hook captures this and must not outlive the section. With a count of 2, the first two
  // fetches move the counter to 1 and 2 and the third ends the data; the counter then stays at 2
  // until FetchRows is called again.
  events.fetchData = [this, count = std::move(count)](bool& endOfData) {
    if (counter_ >= count()) {
      endOfData = true;
      return;
    }
    ++counter_;
  };
}

QString ReportText(std::int32_t id) { return mdlGlobal::ReportText(id); }
QString CaptionText(std::int32_t id) { return ReportText(id) + QStringLiteral(" :"); }

QString NumberText(std::optional<double> value, const QString& pattern) {
  if (!value) return {};
  return hv::widgets::FormatNumber(*value, pattern);
}

QString PrecisionNumberText(std::optional<double> value, hvPrecisionCode code) {
  if (!value) return {};
  const auto pattern = hv::EngineSetting().PrecisionText(code);
  return NumberText(value, pattern ? PlainText(*pattern) : QStringLiteral("0"));
}

QString PlainText(const hv::Text& text) { return text ? QString::fromStdU16String(*text) : QString(); }

QString PictureFile(const QString& folder, const QString& name) {
  QString relative = name;
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Tested after the backslashes are turned, so a leading "\" counts as absolute too. A colon in
  // second place catches drive names such as "C:".
  if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) ||
      (relative.size() > 1 && relative.at(1) == QLatin1Char(':')))
    return {};
  const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Whole parts are compared: "a/../b.png" is refused, "a..b.png" is not.
  if (parts.isEmpty() || parts.contains(QStringLiteral(".."))) return {};

  QString base = folder;
  while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))) base.chop(1);
  // An empty folder gets no separator, which would turn the name into a path from the root.
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  const QString joined = base + parts.join(QLatin1Char('/'));
  const QFileInfo exact(joined);
  if (exact.isFile()) return joined;
  // Only the last part is matched without regard to case; folders within the name are used as they
  // are spelled.
  const std::filesystem::path found =
      hv::catalog::FindFileNoCase(exact.absolutePath().toStdString(), parts.last().toStdString());
  return found.empty() ? QString() : QString::fromStdString(found.string());
}

QString DocumentFile(const QString& folder, const QString& name) {
  return mdlGlobal::IsCatalogueDocumentName(name) ? PictureFile(folder, name) : QString();
}

}  // namespace hv::reports
