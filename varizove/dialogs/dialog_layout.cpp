#include "varizove/dialogs/dialog_layout.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "varizove/services/app_state.h"

namespace varizove {

QString Caption(std::int32_t id, const char* design) { return mdlGlobal::UIText(id, QString::fromUtf8(design)); }

QLabel* Label(QWidget* parent, std::int32_t id, const char* design) {
  return new QLabel(Caption(id, design) + QStringLiteral(" :"), parent);
}

QLabel* Title(QWidget* parent, std::int32_t id, const char* design, bool bold) {
  auto* title = new QLabel(Caption(id, design), parent);
  QFont font = title->font();
  font.setBold(bold);
  title->setFont(font);
  return title;
}

void FieldRow(QGridLayout& grid, int row, QLabel* label, QWidget* field, const QString& unit) {
  grid.addWidget(label, row, 0);
  grid.addWidget(field, row, 1);
  if (!unit.isEmpty()) grid.addWidget(new QLabel(unit, label->parentWidget()), row, 2);
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& tip) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  button->setToolTip(tip);
  return button;
}

QComboBox* TypeList(QWidget* parent, std::initializer_list<std::pair<std::int32_t, const char*>> texts) {
  auto* list = new QComboBox(parent);
  for (const auto& [id, design] : texts) list->addItem(Caption(id, design));
  list->setCurrentIndex(-1);
  return list;
}

QWidget* Section(QWidget* parent, QLayout* layout) {
  auto* section = new QWidget(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  section->setLayout(layout);
  return section;
}

void FitToSections(QWidget& window) {
  // The layouts of a window not yet shown keep the sizes of its sections
  // from before; they are asked again.
  for (QWidget* child : window.findChildren<QWidget*>()) child->updateGeometry();
  if (window.layout()) window.layout()->activate();
  window.adjustSize();
}

QString PickPlusCaption() { return Caption(58, "Pick") + QStringLiteral(" +"); }

double Decimals3(float value) { return QString::number(double(value), 'f', 3).toDouble(); }

}  // namespace varizove
