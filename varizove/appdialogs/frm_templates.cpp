/*
 * Edits a clone of the host's report templates, so the host's collection stays as it was until OK
 * hands it a further clone. A row of the list is the index of its template in the edited
 * collection, and row 0 is the default template, which can be neither renamed nor deleted. Adding,
 * renaming and deleting end in FillList, which rebuilds the list and has ShowSelected load the
 * check boxes; a click on a box writes straight into the selected template.
 */
#include "varizove/appdialogs/frm_templates.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <new>
#include <string>

#include "base/text.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/presenter.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/help.h"
#include "varizove/appdialogs/options_host.h"
#include "varizove/services/status_messages.h"

namespace mdlGlobal {

using hv::lifecycle::Template;

// The position in this table ties a switch to its check box: the constructor, ShowSelected and the
// toggle handler use the same index for both. Changing the number of rows means changing the 15 of
// chkSwitches too, and reordering them can move a group to the other column.
const std::array<TemplateSwitch, 15>& TemplateSwitches() {
  static const std::array<TemplateSwitch, 15> switches{{
      {&Template::GridsOrRoadDetail, 1551, 51},
      {&Template::LuminairesDetail, 112, 51},
      {&Template::Summary, 95, 1559},
      {&Template::PlanView, 93, 91},
      {&Template::View3D, 92, 91},
      {&Template::CurrentView, 134, 91},
      {&Template::Schema, 1564, 91},
      {&Template::Values, 95, 1560},
      {&Template::ISOCurves, 96, 1560},
      {&Template::Shading, 97, 1560},
      {&Template::Values2, 95, 1565},
      {&Template::PolarDiagram, 99, 98},
      {&Template::KDiagram, 100, 98},
      {&Template::Document, 1562, 1561},
      {&Template::ILESheet, 1566, 1791},
  }};
  return switches;
}

namespace {

QString NameOf(const Template& t) { return QString::fromStdU16String(t.Name); }

// A character the code page lacks does not survive the way there and back, so the text is storable
// exactly when it returns unchanged.
bool Storable(const QString& text) {
  const std::u16string utf16 = text.toStdU16String();
  return hv::Cp1252ToUtf16(hv::Utf16ToCp1252(utf16)) == utf16;
}

// The nearest text the templates file stores for the one character `c`; empty when none is near.
QString NearestStorable(const QString& c) {
  // Letters with a stroke, which no decomposition takes apart.
  static const std::map<char16_t, char16_t> kStroked = {
      {u'\u0141', u'L'}, {u'\u0142', u'l'}, {u'\u0110', u'D'}, {u'\u0111', u'd'}, {u'\u0126', u'H'},
      {u'\u0127', u'h'}, {u'\u0166', u'T'}, {u'\u0167', u't'}, {u'\u0131', u'i'}};
  if (const auto it = kStroked.find(c.front().unicode()); c.size() == 1 && it != kStroked.end())
    return QString(QChar(it->second));
  // Splits a letter from its marks, and also takes compatibility characters apart, so that the
  // ligature U+FB01 becomes "fi".
  QString parts = c.normalized(QString::NormalizationForm_KD);
  parts.replace(QChar(0x030B), QChar(0x0308));  // double acute -> diaeresis
  // Tried before the marks are dropped, so that a mark the file can hold is kept: "ő" is o with
  // U+030B, becomes o with U+0308 and is composed to "ö". For "č" this gives "č" again, which is
  // not storable, and the next step leaves "c".
  if (const QString marked = parts.normalized(QString::NormalizationForm_C); Storable(marked)) return marked;
  parts.removeIf([](QChar part) { return part.isMark(); });
  const QString bare = parts.normalized(QString::NormalizationForm_C);
  // A Cyrillic letter, for example, is still not storable without marks and gives an empty text.
  return !bare.isEmpty() && Storable(bare) ? bare : QString();
}

}  // namespace

// Goes by code points, so that a character outside the basic plane is judged whole and not as two
// surrogates. "Łódź ж" gives refused "Łźж" and suggested "Lódz": "ó" is storable and stays, "ж"
// has no near text, and the space left before it is trimmed.
StorableName StorableTemplateName(const QString& name) {
  StorableName out;
  for (const char32_t point : name.toUcs4()) {
    const QString c = QString::fromUcs4(&point, 1);
    if (Storable(c)) {
      out.suggested += c;
      continue;
    }
    if (!out.refused.contains(c)) out.refused += c;
    out.suggested += NearestStorable(c);
  }
  out.suggested = out.suggested.trimmed();
  return out;
}

frmTemplates::frmTemplates(OptionsHost& host, QWidget* owner)
    : QDialog(owner), host_(host), edited_(host.rptTemplates().Clone()) {
  if (!edited_) throw std::bad_alloc();
  setObjectName(QStringLiteral("frmTemplates"));
  setModal(true);
  setWindowTitle(UIText(1552, QStringLiteral("Report templates")));

  lstTemplates = new QListWidget(this);
  lstTemplates->setObjectName(QStringLiteral("lstTemplates"));
  hv::widgets::TabPassesList(*lstTemplates);
  cmdNew = new QPushButton(UIText(1554, QStringLiteral("New template")), this);
  cmdRename = new QPushButton(UIText(1555, QStringLiteral("Rename")), this);
  cmdDelete = new QPushButton(UIText(1556, QStringLiteral("Delete")), this);
  connect(cmdNew, &QPushButton::clicked, this, [this] { NewTemplate(); });
  connect(cmdRename, &QPushButton::clicked, this, [this] { RenameTemplate(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { DeleteTemplate(); });
  connect(lstTemplates, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });

  // One box per group, in the order the groups first come in the file.
  auto* sections = new QGroupBox(UIText(1563, QStringLiteral("Sections of the report")), this);
  // Two columns: the general parts and the views, then the rest.
  auto* sectionsLayout = new QHBoxLayout(sections);
  QVBoxLayout* columns[2] = {new QVBoxLayout, new QVBoxLayout};
  for (QVBoxLayout* column : columns) sectionsLayout->addLayout(column);
  std::map<int, QVBoxLayout*> groups;
  for (std::size_t i = 0; i < TemplateSwitches().size(); ++i) {
    const TemplateSwitch& s = TemplateSwitches()[i];
    QVBoxLayout*& group = groups[s.group];
    if (!group) {
      auto* box = new QGroupBox(UIText(s.group), sections);
      group = new QVBoxLayout(box);
      // The new group is already counted in groups.size() here, so the first three groups (51,
      // 1559, 91) go to the left column and the later five to the right.
      columns[groups.size() <= 3 ? 0 : 1]->addWidget(box);
    }
    QCheckBox* check = new QCheckBox(UIText(s.label), sections);
    check->setObjectName(QStringLiteral("chkSwitch%1").arg(i));
    connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
      // ShowSelected's setChecked fires this signal as well; the flag lets only changes from
      // outside that refill reach the template.
      if (showing_) return;
      // The template is looked up at the time of the click, since one set of boxes serves
      // whichever row is current.
      if (Template* t = Selected()) t->*(TemplateSwitches()[i].field) = on;
    });
    group->addWidget(check);
    chkSwitches[i] = check;
  }

