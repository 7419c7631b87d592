// The standard-road assistant without its widgets: the form's state, its
// buttons and fields (StandardFields), and every procedure of the form, from
// load and first activation through the reading and writing of the project's
// standard road, the arrangement and road choices, the luminaire, road-surface
// and lane fields, the placement of the fields on the road picture and the
// calculation options, to Apply, OK, Cancel and Help. frmStandardAssistant
// mirrors it in widgets; tests drive it directly.
#pragma once

#include <QLineF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/standards/standard_project.h"
#include "varizove/dialogs/frm_clc_options_model.h"
#include "varizove/standard/standard_fields.h"
#include "varizove/standard/standard_host.h"
#include "varizove/standard/standard_placement.h"

namespace varizove::standard {

// The attributes of a slot's luminaire that no field shows.
struct FixtureSlot {
  std::int32_t ID = 0;
  QString Matrix, Filename, Catalog, Comment, Picture, Source;
  std::int32_t Format = hv::hvMATFormat;
  std::int32_t Category = 0, IP = 0, PC = 0, CC = 0, Wattage = 0;
  float LDF = 0, LMF = 0, InclinationInLab = 0;
};

// A state button of the form: pressed, shown, enabled, picture key, tool tip.
struct ButtonState {
  bool value = false;
  bool visible = true;
  bool enabled = true;
  QString pictureKey;
  QString toolTip;
};

// The calculation-options dialog as the assistant fills, shows and reads it.
class OptionsDialog {
 public:
  virtual ~OptionsDialog() = default;
  virtual void SetBox(int index, bool ticked) = 0;
  virtual void SetBoxEnabled(int index, bool enabled) = 0;
  virtual void SetBoxShown(int index, bool shown) = 0;
  virtual void SetIleFieldsShown(bool shown) = 0;
  virtual void SetHeight(double height) = 0;
  virtual void SetMF(double mf) = 0;
  virtual void SetMode(int mode) = 0;
  // Shown modally; true when it ended with OK.
  virtual bool Run() = 0;
  virtual const mdlGlobal::CalculationOptions& Options() const = 0;
};

class StandardAssistant {
 public:
  explicit StandardAssistant(StandardAssistantHost& host);

  // --- Life cycle -------------------------------------------------------------
  void Load();
  // Only the first activation does anything.
  void Activate();
  // Apply (false) and OK (true); false when the writing failed.
  bool ApplyChanges(bool close);
  void Cancel();
  void Help();
  // The focus left OK or Apply: the status-bar message goes.
  void ButtonLostFocus();

  // --- Reading and writing the standard ------------------------------------------
  void FillFromStandard(hv::Project& project, bool setButtons);
  bool WriteStandard(hv::Project& project);

  // --- Arrangement and road choices --------------------------------------------
  void SetUpStandardType(const hv::StandardProject& standard);
  void StackPanels();
  void ShowCommonFields(const hv::StandardProject& standard);
  void ArrangementCount(int n);
  void DrivingVisible(bool visible) { pnlDrivingVisible = visible; }
  void WayVisible(bool visible) { pnlWayVisible = visible; }
  void SetWayPicture(bool rightDriving);
  void DoubledVisible(int column, bool visible);
  // Writes of the buttons' values, each raising its Changed handler (a
  // pressed grouped button first releases the others of its group).
  void SetArrangement(int index, bool value);
  void SetDriving(int index, bool value);
  void SetWay(int index, bool value);
  void SetDoubled(int column, bool value);
  void AlternateClick();
  // The hard-shoulder box ticked or unticked.
  void HardShoulderClick(bool ticked);

  // --- Luminaire, road-surface and lane fields -----------------------------------
  void ChooseFixture(int slot);
  // A click on entry `index` of the R-table list (-1: none selected).
  void RTableEntryClicked(int index);
  void UpdateRoadWidth();
  // The lane lines of the picture from the lane count and the sketch flags.
  void DrawLaneLines();

  // --- Refusals ------------------------------------------------------------------
  // What the user is told when `field` cannot take the entry `typed` (the
  // field's text; empty for a value the program holds): the field by its
  // caption, with its luminaire position and luminaire where the road has two
  // of them, what is wrong, and what the field takes.
  QString Refusal(Ctl field, const QString& typed) const;
  // A luminaire field of the column the picture does not show brings its
  // column forward; true when it did.
  bool BringForward(Ctl field);

  // --- Placement and options ---------------------------------------------------
  void PlaceFields(int button);
  void CalculationClick();

