#include "varizove/dialogs/dialog_layout.h"

#include <QFont>
#include <QLabel>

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

double Decimals3(float value) { return QString::number(double(value), 'f', 3).toDouble(); }

}  // namespace varizove
