#include "varizove/dialogs/frm_groups_list.h"

#include <algorithm>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/project/project.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/keyboard.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace varizove {
namespace {

using namespace frmGroupsListRows;
using hv::widgets::ColumnGroup;
using hv::widgets::DataCellStyle;
using hv::widgets::DataColumn;
using hv::widgets::DataKind;

constexpr int kHelpContext = 21000;

// Design data for one grid column. The width goes to the grid as it stands, without the twips
// conversion used for the window size.
struct ColumnDesign {
  const char* key;
  int text;  // user-interface text; 0 keeps the design caption
  const char* caption;
  DataKind kind;
  const char* format;
  int width;
  DataCellStyle style = DataCellStyle::Plain;
  bool locked = false;
};

// The 39 columns in their order; 9 to 23 carry the luminaire record, hidden.
const ColumnDesign kColumns[kColumnCount] = {
    {"ID", 0, "#", DataKind::Long, "0", 953, DataCellStyle::Plain, true},
    {"Active", 655, "Active", DataKind::Boolean, "", 1164, DataCellStyle::CheckBox},
    {"Matrix", 656, "Matrix", DataKind::Text, "", 2037, DataCellStyle::EditButton, true},
    {"Type", 657, "Fmt", DataKind::Text, "", 1244, DataCellStyle::Plain, true},
    {"Flux", 658, "Flux", DataKind::Single, "0.00", 979},
    {"MF", 659, "MF", DataKind::Single, "0.00", 873},
    {"Azimuth", 660, "Az", DataKind::Single, "0.000", 1005},
    {"Incl.", 661, "Incl", DataKind::Single, "0.000", 1005},
    {"FRotation", 662, "Rot.", DataKind::Single, "0.000", 1032},
    {"Filename", 0, "Filename", DataKind::Text, "", 1200},
    {"IncLab", 0, "IncLab", DataKind::Single, "", 1200},
    {"FDescription", 0, "FDescription", DataKind::Text, "", 1200},
    {"FID", 0, "FID", DataKind::Long, "", 1200, DataCellStyle::Plain, true},
    {"IP", 0, "IP", DataKind::Long, "", 1200},
    {"PC", 0, "PC", DataKind::Long, "", 1200},
    {"CC", 0, "CC", DataKind::Long, "", 1200},
    {"LDF", 0, "LDF", DataKind::Single, "", 1200},
    {"LMF", 0, "LMF", DataKind::Single, "", 1200},
    {"Source", 0, "Source", DataKind::Text, "", 1200},
    {"Wattage", 0, "Wattage", DataKind::Long, "", 1200},
    {"Catalog", 0, "Catalog", DataKind::Text, "", 1200},
    {"Picture", 0, "Picture", DataKind::Text, "", 1200},
    {"Comment", 0, "Comment", DataKind::Text, "", 1200},
    {"Category", 0, "Category", DataKind::Long, "", 1200},
    {"StartX", 55, "X", DataKind::Single, "0.000", 1535},
    {"StartY", 56, "Y", DataKind::Single, "0.000", 1429},
    {"StartZ", 57, "Z", DataKind::Single, "0.000", 1455},
    {"SetBack", 667, "Outreach", DataKind::Single, "0.000", 1455},
    {"CountX", 663, "Count", DataKind::Long, "0", 1138},
    {"SpacingX", 664, "Spacing", DataKind::Single, "0.000", 1270},
    {"Offset", 78, "Offset", DataKind::Single, "0.000", 1349},
    {"CountY", 663, "Count", DataKind::Long, "0", 979},
    {"SpacingY", 664, "Spacing", DataKind::Single, "0.000", 1270},
    {"Rotation", 662, "Rot.", DataKind::Single, "0.000", 1191},
    {"Slope", 90, "Slope", DataKind::Single, "0.000", 1085},
    {"Banking", 71, "Banking", DataKind::Single, "0.000", 1270},
    {"Color", 52, "Colour", DataKind::Long, "0", 1905, DataCellStyle::EditButton, true},
    {"Description", 53, "Description", DataKind::Text, "", 2328},
    {"Scale", 635, "Scale of lantern symbol", DataKind::Single, "0.00", 1164},
};

// A heading over `count` neighbouring columns, beginning at column index `first`.
struct GroupDesign {
  int text;
  const char* caption;
  int first, count;
};
// The spans must cover the columns without gap or overlap: 2 + 22 + 4 + 3 + 2 + 3 + 3 = 39.
// Inserting a column into kColumns means widening its group here and moving `first` of every later
// group. LoadCaptions and FillGroups address these entries by position through the kGroup
// constants.
const GroupDesign kGroups[] = {{0, "", 0, 2},           {652, "Fixture", 2, 22},      {653, "Start", 24, 4},
                               {72, "Size X", 28, 3},   {73, "Size Y", 31, 2},        {68, "Orientation", 33, 3},
                               {654, "General", 36, 3}};

// Returns a reference to the one stored pointer, so the same function serves for reading and for
// replacing it. It is null until a host is registered.
GroupsListHost*& Registered() {
  static GroupsListHost* host = nullptr;
  return host;
}

// Stands in while no host is registered: no project, so no list.
struct NoListHost : GroupsListHost {
  const mdlGlobal::ProjectSession& Session() const override { return none; }
  mdlGlobal::MatrixSelectionContext MatrixContext() override { return {}; }
  void ShowMessage(const QString& text, int kind) override { mdlGlobal::ShowMessage(text, kind); }
  void FillGroupsHierarchy(hv::Configuration&) override {}
  void FillCollectionProperties(hv::GroupsLuminaires&) override {}
  void ClearConfiguration(std::int32_t) override {}
  void AddGroup(hv::GroupLuminaires&, std::int32_t, bool) override {}
  void Refresh() override {}
  mdlGlobal::ProjectSession none;
};

// Static, because a window keeps its host as a reference that has to stay valid as long as the
// window lives.
GroupsListHost& NoHost() {
  static NoListHost host;
  return host;
}

// Rounds to the nearest pixel by adding a half before the cast cuts off the fraction: 7000 twips
// at 15 per pixel are 466.67, which gives 467. This holds for positive sizes only.
int Pixels(int twips, double twipsPerPixel) { return static_cast<int>(twips / twipsPerPixel + 0.5); }

}  // namespace

