#include "controls/photometric/propertypages.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/photometric/isodispid.h"
#include "controls/photometric/kdiagram.h"
#include "controls/photometric/polardiagram.h"
#include "platform/widgets/modal_run.h"

namespace hv::photometric {

namespace {

QString Describe(Status s) {
  switch (s.code()) {
    case Code::E_INVALIDARG: return QStringLiteral("The parameter is incorrect.");
    case Code::E_OUTOFMEMORY: return QStringLiteral("Not enough memory.");
    case Code::DISP_E_TYPEMISMATCH: return QStringLiteral("Type mismatch.");
    case Code::DISP_E_OVERFLOW: return QStringLiteral("Overflow.");
    default:
      return QStringLiteral("The property could not be set (0x%1).")
          .arg(s.value(), 8, 16, QLatin1Char('0'));
  }
}

// Texts of multi-line edits end their lines with CR LF, as the controls keep them.
QString ToEdit(const QString& t) {
  QString s = t;
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}
QString FromEdit(const QString& t) {
  QString s = t;
  s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  return s;
}

}  // namespace

// ---- PropertyPage ------------------------------------------------------------------

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {
  warning_ = [](QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox::warning(owner, caption, text);
  };
}

void PropertyPage::SetObjects(Objects objects) {
  objects_ = std::move(objects);
  if (objects_.empty()) return;
  filling_ = true;
  Fill(*objects_.front());
  filling_ = false;
}

void PropertyPage::SetDirty(bool dirty) {
  if (dirty_ == dirty) return;
  dirty_ = dirty;
  emit DirtyChanged(dirty);
}

void PropertyPage::Touched() {
  if (!filling_) {
    // Tell the site again even when already dirty: it wants validation.
    dirty_ = true;
    emit DirtyChanged(true);
  }
}

Status PropertyPage::Apply() {
  for (const auto& o : objects_) {
    Status s = WriteTo(*o);
    if (s.failed()) {
      if (warning_) warning_(this, Describe(s), QStringLiteral("Error"));
      return Code::E_FAIL;
    }
  }
  SetDirty(false);
  return Code::S_OK;
}

// ---- DiagramPage -------------------------------------------------------------------

DiagramPage::DiagramPage(std::vector<PageField> fields, std::vector<int> hiddenAtRunTime,
                         QWidget* parent)
    : PropertyPage(parent), fields_(std::move(fields)), hiddenAtRunTime_(std::move(hiddenAtRunTime)) {
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  QGroupBox* group = nullptr;
  QFormLayout* groupForm = nullptr;
  for (const auto& f : fields_) {
    QWidget* editor = nullptr;
    switch (f.kind) {
      case PageField::BorderList:
      case PageField::IndexList: {
        auto* box = new QComboBox(this);
        box->addItems(f.items);
        box->setCurrentIndex(-1);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Touched(); });
        editor = box;
        break;
      }
      case PageField::Check: {
        auto* box = new QCheckBox(this);
        connect(box, &QCheckBox::clicked, this, [this] { Touched(); });
        editor = box;
        break;
      }
      case PageField::Edit: {
        auto* edit = new QLineEdit(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { Touched(); });
        editor = edit;
        break;
      }
      case PageField::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(this);
        edit->setTabChangesFocus(true);
        edit->setMaximumHeight(fontMetrics().height() * 4 + 10);
        connect(edit, &QPlainTextEdit::textChanged, this, [this] { Touched(); });
        editor = edit;
        break;
      }
    }
    editor->setObjectName(QString::number(f.id));
    editors_.push_back(editor);
    auto* label = new QLabel(f.label, this);
    label->setBuddy(editor);
    if (f.labelId) label->setObjectName(QString::number(f.labelId));
    if (f.inLegendGroup) {
      if (!group) {
        group = new QGroupBox(QStringLiteral("Title of legend"), this);
        group->setObjectName(QStringLiteral("223"));
        groupForm = new QFormLayout(group);
      }
      groupForm->addRow(label, editor);
    } else if (f.kind == PageField::Edit || f.kind == PageField::MultiLineEdit) {
      right->addRow(label, editor);
    } else {
      left->addRow(label, editor);
    }
  }
  auto* grid = new QGridLayout(this);
  grid->addLayout(left, 0, 0, Qt::AlignTop);
  grid->addLayout(right, 0, 1, Qt::AlignTop);
  if (group) grid->addWidget(group, 1, 0, 1, 2);
  grid->setRowStretch(2, 1);
}

