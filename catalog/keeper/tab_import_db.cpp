/*
 * Builds the tab that imports another catalogue, and runs the import. Seven fields hold the other
 * database and the matrix, picture and catalogue folders of both sides; each has a button that
 * leads to Browse. Each change of a field decides anew whether the Import button is enabled.
 * Import turns the field texts into paths, hands them to ImportOtherCatalogue with a progress
 * callback and shows the message that comes back, if there is one.
 */
#include "catalog/keeper/tab_import_db.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "catalog/jet/jet_catalogue.h"
#include "catalog/keeper/import_db.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"

namespace hv::keeper {

namespace {

QString DataFolderText() { return WithFinalSlash(QString::fromStdString(hv::catalog::DataFolder().string())); }

std::filesystem::path PathOf(const QString& text) { return std::filesystem::path(text.toStdString()); }

}  // namespace

// Gives no value when the dialog is cancelled, when the main database itself is chosen (compared
// as text) or when the trial opening fails. Only the last case shows a message, so a file that
// cannot be opened is reported here and never reaches the field.
std::optional<QString> ChooseOtherCatalogue(const QString& mainDatabase) {
  hv::widgets::FileRequest request;
  request.filter = QStringLiteral("Catalogue (*.db;*.mdb)|*.db;*.mdb|Access catalogue (*.mdb)|*.mdb");
  request.folder = DataFolderText();
  request.mustExist = true;
  const std::optional<QString> chosen = hv::widgets::AskFile(request);
  if (!chosen || chosen->isEmpty() || *chosen == mainDatabase) return std::nullopt;
  // Used for the trial only; the caller receives the path, not this connection.
  hv::catalog::Connection trial;
  if (auto opened = hv::catalog::OpenOtherCatalogue(trial, chosen->toStdString()); !opened) {
    hv::widgets::ShowMessage(QString::fromStdString(opened.error()), QStringLiteral("Error when connecting to database"),
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return std::nullopt;
  }
  return chosen;
}

TabImportDB::TabImportDB(TabContext context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("pnlImportDB"));
  // The order has to match the Field values: the loop stores by position and casts i to Field,
  // while Import and Browse look fields up by Field name.
  static constexpr std::array<std::pair<const char*, const char*>, 7> names = {{
      {"lblMatPathMain", "txtMatrixPathMain"},
      {"lblPicPathMain", "txtPicturePathMain"},
      {"lblCatPathMain", "txtCatalogPathMain"},
      {"lblDBImp", "txtDBNameImp"},
      {"lblMatPathImp", "txtMatrixPathImp"},
      {"lblPicPathImp", "txtPathPicture"},
      {"lblCatPathImp", "txtPathCatalog"},
  }};
  auto* form = new QFormLayout;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The label gets an object name but no text here; the caption table pairs such control names
    // with text numbers.
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(names[i].first));
    auto* field = new hv::widgets::TextField(this);
    field->setObjectName(QString::fromLatin1(names[i].second));
    field->SetButton(true);
    fields_[i] = field;
    form->addRow(label, field);
    // i is captured by value, so each button keeps its own field after the loop has ended.
    connect(field, &hv::widgets::TextField::buttonClicked, this, [this, i] { Browse(static_cast<Field>(i)); });
  }
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("ssTableImp"));
  auto* boxes = new QHBoxLayout(frame);
  const char* tableNames[] = {"chkLamp", "chkFixture", "chkLDF", "chkLMF"};
  const char* captions[] = {"Lamp", "Fixture", "LDF", "LMF"};
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    tables_[i] = new QCheckBox(QString::fromLatin1(captions[i]), frame);
    tables_[i]->setObjectName(QString::fromLatin1(tableNames[i]));
    tables_[i]->setChecked(true);
    // Disabled while ticked, so the user cannot leave a table out.
    tables_[i]->setEnabled(false);
    boxes->addWidget(tables_[i]);
  }
  cmdImportDB_ = new QPushButton(this);
  cmdImportDB_->setObjectName(QStringLiteral("cmdImportDB"));
  cmdImportDB_->setEnabled(false);
  lblProgressImport_ = new QLabel(this);
  lblProgressImport_->setObjectName(QStringLiteral("lblProgressImport"));
  lblProgressImport_->setAlignment(Qt::AlignCenter);
  QFont bold = lblProgressImport_->font();
  bold.setBold(true);
  lblProgressImport_->setFont(bold);
  prgImportDB_ = new hv::widgets::ProgressBar(this);
  prgImportDB_->setObjectName(QStringLiteral("prgImportDB"));
  lblProgressImport_->hide();
  prgImportDB_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  auto* row = new QHBoxLayout;
  row->addWidget(frame);
  row->addStretch();
  row->addWidget(cmdImportDB_);
  layout->addLayout(row);
  layout->addStretch();
  layout->addWidget(lblProgressImport_);
  layout->addWidget(prgImportDB_);

  // Every field filled (the table boxes are always ticked) enables Import.
  for (hv::widgets::TextField* field : fields_)
    connect(field, &hv::widgets::TextField::changed, this, [this] {
      bool filled = std::any_of(tables_.begin(), tables_.end(), [](QCheckBox* b) { return b->isChecked(); });
      // One empty field is enough to disable the button again, even if it was enabled before.
      for (hv::widgets::TextField* f : fields_) filled = filled && !f->Text().isEmpty();
      cmdImportDB_->setEnabled(filled);
    });
  connect(cmdImportDB_, &QPushButton::clicked, this, &TabImportDB::Import);
}

