// The standard-road assistant's window: the road picture with its fields, the
// arrangement, driving, way and doubled buttons, the hard-shoulder box, the
// points per lane and the dialog buttons. Every decision is
// StandardAssistant's; the window builds its widgets from the model, hands
// each event to it and shows the model again afterwards.
#pragma once

#include <QDialog>

#include <array>

#include "varizove/standard/standard_assistant.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace hv::widgets {
class NumberField;
}
namespace hv::statebutton {
class StateButton;
}
namespace mdlGlobal {
class PictureBox;
}

namespace varizove::standard {

class frmStandardAssistant : public QDialog {
  Q_OBJECT

 public:
  // Loads the form (its defaults, captions and R-tables) over `owner`; the
  // first showing fills it from the master project's standard road.
  explicit frmStandardAssistant(StandardAssistantHost& host, QWidget* owner = nullptr);
  ~frmStandardAssistant() override;

  StandardAssistant& Model() { return model_; }
  const StandardAssistant& Model() const { return model_; }

  // The first activation (showing the window runs it).
  void Activate();
  // Shows the model in the widgets.
  void Sync();

  QWidget* Control(Ctl c) const { return controls_[static_cast<std::size_t>(c)]; }
  mdlGlobal::PictureBox& picStandard() { return *picture_; }
  hv::statebutton::StateButton& optArrangement(int i) { return *arrangement_[static_cast<std::size_t>(i)]; }
  hv::statebutton::StateButton& optDriving(int i) { return *driving_[static_cast<std::size_t>(i)]; }
  hv::statebutton::StateButton& optWay(int i) { return *way_[static_cast<std::size_t>(i)]; }
  hv::statebutton::StateButton& chkDoubled(int i) { return *doubled_[static_cast<std::size_t>(i)]; }
  QCheckBox& chkHS() { return *hardShoulder_; }
  QPushButton& cmdOk() { return *ok_; }
  QPushButton& cmdApply() { return *apply_; }
  QPushButton& cmdCancel() { return *cancel_; }
  QPushButton& cmdCalculation() { return *calculation_; }

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Tab follows the fields as they stand at each press: an arrangement or a
  // road's fields may have come or moved since.
  bool focusNextPrevChild(bool next) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void BuildFields();
  void PlaceBottomRow();
  void FitLuminaireRows();
  // A field laid out over a pole, a lamp or the dimension line it gives
  // moves the least way that leaves them in sight.
  void KeepFieldsOffTheDrawing();
  void PlaceCaptionsClear();
  void WidenForLongestValues();
  // The field says its refusals in the assistant's words, at once where no
  // key can mend the text; the lanes' fields keep the road width true.
  void WatchEntry(Ctl c, hv::widgets::NumberField& field);
  // OK's and Apply's check of the fields' texts.
  bool CheckEntries();
  // Runs a handler of the model under the program's guard, then shows the model.
  template <class Work>
  void Handle(Work&& work);

  StandardAssistant model_;
  StandardAssistantHost& host_;
  mdlGlobal::PictureBox* picture_ = nullptr;
  int shownPicture_ = 0;
  std::array<QWidget*, kControlCount> controls_{};
  std::array<hv::statebutton::StateButton*, 12> arrangement_{};
  std::array<hv::statebutton::StateButton*, 2> driving_{}, way_{}, doubled_{};
  QWidget* pnlDriving_ = nullptr;
  QWidget* pnlWay_ = nullptr;
  QWidget* pnlArrangement_ = nullptr;
  QCheckBox* hardShoulder_ = nullptr;
  QLabel* pointsLabel_ = nullptr;
  QComboBox* points_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* calculation_ = nullptr;
  bool syncing_ = false;
};

}  // namespace varizove::standard
