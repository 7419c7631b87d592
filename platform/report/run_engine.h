// Inside the layout: the state of one run and the steps that place bands on
// pages. Report reaches it for the calls a hook makes during a run.
#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

#include "platform/report/band_block.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"

namespace hv::report::detail {

class Engine {
 public:
  Engine(Report& master, const RunOptions& options);
  std::shared_ptr<Document> Run();

  void Cancel();
  void AddContentsEntry(const QString& text);
  const TextMeasurer& Measurer() const { return *measurer_; }

 private:
  void RunSection(Report& report, double left, bool master);
  void RunRows(Report& report, double left);
  void PrintBand(Report& report, Band& band, double left);
  void PrintFlowBand(Report& report, Band& band, double left);
  void PrintPageBand(BandKind kind);
  Block Build(Report& report, Band& band, const std::vector<Control*>& controls, double left, double origin,
              double baseHeight, bool record);
  void PlaceBlock(Block block);
  void PlaceSpace(double height);
  // Moves the block's items onto the current page at `y`; body content marks
  // the page as holding something.
  void Emit(Block&& block, double y, bool body);
  void NewPage();
  void BeginPage();
  void FinishPage();

  Block BuildForPrint(Report& report, Band& band, double left);
  void ApplyRow(Report& report, RowSource& rows);
  QVariant RowValue(Report& report, RowSource& rows, const QString& field);

  // Runs a hook; an error it ends with is raised. False when it failed.
  template <class F>
  bool Fire(Report& report, const Band* band, const char* event, F&& hook);
  void Raise(Report& report, const Band* band, const QString& control, const QString& event,
             const QString& description);

  Report& master_;
  RunOptions options_;
  std::shared_ptr<const TextMeasurer> measurer_;
  hv::display::NumberSeparators separators_;
  std::shared_ptr<Document> document_;
  // Where the next band goes on the current page, and where the page's body ends.
  double y_ = 0;
  double bottom_ = 0;
  bool pageHasContent_ = false;
  // The height of body content placed so far, over all pages.
  double placed_ = 0;
  bool pageOpen_ = false;
  bool stopped_ = false;
  bool cancelled_ = false;
  bool raising_ = false;
  // The report header is still to print on the first page, above its page header.
  bool reportHeaderFirst_ = false;
  // The repeating group headers of the rows being printed, outermost
  // first, each with its level; they print again under every new page's
  // header.
  struct Repeating {
    Report* report;
    Band* band;
    double left;
    int level;
  };
  std::vector<Repeating> repeating_;
  bool repeatingNow_ = false;
  void PrintRepeatingHeaders();
  // Page-count items, filled once the pages are known.
  struct PendingCount {
    int page;
    std::size_t item;
    QString format;
  };
  std::vector<PendingCount> pageCounts_;
  // The most items a finished page holds.
  std::size_t mostItems_ = 0;
  // The styles the pages share, and every distinct picture once.
  StyleCache styles_;
  LineHeights lineHeights_;
};

}  // namespace hv::report::detail
