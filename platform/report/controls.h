// The controls a report band holds. Every control has a name, a frame
// (left, top, width and height in twips from the band's top-left corner) and
// a visible flag; a hidden control prints nothing and keeps its space.
// Changes made while a run formats a band (texts, values, frames, colours,
// fonts, visibility) stay for the rest of the run.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "platform/report/report_types.h"

class QPainter;

namespace hv::report {

class Report;

// Releases a report: raises its terminate hook (errors in it are dropped,
// there is no run left to keep them), then deletes it.
struct ReportDeleter {
  void operator()(Report* report) const noexcept;
};
template <class T = Report>
using ReportPtr = std::unique_ptr<T, ReportDeleter>;

enum class ControlKind { Label, Field, CheckBox, Image, Line, Shape, RichText, Hosted, SubReport, PageBreak };

class Control {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind Kind() const = 0;
  const QString& Name() const { return name_; }

  virtual int Left() const { return left_; }
  virtual int Top() const { return top_; }
  virtual int Width() const { return width_; }
  virtual int Height() const { return height_; }
  virtual void SetLeft(int left) { left_ = left; }
  virtual void SetTop(int top) { top_ = top; }
  virtual void SetWidth(int width) { width_ = width; }
  virtual void SetHeight(int height) { height_ = height; }
  void SetFrame(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

 protected:
  explicit Control(QString name) : name_(std::move(name)) {}

 private:
  QString name_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
};

// Lines drawn along the sides of a text control's frame.
struct Borders {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
  QColor color = Qt::black;
  bool operator==(const Borders&) const = default;
};

// What labels, fields and check boxes share: the font, colours, horizontal
// alignment, word wrap inside the frame and the border lines. The background
// is transparent unless a colour is given.
class TextControl : public Control {
 public:
  const TextFont& Font() const { return font_; }
  void SetFont(const TextFont& font) { font_ = font; }
  QColor TextColor() const { return textColor_; }
  void SetTextColor(const QColor& color) { textColor_ = color; }
  std::optional<QColor> BackColor() const { return backColor_; }
  void SetBackColor(std::optional<QColor> color) { backColor_ = color; }
  Qt::Alignment Alignment() const { return alignment_; }
  // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
  void SetAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap) { wordWrap_ = wrap; }
  // A text that passes the frame's width prints on one line, shortened at
  // its end with an ellipsis, in place of wrapping (a name in a column).
  bool Elides() const { return elides_; }
  void SetElides(bool elides) { elides_ = elides; }
  // The names a shortened name prints beside in its column (the other rows
  // of its table): shortened, it is told apart from each of them.
  const QStringList& NamesOfColumn() const { return namesOfColumn_; }
  void SetNamesOfColumn(QStringList names) { namesOfColumn_ = std::move(names); }
  const Borders& Border() const { return borders_; }
  void SetBorder(const Borders& borders) { borders_ = borders; }

 protected:
  using Control::Control;

 private:
  TextFont font_;
  QColor textColor_ = Qt::black;
  std::optional<QColor> backColor_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  bool wordWrap_ = true;
  bool elides_ = false;
  QStringList namesOfColumn_;
  Borders borders_;
};

// A fixed caption, wrapped inside its frame; what does not fit is cut off.
class Label final : public TextControl {
 public:
  explicit Label(QString name) : TextControl(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::Label; }
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

 private:
  QString caption_;
};

// A field prints either a text, verbatim, or a value through its output
// format (hv::display::FormatNumber with the user's separators: "0.000 "
// prints 3.5 as "3.500 "; no format prints the shortest decimal form); an
// empty value prints nothing. Whichever was set last prints. A field grows
// downward to show its whole text; it never shrinks below its frame.
class Field final : public TextControl {
 public:
  using Value = std::variant<std::monostate, double, float>;

  explicit Field(QString name) : TextControl(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::Field; }

  // The text last set; empty while the field holds a value.
  const QString& Text() const { return text_; }
  void SetText(const QString& text);
  // The value last set; std::monostate while the field holds a text or an empty value.
  const Value& FieldValue() const { return value_; }
  bool HoldsValue() const { return holdsValue_; }
  void SetValue(double value);
  void SetValue(float value);
  void SetValue(int value) { SetValue(static_cast<double>(value)); }
  void ClearValue();

  const QString& OutputFormat() const { return outputFormat_; }
  void SetOutputFormat(const QString& pattern) { outputFormat_ = pattern; }
  // The row source's field whose value the field takes on every row.
  const QString& DataField() const { return dataField_; }
  void SetDataField(const QString& field) { dataField_ = field; }
  // A page-number or page-count field prints the counter through its output
  // format instead of its own text.
  PageCounter Counter() const { return counter_; }
  void SetCounter(PageCounter counter) { counter_ = counter; }

 private:
  QString text_;
  Value value_;
  bool holdsValue_ = false;
  QString outputFormat_;
  QString dataField_;
  PageCounter counter_ = PageCounter::None;
};

// A box, ticked or not, with a caption to its right.
class CheckBox final : public TextControl {
 public:
  explicit CheckBox(QString name) : TextControl(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::CheckBox; }
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }

 private:
  QString caption_;
  bool checked_ = false;
};

