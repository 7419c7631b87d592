/*
 * Collects three paths in a form and runs an import with them. Each path can be typed or browsed
 * for, and any change to one decides again whether the import button is enabled. Import turns the
 * fields into a request, answers the importer's questions and errors with message boxes, and shows
 * its progress in a label and bar that are otherwise hidden. It all happens within the button's
 * click, so the tab is busy until the importer returns.
 */
#include "catalog/keeper/tab_import_version1.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/keeper/frm_format.h"
#include "catalog/keeper/version1_import.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"

namespace hv::keeper {

namespace {

QString DataFolderText() { return WithFinalSlash(QString::fromStdString(hv::catalog::DataFolder().string())); }

}  // namespace

// The context is copied, but its members are references, so the connection and the texts must
// outlive this tab.
TabImportVersion1::TabImportVersion1(TabContext context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("pnlImportVersion1"));
  auto field = [this](const char* name) {
    auto* f = new hv::widgets::TextField(this);
    f->setObjectName(QString::fromLatin1(name));
    f->SetButton(true);
    return f;
  };
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  txtLumFile_ = field("txtLumFile");
  txtFluFile_ = field("txtFluFile");
  txtMatrixPath_ = field("txtMatrixPath");
  cmdImportVer_ = new QPushButton(this);
  cmdImportVer_->setObjectName(QStringLiteral("cmdImportVer"));
  // The fields start empty and no change has been raised yet, so the closed state must be set by
  // hand.
  cmdImportVer_->setEnabled(false);
  lblProgress_ = label("lblProgress");
  lblProgress_->setAlignment(Qt::AlignCenter);
  prgFixture_ = new hv::widgets::ProgressBar(this);
  prgFixture_->setObjectName(QStringLiteral("prgFixture"));
  lblProgress_->hide();
  prgFixture_->hide();
  auto* form = new QFormLayout;
  form->addRow(label("lblFileLum"), txtLumFile_);
  form->addRow(label("lblFileFlu"), txtFluFile_);
  form->addRow(label("lblMatrixPath"), txtMatrixPath_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(cmdImportVer_, 0, Qt::AlignRight);
  layout->addStretch();
  layout->addWidget(lblProgress_);
  layout->addWidget(prgFixture_);

  for (hv::widgets::TextField* f : {txtLumFile_, txtFluFile_, txtMatrixPath_})
    connect(f, &hv::widgets::TextField::changed, this, [this] {
      // All three are needed: two filled paths and one empty one keep the button off. Only
      // emptiness is tested here, not whether the files exist.
      cmdImportVer_->setEnabled(!txtLumFile_->Text().isEmpty() && !txtFluFile_->Text().isEmpty() &&
                                !txtMatrixPath_->Text().isEmpty());
    });
  // The mark is given in capitals because BrowseFile compares it with the path in capitals.
  connect(txtLumFile_, &hv::widgets::TextField::buttonClicked, this,
          [this] { BrowseFile(*txtLumFile_, QStringLiteral("*.Lum|*.lum"), QStringLiteral(".LUM")); });
  connect(txtFluFile_, &hv::widgets::TextField::buttonClicked, this,
          [this] { BrowseFile(*txtFluFile_, QStringLiteral("*.Flu|*.flu"), QStringLiteral(".FLU")); });
  connect(txtMatrixPath_, &hv::widgets::TextField::buttonClicked, this, [this] {
    QString path = txtMatrixPath_->Text();
    if (RetrievePath(path, context_.texts.Text(1301), DataFolderText())) txtMatrixPath_->SetText(path);
  });
  connect(cmdImportVer_, &QPushButton::clicked, this, &TabImportVersion1::Import);
}

// The mark is looked for anywhere in the chosen path, folders included.
void TabImportVersion1::BrowseFile(hv::widgets::TextField& field, const QString& filter, const QString& mark) {
  hv::widgets::FileRequest request;
  request.filter = filter;
  request.folder = DataFolderText();
  request.mustExist = true;
  const std::optional<QString> chosen = hv::widgets::AskFile(request);
  if (!chosen || chosen->isEmpty()) return;
  // For example, old.lum becomes OLD.LUM and passes for .LUM, while old.flu is refused with a
  // warning and the field keeps its earlier text.
  if (!chosen->toUpper().contains(mark)) {
    hv::widgets::ShowMessage(context_.texts.Text(9436), context_.texts.Text(9438),
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return;
  }
  field.SetText(*chosen);
}

void TabImportVersion1::Import() {
  const Version1Request request{txtLumFile_->Text().toStdString(), txtFluFile_->Text().toStdString(),
                                WithFinalSlash(txtMatrixPath_->Text()), hv::catalog::DataFolder() / "errorlog.txt"};
  std::error_code ec;
  // The request names errorlog.txt in this folder, so the folder is made before the import starts.
  // This form reports through ec instead of throwing, and a folder that already exists is no
  // error.
  std::filesystem::create_directories(hv::catalog::DataFolder(), ec);
  Version1Callbacks callbacks;
  // Enter keeps the catalogue: clearing it must be chosen.
  callbacks.clear = [] {
    return hv::widgets::ShowMessage(QStringLiteral("Do you want to clear database"), QString(),
                                    hv::widgets::MessageButtons::YesNo, hv::widgets::MessageIcon::Question,
                                    hv::widgets::MessageAnswer::No) == hv::widgets::MessageAnswer::Yes;
  };
  callbacks.format = [this](const QString& matrix) { return AskFormat(context_.texts, matrix, window()); };
  callbacks.texts = &context_.texts;
  callbacks.error = [](const QString& text) {
    hv::widgets::ShowMessage(text, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Error);
  };
  callbacks.progress = [this](int value, int maximum) {
    // isHidden tells whether the bar was hidden explicitly, even when the tab itself is not on
    // screen, so this block runs on the first call of an import only. repaint draws at once,
    // without waiting for the event loop, which the running import holds up.
    if (prgFixture_->isHidden()) {
      lblProgress_->show();
      prgFixture_->show();
      repaint();
    }
    // The range goes first, so that the value is set against the new maximum.
    prgFixture_->SetRange(0, maximum);
    prgFixture_->SetValue(value);
  };
  (void)ImportVersion1(context_.db, request, callbacks);
  // Hidden again so that the next import's first progress call shows and paints them anew.
  lblProgress_->hide();
  prgFixture_->hide();
}

}  // namespace hv::keeper
