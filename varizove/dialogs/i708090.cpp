/*
 * Finds a light table's largest intensity over all azimuths at each angle of kI708090Angles, and
 * rates the four figures as a class from G1 to G6 in a small modal dialog. ShowData calls Prepare
 * and then runs the dialog; Prepare and later changes of the inclination lead to Compute, which
 * loads the file afresh, fills the read-only fields and classes what they show. Failure travels as
 * a result with fewer figures than fields, which Compute shows as not classifiable.
 */
#include "varizove/dialogs/i708090.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

#include "base/text.h"
#include "engine/photometry/matrix.h"
#include "platform/widgets/modal_run.h"
#include "platform/widgets/number_field.h"
#include "varizove/services/app_state.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/procedures.h"

namespace mdlGlobal {

std::vector<float> I708090Maxima(const std::string& file, std::int32_t format, float inclination) {
  const auto table = hv::Matrix::Create();
  // The || chain fixes the order: reading mode and format are set before the file name, Loaded is
  // asked only after it, and the inclination is set before Tilt. The first failure gives an empty
  // result.
  if (table->AutoRead(true).failed() || table->Format(static_cast<hv::hvMatrixFormat>(format)).failed() ||
      table->Filename(hv::Utf8ToUtf16(file)).failed() || !table->Loaded() ||
      table->InclinationInUse(inclination).failed() || table->Tilt(hv::hvDefaultInterpolation).failed())
    return {};
  return I708090Maxima(*table);
}

std::vector<float> I708090Maxima(const hv::Matrix& table) {
  std::vector<float> maxima;
  const hv::Result<std::int32_t> sites = table.NumberOfSites();
  const hv::Result<std::int32_t> azimuths = table.NumberOfAzimuths();
  if (!sites || !azimuths || *sites < 1) return maxima;
  // The last site is taken as the largest angle the table covers.
  const hv::Result<float> lastSite = table.Site(*sites - 1);
  if (!lastSite) return maxima;
  for (const float site : kI708090Angles) {
    float max = 0;
    // Beyond the table's last site the maximum stays 0: a table ending at 90 gives 0 for an angle
    // of 95, and that is a valid figure, not a failure.
    if (site <= *lastSite) {
      for (std::int32_t k = 0; k < *azimuths; ++k) {
        const hv::Result<float> azimuth = table.Azimuth(k);
        // The figures found so far are returned as they are; the missing ones tell Compute that
        // the table could not be read through.
        if (!azimuth) return maxima;
        const hv::Result<float> value = table.IntensityByInterpolation(hv::hvDefaultInterpolation, *azimuth, site);
        if (!value) return maxima;
        if (*value > max) max = *value;
      }
    }
    maxima.push_back(max);
  }
  return maxima;
}

QString I708090Class(double i70, double i80, double i90, double i95) {
  // A bound of infinity sets no condition.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  struct Row {
    const char* name;
    double i70, i80, i90, i95;
  };
  static constexpr Row kRows[] = {{"G6", 350, 100, 0, 0},         {"G5", 350, 100, 10, 0},
                                  {"G4", 500, 100, 10, 0},        {"G3", kNone, 100, 20, kNone},
                                  {"G2", kNone, 150, 30, kNone},  {"G1", kNone, 200, 50, kNone}};
  // The rows run from the strictest class down and the first that fits wins, bounds included. For
  // 400, 90, 8 and 0, G6 and G5 fail on 400 > 350 and G4 fits; for 600, 120, 25 and 5, G2 is the
  // first to fit.
  for (const Row& row : kRows)
    if (i70 <= row.i70 && i80 <= row.i80 && i90 <= row.i90 && i95 <= row.i95) return QString::fromLatin1(row.name);
  return UIText(2358, QStringLiteral("Can't be classified"));
}

namespace {

hv::widgets::DecimalField* OneDecimalField(mdlGlobal::Quantity quantity, QWidget* parent) {
  const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(quantity);
  // The parent owns the field and deletes it, as Qt does with child widgets.
  auto* field = new hv::widgets::DecimalField(parent);
  (void)field->SetRange(range.smallest, range.largest);
  (void)field->SetDecimals(range.decimals);
  return field;
}

}  // namespace