QWidget* DiagramPage::Control(int id) const {
  return findChild<QWidget*>(QString::number(id));
}

void DiagramPage::Fill(DiagramControl& first) {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const PageField& f = fields_[i];
    auto value = first.GetProperty(f.dispid);
    if (!value.ok()) continue;  // left unset
    switch (f.kind) {
      case PageField::BorderList: {
        auto b = value->ToBool();
        if (b.ok()) static_cast<QComboBox*>(editors_[i])->setCurrentIndex(*b ? 0 : 1);
        break;
      }
      case PageField::IndexList: {
        auto n = value->ToInt32();
        auto* box = static_cast<QComboBox*>(editors_[i]);
        if (n.ok()) box->setCurrentIndex(*n >= 0 && *n < box->count() ? *n : -1);
        break;
      }
      case PageField::Check: {
        auto b = value->ToBool();
        if (b.ok()) static_cast<QCheckBox*>(editors_[i])->setChecked(*b);
        break;
      }
      case PageField::Edit: {
        auto t = value->ToText();
        if (t.ok()) static_cast<QLineEdit*>(editors_[i])->setText(*t);
        break;
      }
      case PageField::MultiLineEdit: {
        auto t = value->ToText();
        if (t.ok()) static_cast<QPlainTextEdit*>(editors_[i])->setPlainText(ToEdit(*t));
        break;
      }
    }
  }
  // At run time the legend titles and switches are the host's business.
  if (first.UserMode())
    for (int id : hiddenAtRunTime_)
      if (QWidget* w = Control(id)) w->setVisible(false);
}

Status DiagramPage::WriteTo(DiagramControl& control) {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const PageField& f = fields_[i];
    Variant v;
    switch (f.kind) {
      case PageField::BorderList:
        v = static_cast<QComboBox*>(editors_[i])->currentIndex() == 0;
        break;
      case PageField::IndexList:
        v = std::int32_t(static_cast<QComboBox*>(editors_[i])->currentIndex());
        break;
      case PageField::Check: v = static_cast<QCheckBox*>(editors_[i])->isChecked(); break;
      case PageField::Edit: v = static_cast<QLineEdit*>(editors_[i])->text(); break;
      case PageField::MultiLineEdit:
        v = FromEdit(static_cast<QPlainTextEdit*>(editors_[i])->toPlainText());
        break;
    }
    HV_TRY(control.PutProperty(f.dispid, v));
  }
  return Code::S_OK;
}

namespace {
const QStringList kBorderItems = {QStringLiteral("True"), QStringLiteral("False")};
const QStringList kAppearanceItems = {QStringLiteral("0 - Flat"), QStringLiteral("1 - 3D")};
}  // namespace