// The returned host lets a caller put the earlier one back. Windows already built keep the host
// they were given, since they bind it in their constructor.
GroupsListHost* SetGroupsListHost(GroupsListHost* host) {
  GroupsListHost* before = Registered();
  Registered() = host;
  return before;
}

GroupsListHost* GroupsListHostOf() { return Registered(); }

// Relies on SetValue running ConfigurationChanged before it returns: the test on the next line
// looks for the working copy made there. Without an open project or with an unknown identifier
// there is none, and the window is never shown.
int ShowGroupsList(std::int32_t configurationId, QWidget* owner) {
  frmGroupsList window(owner);
  window.nId->SetValue(configurationId, -1, -1);
  if (!window.EditedConfiguration()) return QDialog::Rejected;
  return ShowModal(window, owner);
}

frmGroupsList::frmGroupsList(QWidget* owner, GroupsListHost* host)
    : QDialog(owner), source_(nullptr, kSingle), host_(host ? *host : NoHost()) {
  setObjectName(QStringLiteral("frmGroupsList"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const double tx = hv::widgets::ScreenTwipsPerPixelX(), ty = hv::widgets::ScreenTwipsPerPixelY();
  setMinimumSize(Pixels(7000, tx), Pixels(3000, ty));
  resize(Pixels(10590, tx), Pixels(4200, ty));

  lblType = new QLabel(QStringLiteral("Type :"), this);
  lblType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cboType = new QComboBox(this);
  // An entry's position is used unchanged as the type index in ChooseType, so the order here has
  // to follow the constants from kSingle to kCircular.
  for (auto [text, design] : {std::pair{88, "Single"}, {85, "Linear"}, {86, "Rectangular"}, {87, "Circular"}})
    cboType->addItem(mdlGlobal::UIText(text, QString::fromLatin1(design)));
  cmdSelectAll = new QPushButton(QStringLiteral("S&elect All"), this);
  grdGroups = new hv::widgets::DataGrid(this);
  txtDescription = new QLineEdit(this);
  txtDescription->setReadOnly(true);
  cmdDuplicate = new QPushButton(QStringLiteral("Duplicate"), this);
  cmdSymmetry = new QPushButton(QStringLiteral("Symmetry"), this);
  cmdOk = new QPushButton(QStringLiteral("Ok"), this);
  cmdApply = new QPushButton(QStringLiteral("Apply"), this);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);

  auto* top = new QHBoxLayout;
  top->addWidget(lblType);
  top->addWidget(cboType);
  top->addWidget(cmdSelectAll);
  top->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cmdDuplicate);
  bottom->addWidget(cmdSymmetry);
  bottom->addStretch();
  for (QPushButton* button : {cmdOk, cmdApply, cmdCancel, cmdHelp}) bottom->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grdGroups, 1);
  layout->addWidget(txtDescription);
  layout->addLayout(bottom);

  auto& model = grdGroups->Model();
  std::vector<DataColumn> columns;
  for (int col = 0; col < kColumnCount; ++col) {
    const ColumnDesign& d = kColumns[col];
    // The columns from kFilename to kCategory are invisible but still hold values. The description
    // line reads one of them, and CurrentRow and the row writes carry them along with the visible
    // cells.
    columns.push_back(DataColumn{QString::fromLatin1(d.key), QString::fromLatin1(d.caption), d.kind,
                                 QString::fromLatin1(d.format), d.width, !(col >= kFilename && col <= kCategory),
                                 d.locked, d.style});
  }
  model.SetColumns(std::move(columns));
  std::vector<ColumnGroup> groups;
  for (const GroupDesign& g : kGroups) groups.push_back(ColumnGroup{QString::fromLatin1(g.caption), true, g.first, g.count});
  model.SetGroups(std::move(groups));
  model.SetAllowUpdate(true);
  model.SetAllowAddNew(true);
  model.SetAllowDelete(true);
  model.SetEvents(this);
  model.SetRowSource(this);

  // `activated` fires only for a choice by the user, so the setCurrentIndex calls here and in
  // ChooseType do not come back into this handler. The pending row is committed before its type
  // leaves the table. If it is refused, the box has already moved and is set back to the type
  // still shown.
  connect(cboType, &QComboBox::activated, this, [this](int index) {
    if (grdGroups->Model().Update())
      ChooseType(index);
    else
      cboType->setCurrentIndex(source_.TypeIndex());
  });
  // The pending row is committed first, and a refused one leaves the selection as it was.
  connect(cmdSelectAll, &QPushButton::clicked, this, [this] {
    if (!grdGroups->Model().Update()) return;
    (void)grdGroups->Model().SelectAll();
    SelectionRule();
  });
  connect(cmdDuplicate, &QPushButton::clicked, this, &frmGroupsList::Duplicate);
  connect(cmdSymmetry, &QPushButton::clicked, this, &frmGroupsList::Symmetry);
  connect(cmdOk, &QPushButton::clicked, this, [this] { Final(true); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { Final(false); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    host_.ShowMessage(QString(), mdlGlobal::kClear);
    reject();
  });
  connect(cmdHelp, &QPushButton::clicked, this, [] { (void)mdlGlobal::ShowHelpContext(kHelpContext); });

  // The filter sees the focus leaving Ok or Apply, which is when eventFilter clears the status
  // bar.
  for (QPushButton* button : {cmdOk, cmdApply}) button->installEventFilter(this);
  mdlGlobal::PlaceForm(this, 1, 1, owner);
  // Created last, because its Changed signal leads to ConfigurationChanged, which fills the grid,
  // the type box and the buttons made above.
  nId = new StateMachine(this);
  connect(nId, &StateMachine::Changed, this, &frmGroupsList::ConfigurationChanged);
}

