// frmResult, the result window: the child window of the main window that
// shows the calculated project in one of three panels covering its inside:
// the iso view (1), the values grid (2) and the summary memo (3). The main
// window loads it hidden, shows and hides it with the result mode and closes
// it at its own shut-down; the user cannot close it. The project tree's node
// selection chooses the panel and fills it.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/status.h"
#include "platform/widgets/spread_model.h"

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
  QString GetDefaultLevels(const hv::Project& project);
  QString GetLevels() const;
  void GetMinMaxValues(const hv::Project& project, float& Min, float& Max);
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
  hv::photometric::IsoDiagram& vwIso() const { return *vwIso_; }
  hv::widgets::SpreadGrid* grdResult() const { return grdResult_; }
  hv::widgets::Memo* txtSummary() const { return txtSummary_; }
  const std::shared_ptr<hv::Contouring>& isoContouring() const { return isoContouring_; }
  int HelpContextID() const { return kHelpContext; }

  // The iso view's state: the levels of the last view as text and what that
  // view shows.
  QString levelsText;
  std::int32_t currentGrid = 0;
  std::int32_t currentConfiguration = 0;
  std::int32_t currentExtension = -1;
  std::int32_t currentCalculation = 0;
  // The beep of a failed iso view; tests replace it to count the beeps.
  std::function<void()> Beep;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void MouseDown(int button, int shift, int x, int y) override;
  void Form_Activate();
  hv::Status DrawIso(const hv::Project& project, std::int32_t eClc, std::int32_t iCfg, std::int32_t iGrid,
                     std::int32_t iExt);
  hv::Status SelectResult(const hv::Project& project);
  void LayOut();

  ResultWindowHost& host_;
  hv::widgets::Panel3D* pnlResult_ = nullptr;
  hv::widgets::Panel3D* pnlGrid_ = nullptr;
  hv::widgets::Panel3D* pnlSummary_ = nullptr;
  std::shared_ptr<hv::photometric::IsoDiagram> vwIso_;
  hv::photometric::DiagramWidget* vwIsoWidget_ = nullptr;
  hv::widgets::SpreadGrid* grdResult_ = nullptr;
  hv::widgets::Memo* txtSummary_ = nullptr;
  std::shared_ptr<hv::Contouring> isoContouring_;
};

}  // namespace varizove
