/*
 * Ties the widgets of an import form to a model in both directions. A user's signal goes through
 * Run, which calls a model handler and then Sync; Sync copies the model back into the widgets, so
 * the model and not the widget holds the state. The syncing_ flag is up while the program writes,
 * and Run does nothing during that time, which stops a written value from coming back as input.
 * The constructor builds and names the widgets, connects them and shows the model once; Start,
 * FillFormats, SetFolder and EnableImportFiles then feed the model from outside.
 */
#include "catalog/keeper/tab_import_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalog/paths/data_folder.h"
#include "platform/widgets/edit_filter.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"

namespace hv::keeper {

namespace {

// Refused by the text fields made with CatalogueField; the editable combos refuse the same
// character through their own EditFilter, so a change to the rule has to be made in both places.
const QString kApostrophe = QStringLiteral("'");

// Hands back the pointer with its own type, so a widget is created, named and stored in one
// expression. The names are also lookup keys: the constructor finds lblPicture by its name.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* Label(const char* name, QWidget* parent) { return Named(new QLabel(parent), name); }

hv::widgets::TextField* CatalogueField(const char* name, QWidget* parent, bool button) {
  auto* field = Named(new hv::widgets::TextField(parent), name);
  field->SetRefusedCharacters(kApostrophe);
  field->SetButton(button);
  return field;
}

// Compares before writing because Sync runs after every input: refilling an unchanged list would
// lose its current row and scroll position, for instance right after the click that chose a file.
void ShowItems(QListWidget* list, const QStringList& items) {
  QStringList now;
  for (int i = 0; i < list->count(); ++i) now << list->item(i)->text();
  if (now == items) return;
  list->clear();
  list->addItems(items);
}

// The text is written last because refilling an editable combo also changes its edit text: filling
// an empty one selects its first entry. The comparison then puts the model's text back, whether or
// not it is among the items.
void ShowCombo(QComboBox* combo, const QStringList& items, const QString& text) {
  QStringList now;
  for (int i = 0; i < combo->count(); ++i) now << combo->itemText(i);
  if (now != items) {
    combo->clear();
    combo->addItems(items);
  }
  if (combo->currentText() != text) combo->setEditText(text);
}

// Setting a line edit's text moves the cursor to the end and drops the selection and undo history.
// With the comparison, a letter typed in the middle of a word leaves the cursor there, as long as
// the model kept the text as typed.
void ShowText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

}  // namespace

// Input that arrives while syncing_ is set is dropped, handler and all. The handler is called
// before Run returns, so the lambdas passed in may capture locals by reference.
template <typename F>
void TabImportFiles::Run(F&& handler) {
  if (syncing_) return;
  handler();
  Sync();
}

// Typed text and a picked entry arrive by different signals, and both end in the given setter,
// except for the source. The reference to the field is kept in a connection, so it must point into
// model_, which lives as long as this widget.
QComboBox* TabImportFiles::MakeCombo(const char* name, ModelField& field,
                                     void (ImportFields::*set)(const QString&)) {
  auto* combo = Named(new QComboBox(this), name);
  combo->setEditable(true);
  // Otherwise Enter would add the typed text to the list, which would then differ from the model's
  // items and be rebuilt by ShowCombo.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->lineEdit()->setValidator(new hv::widgets::EditFilter(
      [](const QString& after) { return !after.contains(QLatin1Char('\'')); }, combo));
  // textEdited comes only from the user's editing, not from the setEditText in ShowCombo.
  connect(combo->lineEdit(), &QLineEdit::textEdited, this,
          [this, set](const QString& text) { Run([&] { (model_.fields.*set)(text); }); });
  connect(combo, &QComboBox::activated, this, [this, combo, set, &field](int index) {
    Run([&] {
      const QString entry = combo->itemText(index);
      // The field's address tells the source combo from the others: an entry picked there stands
      // for a lamp and goes to ClickLamp, while text typed there goes to SetSource.
      if (&field == &model_.fields.source) model_.fields.ClickLamp(entry);
      else (model_.fields.*set)(entry);
    });
  });
  return combo;
}