// Makes the working copy for the identifier in nId. The previous copy is dropped before anything
// can fail, so every early return leaves the list without a configuration, which is what
// ShowGroupsList and Final test for.
void frmGroupsList::ConfigurationChanged() {
  source_.SetConfiguration(nullptr);
  const std::shared_ptr<hv::Project> project = host_.Session().Project();
  if (!project) return;
  auto target = project->Configurations()->ItemFromID(nId->First());
  // A failed lookup is turned into a failed clone result, so that one check below covers both
  // errors.
  auto copy = target ? (*target)->Clone() : hv::Result<std::shared_ptr<hv::Configuration>>(target.status());
  if (!copy) {
    // Not shown yet: the caller's window is the one the user looks at.
    host_.ShowMessage(mdlGlobal::EngineErrorText(copy.status()), mdlGlobal::kError);
    return;
  }
  source_.SetConfiguration(*copy);
  // Captions come before ChooseType: they set the plain caption of the second size group, which
  // FillGroups then replaces for circular groups. In the reverse order that replacement would be
  // lost.
  LoadCaptions();
  ChooseType(FirstTypeIndexPresent(**copy));
}

void frmGroupsList::keyPressEvent(QKeyEvent* event) {
  if (!mdlGlobal::HelpOnF1(*event, *this, kHelpContext)) QDialog::keyPressEvent(event);
}

