// The child windows of the property grid: the list that draws the rows, the
// in-place edit box, the ellipsis / drop-down button and the drop list. They
// hold no state of their own beyond what Qt needs and pass every input to
// their PropertiesBrowser.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QListWidget>

namespace hv::browser {

class PropertiesBrowser;

class GridList : public QAbstractScrollArea {
 public:
  explicit GridList(PropertiesBrowser* owner);
  int TopPosition() const;
  // Whole items that fit into the list.
  int VisibleCount() const;
  int PositionAt(int y) const;
  QRect ItemRect(int position) const;
  void UpdateScrollRange();
  void EnsureVisible(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // F1 is the list's own (its help event), before any shortcut of the window.
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  PropertiesBrowser* owner_;
};

class GridEdit : public QLineEdit {
 public:
  GridEdit(PropertiesBrowser* owner, QWidget* parent);
  // A character typed on the list, passed through the edit filter.
  void TypeChar(QChar ch);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  PropertiesBrowser* owner_;
};

class GridButton : public QAbstractButton {
 public:
  // What the button stands for: the ellipsis of an hvButton row, the list
  // button of an hvCombo row, or nothing.
  static constexpr int kEllipsis = 3;
  static constexpr int kList = 4;
  static constexpr int kNeutral = 5;

  GridButton(PropertiesBrowser* owner, QWidget* parent);
  int identity = kNeutral;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class DropList : public QListWidget {
 public:
  explicit DropList(PropertiesBrowser* owner);
  void Fill(const QStringList& entries, int selected, int entryHeight);
  // Closes without reporting (the grid was emptied meanwhile).
  void Abandon();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Choose(int entry);
  PropertiesBrowser* owner_;
  int chosen_ = -1;
  bool abandoned_ = false;
};

}  // namespace hv::browser