// The tab keeps references to the texts and the connection is handed to the model, so both must
// outlive it. The decimal sign is the first character of the default locale's, read once here. The
// real mode and folders come later through Start.
TabImportFiles::TabImportFiles(hv::catalog::Connection& db, const KeeperTexts& texts, QWidget* parent)
    : QWidget(parent), model_(db, texts, false, {}, QLocale().decimalPoint().at(0)), texts_(texts) {
  setObjectName(QStringLiteral("pnlImportFiles"));
  ImportFields& f = model_.fields;

  // The left column: format, folder, filter and the files.
  cbMatrixExtension_ = Named(new QComboBox(this), "cbMatrixExtension");
  txtMatPathImpFiles_ = CatalogueField("txtMatPathImpFiles", this, true);
  txtFilter_ = CatalogueField("txtFilter", this, false);
  flbMatPathImpFiles_ = Named(new QListWidget(this), "flbMatPathImpFiles");
  auto* left = new QFormLayout;
  left->addRow(Label("lblMatExt", this), cbMatrixExtension_);
  left->addRow(Label("lblMatPathExt", this), txtMatPathImpFiles_);
  left->addRow(Label("lblMatrix", this), txtFilter_);
  left->addRow(flbMatPathImpFiles_);

  // The right column: the matrix name, the header and the fields.
  txtMatNumber_ = Named(new QLineEdit(this), "txtMatNumber");
  txtMatNumber_->setReadOnly(true);
  cbMatPost_ = Named(new QComboBox(this), "cbMatPost");
  cbMatPost_->setEditable(true);
  cbMatPost_->setInsertPolicy(QComboBox::NoInsert);
  // The keyboard gives ChoosePost at most two characters; an entry picked from the list is passed
  // on whole.
  cbMatPost_->lineEdit()->setMaxLength(2);
  cbMatPost_->lineEdit()->setValidator(new hv::widgets::EditFilter(
      [](const QString& after) { return !after.contains(QLatin1Char('\'')); }, cbMatPost_));
  auto* number = new QHBoxLayout;
  number->addWidget(txtMatNumber_, 1);
  number->addWidget(cbMatPost_);
  number->addStretch();
  lbDescription_ = Named(new QListWidget(this), "lbDescription");

  tabImpFiles_ = Named(new QTabWidget(this), "tabImpFiles");
  auto* mandatory = Named(new QWidget(tabImpFiles_), "pnlMandatory");
  auto* optional = Named(new QWidget(tabImpFiles_), "pnlOptional");
  tabImpFiles_->addTab(mandatory, QString());
  tabImpFiles_->addTab(optional, QString());

  // The combos are created as children of the tab and move to the mandatory page when its form
  // layout takes them in.
  txtType_ = MakeCombo("txtType", f.type, &ImportFields::SetType);
  txtProtector_ = MakeCombo("txtProtector", f.protector, &ImportFields::SetProtector);
  txtReflector_ = MakeCombo("txtReflector", f.reflector, &ImportFields::SetReflector);
  txtSetting_ = MakeCombo("txtSetting", f.setting, &ImportFields::SetSetting);
  txtSource_ = MakeCombo("txtSource", f.source, &ImportFields::SetSource);
  // A typed source is only a source: completing it would pick the first lamp
  // of that source without the user choosing it.
  txtSource_->setCompleter(nullptr);
  // Both the combo and its inner line edit are watched, because a key can reach either one. The
  // line edit exists only because MakeCombo has already made the combo editable.
  txtSource_->installEventFilter(this);
  txtSource_->lineEdit()->installEventFilter(this);
  txtWattage_ = Named(new QLineEdit(this), "txtWattage");
  txtFlux_ = Named(new QLineEdit(this), "txtFlux");
  txtLDF_ = Named(new QLineEdit(this), "txtLDF");
  // Watched for the focus coming in, when eventFilter selects the whole number.
  for (QLineEdit* number : {txtWattage_, txtFlux_, txtLDF_}) number->installEventFilter(this);
  chkCompetitor_ = Named(new QCheckBox(this), "chkCompetitor");
  chkCompetitor_->hide();
  auto* m = new QFormLayout(mandatory);
  const std::pair<const char*, QWidget*> mandatoryRows[] = {
      {"lblType", txtType_}, {"lblProtector", txtProtector_}, {"lblReflector", txtReflector_},
      {"lblSetting", txtSetting_}, {"lblSource", txtSource_}};
  for (const auto& [label, field] : mandatoryRows) {
    QLabel* l = Label(label, mandatory);
    // Collected so that Sync can switch the captions on and off in one loop; the fields themselves
    // have their own conditions there.
    mandatoryLabels_ << l;
    m->addRow(l, field);
  }
  mandatoryLabels_ << chkCompetitor_;
  for (const auto& [label, field] : {std::pair<const char*, QWidget*>{"lblWattage", txtWattage_},
                                     {"lblFlux", txtFlux_}, {"lblLDF", txtLDF_}}) {
    QLabel* l = Label(label, mandatory);
    numberLabels_ << l;
    m->addRow(l, field);
  }
  m->addRow(chkCompetitor_);

  txtIncLabo_ = Named(new QLineEdit(this), "txtIncLabo");
  txtFlashedArea_ = Named(new QLineEdit(this), "txtFlashedArea");
  cboIP_ = Named(new QComboBox(this), "cboIP");
  // Five entries without text, since only the position counts: picking the third stores 2 in
  // fields.ip, and Sync selects index 2 again. They must exist before the first Sync.
  for (int i = 0; i < 5; ++i) cboIP_->addItem(QString());
  txtLongSetting_ = CatalogueField("txtLongSetting", this, false);
  txtLength_ = Named(new QLineEdit(this), "txtLength");
  txtWidth_ = Named(new QLineEdit(this), "txtWidth");
  txtHeight_ = Named(new QLineEdit(this), "txtHeight");
  txtDefPicture_ = CatalogueField("txtDefPicture", this, true);
  txtPicture_ = CatalogueField("txtPicture", this, true);
  txtCatalog_ = CatalogueField("txtCatalog", this, true);
  txtComment_ = CatalogueField("txtComment", this, true);
  lstCatImport_ = Named(new hv::widgets::CheckList(this), "lstCatImport");
  auto* o = new QHBoxLayout(optional);
  auto* oLeft = new QFormLayout;
  auto* oRight = new QFormLayout;
  o->addLayout(oLeft, 3);
  o->addLayout(oRight, 2);
  QLabel* incLabel = Label("lblIncLabo", optional);
  // The inclination sits on the optional page but is not put into optional_, so its caption and
  // field stay visible when Sync hides the rest, and they are enabled with the number fields.
  numberLabels_ << incLabel;
  oLeft->addRow(incLabel, txtIncLabo_);
  const std::pair<const char*, QWidget*> optionalRows[] = {
      {"lblFlashedArea", txtFlashedArea_}, {"lblIP", cboIP_},          {"lblLongSetting", txtLongSetting_},
      {"lblLength", txtLength_},           {"lblWidth", txtWidth_},    {"lblHeight", txtHeight_},
      {"lblDefPicture", txtDefPicture_},   {"lblPicture", txtPicture_}, {"lblCatalog", txtCatalog_},
      {"lblComment", txtComment_}};
  for (const auto& [label, field] : optionalRows) {
    QLabel* l = Label(label, optional);
    // Caption and field both go in, so that Sync hides or shows the row as a whole.
    optional_ << l << field;
    oLeft->addRow(l, field);
  }
  // findChild also searches nested children, so it reaches the label inside the page, but only
  // after the loop above has created it. It returns null for an unknown name, so the name here
  // must match the table.
  findChild<QLabel*>(QStringLiteral("lblPicture"))->setText(QStringLiteral("Picture :"));
  QLabel* catLabel = Label("lblCatImport", optional);
  optional_ << catLabel << lstCatImport_;
  oRight->addRow(catLabel);
  oRight->addRow(lstCatImport_);

  pnlErrMessage_ = Named(new QLabel(this), "pnlErrMessage");
  pnlErrMessage_->setFrameShape(QFrame::Panel);
  pnlErrMessage_->setFrameShadow(QFrame::Sunken);
  // A note on the file's flux takes two lines in some languages: all of it shows.
  pnlErrMessage_->setWordWrap(true);
  cmdImpFiles_ = Named(new QPushButton(this), "cmdImpFiles");
  cmdClear_ = Named(new QPushButton(this), "cmdClear");
  // Watched for the focus leaving it, which eventFilter passes to the model.
  cmdImpFiles_->installEventFilter(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pnlErrMessage_, 1);
  buttons->addWidget(cmdImpFiles_);
  buttons->addWidget(cmdClear_);

  auto* right = new QFormLayout;
  right->addRow(Label("lblMatNumber", this), number);
  right->addRow(Label("lblDescription", this), lbDescription_);
  auto* rightColumn = new QVBoxLayout;
  rightColumn->addLayout(right);
  rightColumn->addWidget(tabImpFiles_, 1);
  rightColumn->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 2);
  layout->addLayout(rightColumn, 5);

  // The user's input runs the model's handlers.
  connect(cbMatrixExtension_, &QComboBox::activated, this, [this](int i) { Run([&] { model_.ChooseFormat(i); }); });
  connect(txtMatPathImpFiles_, &hv::widgets::TextField::changed, this,
          [this] { Run([&] { model_.SetFolder(txtMatPathImpFiles_->Text()); }); });
  connect(txtMatPathImpFiles_, &hv::widgets::TextField::buttonClicked, this, &TabImportFiles::BrowseFolder);
  connect(txtFilter_, &hv::widgets::TextField::changed, this,
          [this] { Run([&] { model_.SetFilter(txtFilter_->Text()); }); });
  // Only a mouse click chooses a file; moving through the list with the arrow keys does not.
  // Clicking the row that is already current runs ChooseFile again.
  connect(flbMatPathImpFiles_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Run([&] { (void)model_.ChooseFile(item->text()); }); });
  connect(cbMatPost_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { Run([&] { model_.ChoosePost(text); }); });
  connect(cbMatPost_, &QComboBox::activated, this,
          [this](int i) { Run([&] { model_.ChoosePost(cbMatPost_->itemText(i)); }); });
  connect(txtWattage_, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { model_.fields.SetWattage(t); }); });
  connect(txtFlux_, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { model_.fields.SetFlux(t); }); });
  connect(txtLDF_, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { model_.fields.SetLDF(t); }); });
  // Unlike textEdited and activated, toggled is also raised by setChecked in the program. Here it
  // is syncing_ that keeps Sync from starting a second Run.
  connect(chkCompetitor_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { model_.fields.competitor = on; }); });
  // These fields have no setter in the model: the typed text is stored as it is. The connections
  // copy the field pointers, so the local table may go away.
  const std::pair<QLineEdit*, ModelField*> plain[] = {
      {txtIncLabo_, &f.incLabo}, {txtFlashedArea_, &f.flashedArea}, {txtLongSetting_, &f.longSetting},
      {txtLength_, &f.length},   {txtWidth_, &f.width},             {txtHeight_, &f.height}};
  for (const auto& [edit, field] : plain)
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& t) { Run([&] { field->text = t; }); });
  // A typed file name has no file chosen for it.
  const std::pair<hv::widgets::TextField*, ModelField*> files[] = {
      {txtDefPicture_, &f.defPicture}, {txtPicture_, &f.picture}, {txtCatalog_, &f.catalog},
      {txtComment_, &f.comment}};
  for (const auto& [edit, field] : files)
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& t) {
      Run([&] {
        field->text = t;
        // Without this, a file picked earlier with the button would stay attached to the newly
        // typed name.
        field->path.clear();
      });
    });
  connect(txtDefPicture_, &hv::widgets::TextField::buttonClicked, this, [this] { Run([&] { model_.ChooseDefPicture(); }); });
  connect(txtPicture_, &hv::widgets::TextField::buttonClicked, this, [this] { Run([&] { model_.ChoosePicture(); }); });
  connect(txtCatalog_, &hv::widgets::TextField::buttonClicked, this, [this] { Run([&] { model_.ChooseCatalog(); }); });
  connect(txtComment_, &hv::widgets::TextField::buttonClicked, this, [this] { Run([&] { model_.ChooseComment(); }); });
  connect(cboIP_, &QComboBox::activated, this, [this](int i) { Run([&] { model_.fields.ip = i; }); });
  connect(lstCatImport_, &hv::widgets::CheckList::checkChanged, this, [this](int i) {
    Run([&] {
      auto& entries = model_.fields.categories;
      // The row number serves as an index into the categories, which works because Sync fills the
      // list in their order. With three categories, -1 and 3 are both ignored.
      if (i >= 0 && i < static_cast<int>(entries.size()))
        entries[static_cast<std::size_t>(i)].chosen = lstCatImport_->Checked(i).value_or(false);
    });
  });
  connect(cmdImpFiles_, &QPushButton::clicked, this, [this] { Run([&] { model_.Import(); }); });
  connect(cmdClear_, &QPushButton::clicked, this, [this] { Run([&] { model_.Clear(); }); });
  // Must stay last: it writes to nearly every widget made above, and their pointers have no value
  // before that.
  Sync();
}

