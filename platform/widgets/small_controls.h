// The small controls of the dialogs: an icon list of large pictures, a tab
// control addressed by tab keys, arrays of option buttons, a captioned 3D
// panel, a list with a check box per entry, a row area scrolled by an offset
// in twips, and a progress bar. Every "changed" or "clicked" notification here
// follows change_reactions.md: raised for the program's selections as for
// the user's, and only on a real change.
#pragma once

#include <QFrame>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>

#include <optional>

#include "base/status.h"

class QButtonGroup;
class QRadioButton;

namespace hv::widgets {

class ImageList;

// A list view of large (32 by 32) pictures from an image list, each item with
// a key, a text and a picture key. Labels cannot be edited.
// - keyClicked: the user clicked an item.
// - doubleClickedAt: the user double-clicked, on an item or on empty space,
//   at a point of the list's inside (KeyAt tells which item lies there).
class IconList : public QListWidget {
  Q_OBJECT

 public:
  explicit IconList(QWidget* parent = nullptr);
  // The pictures' list (not owned).
  void SetImageList(const ImageList* images) { images_ = images; }
  // A key the list holds already is kWrongKind, a picture key the image list
  // does not hold kUnknownName; nothing is added then.
  [[nodiscard]] hv::Status Add(const QString& key, const QString& text, const QString& pictureKey);
  std::optional<QString> KeyAt(QPoint point) const;
  std::optional<QString> SelectedKey() const;
  // No item selected afterwards.
  void ClearChoice();

 signals:
  void keyClicked(const QString& key);
  void doubleClickedAt(const QPoint& point);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const ImageList* images_ = nullptr;
};

// A tab control whose tabs are addressed by key. A hidden tab is neither
// shown nor selectable.
// - tabChanged: the key of the tab being selected, when the selected tab
//   changes by the user, by Select, or because the selected tab was hidden.
// A key the control does not hold is kUnknownName.
class TabControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit TabControl(QWidget* parent = nullptr);
  // Adds a tab after the others, showing `page` (taken over). A key held
  // already is kWrongKind.
  [[nodiscard]] hv::Status AddTab(const QString& key, const QString& caption, QWidget* page);
  QStringList Keys() const;
  [[nodiscard]] hv::Result<QString> Caption(const QString& key) const;
  [[nodiscard]] hv::Status SetCaption(const QString& key, const QString& caption);
  [[nodiscard]] hv::Result<bool> TabShown(const QString& key) const;
  [[nodiscard]] hv::Status SetTabShown(const QString& key, bool shown);
  [[nodiscard]] hv::Status SetTabEnabled(const QString& key, bool enabled);
  // A hidden or disabled tab is kBadIndex and the selection stays.
  [[nodiscard]] hv::Status Select(const QString& key);
  // Empty when the control has no tab.
  QString SelectedKey() const;

 signals:
  void tabChanged(const QString& key);

 private:
  int IndexOf(const QString& key) const;
};

// Option buttons of one group in one container: at most one is selected, and
// -1 stands for none.
// - clicked: the index of the button the user clicked (also when it was
//   selected already), or of the button Select selected when the selection
//   changed.
class OptionArray : public QWidget {
  Q_OBJECT

 public:
  // One button per caption, indexes from 0; none selected. The buttons are
  // the container's children for the form to place.
  explicit OptionArray(const QStringList& captions, QWidget* parent = nullptr);
  int Count() const;
  QRadioButton* Button(int index) const;
  int Selected() const;
  // An index outside the array is kBadIndex; -1 clears.
  [[nodiscard]] hv::Status Select(int index);
  // Leaves no button selected and raises nothing.
  void Clear();

 signals:
  void clicked(int index);

 private:
  QButtonGroup* group_;
};

// A raised 3D panel with an optional caption centred on it; other controls
// sit on it.
class Panel3D : public QFrame {
  Q_OBJECT

 public:
  explicit Panel3D(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

// A list with a check box per entry, each entry with a 32-bit value.
// - checkChanged: an entry's check box changed, by the user or the program.
// An index outside the list is kBadIndex.
class CheckList : public QListWidget {
  Q_OBJECT

 public:
  explicit CheckList(QWidget* parent = nullptr);
  // A new entry, not checked.
  void Add(const QString& text, qint32 value);
  [[nodiscard]] hv::Result<bool> Checked(int index) const;
  [[nodiscard]] hv::Status SetChecked(int index, bool checked);
  [[nodiscard]] hv::Result<qint32> ItemValue(int index) const;

 signals:
  void checkChanged(int index);
};

// A scrolled area of rows whose vertical offset is set in twips: the content
// (setWidget) moves up by the offset in whole screen pixels.
class RowArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit RowArea(QWidget* parent = nullptr);
  int OffsetTwips() const;
  void SetOffsetTwips(int twips);
};

// A progress bar without text. A value outside the range is held at its
// ends; an empty range shows an empty bar (not Qt's busy bar).
class ProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  void SetRange(int smallest, int largest);
  void SetValue(int value);
};

}  // namespace hv::widgets
