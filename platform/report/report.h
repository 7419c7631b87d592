// Report objects: a report holds bands in a fixed order, the bands hold
// controls, and the report's and bands' hooks answer the events of a run
// (layout.h runs a report into pages).
//
// Events, in the order a run raises them:
// - initialize: once, when CreateReport makes the report, before the caller
//   sets anything on it;
// - reportStart and dataInitialize: once each, when the layout reaches the
//   report (a section in a container: when the master's layout reaches the
//   container);
// - fetchData: before every detail row; setting the flag ends the data. A
//   report without a fetch hook or row source prints its detail band once;
// - a band's format: before the band is laid out, once for every printing,
//   also while the band is hidden (so it can show itself); then, if the band
//   is visible, beforePrint (PrintedHeight is known) and afterPrint;
// - pageStart: at the start of every page, master only;
// - reportEnd: once, after the report's last band;
// - error: on the master, for every error any event ended with;
// - terminate: when the report is released (ReportDeleter).
// A hook ends with an error by throwing; that ends the event only: the band
// prints with what it holds and the run goes on.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "platform/report/controls.h"
#include "platform/report/page_model.h"
#include "platform/report/report_types.h"

namespace hv::report {

namespace detail {
class Engine;
}

// A host's rows, read by data field name, as an alternative to fetch hooks.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // Moves to the next row (the first one on the first call); false past the last.
  virtual bool Next() = 0;
  // The current row's value of `field`: a number prints through a field's
  // output format, any other value as its text, an invalid or null value as
  // nothing.
  virtual QVariant Value(const QString& field) const = 0;
};

class Band {
 public:
  struct Events {
    std::function<void()> format;
    std::function<void()> beforePrint;
    std::function<void()> afterPrint;
  };

  Band(BandKind kind, QString name, int height);
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  BandKind Kind() const { return kind_; }
  const QString& Name() const { return name_; }
  // The height in twips a printing of the band starts from; a format hook may
  // set it for the printing that follows. Growing fields and rich text may
  // make the printed band taller.
  int Height() const { return height_; }
  void SetHeight(int height) { height_ = height; }
  // The height the current printing takes (in beforePrint and afterPrint).
  double PrintedHeight() const { return printedHeight_; }
  // A hidden band prints nothing and takes no room.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  hv::report::NewPage NewPage() const { return newPage_; }
  void SetNewPage(hv::report::NewPage newPage) { newPage_ = newPage; }
  // Group headers with a row source: the header prints whenever this field's
  // value changes; a header without one prints once, before the first row.
  const QString& GroupField() const { return groupField_; }
  void SetGroupField(const QString& field) { groupField_ = field; }
  // A group header that repeats: once printed, it prints again at the top of
  // every page its rows go on to, so that a list keeps its column captions
  // (its format hook is not raised again: it prints as it last printed).
  bool Repeats() const { return repeats_; }
  void SetRepeats(bool repeats) { repeats_ = repeats; }

  template <class T>
  T& Add(const QString& name) {
    auto control = std::make_unique<T>(name);
    T& added = *control;
    controls_.push_back(std::move(control));
    return added;
  }
  template <class T>
  T& Add(const QString& name, int left, int top, int width, int height) {
    T& added = Add<T>(name);
    added.SetFrame(left, top, width, height);
    return added;
  }
  // The first control of that name, or none.
  Control* Find(const QString& name) const;
  template <class T>
  T* Find(const QString& name) const {
    return dynamic_cast<T*>(Find(name));
  }
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  Events events;

 private:
  friend class detail::Engine;

  BandKind kind_;
  QString name_;
  int height_;
  double printedHeight_ = 0;
  bool visible_ = true;
  hv::report::NewPage newPage_ = hv::report::NewPage::None;
  QString groupField_;
  bool repeats_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
};

// A4 portrait (paper size 9 in the Windows numbering, the only paper laid
// out) with its margins in twips: the 10,460-twip print width centred.
struct PageSettings {
  int paperSize = 9;
  int leftMargin = 723;
  int rightMargin = 723;
  int topMargin = 720;
  int bottomMargin = 720;
  bool operator==(const PageSettings&) const = default;
};
inline constexpr double kA4Width = 11906;
inline constexpr double kA4Height = 16838;

class Report {
 public:
  struct Events {
    std::function<void()> initialize;
    std::function<void()> reportStart;
    std::function<void()> dataInitialize;
    std::function<void(bool& endOfData)> fetchData;
    // The number of the page being started and the pages generated so far,
    // that page included.
    std::function<void(int pageNumber, int pagesSoFar)> pageStart;
    std::function<void()> reportEnd;
    std::function<void(const RunError& error, bool& cancelDisplay)> error;
    std::function<void()> terminate;
  };

  explicit Report(QString name);
  virtual ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  const QString& Name() const { return name_; }
  int PrintWidth() const { return printWidth_; }
  void SetPrintWidth(int width) { printWidth_ = width; }
  const QString& Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }
  const PageSettings& Page() const { return page_; }
  void SetPage(const PageSettings& page) { page_ = page; }

  // Adds a band in its place in the fixed order: group headers after the
  // group headers already added (outermost first), group footers after the
  // footers already added (innermost first).
  Band& AddBand(BandKind kind, const QString& name, int height);
  Band* FindBand(const QString& name) const;
  const std::vector<std::unique_ptr<Band>>& Bands() const { return bands_; }
  // The first control of that name in band order, or none.
  Control* FindControl(const QString& name) const;
  template <class T>
  T* Find(const QString& name) const {
    return dynamic_cast<T*>(FindControl(name));
  }
  // The sum of the heights of every band but the page header and footer.
  int DesignedHeight() const;

  void SetRowSource(std::shared_ptr<RowSource> rows) { rows_ = std::move(rows); }

  // During a run (from a hook): ends the whole run, which then has no pages.
  void CancelRun();
  // During a run: hands `text` to the run's contents entries, on the current page.
  void AddContentsEntry(const QString& text);
  // The width of `text` in `font` as the layout measures it (the run's
  // measurer during a run, the real fonts otherwise).
  double MeasureText(const QString& text, const TextFont& font) const;

  Events events;

 private:
  friend class detail::Engine;
  friend struct ReportDeleter;
  template <class T, class... Args>
  friend ReportPtr<T> CreateReport(Args&&... args);

  void RaiseInitialize();

  QString name_;
  int printWidth_ = 10460;
  QString title_;
  PageSettings page_;
  std::vector<std::unique_ptr<Band>> bands_;
  std::shared_ptr<RowSource> rows_;
  // What the initialize hook failed with, raised when the report runs.
  std::vector<QString> initializeErrors_;
  detail::Engine* engine_ = nullptr;
};

// Makes a report (a section class derived from Report, or Report itself) and
// raises its initialize hook, as the section's constructor set it.
template <class T, class... Args>
ReportPtr<T> CreateReport(Args&&... args) {
  ReportPtr<T> report(new T(std::forward<Args>(args)...));
  report->RaiseInitialize();
  return report;
}

}  // namespace hv::report