// A picture fitted into the frame with its aspect ratio kept, centred. The
// picture is shared: setting the picture of another image control, or the
// same picture again, stores nothing new.
class Image final : public Control {
 public:
  explicit Image(QString name) : Control(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::Image; }

  const std::shared_ptr<const QImage>& Picture() const { return picture_; }
  void SetPicture(std::shared_ptr<const QImage> picture);
  void SetPicture(const QImage& picture);
  void ClearPicture() { picture_.reset(); }
  // Loads a BMP, JPEG, GIF or PNG file. A file that is missing, of another
  // kind or unreadable leaves the control empty and answers false.
  [[nodiscard]] bool SetPictureFromFile(const QString& path);

 private:
  std::shared_ptr<const QImage> picture_;
};

// A straight line between two end points in band coordinates. Its frame is
// the rectangle the points span; moving the frame moves both points, and a
// new width or height moves the right or bottom end.
class Line final : public Control {
 public:
  explicit Line(QString name) : Control(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::Line; }

  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  void SetX1(int x) { x1_ = x; }
  void SetY1(int y) { y1_ = y; }
  void SetX2(int x) { x2_ = x; }
  void SetY2(int y) { y2_ = y; }
  void SetPoints(int x1, int y1, int x2, int y2);

  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void SetLeft(int left) override;
  void SetTop(int top) override;
  void SetWidth(int width) override;
  void SetHeight(int height) override;

  QColor Color() const { return color_; }
  void SetColor(const QColor& color) { color_ = color; }
  // In twips; 15 is one pixel on a 96-dots-per-inch screen.
  int LineWidth() const { return lineWidth_; }
  void SetLineWidth(int width) { lineWidth_ = width; }

 private:
  int x1_ = 0;
  int y1_ = 0;
  int x2_ = 0;
  int y2_ = 0;
  QColor color_ = Qt::black;
  int lineWidth_ = 15;
};

// A rectangle, ellipse or rounded rectangle filling the frame, transparent
// unless a fill colour is given, outlined unless the line colour is removed.
class Shape final : public Control {
 public:
  explicit Shape(QString name) : Control(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::Shape; }

  ShapeKind Style() const { return style_; }
  void SetStyle(ShapeKind style) { style_ = style; }
  std::optional<QColor> FillColor() const { return fill_; }
  void SetFillColor(std::optional<QColor> color) { fill_ = color; }
  std::optional<QColor> LineColor() const { return line_; }
  void SetLineColor(std::optional<QColor> color) { line_ = color; }

 private:
  ShapeKind style_ = ShapeKind::Rectangle;
  std::optional<QColor> fill_;
  std::optional<QColor> line_ = QColor(Qt::black);
};

// Rich text: a QTextDocument, or a plain text set in the control's font. The
// document is laid out at the frame's width; it grows the box downward and
// flows over pages between its lines. A document handed over belongs to the
// box and the pages it prints on from then on: change it only by handing
// over another one.
class RichTextBox final : public Control {
 public:
  explicit RichTextBox(QString name) : Control(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::RichText; }

  const TextFont& Font() const { return font_; }
  void SetFont(const TextFont& font) { font_ = font; }
  void SetText(const QString& plainText);
  void SetDocument(std::shared_ptr<QTextDocument> document);
  std::shared_ptr<const QTextDocument> Document() const { return document_; }

  // The document laid out at `width` twips, ready to print: a document
  // already printed at another width is copied first, so the pages that hold
  // it keep their lines.
  std::shared_ptr<const QTextDocument> LaidOut(double width);

 private:
  TextFont font_;
  std::shared_ptr<QTextDocument> document_;
};

// A control that draws itself: the callback draws into `frame` on the
// painter and answers false when it could not. It runs when its band is laid
// out, on a recording whose frame is the control's real size at the
// recording's resolution (the screen's), and the recording prints at any
// resolution.
class HostedControl final : public Control {
 public:
  using PaintCallback = std::function<bool(QPainter& painter, const QRect& frame)>;

  explicit HostedControl(QString name) : Control(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::Hosted; }
  const PaintCallback& Paint() const { return paint_; }
  void SetPaint(PaintCallback paint) { paint_ = std::move(paint); }

 private:
  PaintCallback paint_;
};

// A container holding a section report. The section runs when the layout
// reaches the container, takes the room its bands need ("can grow", always
// on) and pushes what lies below the container down. With "can shrink" off
// it keeps at least the container's height.
class SubReport final : public Control {
 public:
  explicit SubReport(QString name);
  ~SubReport() override;
  ControlKind Kind() const override { return ControlKind::SubReport; }

  Report* SectionReport() const { return report_.get(); }
  // Attaches the section and sets the container's height to the section's
  // designed height (Report::DesignedHeight).
  void SetReport(ReportPtr<> report);
  bool CanShrink() const { return canShrink_; }
  void SetCanShrink(bool canShrink) { canShrink_ = canShrink; }

 private:
  ReportPtr<> report_;
  bool canShrink_ = true;
};

// Starts a new page at its top, unless the page holds nothing yet.
class PageBreak final : public Control {
 public:
  explicit PageBreak(QString name) : Control(std::move(name)) {}
  ControlKind Kind() const override { return ControlKind::PageBreak; }
};

}  // namespace hv::report
