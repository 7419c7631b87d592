// A small picture button with its own 3-D edge, working either as a
// two-state button (in while Value is True) or as a push button. Two-state
// buttons with the same Group on one window behave as one radio group.
#pragma once

#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace hv::statebutton {

// The edges the button draws, as the window system's edge kinds number them.
enum class Edge { None = 0, Raised = 5, Sunken = 10 };

// Draws a two-pixel 3-D edge on all four sides of rect.
void DrawEdge(QPainter& painter, const QRect& rect, Edge edge, const QPalette& palette);

// Top-left corner of a face of size face centred in a button of size button;
// an odd difference leaves the extra pixel on the right and at the bottom.
QPoint FaceOrigin(QSize button, QSize face);

// A group name that holds nothing but blanks means no group.
bool IsBlankGroup(const QString& group);

class StateButton : public QWidget {
  Q_OBJECT

 public:
  explicit StateButton(QWidget* parent = nullptr);
  ~StateButton() override;

  bool Enabled() const { return isEnabled(); }
  void Enabled(bool value);

  // Put: store, Update (group rule), mark changed, raise Changed; always,
  // even when the value does not change.
  bool Value() const { return value_; }
  void Value(bool value);

  // Stored exactly as written; compared exactly (case and blanks count).
  QString Group() const { return group_; }
  void Group(const QString& value);

  // Faces; a null pixmap is none.
  QPixmap Picture() const { return picture_; }
  void Picture(const QPixmap& value);
  QPixmap PictureDisabled() const { return pictureDisabled_; }
  void PictureDisabled(const QPixmap& value);

  // Repaints, then releases the other members of the group when this one is in.
  void Update();

  bool UpRaised() const { return upRaised_; }
  void UpRaised(bool value);

  // Releases the button without an event and without the group rule.
  void Reset();

  bool TwoState() const { return twoState_; }
  void TwoState(bool value);

  // Kept for the host's property bag; the window system keeps the image anyway.
  bool AutoRedraw() const { return autoRedraw_; }
  void AutoRedraw(bool value);

  // The host's property bag; values equal to their defaults are not stored.
  // Loading applies no group rule and raises no event.
  void WriteProperties(QVariantMap& bag) const;
  void ReadProperties(const QVariantMap& bag);

  QSize sizeHint() const override;

 signals:
  // Push buttons: released over the button (mouse) or Space released.
  void Click();
  // Two-state buttons, before a change the user makes; the handler may set
  // Value back to the current state to refuse the change.
  void Checked(bool& Value);
  // After every write of Value through the interface.
  void Changed();
  // A property changed, so that the host saves it again.
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool Inside(QPointF p) const;
  void UserToggle();
  void Hold(bool down);

  bool value_ = false;
  QString group_;
  bool twoState_ = true;
  bool upRaised_ = false;
  bool autoRedraw_ = false;
  QPixmap picture_;
  QPixmap pictureDisabled_;
  bool focus_ = false;
  bool leftPressed_ = false;  // a left press began on the button (two-state click)
};

}  // namespace hv::statebutton
