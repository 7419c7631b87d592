// The directions dialog: the list of direction angles of a calculation grid,
// handed in and read back as a directions text, edited by typing values or by
// picking one direction, or a whole new list, from a base point.
//
// Callers: load it, set x, y, z, SetDirections, show it modally, read
// GetDirections, unload it (EditDirections does all of it). Ok and Cancel
// only hide it, so the answer can still be read; the close box answers as
// Cancel.
#pragma once

#include <QDialog>
#include <QString>

#include "varizove/dialogs/directions_list.h"
#include "varizove/dialogs/field_controller.h"

class QListWidget;
class QPushButton;

namespace hv::widgets {
class DecimalField;
}

namespace varizove {

class FrmDirections : public QDialog {
  Q_OBJECT

 public:
  explicit FrmDirections(QWidget* owner = nullptr);

  // The base point of the picks; never changed here.
  float x = 0;
  float y = 0;
  float z = 0;

  // Keeps the text for the Cancel answer and appends its entries.
  void SetDirections(const QString& text);
  // After Ok the list's text, else the handed-in text unchanged.
  QString GetDirections() const;

  // What the buttons do.
  void Add();
  void Update();
  void Remove();
  void PickDirection();
  void PickDirections();
  void Ok();
  void Cancel();
  void Help();
  void reject() override { Cancel(); }

  DirectionsList& List() { return list_; }
  NumberFieldState txtDirection{mdlGlobal::Quantity::Direction};

  QListWidget* lstDirections = nullptr;
  hv::widgets::DecimalField* txtDirectionField = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdRemove = nullptr;
  QPushButton* cmdPickDirection = nullptr;
  QPushButton* cmdPickDirections = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowList();
  double FieldValue() const;

  DirectionsList list_;
  QString handedIn_;
  bool accepted_ = false;
};

// frmDirections around one edit: base point, SetDirections(list), shown
// modally over `owner`, GetDirections().
QString EditDirections(float x, float y, float z, const QString& list, QWidget* owner = nullptr);

}  // namespace varizove