PolarDiagramPage::PolarDiagramPage(QWidget* parent)
    : DiagramPage(
          {
              {203, PageField::IndexList, "Appearance :", polar_dispid::Appearance, kAppearanceItems},
              {205, PageField::BorderList, "Border :", polar_dispid::Border, kBorderItems},
              {204, PageField::IndexList, "Limit :", polar_dispid::Limit,
               {QStringLiteral("0 - 180\u00B0"), QStringLiteral("1 - 90\u00B0")}},
              {206, PageField::IndexList, "Type :", polar_dispid::Type,
               {QStringLiteral("0 - Polar"), QStringLiteral("1 - Cartesian")}},
              {222, PageField::Check, "Legend visible :", polar_dispid::LegendVisible, {}},
              {201, PageField::Check, "Scale :", polar_dispid::ScaleVisible, {}},
              {230, PageField::Check, "Sub scale :", polar_dispid::SubScale, {}},
              {220, PageField::Edit, "Title :", polar_dispid::TitleOfGraph, {}},
              {221, PageField::MultiLineEdit, "Comment :", polar_dispid::Comment, {}},
              {214, PageField::Edit, "Matrix :", polar_dispid::TitleOfMatrix, {}, 224, true},
              {215, PageField::Edit, "Inclination :", polar_dispid::TitleOfInclination, {}, 225, true},
              {216, PageField::Edit, "Plan :", polar_dispid::TitleOfPlan, {}, 226, true},
              {217, PageField::Edit, "Intensity max :", polar_dispid::TitleOfIntensityMax, {}, 227, true},
              {218, PageField::Edit, "Site :", polar_dispid::TitleOfSite, {}, 228, true},
              {219, PageField::Edit, "Style :", polar_dispid::TitleOfStyle, {}, 229, true},
          },
          {222, 201, 223, 224, 214, 225, 215, 226, 216, 227, 217, 228, 218, 229, 219}, parent) {}

KDiagramPage::KDiagramPage(QWidget* parent)
    : DiagramPage(
          {
              {203, PageField::IndexList, "Appearance :", k_dispid::Appearance, kAppearanceItems},
              {205, PageField::BorderList, "Border :", k_dispid::Border, kBorderItems},
              {206, PageField::IndexList, "Type :", k_dispid::Type,
               {QStringLiteral("0 - On Side"), QStringLiteral("1 - Two Side")}},
              {222, PageField::Check, "Legend visible :", k_dispid::LegendVisible, {}},
              {201, PageField::Check, "Scale :", k_dispid::ScaleVisible, {}},
              {220, PageField::Edit, "Title :", k_dispid::TitleOfGraph, {}},
              {221, PageField::MultiLineEdit, "Comment :", k_dispid::Comment, {}},
              {214, PageField::Edit, "Matrix :", k_dispid::TitleOfMatrix, {}, 224, true},
              {215, PageField::Edit, "Inclination :", k_dispid::TitleOfInclination, {}, 225, true},
              {204, PageField::Edit, "Partial efficiency :", k_dispid::TitleOfPartialEfficiency, {},
               202, true},
              {208, PageField::Edit, "Full efficiency :", k_dispid::TitleOfFullEfficiency, {}, 207,
               true},
              {219, PageField::Edit, "Style :", k_dispid::TitleOfStyle, {}, 229, true},
          },
          {222, 201, 223, 224, 214, 225, 215, 202, 204, 207, 208, 229, 219}, parent) {}

