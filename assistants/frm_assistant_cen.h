// frmAssistantCEN: the wizard window of the CEN lighting-class assistant.
// A thin view over FormModel: every click goes to the model, which decides,
// and the window then shows the model's state. Controls carry the names of
// the window's design; an element of a control array carries its array's
// name as object name and its element number in the property "Index".
#pragma once

#include "assistants/cen_layout.h"
#include "assistants/frm_assistant_cen_model.h"

#include <QDialog>

#include <array>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QScrollArea;

namespace hv::cen {

class OutlinePanel;

class frmAssistantCEN : public QDialog {
  Q_OBJECT

 public:
  // Loads the window hidden: the load step localises the requirement cells.
  explicit frmAssistantCEN(QChar decimalSeparator = UserDecimalSeparator());
  ~frmAssistantCEN() override;

  FormModel& Model() { return model_; }
  const FormModel& Model() const { return model_; }

  QString FormatDecimal(const QString& fd) const {
    return cen::FormatDecimal(fd, model_.DecimalSeparator());
  }

  // Opens a display on the model's remembered answer (OK unavailable until
  // a class shows), as the component does before showing the window.
  void BeginDisplay();
  // Next's procedure: the set panel of Choice with its choices restored.
  void ShowCase();

  // The element of a control array, or the control of that name when
  // `element` is -1; null when there is none.
  QWidget* Control(const QString& name, int element = -1) const;
  // Puts `text` into the caption of a label or button.
  void SetCaption(const QString& name, int element, const QString& text);
  // What F1 opens: the host's help on the assistant's page (nothing without).
  void OnHelp(std::function<void()> handler) { help_ = std::move(handler); }

 public slots:
  // Cancel: the title bar's close and Escape come here too.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct SetControls {
    OutlinePanel* panel = nullptr;
    QButtonGroup* traffic = nullptr;
    QButtonGroup* ambient = nullptr;
    QButtonGroup* pair = nullptr;
  };
  struct ClassControls {
    QWidget* panel = nullptr;
    QScrollArea* scroller = nullptr;
    std::vector<QWidget*> shapes;
  };

  void BuildSituationStep();
  void BuildSetPanel(SetId id);
  void BuildClassPanel(Family f);
  void Sync();

  FormModel model_;
  std::function<void()> help_;
  OutlinePanel* pnlChoice_ = nullptr;
  QButtonGroup* situations_ = nullptr;
  QPushButton* cmdNextCh_ = nullptr;
  QPushButton* cmdOkCh_ = nullptr;
  QPushButton* cmdCancelCh_ = nullptr;
  std::array<SetControls, kSetCount> sets_{};
  std::array<ClassControls, kFamilyCount> classes_{};
};

}  // namespace hv::cen