// Only observes: the event is passed on, so the button still handles its loss of focus.
bool frmGroupsList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == cmdOk || watched == cmdApply))
    host_.ShowMessage(QString(), mdlGlobal::kClear);
  return QDialog::eventFilter(watched, event);
}

// Without a loaded interface language the design captions from the constructor stay in place.
void frmGroupsList::LoadCaptions() {
  if (!mdlGlobal::UILanguage()) return;
  setWindowTitle(mdlGlobal::UIText(651));
  lblType->setText(mdlGlobal::UIText(65) + QStringLiteral(" :"));
  auto& model = grdGroups->Model();
  // Starts after the first group, which has no caption. Columns whose text number is 0 are
  // likewise passed over below and keep their design caption.
  for (int group = kGroupFixture; group <= kGroupGeneral; ++group)
    (void)model.SetGroupCaption(group, mdlGlobal::UIText(kGroups[group].text));
  for (int col = 1; col < kColumnCount; ++col)
    if (kColumns[col].text) (void)model.SetColumnCaption(col, mdlGlobal::UIText(kColumns[col].text));
  for (auto [button, text] : {std::pair{cmdOk, 59}, {cmdApply, 60}, {cmdCancel, 61}, {cmdHelp, 62},
                              {cmdDuplicate, 665}, {cmdSymmetry, 666}})
    button->setText(mdlGlobal::UIText(text));
  // The table's text has no access key; the command had one.
  cmdSelectAll->setText(mdlGlobal::UIText(1632));
  cmdSelectAll->setText(hv::widgets::WithMnemonicIn(cmdSelectAll->text(), *this));
}

// Switches the table to another type. Duplicate and Symmetry are disabled until SelectionRule
// finds a selection again, and the source must know the new type before FillGroups reads it back.
void frmGroupsList::ChooseType(int typeIndex) {
  cboType->setCurrentIndex(typeIndex);
  cmdDuplicate->setEnabled(false);
  cmdSymmetry->setEnabled(false);
  source_.SetTypeIndex(typeIndex);
  FillGroups();
}