TabImportFiles::~TabImportFiles() = default;

// Mode and folders both go into the model before the single Sync, so the widgets change once for
// the two.
void TabImportFiles::Start(bool maintainer, ImportPlaces places) {
  model_.fields.SetMaintainer(maintainer);
  model_.SetPlaces(std::move(places));
  Sync();
}

// Takes the same way as a folder typed by the user; the field itself is written by Sync from the
// model.
void TabImportFiles::SetFolder(const QString& folder) { Run([&] { model_.SetFolder(folder); }); }

// The combo gets one entry for each row, in the same order, because ChooseFormat is given the
// combo's index. A row without a cID therefore still gets an entry, with empty text, and a missing
// nID is stored as 0. The model's error is returned even when some formats were filled in.
std::optional<QString> TabImportFiles::FillFormats() {
  std::optional<QString> error = model_.FillFormats();
  syncing_ = true;
  cbMatrixExtension_->clear();
  for (const hv::catalog::FormatRow& row : model_.formats)
    cbMatrixExtension_->addItem(QString::fromStdString(row.cID.value_or(std::string())), row.nID.value_or(0));
  // Has to be cleared before the next line, or Run would return without choosing the first format.
  // With no formats nothing is chosen and no Sync follows.
  syncing_ = false;
  if (!model_.formats.empty()) Run([&] { model_.ChooseFormat(0); });
  return error;
}

