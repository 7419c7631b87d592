#include "varizove/appdialogs/frm_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <new>

#include "base/ordinary_file.h"
#include "engine/core/setting.h"
#include "palette/palette_file.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/templates/templates.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/help.h"
#include "varizove/appdialogs/frm_options_model.h"
#include "varizove/appdialogs/options_host.h"
#include "varizove/services/status_messages.h"

namespace mdlGlobal {

// Model ----------------------------------------------------------------------

void ApplySameForAll(AppSettings& values) {
  if (!values.SameForAll) return;
  for (int i = 2; i < kMatrixFolders; ++i) values.MatrixPath[static_cast<std::size_t>(i)] = values.MatrixPath[1];
}

std::optional<QString> TemplatesFileProblem(const QString& file) {
  const QString problem = UIText(1111, QStringLiteral("The templates file cannot be read")) +
                          QStringLiteral(" (") + file + QLatin1Char(')');
  std::string bytes;
  if (hv::ReadOrdinaryFile(QFile::encodeName(file).toStdString(), hv::kMaxSettingsFileBytes,
                           bytes) != hv::FileRefusal::None)
    return problem;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!hv::lifecycle::ParseTemplatesFile({data, static_cast<std::size_t>(bytes.size())})) return problem;
  return std::nullopt;
}

std::array<std::int32_t, kDecimalPlaces> EnginePrecisions() {
  std::array<std::int32_t, kDecimalPlaces> places{};
  for (int code = 0; code < kDecimalPlaces; ++code) {
    const auto p = hv::EngineSetting().Precision(static_cast<hv::hvPrecisionCode>(code));
    places[static_cast<std::size_t>(code)] = p.ok() ? p.value() : 0;
  }
  return places;
}

void MirrorIntoEngine(const AppSettings& values, const std::array<std::int32_t, kDecimalPlaces>& places) {
  hv::Setting& engine = hv::EngineSetting();
  for (int i = 0; i < kMatrixFolders; ++i) {
    const QString& folder = values.MatrixPath[static_cast<std::size_t>(i)];
    engine.MatrixPath(static_cast<hv::hvMatrixFormat>(i), hv::Text(folder.toStdU16String())).ignore();
  }
  for (int code = 0; code < kDecimalPlaces; ++code)
    engine.Precision(static_cast<hv::hvPrecisionCode>(code), places[static_cast<std::size_t>(code)]).ignore();
}

// Dialog ---------------------------------------------------------------------

namespace {

QCheckBox* Check(int text, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(UIText(text), parent);
  box->setChecked(checked);
  return box;
}

QSpinBox* Spin(int minimum, int maximum, int value, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  return spin;
}

// A folder as stored: ending with "/".
QString Folder(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() || t.endsWith(QLatin1Char('/')) ? t : t + QLatin1Char('/');
}

}  // namespace

QLineEdit* frmOptions::FileRow(QFormLayout& form, int label, const QString& text, bool folder) {
  auto* edit = new QLineEdit(text, this);
  auto* browse = new QPushButton(UIText(1069, QStringLiteral("Browse ...")), this);
  const QString title = UIText(label);
  connect(browse, &QPushButton::clicked, this, [edit, title, folder] {
    std::optional<QString> chosen;
    if (folder) {
      chosen = hv::widgets::AskFolder(title, edit->text());
    } else {
      hv::widgets::FileRequest request;
      request.title = title;
      request.fileName = edit->text();
      chosen = hv::widgets::AskFile(request);
    }
    if (chosen) edit->setText(folder ? Folder(*chosen) : *chosen);
  });
  auto* row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(browse);
  form.addRow(title, row);
  return edit;
}

