// The frame shared by the three diagram controls: stock properties, the
// changed-since-saved flag and property-change listeners, the Click event,
// Refresh, the ambient user mode, printing, drawing into a caller's painter,
// persistence and dispatch of properties by DISPID.
//
// A control is plain data plus behaviour; DiagramWidget hosts it in a window,
// and the drawing functions paint it on any QPainter without a widget.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/photometric/enums.h"
#include "controls/photometric/picture.h"
#include "controls/photometric/variant.h"

class QIODevice;
class QPainter;
class QPrinter;
class QWidget;

namespace hv::photometric {

// Stock DISPIDs of the platform's control contract.
namespace dispid {
constexpr int BackColor = -501;
constexpr int Font = -512;
constexpr int Enabled = -514;
constexpr int Window = -515;
constexpr int Picture = -523;
}  // namespace dispid

// Receives property-change notifications; may veto edits that ask first.
class PropertyNotifySink {
 public:
  virtual ~PropertyNotifySink() = default;
  virtual bool OnRequestEdit(int /*dispid*/) { return true; }
  virtual void OnChanged(int /*dispid*/) {}
};

// The standard pages a property frame shows beside the control's own page.
enum class PropertyPageKind { Own, Color, Font, Picture };

// Property categories of a host's categorised property list: the control's
// own "Graph" and "Title", and the platform's standard ones it uses.
namespace category {
constexpr int Font = -3;
constexpr int Appearance = -5;
constexpr int Graph = 1;
constexpr int Title = 2;
}  // namespace category

// One persisted property: its bag name, DISPID and stored type.
struct PersistedProperty {
  const char* name;
  int dispid;
  VarType type;
};

// Gives the printer PrintOut prints on, or none (a cancelled dialog, no
// default printer). `showDialog` asks the user first.
using PrinterSource = std::function<std::unique_ptr<QPrinter>(bool showDialog)>;

class DiagramControl : public std::enable_shared_from_this<DiagramControl> {
 public:
  virtual ~DiagramControl();

  // ---- stock properties
  std::uint32_t BackColor() const { return backColor_; }
  void BackColor(std::uint32_t v);
  FontRef Font() const { return font_; }
  void Font(const FontRef& f);         // stores a copy
  void PutRefFont(const FontRef& f);   // stores the object itself
  bool Enabled() const { return enabled_; }
  void Enabled(bool v);
  QWidget* Window() const { return window_; }
  PictureRef Picture() const { return picture_; }
  void Picture(const PictureRef& p);        // stores a copy
  void PutRefPicture(const PictureRef& p);  // stores the object itself

  // ---- members every diagram has (their DISPIDs differ per control)
  hvAppearanceDiagram Appearance() const { return appearance_; }
  void Appearance(hvAppearanceDiagram v);
  bool Border() const { return border_; }
  void Border(bool v);
  QString TitleOfGraph() const { return titleOfGraph_; }
  void TitleOfGraph(const QString& v);
  QString Comment() const { return comment_; }
  void Comment(const QString& v);
  FontRef FontOfTitle() const { return fontOfTitle_; }
  // Both ask the listeners first and answer S_FALSE when one refuses.
  Status FontOfTitle(const FontRef& f);
  Status PutRefFontOfTitle(const FontRef& f);

  // The decimal mark the diagram's numbers are written with: "." unless the
  // host prints them beside numbers of another mark (a report in German).
  const QString& DecimalMark() const { return decimalMark_; }
  void DecimalMark(const QString& mark) { decimalMark_ = mark.isEmpty() ? QStringLiteral(".") : mark; }
  // `value` with `decimals` places in the diagram's decimal mark, right-
  // justified to `width` characters when one is given.
  QString Fixed(double value, int decimals, int width = 0) const;

  // The host's ambient user mode: false without a host that says otherwise.
  bool UserMode() const { return userMode_.value_or(false); }
  Status Refresh();
  Status ShowPropertiesPage();
  // Prints on one page with 20 mm margins.
  Status PrintOut(bool showDialog, bool printBackColor);
  // Draws as on the screen into (xo, yo)-(xe, ye); S_OK whatever the drawing says.
  Status PrintTo(QPainter& painter, int xo, int yo, int xe, int ye);

  // The drawing routine shared by every entry point.
  virtual Status DrawDiagram(QPainter& painter, const QRect& rect, bool screen,
                             bool background) const = 0;

