#include "varizove/services/form_procedures.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "controls/browser/properties_browser.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/field_rules.h"
#include "varizove/services/procedures.h"

namespace mdlGlobal {

namespace {

int Place(int start, int extent, int size, int position, int current, int margin) {
  switch (position) {
    case 0: return start + margin;
    case 1: return start + (extent - size) / 2;
    case 2: return start + extent - size - margin;
    default: return current;
  }
}

const char* const kCloseAllowed = "hvCloseByProgram";

// Refuses every close of its window but the one CloseByProgram asks for.
class CloseRefusal : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || watched->property(kCloseAllowed).toBool()) return false;
    event->ignore();
    return true;
  }
};

}  // namespace

QPoint PlacedPosition(const QRect& area, const QSize& size, int horizontal, int vertical, QPoint current,
                      QSize margin) {
  return {Place(area.left(), area.width(), size.width(), horizontal, current.x(), margin.width()),
          Place(area.top(), area.height(), size.height(), vertical, current.y(), margin.height())};
}

namespace {

// What a desktop keeps for itself where the window system says nothing of it:
// a panel, and a title bar over each window.
constexpr int kPanel = 40;
constexpr int kTitleBar = 30;

void PlaceNow(QWidget* form, int horizontal, int vertical, const QWidget* owner) {
  QRect area;
  const QScreen* screen = nullptr;
  if (owner) {
    area = FramedGeometry(*owner);
    screen = QGuiApplication::screenAt(area.center());
  }
  if (!screen) screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect work = DesktopArea(*screen);
  if (!owner) area = work;
  const QSize oneTwip(static_cast<int>(std::lround(1.0 / hv::widgets::ScreenTwipsPerPixelX())),
                      static_cast<int>(std::lround(1.0 / hv::widgets::ScreenTwipsPerPixelY())));
  // The frame a desktop will add where none shows yet takes its room too.
  const QMargins added = WindowFrame(*form) - ShownFrame(*form);
  const QSize size = FramedGeometry(*form).size().grownBy(added);
  QPoint at = PlacedPosition(area, size, horizontal, vertical, form->pos() - QPoint(added.left(), added.top()), oneTwip);
  // Centred over an owner near the screen's edge, a window still shows whole:
  // its title bar and its buttons stay on the screen.
  at.setX(std::max(work.left(), std::min(at.x(), work.right() + 1 - size.width())));
  at.setY(std::max(work.top(), std::min(at.y(), work.bottom() + 1 - size.height())));
  form->move(at + QPoint(added.left(), added.top()));
}

// Moves a shown window whose frame reaches past the work area back inside
// it. The window manager frames a window only after it shows, with borders
// no one can know before: a window placed at the work area's edge by its
// inside alone would stand a border's width off the screen.
void KeepInside(QWidget& form) {
  if (!form.isVisible() || !form.screen()) return;
  const QRect work = DesktopArea(*form.screen());
  const QRect frame = FramedGeometry(form);
  const int dx = frame.width() > work.width() || frame.left() < work.left()
                     ? work.left() - frame.left()
                     : std::min(0, work.right() - frame.right());
  const int dy = frame.height() > work.height() || frame.top() < work.top()
                     ? work.top() - frame.top()
                     : std::min(0, work.bottom() - frame.bottom());
  if (dx != 0 || dy != 0) form.move(form.pos() + QPoint(dx, dy));
}

// Keeps its window inside the work area while the window system frames it:
// from its show until it is first seen in the frame the window manager put
// round it (which comes before the window is first exposed, and may leave
// its place as it was), never while the user moves it later. A window
// exposed with no frame at all has nothing that frames it the way the
// toolkit learns of (no window manager, or one that moves a window by its
// borders without saying so; a reparenting manager frames a window before
// it maps it): it is kept inside for a short while after it
// shows, and from then on its moves are the person's.
class InsideOnShow : public QObject {
 public:
  explicit InsideOnShow(QWidget* form) : QObject(form) { setObjectName(QLatin1String(kName)); }
  static constexpr char kName[] = "hvInsideOnShow";
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* form = static_cast<QWidget*>(parent());
    if (watched == form && event->type() == QEvent::Show) {
      framing_ = true;
      unframed_ = false;
      shown_.start();
      if (QWindow* handle = form->windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
      }
    }
    if (watched != form && event->type() == QEvent::Expose && framing_ && static_cast<QWindow*>(watched)->isExposed() &&
        !IsWholeFrame(ShownFrame(*form)))
      unframed_ = true;
    if (framing_ && unframed_ && shown_.elapsed() >= kUnframedMs) framing_ = false;
    const bool mayBeFramed = watched == form ? event->type() == QEvent::Show || event->type() == QEvent::Move ||
                                                   event->type() == QEvent::Resize
                                             : event->type() == QEvent::Expose;
    if (framing_ && mayBeFramed)
      QTimer::singleShot(0, this, [this, form] {
        if (!framing_) return;
        KeepInside(*form);
        if (form->isVisible() && IsWholeFrame(ShownFrame(*form))) framing_ = false;
      });
    return false;
  }