frmOptions::frmOptions(OptionsHost& host, QSettings& settings, QWidget* owner)
    : QDialog(owner), host_(host), settings_(settings) {
  setObjectName(QStringLiteral("frmOptions"));
  setModal(true);
  setWindowTitle(UIText(1040, QStringLiteral("Options")));
  const AppSettings& v = host.Members();
  auto* tabs = new QTabWidget(this);

  auto* general = new QWidget(tabs);
  auto* generalForm = new QFormLayout(general);
  txtDatabase = FileRow(*generalForm, 1052, v.DatabaseName, false);
  txtTemplates = FileRow(*generalForm, 1057, v.TemplatesFilename, false);
  txtConstraints = FileRow(*generalForm, 1435, v.ConstraintsFilename, false);
  txtPalette = FileRow(*generalForm, 1108, v.PaletteFilename, false);
  tabs->addTab(general, UIText(1051, QStringLiteral("General")));

  auto* folders = new QWidget(tabs);
  auto* folderForm = new QFormLayout(folders);
  txtProjects = FileRow(*folderForm, 1056, v.PathOfProjects, true);
  txtPictures = FileRow(*folderForm, 1053, v.PathOfPictures, true);
  txtCatalog = FileRow(*folderForm, 1054, v.PathOfCatalog, true);
  txtDocument = FileRow(*folderForm, 1055, v.PathOfDocument, true);
  // ROAD has text 1060, MAT to CIE 1061 to 1068.
  for (int i = 0; i < kMatrixFolders; ++i)
    txtMatrix[static_cast<std::size_t>(i)] =
        FileRow(*folderForm, 1060 + i, v.MatrixPath[static_cast<std::size_t>(i)], true);
  chkSameForAll = Check(1059, v.SameForAll, folders);
  folderForm->addRow(chkSameForAll);
  // Under "same for all" the first format's folder stands for every format.
  const auto sameForAll = [this] {
    for (int i = 2; i < kMatrixFolders; ++i) txtMatrix[static_cast<std::size_t>(i)]->setEnabled(!chkSameForAll->isChecked());
  };
  connect(chkSameForAll, &QCheckBox::toggled, this, sameForAll);
  sameForAll();
  tabs->addTab(folders, UIText(1044, QStringLiteral("Folders")));

  auto* display = new QWidget(tabs);
  auto* displayForm = new QFormLayout(display);
  chkCADMode = Check(1101, v.CADMode, display);
  chkSmoothing = Check(1100, v.Smoothing, display);
  chkShowLongitudinal = Check(1104, v.ShowLongitudinal, display);
  chkShowTransversal = Check(1105, v.ShowTransversal, display);
  chkShowSR = Check(1103, v.ViewSR, display);
  chkShowI708090 = Check(1106, v.ViewI708090, display);
  for (QCheckBox* box : {chkCADMode, chkSmoothing, chkShowLongitudinal, chkShowTransversal, chkShowSR, chkShowI708090})
    displayForm->addRow(box);
  // 0 or less: no limit.
  txtMaxIterations = Spin(-1, 1000000, v.MaxIterations, display);
  displayForm->addRow(UIText(2551, QStringLiteral("Number of iterations")), txtMaxIterations);
  tabs->addTab(display, UIText(1045, QStringLiteral("Display")));

  auto* decimals = new QWidget(tabs);
  auto* decimalForm = new QFormLayout(decimals);
  const auto places = EnginePrecisions();
  // IL to PE have texts 1077 to 1087.
  for (int code = 0; code < kDecimalPlaces; ++code) {
    QSpinBox* spin = Spin(0, 5, places[static_cast<std::size_t>(code)], decimals);
    decimalForm->addRow(UIText(1077 + code), spin);
    txtDecimals[static_cast<std::size_t>(code)] = spin;
  }
  tabs->addTab(decimals, UIText(1076, QStringLiteral("Decimal places")));

  auto* standards = new QWidget(tabs);
  auto* standardForm = new QFormLayout(standards);
  chkShowLocal = Check(1041, v.ShowLocal, standards);
  chkLocalByDefault = Check(1042, v.LocalByDefault, standards);
  chkShowDraft = Check(9006, v.ShowDraft, standards);
  for (QCheckBox* box : {chkShowLocal, chkLocalByDefault, chkShowDraft}) standardForm->addRow(box);
  connect(chkShowLocal, &QCheckBox::toggled, chkLocalByDefault, &QWidget::setEnabled);
  chkLocalByDefault->setEnabled(v.ShowLocal);
  cboRTable = new QComboBox(standards);
  if (const auto* manager = host.FixtureManager()) FillRTables(*cboRTable, *manager, v.RTableByDefault);
  standardForm->addRow(UIText(1110), cboRTable);
  tabs->addTab(standards, UIText(1043, QStringLiteral("Standards")));

  auto* report = new QWidget(tabs);
  auto* reportForm = new QFormLayout(report);
  txtLogo = FileRow(*reportForm, 1107, v.LogoName, false);
  txtAddress = new QLineEdit(v.Address, report);
  reportForm->addRow(UIText(1109), txtAddress);
  tabs->addTab(report, UIText(1047, QStringLiteral("Report")));

  cmdOK = new QPushButton(UIText(59, QStringLiteral("Ok")), this);
  cmdCancel = new QPushButton(UIText(61, QStringLiteral("Cancel")), this);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(buttons);
  resize(640, sizeHint().height());
}

