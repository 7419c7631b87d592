// TreePanes: the row buttons of the properties pane. Each asks the user by the
// row key, writes the answer into the sheet's rows and routes the key through
// ModifyObject as a typed edit would be.
#include <array>
#include <cmath>
#include <utility>

#include "controls/browser/properties_browser.h"
#include "engine/hvcompute.h"
#include "platform/widgets/presenter.h"
#include "varizove/dialogs/frm_directions.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/design_view.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/luminaire_record.h"
#include "varizove/services/picking.h"
#include "varizove/sheets/sheet_rows.h"
#include "varizove/tree/tree_keys.h"
#include "varizove/tree/tree_panes.h"

namespace mdlTree {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

namespace {

// The luminaire rows of a group sheet and of a standard-project sheet (the
// latter followed by the luminaire's suffix).
enum LuminaireRow {
  kID,
  kMATRIX,
  kFILENAME,
  kMATDES,
  kFMT,
  kFLUX,
  kMF,
  kIP,
  kPC,
  kCC,
  kLDF,
  kLMF,
  kSOURCE,
  kWATTAGE,
  kINCLABO,
  kCATALOG,
  kCOMMENT,
  kPICTURE,
  kCATEGORY,
  // Not a row but the count that sizes kLuminaireKeys, so a new row goes before it.
  kLuminaireRows
};
// Indexed by LuminaireRow, so the pairs must stay in the enum's order. A row added to the enum
// without a pair here still compiles and leaves null key names at the end.
constexpr std::array<std::pair<const char*, const char*>, kLuminaireRows> kLuminaireKeys{{
    {"ID", "FID"},
    {"MATRIX", "FMAT"},
    {"FILENAME", "FFILE"},
    {"MATDES", "FDES"},
    {"FMT", "FFMT"},
    {"FLUX", "FFLU"},
    {"MF", "FMF"},
    {"IP", "FIP"},
    {"PC", "FPC"},
    {"CC", "FCC"},
    {"LDF", "FLDF"},
    {"LMF", "FLMF"},
    {"SOURCE", "FSOURCE"},
    {"WATTAGE", "FWATTAGE"},
    {"INCLABO", "FINCLABO"},
    {"CATALOG", "FCATALOG"},
    {"COMMENT", "FCOMMENT"},
    {"PICTURE", "FPICTURE"},
    {"CATEGORY", "FCATEGORY"},
}};

// The rows a point pick writes, by button key.
constexpr std::array<std::pair<const char*, const char*>, 5> kPointRows{{
    {"START", "START"},
    {"POSITION", "OBSERVER"},
    {"ESTART", "ESTART"},
    {"ISTART", "ISTART"},
    {"END", "END"},
}};

// Typed access to the sheet's rows in which a failed read or write becomes a throw, so RowButton
// can chain calls without checking each one. It holds a reference and must not outlive the grid.
class Rows {
 public:
  explicit Rows(mdlSheet::SheetGrid& grid) : grid_(grid) {}
  QVariant Value(const QString& key) const { return ValueOrThrow(grid_.Value(key)); }
  float Single(const QString& key) const { return ValueOrThrow(mdlSheet::RowSingle(grid_, key)); }
  QString Text(const QString& key) const { return Value(key).toString(); }
  std::int32_t Long(const QString& key) const {
    bool ok = false;
    const int v = Value(key).toInt(&ok);
    // A value that does not convert to an integer throws here; without the check toInt would pass
    // it on as 0, which is a meaningful ID and type below.
    if (!ok) throw mdlGlobal::StatusError(hv::Code::DISP_E_TYPEMISMATCH);
    return v;
  }
  void Set(const QString& key, const QVariant& value) {
    ThrowIfFailed(grid_.SetValue(true, key, value));
  }