 private:
  static constexpr qint64 kUnframedMs = 1000;
  bool framing_ = false;
  bool unframed_ = false;
  QElapsedTimer shown_;
};

// Places its window once more when it first shows: only then have the
// window's layouts given it its size.
class PlaceOnShow : public QObject {
 public:
  PlaceOnShow(QWidget* form, int horizontal, int vertical, const QWidget* owner)
      : QObject(form), horizontal_(horizontal), vertical_(vertical), owner_(owner) {
    setObjectName(QLatin1String(kName));
  }
  static constexpr char kName[] = "hvPlaceOnShow";
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* form = static_cast<QWidget*>(watched);
      form->removeEventFilter(this);
      PlaceNow(form, horizontal_, vertical_, owner_.data());
      deleteLater();
    }
    return false;
  }

 private:
  int horizontal_, vertical_;
  QPointer<const QWidget> owner_;
};

}  // namespace

namespace {

// The last whole frame the window manager showed round a dialog, and round
// any other window not filling the screen: a window of the same kind not
// framed yet gets the same.
QMargins& LastFrame(const QWidget& window) {
  static QMargins dialogs, others;
  return window.windowType() == Qt::Dialog ? dialogs : others;
}

}  // namespace

bool IsWholeFrame(const QMargins& frame) { return frame.top() >= kTitleBar / 3; }

QMargins ShownFrame(const QWidget& window) {
  // Asked of the window system each time, not of the widget: the widget
  // keeps the first frame it learns of, which may be one the window manager
  // was still building (a frame smaller than the window).
  const QWindow* handle = window.isWindow() && window.isVisible() ? window.windowHandle() : nullptr;
  const QMargins frame = handle ? handle->frameMargins() : QMargins();
  if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return {};
  if (IsWholeFrame(frame) && !window.isMaximized() && !window.isFullScreen()) LastFrame(window) = frame;
  return frame;
}

QRect FramedGeometry(const QWidget& window) { return window.geometry().marginsAdded(ShownFrame(window)); }

QRect DesktopArea(const QScreen& screen) {
  QRect area = screen.availableGeometry();
  if (area == screen.geometry()) area.setBottom(area.bottom() - kPanel);
  return area;
}

QMargins WindowFrame(const QWidget& window) {
  const QWidget* top = window.window();
  if (const QMargins own = ShownFrame(*top); IsWholeFrame(own)) return own;
  // Not framed yet: as the window manager framed the last window of its
  // kind, else as its owner.
  if (const QMargins& last = LastFrame(*top); IsWholeFrame(last)) return last;
  const QWidget* owner = top->parentWidget() ? top->parentWidget()->window() : nullptr;
  QMargins frame = owner && owner->isVisible() ? ShownFrame(*owner) : ShownFrame(*top);
  // A frame thinner than a title bar at its top is a border alone: the
  // window manager has not framed the window yet, or there is none.
  if (!IsWholeFrame(frame)) frame.setTop(kTitleBar);
  return frame;
}

