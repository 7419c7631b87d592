// The main window's group-edition bar: the readiness of the placement modes,
// the choice of the luminaire to place, the placement runs in the CAD view
// and the handling of the bar's edit tools (and of the report bar's page).
#include <QLocale>

#include "engine/photometry/fixture.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "platform/report/report_viewer.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/presenter.h"
#include "varizove/mainwindow/group_edition_model.h"
#include "varizove/mainwindow/object_dialogs.h"
#include "varizove/mainwindow/object_command_support.h"
#include "varizove/services/app_state.h"
#include "varizove/services/luminaire_record.h"
#include "varizove/services/picking.h"
#include "varizove/services/status_messages.h"

namespace varizove {

using groupedition::kBand;
using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;
using objects::Cad;
using objects::Tree;

namespace {

QString Decimal() { return QLocale().decimalPoint(); }

bool IsBarField(const QString& tool) {
  for (const char* field : {"ID_X", "ID_Y", "ID_Z", "ID_Inclination", "ID_Fixture"})
    if (tool == QLatin1String(field)) return true;
  return false;
}

// The name of a number field of the bar in a refusal.
QString BarFieldCaption(const QString& tool) {
  if (tool == QLatin1String("ID_X")) return mdlGlobal::UIText(55, QStringLiteral("X"));
  if (tool == QLatin1String("ID_Y")) return mdlGlobal::UIText(56, QStringLiteral("Y"));
  if (tool == QLatin1String("ID_Z")) return mdlGlobal::UIText(1768, QStringLiteral("Height"));
  return mdlGlobal::UIText(1769, QStringLiteral("Inclination"));
}

// The field's number; a text the field does not take fails as a value
// conversion (the placement tools stay disabled while one is there).
float FieldValue(const vedEdiradur& w, const char* tool) {
  const QString name = QString::fromLatin1(tool);
  const auto number = groupedition::BarNumber(name, w.ToolEditText(kBand, name), Decimal());
  if (!number) throw mdlGlobal::StatusError(hv::Status(hv::Code::DISP_E_TYPEMISMATCH));
  return static_cast<float>(*number);
}

// One pick of a placement run: the luminaire's origin and its aiming; false
// for the right click that ends the run.
struct Placement {
  float x0 = 0, y0 = 0;
  groupedition::Aiming aiming;
};

bool Pick(vedEdiradur& w, const QString& mode, float height, Placement& p) {
  float x = 0, y = 0, z = 0, x2 = 0, y2 = 0, z2 = 0, angle = 0;
  const auto rotation = [&](float alpha) {
    p.aiming.azimuth = groupedition::AzimuthOfDirection(alpha);
    // Read again for each luminaire: a whole number of degrees.
    p.aiming.inclination = static_cast<float>(groupedition::WholeNumber(FieldValue(w, "ID_Inclination")));
  };
  if (mode == QLatin1String("FFI")) {
    if (!mdlGlobal::PickPointFrom(p.x0, p.y0, height, x, y, z, false)) return false;
    p.aiming = groupedition::AimAt(p.x0, p.y0, height, x, y);
  } else if (mode == QLatin1String("FI")) {
    if (!mdlGlobal::PickTwoPoints(x, y, z, x2, y2, z2, false, true)) return false;
    p.x0 = x;
    p.y0 = y;
    p.aiming = groupedition::AimAt(x, y, height, x2, y2);
  } else if (mode == QLatin1String("FFR")) {
    if (!mdlGlobal::PickAngleFrom(p.x0, p.y0, height, angle, false)) return false;
    rotation(angle);
  } else if (mode == QLatin1String("FR")) {
    if (!mdlGlobal::PickPointAndAngle(x, y, z, angle, false, true)) return false;
    p.x0 = x;
    p.y0 = y;
    rotation(angle);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool vedEdiradur::IsPlacementReady(const QString& Mode) const {
  try {
    const auto text = [this](const char* tool) { return ToolEditText(kBand, QString::fromLatin1(tool)); };
    return groupedition::PlacementReady(
        Mode, {text("ID_Fixture"), text("ID_X"), text("ID_Y"), text("ID_Z"), text("ID_Inclination")}, Decimal());
  } catch (const mdlGlobal::StatusError&) {
    return false;
  }
}

void vedEdiradur::ApplyPlacementRule() {
  for (const auto& [tool, mode] : groupedition::kPlacementTools)
    ToolEnabled(QString::fromLatin1(tool), IsPlacementReady(QString::fromLatin1(mode)));
}

void vedEdiradur::SelectGroupEditionFixture(hv::Fixture& Fixture) {
  const auto chosen = objectDialogs_->ChooseMatrix(*this, mdlGlobal::RecordOfLuminaire(Fixture));
  if (!chosen) return;
  if (const QString why = mdlGlobal::PhotometryRefusal(*chosen); !why.isEmpty()) {
    // The bar keeps the luminaire it had; the user chooses again in its field.
    ToolSetFocus(kBand, QStringLiteral("ID_Fixture"));
    hv::widgets::ShowMessage(why, mdlGlobal::BrandText(51), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Error);
    return;
  }
  ThrowIfFailed(mdlGlobal::TakeLuminaireRecord(Fixture, *chosen));
  QString text = QString::fromStdU16String(Fixture.Description().value_or(u""));
  if (Fixture.ID() >= 1) text += " (" + QString::fromStdU16String(Fixture.Matrix().value_or(u"")) + ")";
  ToolEditText(kBand, QStringLiteral("ID_Fixture"), text);
  ApplyPlacementRule();
}

void vedEdiradur::PlaceLuminaireAtPoints(const QString& Mode) {
  const float height = FieldValue(*this, "ID_Z");
  if (Cad(*this).IDCfg() < 1) return;
  {
    // Released on every path, a failure inside the run included: the window
    // would be of no further use locked.
    const LockGuard lock(*this);
    Placement p;
    const bool fixed = Mode == QLatin1String("FFI") || Mode == QLatin1String("FFR");
    if (fixed) {
      p.x0 = FieldValue(*this, "ID_X");
      p.y0 = FieldValue(*this, "ID_Y");
    }
    while (Pick(*this, Mode, height, p)) {
      auto group = hv::GroupLuminaires::Create();
      ThrowIfFailed(group->Type(hv::hvSingleGroup));
      ThrowIfFailed(ValueOrThrow(group->StartPoint())->SetPosition(p.x0, p.y0, height));
      const auto fixture = ValueOrThrow(group->Fixture());
      ThrowIfFailed(groupEditionFixture_->CopyTo(fixture.get()));
      ThrowIfFailed(fixture->Azimuth(p.aiming.azimuth));
      ThrowIfFailed(fixture->Inclination(p.aiming.inclination));
      // The groups node of the active configuration: none ends the run.
      if (!Tree(*this).MoveToNode(objects::GroupsKey(Cad(*this).IDCfg()))) return;
      const std::int32_t cfg = Tree(*this).IDFirst();
      const auto groups = objects::GroupsOf(*this, cfg);
      ThrowIfFailed(mdlCollection::AddGroupToCollection(hosts_, group, *groups,
                                                        objects::GroupKind(cfg, mdlGlobal::UIText(1659))));
      hosts_.ProcessMessages();
      Cad(*this).AddGroup(ValueOrThrow(groups->ItemFromID(Tree(*this).IDSecond())), Tree(*this).IDFirst(), true);
    }
  }
  // The fields the run wrote count once the window is usable again.
  ApplyPlacementRule();
}

void vedEdiradur::EditToolChanged(const QString& band, const QString& tool) {
  (void)band;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    // While a pick holds the window locked its tools stay as the lock left them.
    if (IsBarField(tool) && lockDepth_ == 0) ApplyPlacementRule();
  });
}

void vedEdiradur::EditToolKeyDown(const QString& band, const QString& tool, int& KeyCode, int Shift) {
  (void)Shift;
  namespace key = hv::widgets::key;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    if (tool == QLatin1String("ID_Fixture") && (KeyCode == key::Insert || KeyCode == key::Delete)) {
      KeyCode = 0;
      return;
    }
    if (KeyCode != key::Left && KeyCode != key::Right) return;
    const bool right = KeyCode == key::Right;
    const QString target = groupedition::NeighbourField(tool, right);
    if (target.isEmpty()) return;
    const int start = ValueOrThrow(tlbMain_->SelStart(band, tool));
    const int length = ValueOrThrow(tlbMain_->SelLength(band, tool));
    const bool atEdge = length == 0 && start == (right ? ToolEditText(band, tool).size() : 0);
    if (!atEdge || !ToolEnabled(target)) return;
    EditToolInputEnded(band, tool);
    ToolSetFocus(kBand, target);
    KeyCode = 0;
  });
}

