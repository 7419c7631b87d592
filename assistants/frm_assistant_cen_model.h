// Everything frmAssistantCEN decides, over a plain model of the window: the
// remembered answer, the selections of every grid and pair, which panels
// show, the highlight and scroll of the class panels, the result members and
// the state of Next and OK. The window mirrors this model after each event;
// a selection made here by code runs the same handling as a user's click.
#pragma once

#include "assistants/cen_tables.h"

#include <QChar>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace hv::cen {

using Value = std::optional<QString>;  // an empty optional is the Empty value

class FormModel {
 public:
  // The load step: the separator localises the requirement cells.
  explicit FormModel(QChar decimalSeparator = UserDecimalSeparator());

  // Public members of the window.
  QString Choice;
  int OptionTra = -1;
  int OptionLum = -1;
  QString CENClass;
  bool CancelValue = false;
  std::array<Value, kMemberCount> values;  // varLAve ... varEMin

  QChar DecimalSeparator() const { return separator_; }

  // ---- What the window shows ----
  struct Grids {
    int traffic = -1;  // selected element, -1 none
    int ambient = -1;
    int pair = -1;  // selected element of the variant pair, -1 none
  };
  const Grids& Selection(SetId id) const { return grids_[Index(id)]; }
  int SituationSelected() const { return situation_; }
  bool SituationStepVisible() const { return situationVisible_; }
  bool SetPanelVisible(SetId id) const { return setVisible_[Index(id)]; }
  bool ClassPanelVisible(Family f) const { return classVisible_[Index(f)]; }
  // The highlighted row of a family (1-based, 0 before any), its scroll offset in twips.
  int HighlightedRow(Family f) const { return highlight_[Index(f)]; }
  int ScrollTwips(Family f) const { return scroll_[Index(f)]; }
  bool NextEnabled() const { return nextEnabled_; }
  bool OkEnabled() const { return okEnabled_; }
  bool Hidden() const { return hidden_; }
  // The current text of a requirement cell (row from 1), as localised by the load step.
  const QString& Cell(Family f, int row, int column) const;

  // ---- Events ----
  void SituationClicked(int button);
  void NextClicked() { ShowCase(); }
  void TrafficClicked(SetId id, int element);
  void AmbientClicked(SetId id, int element);
  void PairClicked(SetId id, int element);
  void BackClicked(SetId id);
  void CancelClicked();
  void OkClicked();

  // Opens a display of the window on the remembered answer: OK starts
  // unavailable until a class is shown; then ShowCase.
  void BeginDisplay();
  // The set panel of Choice with the remembered choices restored, or the
  // situation step with A1 selected.
  void ShowCase();

  // The index procedures: the encoded choice of a grid, -1 for none.
  int TrafficIndex(SetId id) const;
  int AmbientIndex(SetId id) const;

  // The class panels, called by the class tables with a class number.
  void ShowPanel(ClassRef c);

 private:
  void ShowResult(SetId id, int t, int l);
  void ClearGrids(SetId id);
  void HideSet(SetId id);
  void RestoreGrid(SetId id, bool traffic, int index);

  QChar separator_;
  std::array<std::array<std::vector<QString>, 9>, kFamilyCount> cells_;  // [family][row][column]
  std::array<Grids, kSetCount> grids_{};
  int situation_ = -1;
  bool situationVisible_ = true;
  std::array<bool, kSetCount> setVisible_{};
  std::array<bool, kFamilyCount> classVisible_{};
  std::array<int, kFamilyCount> highlight_{};
  std::array<int, kFamilyCount> scroll_{};
  bool nextEnabled_ = false;
  bool okEnabled_ = false;
  bool hidden_ = true;
};

}  // namespace hv::cen
