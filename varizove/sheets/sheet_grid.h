// The property grid as the sheets use it. The main window's grid is the
// PropertiesBrowser widget, tests use its headless BrowserModel; both have the
// same row members, and GridOf adapts either.
#pragma once

#include <QString>
#include <QVariant>

#include <type_traits>

#include "controls/browser/browser_model.h"
#include "controls/browser/browser_types.h"
#include "base/status.h"

namespace mdlSheet {

class SheetGrid {
 public:
  virtual ~SheetGrid() = default;
  virtual QChar DecimalSeparator() const = 0;
  virtual void Clear() = 0;
  virtual hv::Result<int> Add(int Index, int Level, const QString& Key, const QString& Label,
                              const QVariant& Value, hv::browser::hvStyle Style,
                              hv::browser::hvExtStyle ExtStyle, int Format, bool Enabled,
                              bool Visible) = 0;
  [[nodiscard]] virtual hv::Status AddItemList(const QVariant& Index, const QVariant& Item) = 0;
  [[nodiscard]] virtual hv::Status RemoveAllItemList(const QVariant& Index) = 0;
  virtual hv::Result<QVariant> Value(const QVariant& Index) const = 0;
  [[nodiscard]] virtual hv::Status SetValue(bool Refresh, const QVariant& Index,
                                            const QVariant& newValue) = 0;
  [[nodiscard]] virtual hv::Status SetLabel(bool Refresh, const QVariant& Index,
                                            const QString& newValue) = 0;
  [[nodiscard]] virtual hv::Status SetShowed(bool Refresh, const QVariant& Index, bool newValue) = 0;
  [[nodiscard]] virtual hv::Status SetActived(bool Refresh, const QVariant& Index, bool newValue) = 0;
  virtual void Update() = 0;
  // The values a number row takes: the row refuses any other by its label
  // and range, before an edit reaches a sheet. A grid without ranges takes any.
  [[nodiscard]] virtual hv::Status SetRange(const QVariant& /*Index*/, double /*smallest*/, double /*largest*/) {
    return {};
  }
  // A row as it stands (label, style, format, range).
  virtual hv::Result<hv::browser::PropertyRow> Row(const QVariant& /*Index*/) const { return hv::Code::E_NOTIMPL; }
};

template <class Grid>
class GridOf final : public SheetGrid {
 public:
  explicit GridOf(Grid& grid) : grid_(grid) {}
  QChar DecimalSeparator() const override {
    if constexpr (requires { grid_.DecimalSeparator(); })
      return grid_.DecimalSeparator();
    else
      return grid_.Model().DecimalSeparator();
  }
  void Clear() override { grid_.Clear(); }
  hv::Result<int> Add(int Index, int Level, const QString& Key, const QString& Label,
                      const QVariant& Value, hv::browser::hvStyle Style,
                      hv::browser::hvExtStyle ExtStyle, int Format, bool Enabled,
                      bool Visible) override {
    return grid_.Add(Index, Level, Key, Label, Value, Style, ExtStyle, Format, Enabled, Visible);
  }
  hv::Status AddItemList(const QVariant& Index, const QVariant& Item) override {
    return grid_.AddItemList(Index, Item);
  }
  hv::Status RemoveAllItemList(const QVariant& Index) override { return grid_.RemoveAllItemList(Index); }
  hv::Result<QVariant> Value(const QVariant& Index) const override { return grid_.Value(Index); }
  hv::Status SetValue(bool Refresh, const QVariant& Index, const QVariant& newValue) override {
    return grid_.SetValue(Refresh, Index, newValue);
  }
  hv::Status SetLabel(bool Refresh, const QVariant& Index, const QString& newValue) override {
    return grid_.SetLabel(Refresh, Index, newValue);
  }
  hv::Status SetShowed(bool Refresh, const QVariant& Index, bool newValue) override {
    return grid_.SetShowed(Refresh, Index, newValue);
  }
  hv::Status SetActived(bool Refresh, const QVariant& Index, bool newValue) override {
    return grid_.SetActived(Refresh, Index, newValue);
  }
  hv::Status SetRange(const QVariant& Index, double smallest, double largest) override {
    return grid_.Range(Index, smallest, largest);
  }
  hv::Result<hv::browser::PropertyRow> Row(const QVariant& Index) const override {
    const hv::browser::BrowserModel& model = ModelOf();
    HV_ASSIGN(const int i, model.CheckIndex(Index));
    return model.Row(i);
  }
  void Update() override {
    // The headless model has no fonts to measure labels with.
    if constexpr (std::is_same_v<Grid, hv::browser::BrowserModel>)
      grid_.Update({});
    else
      grid_.Update();
  }

 private:
  const hv::browser::BrowserModel& ModelOf() const {
    if constexpr (std::is_same_v<Grid, hv::browser::BrowserModel>)
      return grid_;
    else
      return grid_.Model();
  }
  Grid& grid_;
};

}  // namespace mdlSheet