void TabImportFiles::EnableImportFiles(bool state) { Run([&] { model_.EnableImportFiles(state); }); }

// RetrievePath gets the current folder and changes it in place; when it returns false the model
// and the field keep what they had.
void TabImportFiles::BrowseFolder() {
  QString path = txtMatPathImpFiles_->Text();
  if (RetrievePath(path, texts_.Text(1301), QString::fromStdString(hv::catalog::DataFolder().string())))
    SetFolder(path);
}

// Outside maintainer mode the source takes no key at all (focus moves on);
// the import button's loss of focus empties the message line.
bool TabImportFiles::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == txtSource_ || watched == txtSource_->lineEdit()) && event->type() == QEvent::KeyPress &&
      !model_.fields.SourceTakesKeys()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // True swallows the key. Tab and Backtab give false and go on to the widget, which lets the
    // focus leave the field.
    return key != Qt::Key_Tab && key != Qt::Key_Backtab;
  }
  // The event is only noted here and still reaches the button. If Sync disables the button while
  // it has the focus, the same event comes with syncing_ set, and Run ignores it.
  if (watched == cmdImpFiles_ && event->type() == QEvent::FocusOut) Run([&] { model_.ImportLostFocus(); });
  // A number field entered is typed over, not appended to (a wattage of 25
  // and a typed 58 would make 2558); the selection follows the click that
  // gave the focus.
  if (event->type() == QEvent::FocusIn)
    for (QLineEdit* number : {txtWattage_, txtFlux_, txtLDF_})
      if (watched == number) QMetaObject::invokeMethod(number, &QLineEdit::selectAll, Qt::QueuedConnection);
  return QWidget::eventFilter(watched, event);
}