frmI708090::frmI708090(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmI708090"));
  setWindowTitle(UIText(2351, QStringLiteral("I 70-80-90")));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  const auto label = [](std::int32_t id, const char* design) {
    // The design text already ends in a colon, so one is added only to a text that was found.
    const QString text = UIText(id);
    return text.isEmpty() ? QString::fromLatin1(design) : text + QStringLiteral(" :");
  };
  inclination_ = OneDecimalField(mdlGlobal::Quantity::CheckInclination, this);
  (void)inclination_->SetValue(0.0);
  inclination_->SetMayBeEmpty(false);
  grid->addWidget(new QLabel(label(2355, "Inclination :"), this), 0, 0);
  grid->addWidget(inclination_, 0, 1);
  static constexpr std::int32_t kLabels[4] = {2352, 2353, 2354, 2356};
  static constexpr const char* kDesign[4] = {"I70 :", "I80 :", "I90 :", "I95 :"};
  for (int j = 0; j < 4; ++j) {
    auto* field = OneDecimalField(mdlGlobal::Quantity::CheckIntensity, this);
    field->setReadOnly(true);
    // The place in intensities_ must match the angle's place in kI708090Angles, because Compute
    // fills the fields by index.
    intensities_[static_cast<std::size_t>(j)] = field;
    grid->addWidget(new QLabel(label(kLabels[j], kDesign[j]), this), j + 1, 0);
    grid->addWidget(field, j + 1, 1);
  }
  class_ = new QLineEdit(this);
  class_->setReadOnly(true);
  grid->addWidget(new QLabel(label(2357, "Class :"), this), 5, 0);
  grid->addWidget(class_, 5, 1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(UIText(59, QStringLiteral("Ok")), QDialogButtonBox::AcceptRole);
  QPushButton* help = buttons->addButton(UIText(62, QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  ok->setObjectName(QStringLiteral("cmdOk"));
  help->setObjectName(QStringLiteral("cmdHelp"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  grid->addWidget(buttons, 6, 0, 1, 2);
  connect(inclination_, &hv::widgets::NumberField::changed, this, &frmI708090::Compute);
  // A text the field does not take stands for no inclination: no figures
  // beside it, rather than those of the last it took, until it is mended.
  connect(inclination_, &QLineEdit::textEdited, this, [this] {
    // Compute ends by writing a class or the "can't be classified" text, so an empty class_ tells
    // that Clear ran last and the figures have to be brought back.
    if (!inclination_->Accepted())
      Clear();
    else if (class_->text().isEmpty())
      Compute();
  });
}

void frmI708090::Prepare(const QString& file, std::int32_t format) {
  file_ = file;
  format_ = format;
  (void)inclination_->SetValue(0.0);
  // Called outright because the inclination may already have been 0, while the file or format is
  // new.
  Compute();
}

void frmI708090::ShowData(const QString& file, std::int32_t format) {
  Prepare(file, format);
  PlaceForm(this, 1, 1, parentWidget());
  (void)hv::widgets::ShowModal(*this);
}

void frmI708090::keyPressEvent(QKeyEvent* event) {
  // Enter ends the inclination's entry (its figures, or what it takes) and
  // leaves them in view: only Ok closes the check.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == inclination_) {
    // QDialog's own handler answers Enter by clicking the default button, so the event must not
    // get that far.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmI708090::Clear() {
  for (hv::widgets::DecimalField* field : intensities_) field->Empty();
  class_->clear();
}

void frmI708090::Compute() {
  // Emptied first, so that a shorter result leaves no figure of the previous inclination standing.
  for (hv::widgets::DecimalField* field : intensities_) field->Empty();
  const std::vector<float> maxima = I708090Maxima(
      file_.toStdString(), format_, static_cast<float>(inclination_->Value().value_or(0.0)));
  // Each field holds the value as displayed, so the class is read from what
  // the user sees.
  for (std::size_t j = 0; j < maxima.size(); ++j)
    (void)intensities_[j]->SetText(FixedText(maxima[j], QStringLiteral("0.0")));
  if (maxima.size() < intensities_.size()) {
    class_->setText(UIText(2358, QStringLiteral("Can't be classified")));
    return;
  }
  // Reads the rounded figures back from the fields: an intensity of 10.04 shows as 10.0 and so
  // still meets a bound of 10.
  const auto shown = [this](int j) { return txtI(j).Value().value_or(0.0); };
  class_->setText(I708090Class(shown(0), shown(1), shown(2), shown(3)));
}

}  // namespace mdlGlobal