  // ---- host side (the parts of the control contract a host drives)
  void SetAmbientUserMode(std::optional<bool> userMode) { userMode_ = userMode; }
  void AttachWindow(QWidget* window) { window_ = window; }
  // Called by Refresh when no window is attached (a report or a view that caches).
  void SetViewChanged(std::function<void()> f) { viewChanged_ = std::move(f); }
  void SetPrinterSource(PrinterSource source) { printerSource_ = std::move(source); }
  // Extent in HIMETRIC; raised to at least 2000 by 1000 when set.
  QSize Extent() const { return extent_; }
  void SetExtent(QSize himetric);
  // The client size in pixels: the window's, or the extent's at screen resolution.
  QSize ClientSize() const;

  // Click fires only while Enabled, to every listener in connection order.
  int AdviseClick(std::function<void(int button)> listener);
  void UnadviseClick(int cookie);
  void FireClick(int button);
  int AdvisePropertyNotify(PropertyNotifySink* sink);
  void UnadvisePropertyNotify(int cookie);

  // ---- persistence
  bool IsDirty() const { return dirty_; }
  Status InitNew();
  Status Load(QIODevice& in);
  Status Save(QIODevice& out, bool clearDirty);
  Status LoadFromBag(const std::vector<std::pair<QString, Variant>>& bag);
  Status SaveToBag(std::vector<std::pair<QString, Variant>>& bag, bool clearDirty);

  // ---- dispatch by DISPID (what the property pages and persistence use)
  virtual Result<Variant> GetProperty(int dispid) const;
  virtual Status PutProperty(int dispid, const Variant& value);

  // ---- per-control facts
  virtual QString PrintDocumentName() const = 0;
  virtual std::vector<PropertyPageKind> PropertyPages() const = 0;
  virtual const std::vector<PersistedProperty>& PersistedProperties() const = 0;
  int FontOfTitleDispid() const { return ids_.fontOfTitle; }
  // The category of a property; E_FAIL for a property in none.
  Result<int> MapPropertyToCategory(int dispid) const;
  // "Graph" and "Title"; E_FAIL for the platform's own categories.
  static Result<QString> GetCategoryName(int category);
  // The control's short type name, the caption of its property frame.
  virtual QString TypeName() const = 0;

 protected:
  struct CommonDispids {
    int appearance, border, titleOfGraph, comment, fontOfTitle;
  };
  explicit DiagramControl(CommonDispids ids);
  // Mark changed, notify the listeners, repaint.
  void Changed(int dispid);
  bool RequestEdit(int dispid) const;
  // The control's own properties of the "Graph" and "Title" categories.
  virtual std::vector<int> GraphProperties() const = 0;
  virtual std::vector<int> TitleProperties() const = 0;
  virtual std::vector<int> AppearanceProperties() const { return {ids_.appearance, ids_.border}; }
  // The control's own defaults of an empty initialisation.
  virtual void InitNewDefaults() {}

  template <class T, class U>
  void Put(T& field, const U& value, int id) {
    if (Same(field, value)) return;
    field = value;
    Changed(id);
  }

 private:
  Status LoadValue(const PersistedProperty& p, const Variant& v);
  template <class T, class U>
  static bool Same(const T& a, const U& b) { return a == b; }
  // A null text and an empty one differ (a saved state keeps them apart).
  static bool Same(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

  CommonDispids ids_;
  std::uint32_t backColor_ = 0xFFFFFF;
  FontRef font_;
  FontRef fontOfTitle_;
  bool enabled_ = false;
  PictureRef picture_;
  hvAppearanceDiagram appearance_ = hv3DDiagram;
  bool border_ = true;
  QString titleOfGraph_;
  QString comment_;
  QString decimalMark_ = QStringLiteral(".");

  std::optional<bool> userMode_;
  QWidget* window_ = nullptr;
  std::function<void()> viewChanged_;
  PrinterSource printerSource_;
  QSize extent_{2000, 1000};
  bool dirty_ = false;
  bool initialised_ = false;
  int nextCookie_ = 1;
  std::vector<std::pair<int, std::function<void(int)>>> clickListeners_;
  std::vector<std::pair<int, PropertyNotifySink*>> notifySinks_;
};

// The default body and title font: the platform's sans-serif at 8 points.
QFont DefaultDiagramFont();
// Colour of the platform's colour type (0x00BBGGRR, or 0x800000nn for a
// system colour) as a plain colour.
QColor TranslateColor(std::uint32_t color);
// 20 mm margins on a page: the printable rectangle in device pixels, given
// the margin m, the physical offsets, the paper size and the printable size.
QRect PrintArea(int m, int ox, int oy, int pw, int ph, int hr, int vr);
// The default source: the print dialog, or the system's default printer.
std::unique_ptr<QPrinter> DefaultPrinter(bool showDialog);

}  // namespace hv::photometric