IsoDiagramPage::IsoDiagramPage(QWidget* parent)
    : DiagramPage(
          {
              {203, PageField::IndexList, "Appearance :", iso_dispid::Appearance, kAppearanceItems},
              {205, PageField::BorderList, "Border :", iso_dispid::Border, kBorderItems},
              {207, PageField::IndexList, "Mode :", iso_dispid::Mode,
               {QStringLiteral("IsoCurves"), QStringLiteral("Shading"), QStringLiteral("Both")}},
              {211, PageField::IndexList, "Legend Position :", iso_dispid::LegendPosition,
               {QStringLiteral("RightSide"), QStringLiteral("Bottom")}},
              {210, PageField::IndexList, "Decimal Axis :", iso_dispid::DecimalAxis,
               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
              {212, PageField::IndexList, "Decimal Angle :", iso_dispid::DecimalAngle,
               {QStringLiteral("0"), QStringLiteral("1")}},
              {208, PageField::Check, "Isotropic :", iso_dispid::Isotropic, {}},
              {209, PageField::Check, "Grid Line :", iso_dispid::GridLine, {}},
              {213, PageField::Check, "Label Border :", iso_dispid::LabelBorder, {}},
              {214, PageField::Check, "Y Axis :", iso_dispid::YAxis, {}},
              {220, PageField::Edit, "Title :", iso_dispid::TitleOfGraph, {}},
              {221, PageField::MultiLineEdit, "Comment :", iso_dispid::Comment, {}},
              {222, PageField::Edit, "Unit :", iso_dispid::Unit, {}},
          },
          {}, parent) {}

// ---- standard pages ----------------------------------------------------------------

ColorPage::ColorPage(QWidget* parent) : PropertyPage(parent) {
  auto* form = new QFormLayout(this);
  auto* row = new QHBoxLayout;
  swatch_ = new QWidget(this);
  swatch_->setFixedSize(48, 20);
  swatch_->setAutoFillBackground(true);
  auto* pick = new QPushButton(QStringLiteral("Select..."), this);
  row->addWidget(swatch_);
  row->addWidget(pick);
  row->addStretch();
  form->addRow(QStringLiteral("BackColor :"), row);
  connect(pick, &QPushButton::clicked, this, [this] {
    QColor c = QColorDialog::getColor(TranslateColor(color_), this);
    if (c.isValid())
      SetColor(std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
               (std::uint32_t(c.blue()) << 16));
  });
}

void ColorPage::SetColor(std::uint32_t color) {
  color_ = color;
  QPalette pal = swatch_->palette();
  pal.setColor(QPalette::Window, TranslateColor(color));
  swatch_->setPalette(pal);
  Touched();
}

void ColorPage::Fill(DiagramControl& first) { SetColor(first.BackColor()); }

Status ColorPage::WriteTo(DiagramControl& control) {
  return control.PutProperty(dispid::BackColor, color_);
}

FontPage::FontPage(QWidget* parent) : PropertyPage(parent) {
  auto* form = new QFormLayout(this);
  which_ = new QComboBox(this);
  which_->addItems({QStringLiteral("Font"), QStringLiteral("FontOfTitle")});
  sample_ = new QLabel(QStringLiteral("AaBbYyZz 0123"), this);
  auto* pick = new QPushButton(QStringLiteral("Select..."), this);
  form->addRow(QStringLiteral("Property :"), which_);
  form->addRow(QStringLiteral("Sample :"), sample_);
  form->addRow(QString(), pick);
  connect(which_, &QComboBox::currentIndexChanged, this, [this] { ShowSample(); });
  connect(pick, &QPushButton::clicked, this, [this] {
    const int i = std::max(0, which_->currentIndex());
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, fonts_[i] ? *fonts_[i] : DefaultDiagramFont(), this);
    if (ok) SetFont(i, f);
  });
}

void FontPage::ShowSample() {
  const int i = std::max(0, which_->currentIndex());
  sample_->setFont(fonts_[i] ? *fonts_[i] : font());
}

void FontPage::SetFont(int index, const QFont& font) {
  fonts_[index == 1 ? 1 : 0] = std::make_shared<QFont>(font);
  ShowSample();
  Touched();
}

void FontPage::Fill(DiagramControl& first) {
  titleDispid_ = first.FontOfTitleDispid();
  fonts_[0] = first.Font() ? std::make_shared<QFont>(*first.Font()) : nullptr;
  fonts_[1] = first.FontOfTitle() ? std::make_shared<QFont>(*first.FontOfTitle()) : nullptr;
  which_->setCurrentIndex(0);
  ShowSample();
}

Status FontPage::WriteTo(DiagramControl& control) {
  HV_TRY(control.PutProperty(dispid::Font, fonts_[0]));
  Status s = control.PutProperty(titleDispid_ ? titleDispid_ : control.FontOfTitleDispid(), fonts_[1]);
  return s.failed() ? s : Status(Code::S_OK);
}