// syncing_ is raised first and cleared on the last line. A return added in between would leave it
// set, and every later input would be dropped by Run.
void TabImportFiles::Sync() {
  syncing_ = true;
  const ImportFields& f = model_.fields;
  const bool locked = model_.locked;
  // The lock overrides the rest: with mandatoryEnabled true and locked true this is false, and the
  // fields that depend on it are closed.
  const bool mandatory = model_.mandatoryEnabled && !locked;

  if (model_.format != cbMatrixExtension_->currentIndex()) cbMatrixExtension_->setCurrentIndex(model_.format);
  txtMatPathImpFiles_->SetText(model_.folder);
  txtFilter_->SetText(model_.filter);
  ShowItems(flbMatPathImpFiles_, model_.files);
  // No file marked in the list while none is chosen (after a change of format).
  if (!model_.FileChosen()) flbMatPathImpFiles_->setCurrentItem(nullptr);
  ShowText(txtMatNumber_, f.matNumber);
  // MAT: a narrow number with the post list beside it.
  cbMatPost_->setVisible(model_.postShown);
  // QWIDGETSIZE_MAX is Qt's value for no limit; it is set again each time so that the field widens
  // when the post list goes away.
  txtMatNumber_->setMaximumWidth(model_.postShown ? 90 : QWIDGETSIZE_MAX);
  ShowCombo(cbMatPost_, model_.posts, model_.post);
  ShowItems(lbDescription_, model_.description);
  lbDescription_->setEnabled(mandatory);
  // Only the tab bar is switched. Disabling the whole tab widget would disable every field on its
  // pages, also the wattage, which does not depend on this condition.
  tabImpFiles_->tabBar()->setEnabled(mandatory);

  const std::pair<QComboBox*, const ModelField*> combos[] = {{txtType_, &f.type},
                                                             {txtProtector_, &f.protector},
                                                             {txtReflector_, &f.reflector},
                                                             {txtSetting_, &f.setting},
                                                             {txtSource_, &f.source}};
  for (const auto& [combo, field] : combos) {
    ShowCombo(combo, field->items, field->text);
    // Both must hold: the page must be open and the model must have enabled this one field.
    combo->setEnabled(mandatory && field->enabled);
  }
  for (QWidget* w : mandatoryLabels_) w->setEnabled(mandatory);
  for (QWidget* w : numberLabels_) w->setEnabled(mandatory);
  ShowText(txtWattage_, f.wattage.text);
  ShowText(txtFlux_, f.flux.text);
  ShowText(txtLDF_, f.ldf.text);
  // Flux, LDF and inclination take no key before a file is chosen.
  txtWattage_->setEnabled(f.wattage.enabled && !locked);
  // The wattage above needs only its own flag and no lock, so it can be open while the mandatory
  // part is still closed; these two cannot.
  txtFlux_->setEnabled(f.flux.enabled && mandatory);
  txtLDF_->setEnabled(f.ldf.enabled && mandatory);
  chkCompetitor_->setVisible(f.Maintainer());
  chkCompetitor_->setChecked(f.competitor);

  ShowText(txtIncLabo_, f.incLabo.text);
  txtIncLabo_->setEnabled(mandatory);
  const std::pair<QLineEdit*, const ModelField*> plain[] = {
      {txtFlashedArea_, &f.flashedArea}, {txtLongSetting_, &f.longSetting}, {txtLength_, &f.length},
      {txtWidth_, &f.width},             {txtHeight_, &f.height},           {txtDefPicture_, &f.defPicture},
      {txtPicture_, &f.picture},         {txtCatalog_, &f.catalog},         {txtComment_, &f.comment}};
  for (const auto& [edit, field] : plain) ShowText(edit, field->text);
  if (cboIP_->currentIndex() != f.ip) cboIP_->setCurrentIndex(f.ip);
  QStringList categories;
  for (const CategoryEntry& c : f.categories) categories << c.text;
  QStringList shown;
  for (int i = 0; i < lstCatImport_->count(); ++i) shown << lstCatImport_->item(i)->text();
  // Refilled only when the texts differ, so a click on a check box leaves the list and its scroll
  // position alone.
  if (shown != categories) {
    lstCatImport_->clear();
    for (const CategoryEntry& c : f.categories) lstCatImport_->Add(c.text, c.value);
  }
  // Runs after any refill, since new rows need their marks, and also without one, since the model
  // can change a choice while the texts stay the same.
  for (int i = 0; i < static_cast<int>(f.categories.size()); ++i)
    (void)lstCatImport_->SetChecked(i, f.categories[static_cast<std::size_t>(i)].chosen);
  // Visibility follows the model's optionalShown, and enabling follows the lock alone.
  for (QWidget* w : optional_) {
    w->setVisible(model_.optionalShown);
    w->setEnabled(!locked);
  }

  pnlErrMessage_->setText(model_.MessageLine());
  cmdImpFiles_->setEnabled(model_.ImportEnabled());
  cmdClear_->setEnabled(model_.ClearEnabled());
  syncing_ = false;
}

}  // namespace hv::keeper