// Fits the visible columns to the type, then reloads the rows. Single shows neither size group nor
// the orientation; linear adds Size X and the orientation but not Offset; rectangular adds Size Y;
// circular shows them all, with Offset, and captions the second size group as radial.
void frmGroupsList::FillGroups() {
  auto& model = grdGroups->Model();
  const int type = source_.TypeIndex();
  const bool sizeX = type >= kLinear && type <= kCircular;
  const bool sizeY = type == kRectangular || type == kCircular;
  (void)model.SetGroupVisible(kGroupSizeX, sizeX);
  (void)model.SetColumnVisible(kOffset, type == kCircular);
  (void)model.SetGroupVisible(kGroupSizeY, sizeY);
  (void)model.SetGroupVisible(kGroupOrientation, sizeX);
  if (sizeY)
    (void)model.SetGroupCaption(kGroupSizeY, type == kCircular ? mdlGlobal::UIText(67, QStringLiteral("Radial size"))
                                                               : mdlGlobal::UIText(73, QStringLiteral("Size Y")));
  // Replaces the design width of 1138, and the next line replaces the 1270 of the spacing column
  // for circular groups.
  if (sizeX) (void)model.SetColumnWidth(kCountX, 630);
  if (type == kCircular) (void)model.SetColumnWidth(kSpacingX, 800);
  RefreshRows();
}

// The source is rebound before the grid, which reads its rows from it. The description is taken
// last, from the row that is current after the reload.
void frmGroupsList::RefreshRows() {
  source_.Rebind();
  grdGroups->Model().Rebind();
  txtDescription->setText(grdGroups->Model().CellText(kFDescription));
}

// Duplicate needs a selected row; Symmetry also needs the type to be single or linear. The status
// bar shows the hint about column headings while rows are selected and is cleared otherwise.
void frmGroupsList::SelectionRule() {
  const bool selected = !grdGroups->Model().SelectedRows().empty();
  cmdDuplicate->setEnabled(selected);
  cmdSymmetry->setEnabled(selected && (source_.TypeIndex() == kSingle || source_.TypeIndex() == kLinear));
  if (selected)
    host_.ShowMessage(
        mdlGlobal::UIText(9903, QStringLiteral("Click on the column header to change the value of the selection")),
        mdlGlobal::kInformation);
  else
    host_.ShowMessage(QString(), mdlGlobal::kClear);
}

// Commits from the inside out: the grid's validation, the pending row, then the whole working
// copy. Any refusal returns false before accept, so the window stays open with the edits still in
// the working copy.
bool frmGroupsList::Final(bool close) {
  host_.ShowMessage(QString(), mdlGlobal::kClear);
  if (!EditedConfiguration() || !grdGroups->Validate() || !grdGroups->Model().Update()) return false;
  const std::shared_ptr<hv::Project> project = host_.Session().Project();
  if (!project) return false;
  // The target is looked up again by identifier instead of being kept from the time of opening, so
  // a configuration no longer in the project is reported here.
  auto target = project->Configurations()->ItemFromID(nId->First());
  if (!target) {
    ShowFailure(target.status());
    return false;
  }
  if (const hv::Status status = WriteBack(*EditedConfiguration(), **target, host_); !status.ok()) {
    ShowFailure(status);
    return false;
  }
  // Rows are read again after the write-back, which matters for Apply, where the list stays open.
  FillGroups();
  if (close) accept();
  return true;
}

// Collects all the columns of the current row, hidden ones included, in the form that the row
// checks and defaults work on.
GroupRow frmGroupsList::CurrentRow() {
  GroupRow row;
  for (int col = 0; col < kColumnCount; ++col) row[static_cast<std::size_t>(col)] = grdGroups->Model().Cell(col);
  return row;
}