// The database is a file and goes through the trial opening; the other six fields are folders and
// share the folder chooser.
void TabImportDB::Browse(Field f) {
  if (f == Database) {
    if (auto chosen = ChooseOtherCatalogue(context_.databaseName)) fields_[f]->SetText(*chosen);
    return;
  }
  // Text numbers of the chooser titles, indexed by Field. Both sides share them: positions 0 and 4
  // both give 1301. The 0 at position 3 belongs to the database, which has returned above.
  static constexpr int titles[] = {1301, 1302, 1303, 0, 1301, 1302, 1303};
  QString path = fields_[f]->Text();
  // The chooser starts in the data folder, whatever the field holds. On cancel the field keeps its
  // text.
  if (RetrievePath(path, context_.texts.Text(titles[f]), DataFolderText())) fields_[f]->SetText(path);
}

void TabImportDB::Import() {
  // A folder typed without its final separator is completed in its field.
  for (hv::widgets::TextField* f : fields_)
    if (f != fields_[Database]) f->SetText(WithFinalSlash(f->Text()));
  // Filled by position: the database, the other catalogue's three folders, then the main
  // catalogue's three. All are paths, so a swapped pair would still compile.
  const OtherCatalogue other{PathOf(fields_[Database]->Text()),     PathOf(fields_[MatrixOther]->Text()),
                             PathOf(fields_[PictureOther]->Text()), PathOf(fields_[CatalogOther]->Text()),
                             PathOf(fields_[MatrixMain]->Text()),   PathOf(fields_[PictureMain]->Text()),
                             PathOf(fields_[CatalogMain]->Text())};
  lblProgressImport_->show();
  prgImportDB_->show();
  const auto message = ImportOtherCatalogue(context_.db, other, [this](int value, int maximum) {
    prgImportDB_->SetRange(0, maximum);
    prgImportDB_->SetValue(value);
    // repaint() draws at once instead of queuing a paint event, so the label and bar just shown
    // appear when a count starts at 0.
    if (value == 0) repaint();
  }, &context_.texts);
  // Hidden before the message is shown and whatever the outcome, so the next import starts from
  // the same state.
  lblProgressImport_->hide();
  prgImportDB_->hide();
  if (message)
    hv::widgets::ShowMessage(QString::fromStdString(message->text), QString::fromStdString(message->title),
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
}

}  // namespace hv::keeper