  // --- The form's controls -------------------------------------------------------
  StandardFields fields;
  QString caption = QStringLiteral("Standard");
  int helpContext = 0;
  bool pnlDrivingVisible = false, pnlWayVisible = false;
  int drivingTop = 8, wayTop = 46, arrangementTop = 84;
  std::array<ButtonState, 12> optArrangement;
  std::array<ButtonState, 2> optDriving, optWay, chkDoubled;
  ButtonState cmdOk, cmdApply, cmdCalculation;
  bool pointsPerLaneVisible = false, pointsPerLaneEnabled = false;  // label and list
  std::vector<int> pointsPerLaneItems;
  int pointsPerLaneIndex = -1;
  QStringList rTables;  // the entries of cboRTable; its text is fields[kRTable]
  bool chkHSVisible = false, chkHSEnabled = true, chkHSValue = false;
  QString chkHSCaption = QStringLiteral("HS"), pointsPerLaneCaption = QStringLiteral("Points per lane :");
  QString okCaption = QStringLiteral("Ok"), applyCaption = QStringLiteral("Apply"),
          cancelCaption = QStringLiteral("Cancel"), helpCaption = QStringLiteral("Help"),
          calculationCaption = QStringLiteral("Calculation Option");
  int txtLaneHelp = 0;
  int picture = 0;  // the road picture's id, 0 before the first placement
  std::vector<QLineF> laneLines;

  // --- The form's state ----------------------------------------------------------
  bool bFirstActivate = true;
  bool bLoading = false;
  int iArrangement = -1;
  int nStandardType = 0;
  bool bLuminance = true, bHorizontalIlluminance = true, bVerticalIlluminance = false, bHemiSpheric = false,
       bHemiCylindric = false, bTI = true, bSR = false, bILE = false;
  float sILEHeight = 0, sILEMF = 0;
  hv::hvCENMode nCENMode = hv::hvModeB;
  std::array<FixtureSlot, 4> fixtureSlots;
  SketchFlags sketch;  // bSecondCarriageway, bLeftHandTraffic, bHardShoulder
  bool unloaded = false;

  // The calculation-options dialog of each click; the form gives the real one.
  std::function<std::unique_ptr<OptionsDialog>()> makeOptionsDialog;
  // Unloads the form's window (OK and Cancel).
  std::function<void()> unload;
  // Tells the window that the model changed outside the window's own events.
  std::function<void()> changed;
  // Gives the focus to a field the writing refused.
  std::function<void(Ctl)> focusField;

 private:
  std::shared_ptr<hv::StandardProject> Standard() const;
  void SetCaptions();
  void ConnectReactions();
  void RTableChanged();
  void SetRTableText(const QString& text);
  void WritePosition(hv::StandardProject& target, hv::hvGroupPosition position, int row);
  void ReadFixture(const hv::StandardProject& standard, hv::hvGroupPosition position, hv::hvGroupIndex index,
                   int slot);
  void WriteFixture(hv::Fixture& fixture, int slot);
  // The slot's luminaire as a record, with the description of its field and
  // the given flux and MF.
  hv::selection::hvFixture SlotRecord(int slot, float flux, float mf) const;
  void ReadRow(const hv::StandardProject& standard, hv::hvGroupPosition position, int row);
  void ReadGeneral(const hv::StandardProject& standard, int button, bool setButtons);
  void WriteGeneral(hv::StandardProject& target);
  void Press(int button, bool setButtons);
  // Field values: the number of a field (a field without one fails as a
  // value conversion), and writes of singles and whole numbers.
  float Single(Ctl c) const;
  // A field's value within what the field takes; an empty field as 0.
  float SingleOrZero(Ctl c) const;
  // The R-table's name the road surface takes; an empty one is refused.
  QString RTableName() const;
  // The field as a person names it: its caption, after its luminaire
  // position and luminaire where the road has two.
  QString FieldName(Ctl field) const;
  void Put(Ctl c, float value);
  void PutWhole(Ctl c, std::int32_t value);
  void Notify();
  // The inclination of a luminaire row as read: what its field then held and
  // the radians the road held. Left as read, it goes back in those radians:
  // degrees and back in singles may move it a step.
  struct InclinationRead {
    hv::widgets::FieldValue shown;
    float radians = 0;
  };
  std::array<std::optional<InclinationRead>, 2> inclinationRead_;
  void WriteInclination(hv::Fixture& fixture, int row) const;

  StandardAssistantHost& host_;
};

}  // namespace varizove::standard
