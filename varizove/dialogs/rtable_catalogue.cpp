/*
 * Has the catalogue procedure fill a temporary combo box and keeps only its texts and current
 * index, while Qo is looked up afresh through the manager, which must outlive this object.
 */
#include "varizove/dialogs/rtable_catalogue.h"

#include <QComboBox>

#include "varizove/services/catalogue_procedures.h"

namespace varizove {

FixtureRTables::FixtureRTables(const hv::selection::hvFixtureManager& manager, const QString& byDefault)
    : manager_(manager) {
  QComboBox list;
  mdlGlobal::FillRTables(list, manager, byDefault);
  for (int i = 0; i < list.count(); ++i) numbers_ << list.itemText(i);
  // An empty combo box has index -1, which leaves chosen_ unset.
  if (list.currentIndex() >= 0) chosen_ = list.currentIndex();
}

float FixtureRTables::Qo(const QString& number) {
  // Stays 0 unless the lookup sets it, since its status is dropped.
  float qo = 0;
  (void)mdlGlobal::RTableQo(manager_, number, qo);
  return qo;
}

}  // namespace varizove