  for (QVBoxLayout* column : columns) column->addStretch();

  cmdOK = new QPushButton(UIText(59, QStringLiteral("Ok")), this);
  cmdCancel = new QPushButton(UIText(61, QStringLiteral("Cancel")), this);
  connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { hide(); });

  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(cmdNew);
  listButtons->addWidget(cmdRename);
  listButtons->addWidget(cmdDelete);
  auto* left = new QVBoxLayout;
  left->addWidget(lstTemplates, 1);
  left->addLayout(listButtons);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addWidget(sections);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdOK);
  bottom->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);
  // Must come after all the widgets are made: selecting a row runs ShowSelected, which uses the
  // check boxes and the Rename and Delete buttons.
  FillList(0);
}

frmTemplates::~frmTemplates() = default;

void frmTemplates::keyPressEvent(QKeyEvent* event) {
  // Other keys go on to QDialog, which keeps Escape and Enter working.
  if (event->key() != Qt::Key_F1) return QDialog::keyPressEvent(event);
  (void)ShowHelpPage(QStringLiteral("templates.html"));
}

// Rebuilds the list from the edited collection and selects the row asked for, or the last one when
// `select` lies beyond the end.
void frmTemplates::FillList(int select) {
  lstTemplates->clear();
  // The first template is listed under a translated word, not under its stored name.
  int row = 0;
  for (const Template& t : *edited_)
    lstTemplates->addItem(row++ == 0 ? UIText(1779, QStringLiteral("Default")) : NameOf(t));
  lstTemplates->setCurrentRow(std::min(select, lstTemplates->count() - 1));
  // setCurrentRow signals only a change of row, so an empty list, which stays at -1, would
  // otherwise leave the boxes and buttons as they were.
  ShowSelected();
}

Template* frmTemplates::Selected() {
  const auto item = edited_->Item(lstTemplates->currentRow());
  return item ? *item : nullptr;
}