void PlaceForm(QWidget* form, int horizontal, int vertical, const QWidget* owner) {
  if (!form) return;
  PlaceNow(form, horizontal, vertical, owner);
  if (!form->findChild<QObject*>(QLatin1String(InsideOnShow::kName), Qt::FindDirectChildrenOnly))
    form->installEventFilter(new InsideOnShow(form));
  KeepInside(*form);
  if (!form->isVisible()) {
    // The latest request holds.
    for (QObject* pending : form->findChildren<QObject*>(QLatin1String(PlaceOnShow::kName), Qt::FindDirectChildrenOnly)) {
      form->removeEventFilter(pending);
      delete pending;
    }
    form->installEventFilter(new PlaceOnShow(form, horizontal, vertical, owner));
  }
}

void UsePictureFont(QWidget& picture) {
  QFont small = picture.font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  picture.setFont(small);
}

namespace {
// Where a caption stood on its one line before it was raised or wrapped.
constexpr const char* kOneLineTop = "hvOneLineTop";

bool CaptionRaised(const QWidget& caption) {
  const QVariant top = caption.property(kOneLineTop);
  return top.isValid() && caption.geometry().bottom() < top.toInt();
}

}  // namespace

void KeepCaptionsApart(std::vector<CaptionColumn> row) {
  std::erase_if(row, [](const CaptionColumn& c) { return c.caption->isHidden(); });
  std::sort(row.begin(), row.end(),
            [](const CaptionColumn& a, const CaptionColumn& b) { return a.caption->x() < b.caption->x(); });
  int right = std::numeric_limits<int>::min() / 2;
  for (const CaptionColumn& column : row) {
    // The whole group clears what stands before it, also a widget of it
    // that stands left of its caption (the "X" before the lane width).
    int left = column.caption->x();
    for (const QWidget* w : column.with) left = std::min(left, w->x());
    const int shift = std::max(0, right + 4 - left);
    column.caption->move(column.caption->x() + shift, column.caption->y());
    // A caption raised above the row's line stands over the next column, not before it.
    right = CaptionRaised(*column.caption) ? column.caption->x() : column.caption->geometry().right();
    for (QWidget* w : column.with) {
      w->move(w->x() + shift, w->y());
      right = std::max(right, w->geometry().right());
    }
  }
}

namespace {

// The narrowest box `text` takes in `font` on `lines` lines at most, broken
// where the text's layout breaks a line (after a blank or a hyphen); none
// when it cannot take that many.
std::optional<QSize> NarrowestOnLines(const QFont& font, const QString& text, int lines) {
  const QFontMetrics metrics(font);
  const int oneLine = metrics.horizontalAdvance(text) + 2;
  const auto laid = [&](int width) {
    return metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
  };
  const int line = laid(oneLine).height();  // one line as laid out
  const auto fits = [&](int width) {
    const QRect box = laid(width);
    return box.width() <= width && box.height() <= lines * line + 1;
  };
  // The lines only ever grow fewer as the box grows wider.
  int low = 1, high = oneLine;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (fits(mid)) high = mid;
    else low = mid + 1;
  }
  const QRect box = laid(low);
  if (box.height() <= (lines - 1) * line + 1) return std::nullopt;  // takes fewer lines
  return QSize(low, box.height());
}

}  // namespace

namespace {

// Where the caption's text inks in `print`, printed as the label prints it
// but not clipped by its box.
std::vector<QPoint> InkOf(const QLabel& caption, const CaptionPrint& print, int lead) {
  constexpr int kMargin = 16;
  const QRect inner = caption.contentsRect();
  const QMargins inset(inner.left() + lead, inner.top(), caption.width() - 1 - inner.right(),
                       caption.height() - 1 - inner.bottom());
  QImage canvas(print.size + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    painter.setFont(print.font);
    painter.setPen(Qt::black);
    const int flags = int(caption.alignment()) | (print.wrapped ? int(Qt::TextWordWrap) : 0);
    painter.drawText(QRect(QPoint(kMargin, kMargin), print.size).marginsRemoved(inset), flags, caption.text());
  }
  std::vector<QPoint> ink;
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x)
      if (qAlpha(row[x]) > 0) ink.emplace_back(x - kMargin, y - kMargin);
  }
  return ink;
}

