// The main window's toolbar choices: the average method shown, the template
// list, the report zoom and language, the sort of the solutions and the
// result precision.
#include "engine/core/setting.h"
#include "engine/photometry/photometry_types.h"
#include "engine/project/project.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/status_messages.h"

namespace varizove {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

namespace {

const QString kGeneral = QStringLiteral("ID_General");

}  // namespace

// The list position is the subscript into kZooms, so the toolbar list and this table must keep the
// same order: entry 1 gives 75 and entry 3 gives -1. A negative position or one past the last
// entry gives no zoom, and the caller then leaves the report as it is.
std::optional<int> ZoomOfEntry(std::int32_t index) {
  static constexpr int kZooms[] = {100, 75, 50, -1, -2};
  if (index < 0 || index >= static_cast<std::int32_t>(std::size(kZooms))) return std::nullopt;
  return kZooms[index];
}

hv::hvPrecisionCode PrecisionOfKey(const QString& key) {
  // The first text the key contains, in this order ("ILE_" never wins over
  // "IL_" in a key that holds both; both are illuminance).
  static const std::pair<const char*, hv::hvPrecisionCode> kCodes[] = {
      {"IL_", hv::hvPrecisionIL}, {"ILE_", hv::hvPrecisionIL}, {"IT_", hv::hvPrecisionIN}, {"LU_", hv::hvPrecisionLU},
      {"RI_", hv::hvPrecisionRAD}, {"HC_", hv::hvPrecisionHC}, {"HS_", hv::hvPrecisionHS}};
  for (const auto& [text, code] : kCodes)
    if (key.contains(QLatin1String(text))) return code;
  // A key holding none of the texts counts as illuminance; that includes the "NOTHING" which
  // ModifyDecimalPlace passes when no node is selected.
  return hv::hvPrecisionIL;
}

void vedEdiradur::ToolComboChanged(const QString& band, const QString& tool) {
  mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  const std::int32_t index = ToolComboListIndex(band, tool);
  if (tool == QLatin1String("ID_Sort")) {
    // The list position only tells that an entry is chosen; the column and the direction come from
    // IndexSort and Ascending.
    if (solutions_ && index >= 0) solutions_->Sort(IndexSort(), Ascending());
  } else if (tool == QLatin1String("ID_Zoom")) {
    if (const std::optional<int> zoom = ZoomOfEntry(index); zoom && report_)
      report_->vwReport().SetZoom(*zoom);
  } else if (tool == QLatin1String("ID_Template")) {
    // Outside report mode the choice just stays in the list; ModeReport reads it from there when
    // the report is next made.
    if (Mode() != kModeReport || index < 0 || !panes_ || !report_) return;
    panes_->FillReportHierarchy(session_->Project(), *ValueOrThrow(rptTemplates_->Item(index)));
    report_->Regen();
  } else if (tool == QLatin1String("ID_Language")) {
    if (index < 0) return;
    // A library that cannot be created leaves the report texts empty.
    const hv::Status created = mdlGlobal::CreateReportLanguage(ToolComboList(band, tool, index), options_.folder);
    if (Mode() == kModeReport && report_) {
      mdlGlobal::ShowMessage(mdlGlobal::UIText(8001), mdlGlobal::kProgress);
      report_->Regen();
      mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    }
    // The status is checked last, so that the report has been made again and the progress text
    // cleared before a failure leaves this method.
    ThrowIfFailed(created);
  } else if (tool == QLatin1String("ID_Average")) {
    // While UpdateInternalAverage sets the list from the project, the change must not be written
    // back to the project as if the user had made it.
    if (bInternalAverage_ || !session_->Project() || index < 0) return;
    // List positions count from 0 and the methods from 1, so the first entry sets method 1;
    // UpdateInternalAverage takes the 1 off again.
    ThrowIfFailed(session_->Project()->AverageMethod(static_cast<hv::hvAverageMethod>(index + 1)));
    if (IsNodeSelected(QStringLiteral("PRJ")))
      ThrowIfFailed(mdlProject::FillProjectProperties(hosts_.Properties(), hosts_, hosts_,
                                                      session_->Project().get(), kModeDesign));
  }
}

// The first template is listed under a text of the user interface, the others under their own
// names. Positions must follow the order of the templates, because the choice is later handed to
// rptTemplates_->Item as a plain index. Without a user interface language the old list stays.
void vedEdiradur::FillTemplates(const hv::lifecycle::Templates& templates) {
  if (!mdlGlobal::UILanguage()) return;
  const QString tool = QStringLiteral("ID_Template");
  ToolComboClear(kGeneral, tool);
  std::int32_t i = 0;
  for (const hv::lifecycle::Template& t : templates)
    ToolComboAdd(kGeneral, tool, i++ == 0 ? mdlGlobal::UIText(1779) : QString::fromStdU16String(t.Name));
  if (ToolComboListCount(kGeneral, tool) > 0) ToolComboListIndex(kGeneral, tool, 0);
}

void vedEdiradur::UpdateInternalAverage() {
  if (!session_->Project()) return;
  // The flag goes down on every path: a failed selection must not leave the
  // average choice deaf to the user.
  struct Internal {
    bool& flag;
    explicit Internal(bool& f) : flag(f) { flag = true; }
    ~Internal() { flag = false; }
  } internal(bInternalAverage_);
  ToolComboListIndex(kGeneral, QStringLiteral("ID_Average"), session_->Project()->AverageMethod() - 1);
}

void vedEdiradur::ModifyDecimalPlace(bool Increase) {
  QString key = QStringLiteral("NOTHING");
  if (panes_) {
    const hv::widgets::TreeModel& tree = panes_->Tree();
    if (tree.HoldsNodes() && tree.Valid(tree.SelectedNode())) key = tree.Key(tree.SelectedNode());
  }
  const hv::hvPrecisionCode code = PrecisionOfKey(key);
  hv::Setting& setting = hv::EngineSetting();
  const std::int32_t precision = ValueOrThrow(setting.Precision(code));
  // The precision stays between 0 and 3: at 2 an increase gives 3, at 3 it does nothing, and a
  // decrease at 0 does nothing either.
  if (Increase && precision < 3) ThrowIfFailed(setting.Precision(code, precision + 1));
  if (!Increase && precision > 0) ThrowIfFailed(setting.Precision(code, precision - 1));
}

}  // namespace varizove
