// The bands and tools of the main window's toolbar control, as one table: for
// every band its kind and dock side, for every tool its kind, its place (a
// separator line before it, the band a submenu opens), its design caption and
// how the load captions it from the user-interface library.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <cstdint>

#include "platform/widgets/toolbar_control.h"

namespace varizove {

enum class CaptionRule {
  Text,   // the library's text of `text`
  Label,  // that text followed by " :"
  Keep,   // never captioned: the design caption stays
  Fixed,  // always the design caption, set as caption and tooltip
};

struct ToolRow {
  QString name;
  hv::widgets::ToolKind kind = hv::widgets::ToolKind::Button;
  std::int32_t text = 0;  // the library number (Text and Label)
  CaptionRule rule = CaptionRule::Text;
  QString design;  // the design caption (English)
  bool separatorBefore = false;
  QString opens;  // a submenu's band
};

struct BandRow {
  QString name;
  hv::widgets::BandKind kind = hv::widgets::BandKind::Toolbar;
  hv::widgets::DockSide side = hv::widgets::DockSide::Top;
  QList<ToolRow> tools;
};

// The whole layout, bands in building order.
const QList<BandRow>& MainToolTable();

// The menu bar's captions, each reachable with Alt: a caption without a
// mnemonic ("&") gets one on its first letter that no other caption uses
// (its first letter when every letter is taken).
QStringList WithMnemonics(const QStringList& captions);
// The same as the toolbar control takes it, with every tool's picture and
// standard keys.
hv::widgets::ToolbarLayout MainToolbarLayout();
// A tool's picture (none for a tool without one) and keys: the platform's
// standard keys of its action, else the key the common desktops give it.
QIcon ToolIcon(const QString& tool);
QList<QKeySequence> ToolKeys(const QString& tool);

// Tools a lock leaves as they are: the CAD view's navigation and snaps, and
// nameless tools.
bool KeptByLock(const QString& tool);

}  // namespace varizove