// The print's box grown until its text inks inside it: a label centres its
// text upright, so the box grows by twice what runs over above or below.
// The pixels a print's first letter inks before the text's start (a capital
// T or J in some fonts): the caption starts that much further in.
int LeadOf(const QLabel& caption, const CaptionPrint& print) {
  int lead = 0;
  for (const QPoint& p : InkOf(caption, print, 0)) lead = std::max(lead, -p.x());
  return lead;
}

void HoldInk(const QLabel& caption, CaptionPrint& print) {
  const int lead = LeadOf(caption, print);
  print.size += QSize(lead, 0);
  for (int round = 0; round < 4; ++round) {
    print.ink = InkOf(caption, print, lead);
    int over = 0, right = 0;
    for (const QPoint& p : print.ink) {
      over = std::max({over, -p.y(), p.y() - (print.size.height() - 1)});
      right = std::max(right, p.x() - (print.size.width() - 1));
    }
    if (over == 0 && right == 0) return;
    print.size += QSize(right, 2 * over);
  }
}

}  // namespace

int WidthForLongestValue(const QLineEdit& field, double smallest, double largest, int decimals) {
  const QString separator = field.locale().decimalPoint();
  const QFontMetrics metrics(field.font());
  int text = 0;
  for (const double value : {smallest, largest})
    text = std::max(text, metrics.horizontalAdvance(hv::widgets::ShowNumber(value, decimals, separator)));
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.rect = field.rect();
  option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
  const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
  const QMargins margins = field.textMargins();
  // The line edit keeps two pixels each side of its text, and one for the cursor.
  constexpr int kTextMargin = 2, kCursor = 1;
  const int frame = field.width() - contents.width() + margins.left() + margins.right();
  return text + 2 * kTextMargin + kCursor + frame;
}

std::vector<CaptionPrint> CaptionPrints(QLabel& caption) {
  // A caption prints smaller than the picture's own only where its own finds
  // no clear place, and a point smaller at most: below, its letters no
  // longer read on the picture.
  constexpr double kSmallerBy = 1.0;
  constexpr int kMostLines = 3;
  caption.setFont(QFont());  // the picture's own, whatever an earlier fitting made of it
  caption.setWordWrap(false);
  caption.setContentsMargins(0, 0, 0, 0);
  const QFont own = caption.font();
  const QString text = caption.text();
  std::vector<CaptionPrint> prints;
  std::vector<double> sizes;
  for (double points = own.pointSizeF(); points >= own.pointSizeF() - kSmallerBy - 0.01; points -= 0.5)
    sizes.push_back(points);
  for (const double points : sizes) {
    QFont font = own;
    font.setPointSizeF(points);
    caption.setFont(font);
    prints.push_back({font, false, QSize(caption.sizeHint().width(), caption.sizeHint().height()), {}});
    for (int lines = 2; lines <= kMostLines; ++lines)
      if (const auto size = NarrowestOnLines(font, text, lines)) prints.push_back({font, true, *size, {}});
  }
  caption.setFont(own);
  for (CaptionPrint& print : prints) HoldInk(caption, print);
  return prints;
}

void PrintCaption(QLabel& caption, const CaptionPrint& print, QPoint at) {
  caption.setContentsMargins(0, 0, 0, 0);  // the lead is measured without one
  caption.setContentsMargins(LeadOf(caption, print), 0, 0, 0);
  caption.setFont(print.font);
  caption.setWordWrap(print.wrapped);
  caption.setGeometry(QRect(at, print.size));
}

QColor MostCommonColour(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
  if (counts.empty()) return Qt::white;
  return QColor::fromRgb(
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first);
}