void vedEdiradur::EditToolKeyPress(const QString& band, const QString& tool, int& KeyAscii) {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    if (!IsBarField(tool)) return;
    const groupedition::Typed typed =
        groupedition::FilterTyped(tool, ToolEditText(band, tool), KeyAscii, Decimal());
    KeyAscii = typed.code;
    if (typed.beep) hv::widgets::Beep();
  });
}

void vedEdiradur::EditToolInputEnded(const QString& band, const QString& tool) {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    if (tool == QLatin1String("ID_Pages")) {
      if (!report_) return;
      hv::report::ReportViewer& viewer = report_->vwReport();
      const std::int32_t count = viewer.PageCount();
      if (const auto page = groupedition::RequestedPage(ToolEditText(band, tool), count, Decimal())) {
        UpdatePages(*page, count, false);
        viewer.SetCurrentPage(*page - 1);
      } else {
        UpdatePages(viewer.CurrentPage() + 1, count, false);
      }
      return;
    }
    if (const auto text = groupedition::CompletedText(tool, ToolEditText(band, tool)))
      ToolEditText(band, tool, *text);
    // A text the field does not take stays as typed, and the user hears and
    // reads why (the next keystroke clears the message).
    if (const auto refusal = groupedition::BarRefusal(tool, BarFieldCaption(tool), ToolEditText(band, tool), Decimal()))
      mdlGlobal::ShowMessage(*refusal, mdlGlobal::kError);
  });
}

}  // namespace varizove