// The first entry into a new row brings in the defaults for its type. The cell being edited is
// left out of the write, so the user's own entry is not overwritten. Existing rows pass through
// untouched.
void frmGroupsList::CellUpdating(int col, const QVariant&, bool&) {
  auto& model = grdGroups->Model();
  if (!model.IsAddRow()) return;
  GroupRow row = CurrentRow();
  ApplyNewRowDefaults(row, source_.TypeIndex(), col);
  SetCells(row, col);
}

// Writes only cells that really differ. The default of -1 for `except` matches no column, so
// nothing is left out then.
void frmGroupsList::SetCells(const GroupRow& row, int except) {
  auto& model = grdGroups->Model();
  for (int c = 0; c < kColumnCount; ++c)
    if (c != except && row[static_cast<std::size_t>(c)] != model.Cell(c))
      (void)model.SetCell(c, row[static_cast<std::size_t>(c)]);
}

// CheckGroupRow answers with the column at fault, or with nothing when the row is acceptable.
// Cancelling makes the Update calls elsewhere in this window fail, which in turn stops Final or a
// change of type.
void frmGroupsList::RowUpdating(bool& cancel) {
  const std::optional<int> refused = CheckGroupRow(CurrentRow(), source_.TypeIndex());
  cancel = refused.has_value();
  if (refused) Refuse(mdlGlobal::UIText(6112), *refused);
}

void frmGroupsList::CurrentCellMoved(std::optional<int> previousRow, int) {
  auto& model = grdGroups->Model();
  // Moving sideways within a row leaves the description alone; it is read again only when the row
  // changes or there was no previous one.
  if (!previousRow || *previousRow != model.CurrentRow()) txtDescription->setText(model.CellText(kFDescription));
  SelectionRule();
}

void frmGroupsList::SelectionChanging(bool&) { SelectionRule(); }

// Rows are deleted without a question from the grid. The deletion reaches only the working copy
// until Ok or Apply.
void frmGroupsList::RowsDeleting(bool&, bool& prompt) { prompt = false; }

// Each row travels with its bookmark, by which WriteRow and RemoveRows later name it to the
// source.
hv::widgets::SourceRows frmGroupsList::ReadRows(std::optional<int> start, bool forward, int capacity) {
  hv::widgets::SourceRows out;
  for (auto& [bookmark, row] : source_.ReadRows(start, forward, capacity))
    out.rows.emplace_back(bookmark, hv::widgets::DataRow(row.begin(), row.end()));
  return out;
}

// Turns a status of the source into the grid's answer. Success also clears the status bar; a
// refusal carries its text back to the grid.
hv::widgets::SourceOutcome frmGroupsList::Outcome(const hv::Status& status) {
  if (status.ok()) {
    host_.ShowMessage(QString(), mdlGlobal::kClear);
    return {};
  }
  // The grid says the refusal over the list.
  return {false, mdlGlobal::EngineErrorText(status)};
}

hv::widgets::SourceOutcome frmGroupsList::WriteRow(int bookmark, const hv::widgets::DataRow& cells) {
  GroupRow row;
  // Copies no more than the shorter of the two rows holds, so a grid row of another length cannot
  // run past the end of either.
  std::copy_n(cells.begin(), std::min<std::size_t>(cells.size(), row.size()), row.begin());
  return Outcome(source_.StoreRow(bookmark, row));
}

hv::widgets::SourceOutcome frmGroupsList::AddRow(hv::widgets::DataRow& cells) {
  GroupRow row;
  std::copy_n(cells.begin(), std::min<std::size_t>(cells.size(), row.size()), row.begin());
  const hv::Status status = source_.AddGroup(row);
  // The cells are handed back after the source has handled the row, also on a refusal, so the grid
  // holds the row as the source left it.
  cells.assign(row.begin(), row.end());
  return Outcome(status);
}

hv::widgets::SourceOutcome frmGroupsList::RemoveRows(const std::vector<int>& bookmarks) {
  return Outcome(source_.DeleteRows(bookmarks));
}

}  // namespace varizove
