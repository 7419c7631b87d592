// Small value types shared by the report objects and the page model: fonts,
// colours as the layouts give them, and the names of the bands.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <utility>

namespace hv::report {

// A font as a layout names it: family, size in points, weight and slant.
// The family goes through the process-wide substitution table when the font
// is measured or drawn (fonts.h).
struct TextFont {
  TextFont(QString family = QStringLiteral("Arial"), double points = 10.0, bool bold = false, bool italic = false)
      : family(std::move(family)), points(points), bold(bold), italic(italic) {}
  QString family;
  double points;
  bool bold;
  bool italic;

  bool operator==(const TextFont&) const = default;
};

// The system colour for button shadows as the layouts and the code give it
// (COLOR_BTNSHADOW with the system-colour bit); it prints as RGB(128, 128, 128).
inline constexpr std::uint32_t kButtonShadow = 0x80000010u;

// A colour given as a 32-bit 0x00BBGGRR value (red in the lowest byte), or as
// kButtonShadow. The sections use no other system colour; any other value
// with the top byte set reads as black.
QColor ColorFromBgr(std::uint32_t value);

// The kinds of band, in the order in which a report holds them.
enum class BandKind {
  ReportHeader,
  PageHeader,
  GroupHeader,
  Detail,
  GroupFooter,
  PageFooter,
  ReportFooter,
};

// A band's page-break setting: None (0), or a new page before the band (1).
enum class NewPage { None = 0, Before = 1 };

// What a field prints in place of its own text: the running page number of
// the whole run, or the total number of pages (filled once pagination is done).
enum class PageCounter { None, PageNumber, PageCount };

enum class ShapeKind { Rectangle, Ellipse, RoundedRectangle };

}  // namespace hv::report
