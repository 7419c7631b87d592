// Property pages of the diagram controls and the frame that shows them.
// A page reads the first edited control when it is set up, tracks changes and
// on Apply writes every control it edits through the controls' dispatch, so
// that the controls' own put rules apply.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "controls/photometric/diagramcontrol.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace hv::photometric {

// What every page of the frame offers.
class PropertyPage : public QWidget {
  Q_OBJECT

 public:
  using Objects = std::vector<std::shared_ptr<DiagramControl>>;
  using Warning = std::function<void(QWidget* owner, const QString& text, const QString& caption)>;

  explicit PropertyPage(QWidget* parent = nullptr);

  virtual QString Title() const = 0;
  // The controls the page edits; the page fills itself from the first one.
  void SetObjects(Objects objects);
  const Objects& EditedObjects() const { return objects_; }
  bool IsPageDirty() const { return dirty_; }
  // Writes every edited control; the first failing write stops, shows a
  // warning captioned "Error" and answers E_FAIL with the page left dirty.
  Status Apply();
  // How a failing Apply warns (a message box unless a host or a test says otherwise).
  void SetWarning(Warning w) { warning_ = std::move(w); }

 signals:
  // The page's dirty state changed; the site wants validation when it is true.
  void DirtyChanged(bool dirty);

 protected:
  virtual void Fill(DiagramControl& first) = 0;
  // Writes the page's values into one control, stopping at the first failure.
  virtual Status WriteTo(DiagramControl& control) = 0;
  void SetDirty(bool dirty);
  // Marks the page dirty unless it is filling itself.
  void Touched();
  bool filling_ = false;

 private:
  Objects objects_;
  bool dirty_ = false;
  Warning warning_;
};

// One control of a diagram page, as its dialog template gives it.
struct PageField {
  enum Kind { BorderList, IndexList, Check, Edit, MultiLineEdit };
  int id;             // control number, the widget's objectName
  Kind kind;
  QString label;
  int dispid;         // the property it edits
  QStringList items;  // drop-down list items
  int labelId = 0;    // number of the label, where the template names one
  bool inLegendGroup = false;
};

// The page of one diagram control: lists, check boxes and edits built from a
// table whose order is the order of the writes on Apply.
class DiagramPage : public PropertyPage {
  Q_OBJECT

 public:
  QString Title() const override { return QStringLiteral("General"); }
  // The widget of a control number (a label or group too), or null.
  QWidget* Control(int id) const;

 protected:
  DiagramPage(std::vector<PageField> fields, std::vector<int> hiddenAtRunTime,
              QWidget* parent);
  void Fill(DiagramControl& first) override;
  Status WriteTo(DiagramControl& control) override;

 private:
  std::vector<PageField> fields_;
  std::vector<int> hiddenAtRunTime_;
  std::vector<QWidget*> editors_;  // one per field
};

class PolarDiagramPage : public DiagramPage {
  Q_OBJECT
 public:
  explicit PolarDiagramPage(QWidget* parent = nullptr);
};

class KDiagramPage : public DiagramPage {
  Q_OBJECT
 public:
  explicit KDiagramPage(QWidget* parent = nullptr);
};

class IsoDiagramPage : public DiagramPage {
  Q_OBJECT
 public:
  explicit IsoDiagramPage(QWidget* parent = nullptr);
};

// The standard pages shown beside a control's own page.
class ColorPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit ColorPage(QWidget* parent = nullptr);
  QString Title() const override { return QStringLiteral("Color"); }
  std::uint32_t CurrentColor() const { return color_; }
  void SetColor(std::uint32_t color);

 protected:
  void Fill(DiagramControl& first) override;
  Status WriteTo(DiagramControl& control) override;

 private:
  QWidget* swatch_ = nullptr;
  std::uint32_t color_ = 0xFFFFFF;
};

class FontPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit FontPage(QWidget* parent = nullptr);
  QString Title() const override { return QStringLiteral("Font"); }
  // Font of the property selected in the page's list (Font or FontOfTitle).
  void SetFont(int index, const QFont& font);

 protected:
  void Fill(DiagramControl& first) override;
  Status WriteTo(DiagramControl& control) override;

 private:
  QComboBox* which_ = nullptr;
  QLabel* sample_ = nullptr;
  FontRef fonts_[2];
  int titleDispid_ = 0;
  void ShowSample();
};

class PicturePage : public PropertyPage {
  Q_OBJECT
 public:
  explicit PicturePage(QWidget* parent = nullptr);
  QString Title() const override { return QStringLiteral("Picture"); }
  void SetPicture(const PictureRef& picture);

 protected:
  void Fill(DiagramControl& first) override;
  Status WriteTo(DiagramControl& control) override;

 private:
  QLabel* preview_ = nullptr;
  PictureRef picture_;
};

// Makes the page of a kind for a control.
std::unique_ptr<PropertyPage> MakePropertyPage(PropertyPageKind kind, const DiagramControl& control);

// The property frame: the control's pages in its order, with OK, Cancel and Apply.
class PropertyFrame : public QDialog {
  Q_OBJECT
 public:
  explicit PropertyFrame(const std::shared_ptr<DiagramControl>& control, QWidget* owner = nullptr);
  QTabWidget* Tabs() const { return tabs_; }
  PropertyPage* Page(int index) const;
  // Applies every dirty page; the first failure stops.
  Status ApplyAll();

 private:
  QTabWidget* tabs_ = nullptr;
};

}  // namespace hv::photometric
