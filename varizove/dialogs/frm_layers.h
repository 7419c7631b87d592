// The layers dialog: every layer of the design view's drawing with a
// visibility box; the layers the program draws itself (the project, its
// configurations, grids and drawn results) are shown locked. Ok and Apply set
// the layers' hidden flags and regenerate the drawing.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;

namespace hv::cad {
class Document;
}
namespace hv::widgets {
class DataGrid;
}

namespace varizove {

// Whether the program draws the layer: the name "0", or one beginning with
// a project prefix (letter case counts).
bool IsProjectLayer(const QString& name);

class FrmLayers : public QDialog {
  Q_OBJECT

 public:
  // The rows are a snapshot of `drawing` now; `regen` regenerates the drawing
  // after Ok and Apply.
  FrmLayers(hv::cad::Document& drawing, std::function<void()> regen, QWidget* owner = nullptr);
  ~FrmLayers() override;

  // Commit the cell being edited, every row's layer hidden as its box says,
  // on `close` the unload, then the regeneration.
  void ApplyLayers(bool close);
  void Ok() { ApplyLayers(true); }
  void Apply() { ApplyLayers(false); }
  void Cancel();
  void Help();

  hv::widgets::DataGrid* grdLayers = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Events;
  void FillLayers();

  hv::cad::Document& drawing_;
  std::function<void()> regen_;
  Events* events_ = nullptr;
};

// "ID_Layers": the dialog shown modally without owner; nothing is read back.
void ShowLayers(hv::cad::Document& drawing, const std::function<void()>& regen);

}  // namespace varizove