PicturePage::PicturePage(QWidget* parent) : PropertyPage(parent) {
  auto* layout = new QVBoxLayout(this);
  preview_ = new QLabel(QStringLiteral("(None)"), this);
  preview_->setMinimumSize(96, 96);
  preview_->setAlignment(Qt::AlignCenter);
  auto* row = new QHBoxLayout;
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  auto* clear = new QPushButton(QStringLiteral("Clear"), this);
  row->addWidget(browse);
  row->addWidget(clear);
  row->addStretch();
  layout->addWidget(new QLabel(QStringLiteral("Picture :"), this));
  layout->addWidget(preview_);
  layout->addLayout(row);
  layout->addStretch();
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg)"));
    if (file.isEmpty()) return;
    QImage image(file);
    if (!image.isNull()) SetPicture(Picture::FromImage(image));
  });
  connect(clear, &QPushButton::clicked, this, [this] { SetPicture(nullptr); });
}

void PicturePage::SetPicture(const PictureRef& picture) {
  picture_ = picture;
  if (picture_ && !picture_->Bitmap().isNull())
    preview_->setPixmap(QPixmap::fromImage(picture_->Bitmap().scaled(
        96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  else
    preview_->setText(QStringLiteral("(None)"));
  Touched();
}

void PicturePage::Fill(DiagramControl& first) { SetPicture(first.Picture()); }

Status PicturePage::WriteTo(DiagramControl& control) {
  return control.PutProperty(dispid::Picture, picture_);
}

// ---- frame --------------------------------------------------------------------------

std::unique_ptr<PropertyPage> MakePropertyPage(PropertyPageKind kind, const DiagramControl& control) {
  switch (kind) {
    case PropertyPageKind::Color: return std::make_unique<ColorPage>();
    case PropertyPageKind::Font: return std::make_unique<FontPage>();
    case PropertyPageKind::Picture: return std::make_unique<PicturePage>();
    case PropertyPageKind::Own: break;
  }
  if (dynamic_cast<const PolarDiagram*>(&control)) return std::make_unique<PolarDiagramPage>();
  if (dynamic_cast<const KDiagram*>(&control)) return std::make_unique<KDiagramPage>();
  return std::make_unique<IsoDiagramPage>();
}

PropertyFrame::PropertyFrame(const std::shared_ptr<DiagramControl>& control, QWidget* owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("PropertyFrame"));
  setWindowTitle(control->TypeName());
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  layout->addWidget(buttons);
  QPushButton* apply = buttons->button(QDialogButtonBox::Apply);
  apply->setEnabled(false);
  for (PropertyPageKind kind : control->PropertyPages()) {
    auto page = MakePropertyPage(kind, *control);
    page->SetObjects({control});
    connect(page.get(), &PropertyPage::DirtyChanged, apply, [apply, this] {
      bool any = false;
      for (int i = 0; i < tabs_->count(); ++i) any = any || Page(i)->IsPageDirty();
      apply->setEnabled(any);
    });
    const QString title = page->Title();
    tabs_->addTab(page.release(), title);
  }
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (ApplyAll().ok()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(apply, &QPushButton::clicked, this, [this] { ApplyAll().ignore(); });
}

PropertyPage* PropertyFrame::Page(int index) const {
  return static_cast<PropertyPage*>(tabs_->widget(index));
}

Status PropertyFrame::ApplyAll() {
  for (int i = 0; i < tabs_->count(); ++i)
    if (Page(i)->IsPageDirty()) HV_TRY(Page(i)->Apply());
  return Code::S_OK;
}

Status DiagramControl::ShowPropertiesPage() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return static_cast<Code>(0x00040181u);
  PropertyFrame frame(shared_from_this(), QApplication::activeWindow());
  (void)hv::widgets::ShowModal(frame);
  return Code::S_OK;
}

}  // namespace hv::photometric