void frmTemplates::ShowSelected() {
  const Template* t = Selected();
  showing_ = true;
  for (std::size_t i = 0; i < chkSwitches.size(); ++i) {
    chkSwitches[i]->setEnabled(t != nullptr);
    chkSwitches[i]->setChecked(t && t->*(TemplateSwitches()[i].field));
  }
  showing_ = false;
  // The default template keeps its place and its (empty) name.
  const bool named = lstTemplates->currentRow() > 0;
  // Row -1, with nothing selected, fails this test just as row 0 does.
  cmdRename->setEnabled(named);
  cmdDelete->setEnabled(named);
}

// Returns the trimmed name after three checks in turn: not blank, storable, not yet used. `except`
// is the row being renamed, so a template may keep its name or change only its case; a new
// template passes -1, which matches no row.
std::optional<QString> frmTemplates::AskName(const QString& title, const QString& current, int except) {
  const auto name = hv::widgets::AskInput(UIText(1553, QStringLiteral("Template name")), title, current);
  if (!name || name->trimmed().isEmpty()) return std::nullopt;
  // A name the templates file cannot hold is refused rather than stored
  // with "?" in its place, saying what to type instead.
  if (const StorableName storable = StorableTemplateName(name->trimmed()); !storable.refused.isEmpty()) {
    QStringList refused;
    for (const char32_t point : storable.refused.toUcs4()) refused << QString::fromUcs4(&point, 1);
    // Both or all three values go into one arg call, which replaces the markers in a single pass.
    // With chained calls a "%2" typed in the name would itself be taken for a marker.
    const QString text =
        storable.suggested.isEmpty()
            ? UIText(9902, QStringLiteral("The templates file cannot store the characters \"%2\" of the name \"%1\": "
                                          "type a name of Western European letters, digits and signs."))
                  .arg(name->trimmed(), refused.join(QLatin1Char(' ')))
            : UIText(9901, QStringLiteral("The templates file cannot store the characters \"%2\" of the name \"%1\": "
                                          "type \"%3\" instead."))
                  .arg(name->trimmed(), refused.join(QLatin1Char(' ')), storable.suggested);
    hv::widgets::ShowMessage(text, title, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return std::nullopt;
  }
  // Starts at 1, so the default template's name is not compared. Case is ignored: "Road" is
  // refused when another template is called "road".
  for (int i = 1; i < edited_->Count(); ++i) {
    if (i != except && NameOf(**edited_->Item(i)).compare(name->trimmed(), Qt::CaseInsensitive) == 0) {
      hv::widgets::ShowMessage(UIText(1558, QStringLiteral("This name is already used")), title,
                               hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
      return std::nullopt;
    }
  }
  return name->trimmed();
}

void frmTemplates::NewTemplate() {
  const QString title = UIText(1554, QStringLiteral("New template"));
  const auto name = AskName(title, QString(), -1);
  if (!name) return;
  edited_->Add().Name = name->toStdU16String();
  // Selects the last row, where the added template is expected.
  FillList(edited_->Count() - 1);
}

void frmTemplates::RenameTemplate() {
  const int row = lstTemplates->currentRow();
  Template* t = Selected();
  // ShowSelected disables the button for these rows, but the method is public and can be called
  // without it.
  if (row <= 0 || !t) return;
  const auto name = AskName(UIText(1555, QStringLiteral("Rename")), NameOf(*t), row);
  if (!name) return;
  t->Name = name->toStdU16String();
  FillList(row);
}

void frmTemplates::DeleteTemplate() {
  const int row = lstTemplates->currentRow();
  if (row <= 0) return;
  if (hv::widgets::ShowMessage(UIText(1557, QStringLiteral("Are you sure to delete this template ?")),
                               UIText(1556, QStringLiteral("Delete")), hv::widgets::MessageButtons::YesNo,
                               hv::widgets::MessageIcon::Question) != hv::widgets::MessageAnswer::Yes)
    return;
  if (!edited_->Remove(row).ok()) return;
  // The row above takes the selection; as row is at least 1 here, this never goes below the
  // default template.
  FillList(row - 1);
}

void frmTemplates::OK() {
  const QString file = host_.Members().TemplatesFilename;
  const hv::Status saved = edited_->Save(file.toStdString());
  // The edited templates are installed either way, so that nothing edited is
  // lost for the running program; the file keeps its former content.
  if (!saved.ok()) ShowMessage(EngineErrorText(saved) + QStringLiteral(" (") + file + QLatin1Char(')'), kError);
  // The host receives a clone of its own, so edited_ still holds the collection that Edited()
  // refers to.
  auto installed = edited_->Clone();
  if (!installed) throw std::bad_alloc();
  host_.rptTemplates(std::move(installed));
  // Tells the caller that the templates were installed, even when saving them failed.
  Cancel = false;
  hide();
}

}  // namespace mdlGlobal