 private:
  mdlSheet::SheetGrid& grid_;
};

QString S(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A picked angle within 0.0001 of 360 is 0.
float Turn(float angle) { return std::fabs(angle - 360.0f) < 0.0001f ? 0.0f : angle; }

}  // namespace

// Tests the key against one button after another, and each branch returns. Every branch asks
// first, then writes the rows, then routes, because the Modify procedures are handed the same grid
// and must find the new values in it. Where a pick or the luminaire choice reports a cancel, the
// method returns before any row is written. A key that no branch knows does nothing.
void TreePanes::RowButton(const QString& Key) {
  Rows rows(host_.Properties());
  const auto L = [](const char* key) { return QString::fromLatin1(key); };

  if (Key == L("AZIMUTH")) {
    const float x = rows.Single(L("STARTX")), y = rows.Single(L("STARTY")),
                z = rows.Single(L("STARTZ"));
    if (rows.Text(L("OBJECT")) != L("Group")) return;
    float a = rows.Single(L("AZIMUTH"));
    if (!mdlGlobal::PickAzimuth(x, y, z, a, true)) return;
    // Relative to the group's rotation, except for a single luminaire; no
    // bringing into a range.
    const float azimuth =
        rows.Long(L("TYPE")) == 4 ? 90.0f - a : 90.0f - a + rows.Single(L("ROTATION"));
    // With a picked angle of 30 and a group rotation of 45 the row gets 90 - 30 + 45 = 105; for
    // type 4 it gets 60. A picked 200 on type 4 is stored as -110.
    rows.Set(L("AZIMUTH"), azimuth);
    Route(Key, azimuth);
    return;
  }

  if (Key == L("ROTATION")) {
    const QString kind = rows.Text(L("OBJECT"));
    const bool gridOrGroup = kind == L("Grid") || kind == L("Group");
    if (!gridOrGroup && kind != L("Obstruct") && kind != L("Shape")) return;
    // Only grid and group sheets have their TYPE row read; 0 stands in for the other two kinds and
    // is never tested for them.
    const std::int32_t type = gridOrGroup ? rows.Long(L("TYPE")) : 0;
    if (gridOrGroup && (type < 1 || type > 3)) return;
    const float x = rows.Single(L("STARTX")), y = rows.Single(L("STARTY"));
    // The shape sheet has no height row: the figure stands at the shape's own height.
    float z = 0.0f;
    if (kind == L("Shape")) {
      // The shape is found through the selected node's key, so the sheet shown must belong to the
      // selected node.
      const auto shape = ValueOrThrow(host_.Session().Project()->Shapes()->ItemFromID(IDFirst()));
      z = ValueOrThrow(shape->StartPoint())->z();
    } else {
      z = rows.Single(L("STARTZ"));
    }
    const float sizeX = rows.Single(L("SIZEX"));
    // For a grid or group of type 1 the second size is 0 and the SIZEY row is not read.
    const float sizeY = gridOrGroup && type == 1 ? 0.0f : rows.Single(L("SIZEY"));
    float angle = rows.Single(L("ROTATION"));
    const bool picked = gridOrGroup && type == 3
                            ? mdlGlobal::PickArcOrientation(x, y, z, sizeX, sizeY, angle, true)
                            : mdlGlobal::PickOrientation(x, y, z, sizeX, sizeY, angle, true);
    if (!picked) return;
    // Normalised before both the row and the route, so the two agree: 359.99995 becomes 0, while
    // 359.9 stays as it is.
    angle = Turn(angle);
    rows.Set(Key, angle);
    Route(Key, angle);
    return;
  }

  if (Key == L("EROTATION") || Key == L("IROTATION")) {
    // Masks are drawn at height 0.
    const QString p = Key.left(1);
    // The key's first letter selects the set of rows: EROTATION reads ESTARTX, ESTARTY, ESIZEX and
    // ESIZEY, and IROTATION the same names with I.
    float angle = rows.Single(p + L("ROTATION"));
    if (!mdlGlobal::PickOrientation(rows.Single(p + L("STARTX")), rows.Single(p + L("STARTY")), 0.0f,
                               rows.Single(p + L("SIZEX")), rows.Single(p + L("SIZEY")), angle,
                               true))
      return;
    angle = Turn(angle);
    rows.Set(Key, angle);
    Route(Key, angle);
    return;
  }

  for (const auto& [button, prefix] : kPointRows) {
    // The button key and the row prefix can differ: POSITION writes OBSERVERX and OBSERVERY, while
    // START writes STARTX and STARTY.
    if (Key != L(button)) continue;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (!mdlGlobal::PickPoint(x, y, z, true)) return;
    // In plan only: the height rows keep the object's height.
    rows.Set(L(prefix) + L("X"), x);
    rows.Set(L(prefix) + L("Y"), y);
    // Two coordinates do not fit into one value, so the 0 is only a filler and the picked point
    // travels in the rows just written.
    Route(Key, 0);
    return;
  }

  if (Key == L("COLOR")) {
    const auto colour = static_cast<std::uint32_t>(rows.Long(L("COLOR")));
    rows.Set(Key, static_cast<std::int32_t>(mdlGlobal::ChooseCadColor(colour)));
    // The value is read back from the row, so the edit receives what the grid now holds.
    Route(L("COLOR"), rows.Value(L("COLOR")));
    return;
  }

  if (Key == L("DVALUES")) {
    const QString chosen = varizove::EditDirections(rows.Single(L("STARTX")), rows.Single(L("STARTY")),
                                                    rows.Single(L("STARTZ")), rows.Text(L("DVALUES")),
                                                    host_.DialogOwner());
    rows.Set(L("DVALUES"), chosen);
    Route(L("DVALUES"), chosen);
    return;
  }

  // MATRIX is the button of a group sheet; the FMAT keys belong to the luminaires of a
  // standard-project sheet. Both share the code below and differ only in their row names.
  const bool group = Key == L("MATRIX");
  if (!group && Key != L("FMAT") && Key != L("FMAT2") && Key != L("FMAT3") && Key != L("FMAT4"))
    return;
  // Drops the four letters of FMAT: FMAT2 leaves "2" and FMAT leaves nothing. The flux row is then
  // FLUX for a group, FFLU for FMAT and FFLU2 for FMAT2.
  const QString suffix = group ? QString() : Key.mid(4);
  const auto row = [&](LuminaireRow r) {
    return group ? L(kLuminaireKeys[r].first) : L(kLuminaireKeys[r].second) + suffix;
  };
  hv::selection::hvFixture current;
  current.ID = rows.Long(row(kID));
  // An ID of 0 means no luminaire yet, so the dialog gets a default-constructed one and the other
  // rows are not read. A positive ID is described by its number, a negative one by its file name.
  if (current.ID != 0) {
    if (current.ID > 0) current.Number = S(rows.Text(row(kMATRIX)));
    if (current.ID < 0) current.Filename = S(rows.Text(row(kFILENAME)));
    current.Description = S(rows.Text(row(kMATDES)));
    // The row counts from 0 and the luminaire's format from 1, so row value 2 is read as 3. The
    // write below subtracts the 1 again; change both together.
    current.Fmt = rows.Long(row(kFMT)) + 1;
    current.Flux = rows.Single(row(kFLUX));
    current.MF = rows.Single(row(kMF));
    current.IP = rows.Long(row(kIP));
    current.PC = rows.Long(row(kPC));
    current.CC = rows.Long(row(kCC));
    current.LDF = rows.Single(row(kLDF));
    current.LMF = rows.Single(row(kLMF));
    current.Source = S(rows.Text(row(kSOURCE)));
    current.Wattage = rows.Long(row(kWATTAGE));
    current.InclinationInLab = rows.Single(row(kINCLABO));
    current.Catalog = S(rows.Text(row(kCATALOG)));
    current.Comment = S(rows.Text(row(kCOMMENT)));
    current.PictureName = S(rows.Text(row(kPICTURE)));
    current.Category = rows.Long(row(kCATEGORY));
  }
  QWidget* owner = host_.DialogOwner();
  const std::optional<hv::selection::hvFixture> chosen =
      mdlGlobal::ChooseMatrix(host_.MatrixContext(), current, owner);
  if (!chosen) return;
  // Checked before the first write, so a refused luminaire cannot leave the rows half replaced.
  if (const QString why = mdlGlobal::PhotometryRefusal(*chosen); !why.isEmpty()) {
    // The rows keep the luminaire they show; the row where it is chosen has
    // the focus under the message.
    hv::browser::PropertiesBrowser& grid = host_.lstProperties();
    (void)grid.CurrentKey(row(kMATRIX));
    grid.setFocus(Qt::OtherFocusReason);
    hv::widgets::ShowMessage(why, grid.window()->windowTitle(), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Error);
    return;
  }
  const hv::selection::hvFixture& f = *chosen;
  // All the rows are rewritten, number and file name included whatever the sign of the ID, so
  // nothing of the previous luminaire remains beside the new one.
  rows.Set(row(kID), f.ID);
  rows.Set(row(kMATRIX), S(f.Number));
  rows.Set(row(kFILENAME), S(f.Filename));
  rows.Set(row(kMATDES), S(f.Description));
  rows.Set(row(kFMT), f.Fmt - 1);
  rows.Set(row(kFLUX), f.Flux);
  rows.Set(row(kMF), f.MF);
  rows.Set(row(kIP), f.IP);
  rows.Set(row(kPC), f.PC);
  rows.Set(row(kCC), f.CC);
  rows.Set(row(kLDF), f.LDF);
  rows.Set(row(kLMF), f.LMF);
  rows.Set(row(kSOURCE), S(f.Source));
  rows.Set(row(kWATTAGE), f.Wattage);
  rows.Set(row(kINCLABO), f.InclinationInLab);
  rows.Set(row(kCATALOG), S(f.Catalog));
  rows.Set(row(kCOMMENT), S(f.Comment));
  rows.Set(row(kPICTURE), S(f.PictureName));
  rows.Set(row(kCATEGORY), f.Category);
  // One route after the last row, so the edit sees the complete luminaire. The key is F plus the
  // suffix: FMAT3 routes "F3", while MATRIX and FMAT both route "F" and are told apart by the
  // selected node's kind.
  Route(L("F") + suffix, QString());
}

}  // namespace mdlTree