void frmOptions::OK() {
  AppSettings& members = host_.Members();
  AppSettings next = members;
  next.DatabaseName = txtDatabase->text().trimmed();
  next.TemplatesFilename = txtTemplates->text().trimmed();
  next.ConstraintsFilename = txtConstraints->text().trimmed();
  next.PaletteFilename = txtPalette->text().trimmed();
  next.PathOfProjects = Folder(txtProjects->text());
  next.PathOfPictures = Folder(txtPictures->text());
  next.PathOfCatalog = Folder(txtCatalog->text());
  next.PathOfDocument = Folder(txtDocument->text());
  for (int i = 0; i < kMatrixFolders; ++i)
    next.MatrixPath[static_cast<std::size_t>(i)] = Folder(txtMatrix[static_cast<std::size_t>(i)]->text());
  next.SameForAll = chkSameForAll->isChecked();
  ApplySameForAll(next);
  next.CADMode = chkCADMode->isChecked();
  next.Smoothing = chkSmoothing->isChecked();
  next.ShowLongitudinal = chkShowLongitudinal->isChecked();
  next.ShowTransversal = chkShowTransversal->isChecked();
  next.MaxIterations = txtMaxIterations->value();
  next.ViewSR = chkShowSR->isChecked();
  next.ViewI708090 = chkShowI708090->isChecked();
  next.ShowLocal = chkShowLocal->isChecked();
  next.LocalByDefault = next.ShowLocal && chkLocalByDefault->isChecked();
  next.ShowDraft = chkShowDraft->isChecked();
  if (cboRTable->currentIndex() >= 0) next.RTableByDefault = cboRTable->currentText();
  next.LogoName = txtLogo->text().trimmed();
  next.Address = txtAddress->text();
  std::array<std::int32_t, kDecimalPlaces> places{};
  for (std::size_t code = 0; code < places.size(); ++code) places[code] = txtDecimals[code]->value();

  // A palette file that is not a palette is refused before anything is
  // written, as the palette program refuses it; the field takes the focus.
  if (!next.PaletteFilename.isEmpty() && next.PaletteFilename != members.PaletteFilename &&
      !hv::palette::ReadColourPalette(next.PaletteFilename.toStdString())) {
    hv::widgets::ShowMessage(
        UIText(9905, QStringLiteral("The file \"%1\" is not a palette.")).arg(next.PaletteFilename), windowTitle(),
        hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    if (auto* tabs = findChild<QTabWidget*>()) tabs->setCurrentIndex(0);  // the General tab holds it
    txtPalette->setFocus(Qt::OtherFocusReason);
    txtPalette->selectAll();
    return;
  }
  // A templates file that cannot be read is not taken: the templates dialog
  // would otherwise write the old templates over it.
  const bool newTemplates = next.TemplatesFilename != members.TemplatesFilename;
  bool loadTemplates = false;
  if (newTemplates) {
    if (const auto problem = TemplatesFileProblem(next.TemplatesFilename)) {
      ShowMessage(*problem, kError);
      next.TemplatesFilename = members.TemplatesFilename;
    } else {
      loadTemplates = true;
    }
  }
  const bool newDatabase = next.DatabaseName != members.DatabaseName;

  WriteSettings(settings_, next);
  WriteDecimalPlaces(settings_, places);
  settings_.sync();
  next.Palette.reset();
  if (!next.PaletteFilename.isEmpty()) next.Palette = hv::palette::ReadPalette(next.PaletteFilename.toStdString());
  members = next;
  MirrorIntoEngine(members, places);
  host_.ToolChecked(QStringLiteral("ID_SplineResult"), members.Smoothing);
  if (loadTemplates) {
    auto loaded = hv::lifecycle::LoadTemplates(members.TemplatesFilename.toStdString());
    if (!loaded) throw std::bad_alloc();
    host_.rptTemplates(std::move(loaded));
    host_.FillTemplates();
  }
  // The catalogue stays open for the running program.
  if (newDatabase)
    hv::widgets::ShowMessage(UIText(6121, QStringLiteral("You must restart the program to apply the changes")),
                             UIText(6587, QStringLiteral("Warning")), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Warning);
  accept();
  host_.SelectNode(false, QString());
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F1) return QDialog::keyPressEvent(event);
  (void)ShowHelpPage(QStringLiteral("options.html"));
}

}  // namespace mdlGlobal