namespace {

// The relative luminance of an sRGB colour: its channels made linear,
// weighted as the eye weighs them.
double RelativeLuminance(const QColor& c) {
  const auto linear = [](int channel) {
    const double s = channel / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CaptionLook CaptionLookOver(const QImage& shown, const QRect& area, const QColor& ink, bool patch) {
  // Every colour of the area may come under a letter: a line of the drawing
  // a pixel wide is as much a ground of the letters it crosses as the road.
  std::set<QRgb> colours;
  const QRect inside = area & shown.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) colours.insert(shown.pixel(x, y));
  const QColor common = MostCommonColour(shown, area);
  std::vector<QColor> grounds{common};
  for (const QRgb rgb : colours)
    if (QColor::fromRgb(rgb) != common) grounds.push_back(QColor::fromRgb(rgb));
  // The least contrast of an ink against the grounds it stands on.
  const auto least = [](const QColor& colour, const std::vector<QColor>& under) {
    double worst = 21;
    for (const QColor& g : under) worst = std::min(worst, ContrastRatio(colour, g));
    return worst;
  };
  const auto inkOver = [&](const std::vector<QColor>& under) {
    if (least(ink, under) >= kTextContrast) return ink;
    const QColor black(Qt::black), white(Qt::white);
    return least(black, under) >= least(white, under) ? black : white;
  };
  if (!patch) {
    const QColor chosen = inkOver(grounds);
    if (least(chosen, grounds) >= kTextContrast) return {chosen, std::nullopt};
  }
  // One ground under all of the text: black or white reads on any.
  return {inkOver({common}), common};
}

void ShowCaptionLook(QLabel& caption, const QImage& shown, const QColor& ink, bool patch) {
  const CaptionLook look = CaptionLookOver(shown, caption.geometry(), ink, patch);
  caption.setStyleSheet(QStringLiteral("color: %1; background: %2;")
                            .arg(look.ink.name(), look.patch ? look.patch->name() : QStringLiteral("transparent")));
}

void UnwrapCaption(QLabel& caption) {
  const QVariant top = caption.property(kOneLineTop);
  if (!top.isValid()) return;
  caption.setWordWrap(false);
  caption.move(caption.x(), top.toInt());
  caption.setProperty(kOneLineTop, QVariant());
}

namespace {

// Puts `label` on two lines between `left` and `left + room`, growing upwards
// so that it still ends above its fields, when the place it then takes is
// clear of every other widget on `area`, also those of the rows above.
bool WrapUpwardsWhenClear(QLabel& label, int left, int room, const QWidget& area) {
  if (!label.text().trimmed().contains(QLatin1Char(' '))) return false;
  const QFontMetrics metrics(label.font());
  int width = 0;
  for (const QString& word : label.text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    width = std::max(width, metrics.horizontalAdvance(word) + 2);
  if (width > room) return false;
  const bool wrapped = label.wordWrap();
  label.setWordWrap(true);
  // The narrowest two lines, to take no more of the rows above than needed.
  while (label.heightForWidth(width) > 2 * metrics.lineSpacing() + 2 && width < room) width += 2;
  const int height = label.heightForWidth(width);
  const QRect place(left, label.geometry().bottom() + 1 - height, width, height);
  bool clear = height <= 2 * metrics.lineSpacing() + 2 && place.top() >= 0;
  for (const QWidget* other : area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (clear && other != &label && !other->isHidden() && other->geometry().intersects(place)) clear = false;
  if (!clear) {
    label.setWordWrap(wrapped);
    return false;
  }
  if (!label.property(kOneLineTop).isValid()) label.setProperty(kOneLineTop, label.y());
  label.setGeometry(place);
  return true;
}

}  // namespace

void KeepCaptionsInside(QWidget& area, CaptionFit fit) {
  const QList<QLabel*> captions = area.findChildren<QLabel*>();
  const int edge = area.width() - 2;
  const auto beside = [](const QLabel* a, const QLabel* b) {
    return a != b && !b->isHidden() && b->y() < a->geometry().bottom() && a->y() < b->geometry().bottom();
  };
  for (QLabel* label : captions) {
    if (label->isHidden()) continue;
    // The caption ends before the picture's edge and before the next caption
    // on its line.
    int right = edge;
    for (const QLabel* other : captions)
      if (beside(label, other) && other->x() > label->x()) right = std::min(right, other->x() - 4);
    if (label->geometry().right() <= right) continue;
    int left = label->x();
    if (label->geometry().right() > edge && right == edge) {
      // Past the edge: it moves left, as far as the caption before it allows.
      int limit = 0;
      for (const QLabel* other : captions)
        if (beside(label, other) && other->x() < label->x()) limit = std::max(limit, other->geometry().right() + 4);
      left = std::max(limit, edge - label->width());
    }
    if (fit == CaptionFit::WrapUpwardsOrShrink &&
        (WrapUpwardsWhenClear(*label, label->x(), right - label->x(), area) ||
         WrapUpwardsWhenClear(*label, left, right - left, area)))
      continue;
    QFont font = label->font();
    while (label->sizeHint().width() > right - left && font.pointSizeF() > 5) {
      font.setPointSizeF(font.pointSizeF() - 0.25);
      label->setFont(font);
    }
    label->setGeometry(left, label->y(), std::min(label->sizeHint().width(), right - left), label->height());
  }
}

void RemoveCloseCommand(QWidget* form) {
  if (!form) return;
  form->setWindowFlag(Qt::CustomizeWindowHint, true);
  form->setWindowFlag(Qt::WindowCloseButtonHint, false);
  form->installEventFilter(new CloseRefusal(form));
}

bool CloseByProgram(QWidget* form) {
  if (!form) return false;
  form->setProperty(kCloseAllowed, true);
  const bool closed = form->close();
  form->setProperty(kCloseAllowed, false);
  return closed;
}

void ClearProperties(hv::browser::PropertiesBrowser& browser) { browser.Clear(); }

hv::Status AddNumberItems(hv::browser::PropertiesBrowser& browser, const QVariant& row, std::int32_t first,
                          std::int32_t last) {
  for (std::int64_t n = first; n <= last; ++n) HV_TRY(browser.AddItemList(row, static_cast<std::int32_t>(n)));
  return {};
}

void FillPointsPerLane(QComboBox& combo) {
  combo.addItem(QStringLiteral("3"), 3);
  combo.addItem(QStringLiteral("5"), 5);
  combo.setCurrentIndex(combo.count() - 1);
}

void SelectComboByItemData(QComboBox& combo, std::int32_t value) {
  for (int i = 0; i < combo.count(); ++i) {
    bool ok = false;
    if (combo.itemData(i).toInt(&ok) == value && ok) {
      combo.setCurrentIndex(i);
      return;
    }
  }
}

std::vector<QLineF> LaneLines(QSizeF scale, int lanes, bool hardShoulder, bool dual, bool leftHand) {
  std::vector<QLineF> lines;
  const QPointF vanishing(scale.width() / 2 - 2, scale.height() / 2 + 13);
  const double bottom = scale.height() * 8 / 10 + 15;
  const double band = hardShoulder ? 204 : 254;
  const double start = hardShoulder && leftHand ? 164 : 114;
  for (int i = 1; i < lanes; ++i) lines.emplace_back(vanishing, QPointF(i * band / lanes + start, bottom));
  if (dual) {
    const double shift = leftHand ? 390 : -163;
    for (int i = 1; i < lanes; ++i) lines.emplace_back(vanishing, QPointF(i * band / lanes + shift, bottom));
  }
  return lines;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void PictureBox::SetRoom(int side, int below) {
  resize(width() + 2 * (side - roomSide_), height() + below - roomBelow_);
  roomSide_ = side;
  roomBelow_ = below;
}

void PictureBox::ClearDrawing() {
  lines_.clear();
  update();
}

void PictureBox::DrawLines(const std::vector<QLineF>& lines, const QColor& colour) {
  for (const QLineF& line : lines) lines_.push_back(line.translated(roomSide_, 0));
  colour_ = colour;
  update();
}

QImage PictureBox::Rendered() const {
  QImage image(size(), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  QPainter painter(&image);
  Paint(painter);
  return image;
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

void PictureBox::Paint(QPainter& painter) const {
  painter.drawPixmap(0, 0, picture_);
  // Under the picture its bottom row of pixels, the ground, goes on.
  if (const int below = height() - picture_.height(); below > 0 && !picture_.isNull())
    painter.drawPixmap(QRect(0, picture_.height(), picture_.width(), below), picture_,
                       QRect(0, picture_.height() - 1, picture_.width(), 1));
  painter.setPen(QPen(colour_, 1));
  for (const QLineF& line : lines_) painter.drawLine(line);
}

void DrawLaneLines(PictureBox& picture, int lanes, bool hardShoulder, bool dual, bool leftHand) {
  picture.ClearDrawing();
  picture.DrawLines(LaneLines(QSizeF(picture.DrawingSize()), lanes, hardShoulder, dual, leftHand), Qt::white);
}

}  // namespace mdlGlobal
