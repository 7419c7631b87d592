// frmResult, the result window: the child window of the main window that
// shows the calculated project in one of three panels covering its inside:
// the iso view (1), the values grid (2) and the summary memo (3). The main
// window loads it hidden, shows and hides it with the result mode and closes
// it at its own shut-down; the user cannot close it. The project tree's node
// selection chooses the panel and fills it. What it shows, and the rules
// behind it, are its ResultViewModel's; the window binds its panels to it.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/widgets/spread_model.h"
#include "varizove/results/result_view_model.h"

class QLabel;

namespace mdlGlobal {
struct AppSettings;
}

namespace hv {
class Contouring;
class Project;
namespace photometric {
class DiagramWidget;
class IsoDiagram;
}  // namespace photometric
namespace widgets {
class Memo;
class Panel3D;
class SpreadGrid;
}  // namespace widgets
}  // namespace hv

namespace varizove {

// What the result window asks of the main window.
class ResultWindowHost {
 public:
  virtual ~ResultWindowHost() = default;
  // The option to show SR figures.
  virtual bool ViewSR() const = 0;
  // The main window's settings: the uniformities of the values table, the
  // palette and the smoothing of the iso view.
  virtual const mdlGlobal::AppSettings& Settings() const = 0;
  // The main window's tools by name and its pop-up bands.
  virtual bool ToolChecked(const QString& ID) const = 0;
  virtual void ToolEnabled(const QString& ID, bool value) = 0;
  virtual void ToolbarPopupMenu(const QString& ID) = 0;
};

class frmResult : public QWidget, private hv::widgets::SpreadEvents {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 36000;

  explicit frmResult(ResultWindowHost& host, QWidget* parent = nullptr);
  ~frmResult() override;

  // The summary of `project` in the memo: its head lines and the body of its
  // kind. A failure ends the summary where it stands and is thrown as a
  // StatusError after the lines written before it are shown.
  void FillSummary(const hv::Project& project);
  // Shows the panel of view 1, 2 or 3 alone; any other value hides all three.
  void SelectView(std::int32_t What);

  // The values grid and the iso view (defined beside them).
  QString GetLevels() const;
  // Stores the levels of the current result and redraws it; a refusal is
  // thrown as a StatusError.
  void UpdateLevels(const hv::Project& project, const std::vector<float>& Levels);
  // A refusal of the engine empties the table and is thrown as a StatusError.
  void FillGridValues(const hv::Project& project, std::int32_t iCfg, std::int32_t iGrid, std::int32_t Clc,
                      std::int32_t iExt);
  void FillView(bool JustUpdateDec, const hv::Project& project, std::int32_t eClc, std::int32_t iCfg,
                std::int32_t iGrid, std::int32_t iExt);
  void ResetGridValues();
  void ExportResultToExcelFile();
  void Copy();
  void SelectAll();
  void UpdateDecimalValue(std::int32_t Clc);

  hv::widgets::Panel3D* pnlResult() const { return pnlResult_; }
  hv::widgets::Panel3D* pnlGrid() const { return pnlGrid_; }
  hv::widgets::Panel3D* pnlSummary() const { return pnlSummary_; }
  hv::photometric::IsoDiagram& vwIso() const { return model_.Iso(); }
  hv::widgets::SpreadGrid* grdResult() const { return grdResult_; }
  hv::widgets::Memo* txtSummary() const { return txtSummary_; }
  const std::shared_ptr<hv::Contouring>& isoContouring() const { return model_.Contouring(); }
  int HelpContextID() const { return kHelpContext; }

  // What the window shows and the rules behind it.
  ResultViewModel& Model() { return model_; }
  const ResultViewModel& Model() const { return model_; }

  // The beep of a failed iso view; tests replace it to count the beeps.
  std::function<void()> Beep;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void MouseDown(int button, int shift, int x, int y) override;
  void Form_Activate();
  // The main window's settings and tools as the iso drawing takes them.
  IsoLook Look() const;
  void LayOut();

  ResultWindowHost& host_;
  // Made before the model, which fills its table.
  hv::widgets::SpreadGrid* grdResult_ = nullptr;
  ResultViewModel model_;
  hv::widgets::Panel3D* pnlResult_ = nullptr;
  // Stands in place of the iso drawing where there is none to draw.
  QLabel* lblIsoNote_ = nullptr;
  hv::widgets::Panel3D* pnlGrid_ = nullptr;
  hv::widgets::Panel3D* pnlSummary_ = nullptr;
  hv::photometric::DiagramWidget* vwIsoWidget_ = nullptr;
  hv::widgets::Memo* txtSummary_ = nullptr;
};

}  // namespace varizove
