// The identifiers with which a caller tells an object dialog what to edit
// (`nId` of the dialogs), and the record of one grid-result section of a
// report.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace varizove {

class StateMachine : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  std::int32_t First() const { return first_; }
  void First(std::int32_t value) { first_ = value; }
  std::int32_t Second() const { return second_; }
  void Second(std::int32_t value) { second_ = value; }
  std::int32_t Thirth() const { return thirth_; }
  void Thirth(std::int32_t value) { thirth_ = value; }

  // Stores the three, then raises Changed (also when nothing differs): the
  // dialog reads its object inside this call.
  void SetValue(std::int32_t first, std::int32_t second, std::int32_t thirth) {
    first_ = first;
    second_ = second;
    thirth_ = thirth;
    emit Changed();
  }

 signals:
  void Changed();

 private:
  std::int32_t first_ = -1;
  std::int32_t second_ = -1;
  std::int32_t thirth_ = -1;
};

struct SettingView {
  std::int32_t Grid = 0;
  std::int32_t Cfg = 0;
  std::int32_t Ext = 0;
  // -1 table of values, 0 3D, 1 shaded, 2 iso curves, 3 CAD values (also a
  // range of grids), 4 CAD iso curves.
  std::int32_t Mode = 0;
  std::int32_t Calculation = 0;  // an hvCalculationCode
  QString Title;
  std::int32_t Dec = 0;
  std::int32_t Offset = 0;
  std::int32_t GridStart = 0;
  std::int32_t GridEnd = 0;

  void Initialize(std::int32_t iOffset, std::int32_t iGrid, std::int32_t iCfg, std::int32_t iExt,
                  const QString& sTitle, std::int32_t eCalculation, std::int32_t eMode, std::int32_t lDec,
                  std::int32_t lGridStart, std::int32_t lGridEnd) {
    Offset = iOffset;
    Grid = iGrid;
    Cfg = iCfg;
    Ext = iExt;
    Title = sTitle;
    Calculation = eCalculation;
    Mode = eMode;
    Dec = lDec;
    GridStart = lGridStart;
    GridEnd = lGridEnd;
  }
};

}  // namespace varizove
