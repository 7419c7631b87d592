// A design view that writes down every call the picture sections make of it,
// keeps a view state they can read and write, frames a zoom to grid `i` as
// centre (10 i, 5 i) and height 20 (width 40), and throws at the call named
// by `failAt`.
#pragma once

#include <QString>
#include <QStringList>

#include "base/status.h"
#include "varizove/report/design_view.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports::test {

// Lets a test check which calls a section makes, in what order and with what arguments. Setters,
// commands, zooms and result calls go through Call, which appends a text to `calls` and may throw.
// The setters call it before they store anything, so a failed call is logged but leaves its field
// as it was. Plain getters write nothing, so reading the state leaves no trace in the log.
class RecordingDesignView final : public DesignView {
 public:
  cad::ViewAngles Orientation() const override { return orientation; }
  void Orientation(const cad::ViewAngles& a) override {
    Call(QStringLiteral("Orientation=%1,%2,%3").arg(a[0]).arg(a[1]).arg(a[2]));
    orientation = a;
  }
  cad::Vec3 Target() const override { return target; }
  void Target(cad::Vec3 t) override {
    Call(QStringLiteral("Target=%1,%2,%3").arg(t.x).arg(t.y).arg(t.z));
    target = t;
  }
  cad::Vec2 Centre() const override { return centre; }
  void Centre(cad::Vec2 c) override {
    Call(QStringLiteral("Centre=%1,%2").arg(c.x).arg(c.y));
    centre = c;
  }
  double Height() const override { return height; }
  void Height(double h) override {
    Call(QStringLiteral("Height=%1").arg(h));
    height = h;
  }
  // Derived rather than stored, so a change of Height changes it too: the initial 70 gives 140.
  double Width() const override { return 2 * height; }
  bool RunViewCommand(std::string_view name) override {
    // The bare command name is the whole log text, so `failAt` can name a command directly.
    Call(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    return true;
  }
  void Zoom(std::string_view kind, const cad::ZoomArg& first, const cad::ZoomArg& second) override {
    // A point is logged as "x,y" and anything else as one number, so the log tells the two kinds
    // apart.
    const auto arg = [](const cad::ZoomArg& a) {
      return a.kind == cad::ZoomArg::Kind::Point ? QStringLiteral("%1,%2").arg(a.point.x).arg(a.point.y)
                                                 : QString::number(a.number);
    };
    // Only logged: unlike ZoomGridOrSpacing, this leaves `centre` and `height` alone.
    Call(QStringLiteral("Zoom %1 %2 %3").arg(QLatin1String(kind.data(), static_cast<int>(kind.size())),
                                             arg(first), arg(second)));
  }
  // The user coordinates are the world ones moved by (1000, 0).
  void WorldToUser(cad::Vec3& p) override {
    Call(QStringLiteral("WorldToUser"));
    // The caller's point is changed in place, so (1, 2, 3) becomes (1001, 2, 3).
    p.x += 1000;
  }
  QImage RenderWindow(int width, int height, cad::Vec2 lowerLeft, cad::Vec2 upperRight,
                      bool& simplified) const override {
    // Set before the call is logged, so the caller's flag has a value even when Call throws.
    simplified = false;
    // Rendering is const but must still be logged; the cast is valid as long as the view itself is
    // not declared const.
    const_cast<RecordingDesignView*>(this)->Call(QStringLiteral("Render %1x%2 %3,%4 %5,%6")
                                                     .arg(width)
                                                     .arg(height)
                                                     .arg(lowerLeft.x)
                                                     .arg(lowerLeft.y)
                                                     .arg(upperRight.x)
                                                     .arg(upperRight.y));
    QImage picture(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; the flat fill gives tests one known colour.
    picture.fill(Qt::darkCyan);
    return picture;
  }
  void Refresh() override { Call(QStringLiteral("Refresh")); }

  std::int32_t ChangeConfiguration(std::int32_t id) override {
    Call(QStringLiteral("ChangeConfiguration(%1)").arg(id));
    // Returns the id that was active, so a caller can put it back: the first change, to 4, returns
    // -1 and the next returns 4.
    const std::int32_t before = active;
    active = id;
    return before;
  }
  void ShowGrids(bool visible) override { Call(QStringLiteral("ShowGrids(%1)").arg(visible)); }
  void ShowGrid(std::int32_t id, bool visible) override { Call(QStringLiteral("ShowGrid(%1,%2)").arg(id).arg(visible)); }
  void RemoveResult() override { Call(QStringLiteral("RemoveResult")); }
  void AddResult(std::int32_t iGrid, const std::shared_ptr<hv::Grids>&, const std::shared_ptr<hv::Masks>&,
                 const std::string& key, std::int32_t iCfg, std::int32_t iExt, std::int32_t code,
                 const QString& pattern, bool visible) override {
    // The grids and masks are left out of the log; only the plain values are written.
    Call(QStringLiteral("AddResult(%1,%2,%3,%4,%5,%6,%7)")
             .arg(iGrid)
             .arg(QString::fromStdString(key))
             .arg(iCfg)
             .arg(iExt)
             .arg(code)
             .arg(pattern)
             .arg(visible));
  }
  void AddResult2(std::int32_t iGrid, const std::shared_ptr<hv::Grids>&, const std::shared_ptr<hv::Masks>&,
                  const std::string& key, std::int32_t iCfg, std::int32_t iExt, std::int32_t code,
                  const QString& pattern, bool visible) override {
    // Logged under its own name, so `failAt` set to "AddResult" does not stop this call.
    Call(QStringLiteral("AddResult2(%1,%2,%3,%4,%5,%6,%7)")
             .arg(iGrid)
             .arg(QString::fromStdString(key))
             .arg(iCfg)
             .arg(iExt)
             .arg(code)
             .arg(pattern)
             .arg(visible));
  }
  void ZoomGridOrSpacing(const std::shared_ptr<hv::Project>&, std::int32_t index) override {
    Call(QStringLiteral("ZoomGridOrSpacing(%1)").arg(index));
    // Each index has its own centre, so `centre` tells which grid was framed last: index 2 gives
    // (20, 10).
    centre = {10.0 * index, 5.0 * index};
    height = 20;
  }

  QStringList calls;
  QString failAt;  // a call's text up to its first "(" or "=" or " "
  cad::ViewAngles orientation{0.1, 0.2, 0.3};
  cad::Vec3 target{1, 2, 3};
  cad::Vec2 centre{50, 60};
  double height = 70;
  std::int32_t active = -1;

 private:
  void Call(const QString& text) {
    // Logged before the check below, so a failing call is the last entry.
    calls << text;
    // Cuts the text at the first separator: "Target=1,2,3" gives "Target".
    const QString name = text.section(QRegularExpression(QStringLiteral("[(= ]")), 0, 0);
    if (!failAt.isEmpty() && name == failAt)
      throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("%1 failed.").arg(name));
  }
};

}  // namespace hv::reports::test
