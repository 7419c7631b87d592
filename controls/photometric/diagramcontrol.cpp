#include "controls/photometric/diagramcontrol.h"
#include "controls/photometric/variant.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/widgets/modal_run.h"

namespace hv::photometric {

namespace {

constexpr Code kMemberNotFound = static_cast<Code>(0x80020003u);
constexpr quint32 kStateVersion = 0x00000300;
constexpr std::array<quint8, 16> kFontClass = {0xc9, 0xba, 0x3f, 0xee, 0xaf, 0x2a, 0x40, 0x01,
                                               0x8b, 0x12, 0x03, 0x77, 0x50, 0x6a, 0x44, 0x11};
constexpr std::array<quint8, 16> kPictureClass = {0xc8, 0xd9, 0xa1, 0x4e, 0xbf, 0x34, 0x4c, 0x8c,
                                                  0xb5, 0xa6, 0xdb, 0x75, 0x92, 0x43, 0x6f, 0x20};

int ScreenDpi() {
  if (auto* s = QGuiApplication::primaryScreen()) return qRound(s->logicalDotsPerInchX());
  return 96;
}

// ---- the persisted forms of values --------------------------------------------

void WriteText(QDataStream& s, const QString& t) {
  if (t.isNull()) {
    s << quint32(0);
    return;
  }
  s << quint32((t.size() + 1) * 2);
  for (QChar c : t) s << quint16(c.unicode());
  s << quint16(0);
}

Result<QString> ReadText(QDataStream& s, QIODevice& in) {
  quint32 bytes = 0;
  s >> bytes;
  if (s.status() != QDataStream::Ok) return Code::E_FAIL;
  if (bytes == 0) return QString();
  if (bytes % 2 != 0 || bytes > quint64(in.size() - in.pos())) return Code::E_FAIL;
  QString t(QLatin1String(""));  // an empty text is not a null one
  t.reserve(bytes / 2 - 1);
  for (quint32 i = 0; i < bytes / 2; ++i) {
    quint16 u = 0;
    s >> u;
    if (i + 1 < bytes / 2) t.append(QChar(u));
  }
  if (s.status() != QDataStream::Ok) return Code::E_FAIL;
  return t;
}

void WriteFont(QDataStream& s, const QFont& f) {
  QByteArray name = f.family().toUtf8().left(255);
  quint8 flags = (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
  double pt = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
  s << quint8(1) << qint16(0) << flags << qint16(f.weight())
    << quint32(std::lround(pt * 10000.0)) << quint8(name.size());
  s.writeRawData(name.constData(), name.size());
}

Result<FontRef> ReadFont(QDataStream& s) {
  quint8 version = 0, flags = 0, len = 0;
  qint16 charset = 0, weight = 0;
  quint32 size = 0;
  s >> version >> charset >> flags >> weight >> size >> len;
  QByteArray name(len, '\0');
  if (len && s.readRawData(name.data(), len) != len) return Code::E_FAIL;
  if (s.status() != QDataStream::Ok || version != 1) return Code::E_FAIL;
  auto f = std::make_shared<QFont>(QString::fromUtf8(name));
  f->setPointSizeF(size / 10000.0 > 0 ? size / 10000.0 : 8.0);
  if (weight > 0) f->setWeight(static_cast<QFont::Weight>(std::clamp<int>(weight, 1, 1000)));
  f->setItalic(flags & 2);
  f->setUnderline(flags & 4);
  f->setStrikeOut(flags & 8);
  return f;
}

Status WriteValue(QDataStream& s, const Variant& v) {
  s << quint16(v.Type());
  switch (v.Type()) {
    case VarType::Empty: break;
    case VarType::I2: s << qint16(*v.get<std::int16_t>()); break;
    case VarType::Bool: s << qint16(*v.get<bool>() ? -1 : 0); break;
    case VarType::I4: s << qint32(*v.get<std::int32_t>()); break;
    case VarType::UI4: s << quint32(*v.get<std::uint32_t>()); break;
    case VarType::R4: s << std::bit_cast<quint32>(*v.get<float>()); break;
    case VarType::R8: s << std::bit_cast<quint64>(*v.get<double>()); break;
    case VarType::Text: WriteText(s, *v.get<QString>()); break;
    case VarType::Object: {
      auto raw = [&](const std::array<quint8, 16>& id) {
        s.writeRawData(reinterpret_cast<const char*>(id.data()), 16);
      };
      if (auto f = v.get<FontRef>(); f && *f) {
        raw(kFontClass);
        WriteFont(s, **f);
      } else if (auto p = v.get<PictureRef>(); p && *p) {
        raw(kPictureClass);
        if (!(*p)->Save(*s.device())) return Code::E_FAIL;
      } else {
        raw({});
      }
      break;
    }
    default: return Code::DISP_E_TYPEMISMATCH;
  }
  return s.status() == QDataStream::Ok ? Status(Code::S_OK) : Status(Code::E_FAIL);
}

Result<Variant> ReadValue(QDataStream& s, QIODevice& in) {
  quint16 vt = 0;
  s >> vt;
  if (s.status() != QDataStream::Ok) return Code::E_FAIL;
  Variant v;
  switch (static_cast<VarType>(vt)) {
    case VarType::Empty: break;
    case VarType::I2: { qint16 x = 0; s >> x; v = std::int16_t(x); break; }
    case VarType::Bool: { qint16 x = 0; s >> x; v = (x != 0); break; }
    case VarType::I4: { qint32 x = 0; s >> x; v = std::int32_t(x); break; }
    case VarType::UI4: { quint32 x = 0; s >> x; v = std::uint32_t(x); break; }
    case VarType::R4: { quint32 x = 0; s >> x; v = std::bit_cast<float>(x); break; }
    case VarType::R8: { quint64 x = 0; s >> x; v = std::bit_cast<double>(x); break; }
    case VarType::Text: { HV_ASSIGN(QString t, ReadText(s, in)); v = t; break; }
    case VarType::Object: {
      std::array<quint8, 16> id{};
      if (s.readRawData(reinterpret_cast<char*>(id.data()), 16) != 16) return Code::E_FAIL;
      if (id == kFontClass) {
        HV_ASSIGN(FontRef f, ReadFont(s));
        v = f;
      } else if (id == kPictureClass) {
        auto p = Picture::Load(in);
        if (!p) return Code::E_FAIL;
        v = p;
      } else if (id == std::array<quint8, 16>{}) {
        v = FontRef();
      } else {
        return Code::E_FAIL;
      }
      break;
    }
    default: return Code::E_FAIL;
  }
  if (s.status() != QDataStream::Ok) return Code::E_FAIL;
  return v;
}

}  // namespace

QFont DefaultDiagramFont() {
  QFont f(QStringLiteral("Sans Serif"), 8);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

QColor TranslateColor(std::uint32_t color) {
  if (color & 0x80000000u) {
    // System colours by their index; those a host may pick for a diagram.
    const QPalette pal = QGuiApplication::palette();
    switch (color & 0xFF) {
      case 5: return pal.color(QPalette::Base);           // window
      case 8: return pal.color(QPalette::Text);           // window text
      case 15: return pal.color(QPalette::Button);        // button face
      case 18: return pal.color(QPalette::ButtonText);    // button text
      case 1: return pal.color(QPalette::Window);         // desktop
      default: return pal.color(QPalette::Window);
    }
  }
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QRect PrintArea(int m, int ox, int oy, int pw, int ph, int hr, int vr) {
  int left = std::max(0, m - ox);
  int top = std::max(0, m - oy);
  int right = std::min(pw - m, hr);
  int bottom = std::min(ph - m, vr);
  return QRect(left, top, right - left, bottom - top);
}

std::unique_ptr<QPrinter> DefaultPrinter(bool showDialog) {
  if (showDialog) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), nullptr);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (hv::widgets::ShowModal(dialog) != QDialog::Accepted) return nullptr;
    return printer;
  }
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// ---- DiagramControl -------------------------------------------------------------

DiagramControl::DiagramControl(CommonDispids ids)
    : ids_(ids),
      font_(std::make_shared<QFont>(DefaultDiagramFont())),
      fontOfTitle_(std::make_shared<QFont>(DefaultDiagramFont())) {}

DiagramControl::~DiagramControl() = default;

void DiagramControl::Changed(int dispid) {
  dirty_ = true;
  auto sinks = notifySinks_;
  for (auto& [cookie, sink] : sinks) sink->OnChanged(dispid);
  Refresh().ignore();
}

bool DiagramControl::RequestEdit(int dispid) const {
  auto sinks = notifySinks_;
  for (auto& [cookie, sink] : sinks)
    if (!sink->OnRequestEdit(dispid)) return false;
  return true;
}

void DiagramControl::BackColor(std::uint32_t v) { Put(backColor_, v, dispid::BackColor); }

void DiagramControl::Font(const FontRef& f) {
  font_ = f ? std::make_shared<QFont>(*f) : nullptr;
  Changed(dispid::Font);
}

void DiagramControl::PutRefFont(const FontRef& f) {
  font_ = f;
  Changed(dispid::Font);
}

void DiagramControl::Enabled(bool v) { Put(enabled_, v, dispid::Enabled); }

void DiagramControl::Picture(const PictureRef& p) {
  picture_ = p ? p->Clone() : nullptr;
  Changed(dispid::Picture);
}

void DiagramControl::PutRefPicture(const PictureRef& p) {
  picture_ = p;
  Changed(dispid::Picture);
}

void DiagramControl::Appearance(hvAppearanceDiagram v) { Put(appearance_, v, ids_.appearance); }
void DiagramControl::Border(bool v) { Put(border_, v, ids_.border); }
void DiagramControl::TitleOfGraph(const QString& v) { Put(titleOfGraph_, v, ids_.titleOfGraph); }
void DiagramControl::Comment(const QString& v) { Put(comment_, v, ids_.comment); }

QString DiagramControl::Fixed(double value, int decimals, int width) const {
  QString text = FormatFixed(value, decimals);
  if (decimalMark_ != QLatin1String(".")) text.replace(QLatin1Char('.'), decimalMark_);
  return text.rightJustified(width, QLatin1Char(' '));
}

Status DiagramControl::FontOfTitle(const FontRef& f) {
  if (!RequestEdit(ids_.fontOfTitle)) return Code::S_FALSE;
  fontOfTitle_ = f ? std::make_shared<QFont>(*f) : nullptr;
  Changed(ids_.fontOfTitle);
  return Code::S_OK;
}

Status DiagramControl::PutRefFontOfTitle(const FontRef& f) {
  if (!RequestEdit(ids_.fontOfTitle)) return Code::S_FALSE;
  fontOfTitle_ = f;
  Changed(ids_.fontOfTitle);
  return Code::S_OK;
}

Status DiagramControl::Refresh() {
  if (window_)
    window_->update();
  else if (viewChanged_)
    viewChanged_();
  return Code::S_OK;
}

Status DiagramControl::PrintOut(bool showDialog, bool printBackColor) {
  std::unique_ptr<QPrinter> printer =
      printerSource_ ? printerSource_(showDialog) : DefaultPrinter(showDialog);
  if (!printer) return Code::S_OK;

  const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (cursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  struct CursorGuard {
    bool on;
    ~CursorGuard() {
      if (on) QGuiApplication::restoreOverrideCursor();
    }
  } guard{cursor};

  printer->setDocName(PrintDocumentName());
  printer->setFullPage(false);
  QPainter painter;
  if (!painter.begin(printer.get())) return Code::E_ABORT;

  // The painter's origin is the printable area's; the margin is measured
  // from the paper's edge.
  const int m = static_cast<int>(printer->logicalDpiX() * 20 / 25.4);
  const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
  const QRect area = PrintArea(m, page.left() - paper.left(), page.top() - paper.top(),
                               paper.width(), paper.height(), page.width(), page.height());

  Status drawn = DrawDiagram(painter, area, false, printBackColor);
  if (drawn.failed()) {
    printer->abort();
    painter.end();
    return drawn;
  }
  if (!painter.end()) return Code::E_ABORT;
  return Code::S_OK;
}

Status DiagramControl::PrintTo(QPainter& painter, int xo, int yo, int xe, int ye) {
  DrawDiagram(painter, QRect(xo, yo, xe - xo, ye - yo), true, true).ignore();
  return Code::S_OK;
}

void DiagramControl::SetExtent(QSize himetric) {
  extent_ = QSize(std::max(himetric.width(), 2000), std::max(himetric.height(), 1000));
}

QSize DiagramControl::ClientSize() const {
  if (window_) return window_->size();
  const int dpi = ScreenDpi();
  return QSize(HimetricToPixels(extent_.width(), dpi), HimetricToPixels(extent_.height(), dpi));
}

int DiagramControl::AdviseClick(std::function<void(int)> listener) {
  clickListeners_.emplace_back(nextCookie_, std::move(listener));
  return nextCookie_++;
}

void DiagramControl::UnadviseClick(int cookie) {
  std::erase_if(clickListeners_, [&](const auto& e) { return e.first == cookie; });
}

void DiagramControl::FireClick(int button) {
  if (!enabled_) return;
  // A listener may disconnect itself or others while the event is under way.
  auto listeners = clickListeners_;
  for (auto& [cookie, f] : listeners) {
    bool stillThere = std::any_of(clickListeners_.begin(), clickListeners_.end(),
                                  [&](const auto& e) { return e.first == cookie; });
    if (stillThere) f(button);
  }
}

int DiagramControl::AdvisePropertyNotify(PropertyNotifySink* sink) {
  notifySinks_.emplace_back(nextCookie_, sink);
  return nextCookie_++;
}

void DiagramControl::UnadvisePropertyNotify(int cookie) {
  std::erase_if(notifySinks_, [&](const auto& e) { return e.first == cookie; });
}

// ---- dispatch ---------------------------------------------------------------------

Result<Variant> DiagramControl::GetProperty(int id) const {
  if (id == dispid::BackColor) return Variant(backColor_);
  if (id == dispid::Font) return Variant(font_);
  if (id == dispid::Enabled) return Variant(enabled_);
  if (id == dispid::Picture) return Variant(picture_);
  if (id == ids_.appearance) return Variant(std::int32_t(appearance_));
  if (id == ids_.border) return Variant(border_);
  if (id == ids_.titleOfGraph) return Variant(titleOfGraph_);
  if (id == ids_.comment) return Variant(comment_);
  if (id == ids_.fontOfTitle) return Variant(fontOfTitle_);
  return kMemberNotFound;
}

namespace {
// A font or picture argument: the object, none for an empty value.
template <class T>
Result<T> ObjectArg(const Variant& v) {
  if (v.IsEmpty()) return T();
  if (auto p = v.get<T>()) return *p;
  if (auto f = v.get<FontRef>(); f && !*f) return T();  // the null object
  return Code::DISP_E_TYPEMISMATCH;
}
}  // namespace

Status DiagramControl::PutProperty(int id, const Variant& v) {
  if (id == dispid::BackColor) {
    HV_ASSIGN(Variant c, v.ChangeType(VarType::UI4));
    BackColor(*c.get<std::uint32_t>());
  } else if (id == dispid::Font) {
    HV_ASSIGN(FontRef f, ObjectArg<FontRef>(v));
    Font(f);
  } else if (id == dispid::Enabled) {
    HV_ASSIGN(bool b, v.ToBool());
    Enabled(b);
  } else if (id == dispid::Picture) {
    HV_ASSIGN(PictureRef p, ObjectArg<PictureRef>(v));
    Picture(p);
  } else if (id == ids_.appearance) {
    HV_ASSIGN(std::int32_t a, v.ToInt32());
    Appearance(static_cast<hvAppearanceDiagram>(a));
  } else if (id == ids_.border) {
    HV_ASSIGN(bool b, v.ToBool());
    Border(b);
  } else if (id == ids_.titleOfGraph) {
    HV_ASSIGN(QString t, v.ToText());
    TitleOfGraph(t);
  } else if (id == ids_.comment) {
    HV_ASSIGN(QString t, v.ToText());
    Comment(t);
  } else if (id == ids_.fontOfTitle) {
    HV_ASSIGN(FontRef f, ObjectArg<FontRef>(v));
    return FontOfTitle(f);
  } else if (id == dispid::Window) {
    return Code::E_ACCESSDENIED;
  } else {
    return kMemberNotFound;
  }
  return Code::S_OK;
}

// ---- categories ------------------------------------------------------------------

Result<int> DiagramControl::MapPropertyToCategory(int id) const {
  auto in = [id](const std::vector<int>& list) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  if (in(GraphProperties())) return category::Graph;
  if (in(TitleProperties())) return category::Title;
  if (in(AppearanceProperties())) return category::Appearance;
  if (id == ids_.fontOfTitle || id == dispid::Font) return category::Font;
  return Code::E_FAIL;
}

Result<QString> DiagramControl::GetCategoryName(int c) {
  if (c == category::Graph) return QStringLiteral("Graph");
  if (c == category::Title) return QStringLiteral("Title");
  return Code::E_FAIL;
}

// ---- persistence ------------------------------------------------------------------

Status DiagramControl::InitNew() {
  if (initialised_) return Code::E_UNEXPECTED;
  initialised_ = true;
  InitNewDefaults();
  dirty_ = true;
  return Code::S_OK;
}

Status DiagramControl::LoadValue(const PersistedProperty& p, const Variant& v) {
  Variant typed = v;
  if (p.type != VarType::Object) {
    HV_ASSIGN(typed, v.ChangeType(p.type));
  }
  Status s = PutProperty(p.dispid, typed);
  return s.failed() ? s : Status(Code::S_OK);
}

Status DiagramControl::Load(QIODevice& in) {
  if (initialised_) return Code::E_UNEXPECTED;
  QDataStream s(&in);
  s.setByteOrder(QDataStream::LittleEndian);
  quint32 version = 0, cx = 0, cy = 0;
  s >> version;
  if (s.status() != QDataStream::Ok || version > kStateVersion) return Code::E_FAIL;
  s >> cx >> cy;
  if (s.status() != QDataStream::Ok) return Code::E_FAIL;
  initialised_ = true;
  SetExtent(QSize(static_cast<int>(std::min<quint32>(cx, 0x7FFFFFFF)),
                  static_cast<int>(std::min<quint32>(cy, 0x7FFFFFFF))));
  for (const auto& p : PersistedProperties()) {
    HV_ASSIGN(Variant v, ReadValue(s, in));
    HV_TRY(LoadValue(p, v));
  }
  dirty_ = false;
  return Code::S_OK;
}

Status DiagramControl::Save(QIODevice& out, bool clearDirty) {
  QDataStream s(&out);
  s.setByteOrder(QDataStream::LittleEndian);
  s << kStateVersion << quint32(extent_.width()) << quint32(extent_.height());
  for (const auto& p : PersistedProperties()) {
    HV_ASSIGN(Variant v, GetProperty(p.dispid));
    if (p.type != VarType::Object) {
      HV_ASSIGN(v, v.ChangeType(p.type));
    }
    HV_TRY(WriteValue(s, v));
  }
  if (s.status() != QDataStream::Ok) return Code::E_FAIL;
  if (clearDirty) dirty_ = false;
  return Code::S_OK;
}

Status DiagramControl::LoadFromBag(const std::vector<std::pair<QString, Variant>>& bag) {
  if (initialised_) return Code::E_UNEXPECTED;
  auto find = [&](const QString& name) -> const Variant* {
    for (const auto& [n, v] : bag)
      if (n == name) return &v;
    return nullptr;
  };
  initialised_ = true;
  const Variant* cx = find("_cx");
  const Variant* cy = find("_cy");
  if (cx && cy) {
    HV_ASSIGN(std::int32_t w, cx->ToInt32());
    HV_ASSIGN(std::int32_t h, cy->ToInt32());
    SetExtent(QSize(w, h));
  }
  for (const auto& p : PersistedProperties()) {
    // A property the bag does not hold keeps its construction value.
    if (const Variant* v = find(QString::fromLatin1(p.name))) HV_TRY(LoadValue(p, *v));
  }
  dirty_ = false;
  return Code::S_OK;
}

Status DiagramControl::SaveToBag(std::vector<std::pair<QString, Variant>>& bag, bool clearDirty) {
  bag.clear();
  bag.emplace_back("_cx", std::int32_t(extent_.width()));
  bag.emplace_back("_cy", std::int32_t(extent_.height()));
  for (const auto& p : PersistedProperties()) {
    HV_ASSIGN(Variant v, GetProperty(p.dispid));
    bag.emplace_back(QString::fromLatin1(p.name), v);
  }
  if (clearDirty) dirty_ = false;
  return Code::S_OK;
}

}  // namespace hv::photometric
