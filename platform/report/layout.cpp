/*
 * Runs a report and the sections nested in it, and lays their bands out on pages. RunSection
 * prints the report header, the rows and the report footer; a body band becomes one or more
 * blocks, which PlaceBlock sets at y_ and splits or moves to a new page when they pass bottom_.
 * Sections share the master's pages and position, and placed_ adds up the height used across page
 * ends. A stopped run keeps its pages, a cancelled one drops them. Page counts are written in
 * last, when the number of pages is known.
 */
#include "platform/report/layout.h"

#include <QLocale>

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/report/run_engine.h"
#include "platform/widgets/layer_texts.h"

namespace hv::report {
namespace detail {
namespace {

// Slack for rounding in summed heights, so a block that exactly fills the room is not moved to the
// next page.
constexpr double kEpsilon = 1e-6;

// A section or a page break moves the layout itself instead of becoming page items, so a band with
// a visible one cannot be built as a single block.
bool IsFlow(const Control& control) {
  return control.Kind() == ControlKind::SubReport || control.Kind() == ControlKind::PageBreak;
}

std::vector<Band*> BandsOf(const Report& report, BandKind kind) {
  std::vector<Band*> bands;
  for (const auto& band : report.Bands()) {
    if (band->Kind() == kind) bands.push_back(band.get());
  }
  return bands;
}

Band* FirstBand(const Report& report, BandKind kind) {
  const auto bands = BandsOf(report, kind);
  return bands.empty() ? nullptr : bands.front();
}

std::vector<Control*> ControlsOf(const Band& band) {
  std::vector<Control*> controls;
  for (const auto& control : band.Controls()) controls.push_back(control.get());
  return controls;
}

void SetFromVariant(Field& field, const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    field.ClearValue();
    return;
  }
  switch (value.typeId()) {
    // Kept as a float: 0.1f widened to a double is 0.10000000149011612, and without an output
    // format the field would print all those digits.
    case QMetaType::Float: field.SetValue(value.toFloat()); break;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: field.SetValue(value.toDouble()); break;
    default: field.SetText(value.toString()); break;
  }
}

hv::display::NumberSeparators LocaleSeparators() {
  const QLocale locale;
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

}  // namespace

Engine::Engine(Report& master, const RunOptions& options)
    : master_(master),
      options_(options),
      measurer_(options.measurer ? options.measurer : DefaultMeasurer()),
      separators_(options.separators ? *options.separators : LocaleSeparators()),
      document_(std::make_shared<Document>()) {
  document_->title = master.Title();
  document_->pageSize = QSizeF(kA4Width, kA4Height);
}

std::shared_ptr<Document> Engine::Run() {
  // A report's engine_ is set while it runs, so a hook that runs the same master again gets a
  // document holding only this error instead of entering the run twice.
  if (master_.engine_) {
    Raise(master_, nullptr, {}, QStringLiteral("Run"), widgets::LayerTextOf(widgets::LayerText::ReportAlreadyRunning));
    return document_;
  }
  RunSection(master_, master_.Page().leftMargin, true);
  if (!cancelled_) {
    // The last page's footer prints before ReportEnd is raised.
    FinishPage();
    if (!stopped_ && master_.events.reportEnd) {
      // RunSection has already put back the earlier engine_, so it is set again for the length of
      // this hook.
      master_.engine_ = this;
      Fire(master_, nullptr, "ReportEnd", master_.events.reportEnd);
      master_.engine_ = nullptr;
    }
  }
  if (cancelled_) {
    document_->cancelled = true;
    document_->pages.clear();
    document_->contents.clear();
    // The pending counts point into the pages just dropped and must go with them.
    pageCounts_.clear();
  }
  for (const PendingCount& count : pageCounts_) {
    auto& text = std::get<TextItem>(document_->pages[count.page].items[count.item]);
    text.text = FormatValue(document_->PageCount(), count.format, separators_);
  }
  return document_;
}

void Engine::Cancel() {
  cancelled_ = true;
  stopped_ = true;
}

void Engine::AddContentsEntry(const QString& text) {
  // Entries hold a page index counted from zero: with three pages begun the entry gets 2, and
  // before the first page it gets 0.
  document_->contents.push_back({text, std::max(0, document_->PageCount() - 1)});
}

template <class F>
bool Engine::Fire(Report& report, const Band* band, const char* event, F&& hook) {
  // An exception from a hook becomes an error in the document and the run goes on. Only the row
  // loop uses the answer, to end its rows when the fetch hook fails.
  try {
    hook();
    return true;
  } catch (const std::exception& e) {
    Raise(report, band, {}, QString::fromLatin1(event), QString::fromUtf8(e.what()));
  } catch (...) {
    Raise(report, band, {}, QString::fromLatin1(event), widgets::LayerTextOf(widgets::LayerText::UnknownError));
  }
  return false;
}

void Engine::Raise(Report& report, const Band* band, const QString& control, const QString& event,
                   const QString& description) {
  RunError error{report.Name(), band ? band->Name() : QString(), control, event, description};
  // Errors of sections also go to the master's hook. One raised while that hook runs is stored
  // without calling the hook again, which would otherwise recurse.
  if (master_.events.error && !raising_) {
    raising_ = true;
    bool cancelDisplay = false;
    try {
      master_.events.error(error, cancelDisplay);
    } catch (...) {
      // The error is kept all the same; an error hook that fails changes nothing.
    }
    raising_ = false;
    error.displayCancelled = cancelDisplay;
  }
  document_->errors.push_back(std::move(error));
}

void Engine::RunSection(Report& report, double left, bool master) {
  Engine* const outer = report.engine_;
  report.engine_ = this;
  for (const QString& failure : report.initializeErrors_) Raise(report, nullptr, {}, QStringLiteral("Initialize"), failure);
  // Cleared once raised, so a section that runs again for every row reports them on its first run
  // only.
  report.initializeErrors_.clear();
  if (report.events.reportStart) Fire(report, nullptr, "ReportStart", report.events.reportStart);
  if (!stopped_ && report.events.dataInitialize) Fire(report, nullptr, "DataInitialize", report.events.dataInitialize);
  if (!stopped_) {
    if (master) {
      // Holds back the first page's header so that the report header prints above it.
      reportHeaderFirst_ = true;
      BeginPage();
    }
    for (Band* band : BandsOf(report, BandKind::ReportHeader)) PrintBand(report, *band, left);
    if (master) {
      // The held-back page header follows the report header, but only while the run is still on
      // page one. If the report header ran on to page two, BeginPage has printed the page header
      // there and page one goes without.
      if (reportHeaderFirst_ && document_->PageCount() == 1 && !stopped_) PrintPageBand(BandKind::PageHeader);
      reportHeaderFirst_ = false;
    }
    RunRows(report, left);
    for (Band* band : BandsOf(report, BandKind::ReportFooter)) PrintBand(report, *band, left);
    // The master's ReportEnd waits in Run until the last page is finished; a section's is raised
    // here, on a page still open.
    if (!master && !stopped_ && report.events.reportEnd) Fire(report, nullptr, "ReportEnd", report.events.reportEnd);
  }
  report.engine_ = outer;
}

QVariant Engine::RowValue(Report& report, RowSource& rows, const QString& field) {
  // Stays invalid when the row source throws, and a bound field then becomes empty.
  QVariant value;
  Fire(report, nullptr, "FetchData", [&] { value = rows.Value(field); });
  return value;
}

void Engine::ApplyRow(Report& report, RowSource& rows) {
  for (const auto& band : report.Bands()) {
    for (const auto& control : band->Controls()) {
      if (control->Kind() != ControlKind::Field) continue;
      auto& field = static_cast<Field&>(*control);
      if (!field.DataField().isEmpty()) SetFromVariant(field, RowValue(report, rows, field.DataField()));
    }
  }
}

// Each pass fetches a row, finds the outermost group that changed, closes the old groups, opens
// the new ones and prints the detail band. Levels count from 0, the outermost header.
void Engine::RunRows(Report& report, double left) {
  const auto headers = BandsOf(report, BandKind::GroupHeader);
  const auto footers = BandsOf(report, BandKind::GroupFooter);
  Band* const detail = FirstBand(report, BandKind::Detail);
  RowSource* const rows = report.rows_.get();
  const int headerCount = static_cast<int>(headers.size());
  const int footerCount = static_cast<int>(footers.size());
  // Footers stand innermost first: the last one closes the outermost header.
  auto closes = [&](int footer) { return footerCount - 1 - footer; };
  // With three footers, closes maps 0, 1 and 2 to levels 2, 1 and 0. A level without a group field
  // is not grouped: its header prints once before the rows and its footer once after them.
  auto grouped = [&](int level) {
    return rows && level >= 0 && level < headerCount && !headers[level]->GroupField().isEmpty();
  };
  std::vector<QVariant> keys(headers.size());
  int count = 0;
  // The headers repeated for this report's rows stand after those of the
  // reports around it.
  const std::size_t base = repeating_.size();
  while (!stopped_) {
    bool end = false;
    if (rows) {
      bool more = false;
      // If Next throws, more stays false and the rows end.
      Fire(report, nullptr, "FetchData", [&] { more = rows->Next(); });
      end = !more;
      // Bound fields hold the new row when the fetch hook sees it.
      if (more) ApplyRow(report, *rows);
    } else if (!report.events.fetchData) {
      // With neither rows nor a fetch hook, the detail band prints exactly once.
      end = count > 0;
    }
    // The hook is called even when the row source has ended. A failing hook ends the rows, as it
    // could fail again on every pass.
    if (report.events.fetchData && !Fire(report, nullptr, "FetchData", [&] { report.events.fetchData(end); })) {
      end = true;
    }
    if (end || stopped_) break;
    // Checked after the fetch, so data of exactly maxRows rows ends without an error: with a limit
    // of 3, three rows print and only a fourth one fetched raises it.
    if (count == options_.maxRows) {
      Raise(report, nullptr, {}, QStringLiteral("FetchData"),
            QStringLiteral("The data did not end after %1 rows").arg(options_.maxRows));
      break;
    }
    ++count;
    std::vector<QVariant> current(headers.size());
    for (int i = 0; i < headerCount; ++i) {
      if (grouped(i)) current[i] = RowValue(report, *rows, headers[i]->GroupField());
    }
    // The outermost level whose group changes: its footers close, its headers open.
    int level = 0;
    if (count > 1) {
      // headerCount stands for no change. With levels 0 and 1 grouped, a new key at level 0 closes
      // and opens both, even if the key at level 1 is the same; a new key at level 1 alone leaves
      // level 0 open.
      level = headerCount;
      for (int i = 0; i < headerCount && level == headerCount; ++i) {
        if (grouped(i) && current[i] != keys[i]) level = i;
      }
      // The closing groups' headers no longer stand above what follows.
      const auto closed = std::find_if(repeating_.begin() + static_cast<std::ptrdiff_t>(base), repeating_.end(),
                                       [level](const Repeating& r) { return r.level >= level; });
      // This report's entries stand in ascending level, so everything from the first closed one to
      // the end goes. It must happen before the footers print, since they may open a page.
      repeating_.erase(closed, repeating_.end());
      for (int j = 0; j < footerCount; ++j) {
        if (grouped(closes(j)) && closes(j) >= level) PrintBand(report, *footers[j], left);
      }
    }
    for (int i = level; i < headerCount; ++i) {
      if (count == 1 || grouped(i)) {
        PrintBand(report, *headers[i], left);
        // Added only after it has printed, so a page begun while the header itself is placed does
        // not repeat it.
        if (headers[i]->Repeats() && headers[i]->Visible()) repeating_.push_back({&report, headers[i], left, i});
      }
    }
    keys = std::move(current);
    if (detail) PrintBand(report, *detail, left);
  }
  // The footers close the list: a page they go on to repeats no caption.
  repeating_.resize(base);
  // Without any row the ungrouped headers and footers still print, while grouped ones are left
  // out.
  if (count == 0) {
    for (int i = 0; i < headerCount; ++i) {
      if (!grouped(i)) PrintBand(report, *headers[i], left);
    }
  }
  for (int j = 0; j < footerCount; ++j) {
    if (count > 0 || !grouped(closes(j))) PrintBand(report, *footers[j], left);
  }
}

Block Engine::Build(Report& report, Band& band, const std::vector<Control*>& controls, double left, double origin,
                    double baseHeight, bool record) {
  std::vector<PaintFailure> failures;
  const BlockContext context{*measurer_, separators_, report.Name(), band.Name(), band.Kind(), left, origin,
                             baseHeight, record, styles_, lineHeights_};
  Block block = BuildBlock(context, controls, failures);
  for (const PaintFailure& failure : failures) {
    Raise(report, &band, failure.control, QStringLiteral("Paint"), failure.description);
  }
  return block;
}

Block Engine::BuildForPrint(Report& report, Band& band, double left) {
  const auto controls = ControlsOf(band);
  if (!band.events.beforePrint) return Build(report, band, controls, left, 0, band.Height(), true);
  // This first build only measures, so that the hook can read the height. Hosted controls do not
  // draw in it, which keeps their callbacks to one run per print. The band is built again
  // afterwards because the hook may have changed its controls.
  band.printedHeight_ = Build(report, band, controls, left, 0, band.Height(), false).height;
  Fire(report, &band, "BeforePrint", band.events.beforePrint);
  return Build(report, band, controls, left, 0, band.Height(), true);
}

void Engine::PrintBand(Report& report, Band& band, double left) {
  if (stopped_) return;
  // Runs for hidden bands too, and visibility is read only afterwards, so the hook can show or
  // hide its band.
  if (band.events.format) Fire(report, &band, "Format", band.events.format);
  if (stopped_ || !band.Visible()) return;
  // A page that holds no content yet is used as it is, which avoids an empty page.
  if (band.NewPage() == hv::report::NewPage::Before && pageHasContent_) NewPage();
  if (stopped_) return;
  const auto& controls = band.Controls();
  if (std::any_of(controls.begin(), controls.end(), [](const auto& c) { return c->Visible() && IsFlow(*c); })) {
    PrintFlowBand(report, band, left);
    return;
  }
  Block block = BuildForPrint(report, band, left);
  band.printedHeight_ = block.height;
  PlaceBlock(std::move(block));
  if (band.events.afterPrint) Fire(report, &band, "AfterPrint", band.events.afterPrint);
}

// Prints a band in pieces: the static controls above each section or page break, then that control
// itself, then what is left. In a band 1000 high with a container at 300 that is 200 high, the
// pieces are a block 300 high, the section, and a block 500 high that starts at band y 500.
void Engine::PrintFlowBand(Report& report, Band& band, double left) {
  // The real height is known only after the sections have run, so the BeforePrint hook sees the
  // designed one.
  band.printedHeight_ = band.Height();
  if (band.events.beforePrint) Fire(report, &band, "BeforePrint", band.events.beforePrint);
  std::vector<Control*> statics;
  std::vector<Control*> flow;
  for (const auto& control : band.Controls()) {
    if (control->Visible()) (IsFlow(*control) ? flow : statics).push_back(control.get());
  }
  // Stable, so controls with the same top keep the band's order, such as a page break set before a
  // container.
  std::stable_sort(flow.begin(), flow.end(), [](const Control* a, const Control* b) { return a->Top() < b->Top(); });
  const double start = placed_;
  // The static controls whose tops lie in [from, to), as a block of the given height.
  auto segment = [&](double from, double to, double height) {
    std::vector<Control*> part;
    for (Control* control : statics) {
      if (control->Top() >= from && control->Top() < to) part.push_back(control);
    }
    // Where flow controls overlap, the next top can lie above the cursor: a cursor of 500 and a
    // top of 400 give -100, which becomes a block of no height.
    PlaceBlock(Build(report, band, part, left, from, std::max(0.0, height), true));
  };
  double cursor = 0;
  for (Control* control : flow) {
    if (stopped_) return;
    segment(cursor, control->Top(), control->Top() - cursor);
    if (control->Kind() == ControlKind::PageBreak) {
      if (pageHasContent_) NewPage();
      cursor = std::max<double>(cursor, control->Top());
      continue;
    }
    auto& container = static_cast<SubReport&>(*control);
    const double before = placed_;
    if (Report* section = container.SectionReport()) RunSection(*section, left + container.Left(), false);
    // Measured with placed_ because y_ starts anew on each page. A container 600 high that may not
    // shrink and whose section used 450 gets 150 of space below it.
    const double used = placed_ - before;
    if (!container.CanShrink() && used < container.Height()) PlaceSpace(container.Height() - used);
    cursor = std::max<double>(cursor, container.Top() + container.Height());
  }
  if (stopped_) return;
  segment(cursor, std::numeric_limits<double>::max(), band.Height() - cursor);
  band.printedHeight_ = placed_ - start;
  if (band.events.afterPrint) Fire(report, &band, "AfterPrint", band.events.afterPrint);
}

void Engine::PrintPageBand(BandKind kind) {
  Band* const band = FirstBand(master_, kind);
  if (!band || document_->pages.empty()) return;
  if (band->events.format) Fire(master_, band, "Format", band->events.format);
  if (!band->Visible() || cancelled_) return;
  Block block = BuildForPrint(master_, *band, master_.Page().leftMargin);
  band->printedHeight_ = block.height;
  if (kind == BandKind::PageHeader) {
    // A page header taller than the body area is cut to it, and the part below is dropped.
    const double room = std::max(0.0, bottom_ - y_);
    if (block.height > room) block = SplitBlock(block, room).first;
    const double height = block.height;
    // Does not count as content. If it did, a block too tall for any page would keep asking for a
    // new one.
    Emit(std::move(block), y_, false);
    y_ += height;
  } else {
    const double height = block.height;
    // Placed from the page's lower edge: with a bottom margin of 500, a footer 300 high starts 800
    // above that edge.
    Emit(std::move(block), kA4Height - master_.Page().bottomMargin - height, false);
  }
  if (band->events.afterPrint) Fire(master_, band, "AfterPrint", band->events.afterPrint);
}

// Tries in turn to place the block whole, to split it at a break, to move it to a new page, and to
// cut it. A new page starts without content, so an unsplittable block is moved at most once before
// it is cut.
void Engine::PlaceBlock(Block block) {
  while (!stopped_) {
    const double room = bottom_ - y_;
    if (block.height <= room + kEpsilon) {
      const double height = block.height;
      Emit(std::move(block), y_, true);
      y_ += height;
      placed_ += height;
      return;
    }
    // For a block 900 high with 500 of room and breaks at 300, 480 and 700, the split falls at 480
    // if no kept span crosses it, and the remaining 420 go round the loop again on the next page.
    if (const double split = LastBreak(block, room); split > 0) {
      auto [first, rest] = SplitBlock(block, split);
      Emit(std::move(first), y_, true);
      placed_ += split;
      NewPage();
      block = std::move(rest);
      continue;
    }
    if (pageHasContent_) {
      NewPage();
      continue;
    }
    // Alone on its page and still too tall: cut at the bottom margin.
    if (room > kEpsilon) {
      Emit(SplitBlock(block, room).first, y_, true);
      placed_ += room;
    }
    // The page now counts as full, so the next block with any height finds no room here.
    y_ = std::max(y_, bottom_);
    return;
  }
}

void Engine::PlaceSpace(double height) {
  if (height <= kEpsilon || stopped_) return;
  // Space stops at the page's bottom and is not carried over: with y_ at 900, bottom_ at 1000 and
  // a height of 300, y_ becomes 1000 while placed_ still grows by 300.
  y_ = std::min(y_ + height, std::max(y_, bottom_));
  placed_ += height;
  pageHasContent_ = true;
}

void Engine::Emit(Block&& block, double y, bool body) {
  if (document_->pages.empty()) return;
  const int pageIndex = document_->PageCount() - 1;
  Page& page = document_->pages.back();
  for (BlockItem& placed : block.items) {
    MoveItem(placed.item, y);
    if (placed.counter == PageCounter::PageNumber) {
      std::get<TextItem>(placed.item).text = FormatValue(pageIndex + 1, placed.counterFormat, separators_);
    } else if (placed.counter == PageCounter::PageCount) {
      // Taken before the item is added, so the size is the index it will get. Items are only
      // appended to a page, so the index still holds when Run writes the count.
      pageCounts_.push_back({pageIndex, page.items.size(), placed.counterFormat});
    }
    page.items.push_back(std::move(placed.item));
  }
  // An empty block without height leaves the page empty, so it cannot cause a page break on its
  // own.
  if (body && (block.height > kEpsilon || !block.items.empty())) pageHasContent_ = true;
}

void Engine::NewPage() {
  FinishPage();
  BeginPage();
}

void Engine::BeginPage() {
  if (stopped_) return;
  if (document_->PageCount() >= options_.maxPages) {
    Raise(master_, nullptr, {}, QStringLiteral("PageStart"),
          widgets::LayerTextOf(widgets::LayerText::ReportStoppedAfter).arg(options_.maxPages));
    // Ends the run but keeps the pages printed so far; the last of them was finished before this
    // call.
    stopped_ = true;
    return;
  }
  // Room for as many items as the fullest page so far holds: a table's pages
  // then never move their items to grow, and FinishPage gives back what a
  // page left unused.
  document_->pages.emplace_back();
  document_->pages.back().items.reserve(mostItems_);
  pageOpen_ = true;
  const PageSettings& page = master_.Page();
  y_ = page.topMargin;
  pageHasContent_ = false;
  const Band* footer = FirstBand(master_, BandKind::PageFooter);
  // Reserves the footer's designed height, read before the PageStart hook and the footer's own
  // Format hook run. y_ and bottom_ must both be set before the page header prints, as it is cut
  // to the room between them.
  bottom_ = kA4Height - page.bottomMargin - (footer && footer->Visible() ? footer->Height() : 0);
  const int number = document_->PageCount();
  if (master_.events.pageStart) {
    Fire(master_, nullptr, "PageStart", [&] { master_.events.pageStart(number, number); });
  }
  if (number > 1 || !reportHeaderFirst_) PrintPageBand(BandKind::PageHeader);
  PrintRepeatingHeaders();
}

void Engine::PrintRepeatingHeaders() {
  if (repeatingNow_ || stopped_) return;
  repeatingNow_ = true;
  // Outer headers come first, and one that is too tall also ends the loop for those inside it.
  // With 1000 of room a header 400 high is repeated and leaves 600, so a next one of 350 is not.
  for (const Repeating& header : repeating_) {
    // Built without the band's Format and print hooks, so it shows what its controls hold at this
    // moment.
    Block block = Build(*header.report, *header.band, ControlsOf(*header.band), header.left, 0,
                        header.band->Height(), true);
    // A header that leaves less than half the page to its rows is not
    // repeated: the rows would never reach the page's end.
    if (block.height > (bottom_ - y_) / 2) break;
    const double height = block.height;
    // Not the page's content: a row too tall for the page below it still
    // prints there, cut, rather than moving on without end.
    Emit(std::move(block), y_, false);
    y_ += height;
    placed_ += height;
  }
  repeatingNow_ = false;
}

void Engine::FinishPage() {
  if (!pageOpen_) return;
  // Cleared first, so the page footer prints once even if Run finishes a page that NewPage has
  // already closed at the page limit.
  pageOpen_ = false;
  PrintPageBand(BandKind::PageFooter);
  if (document_->pages.empty()) return;
  auto& items = document_->pages.back().items;
  // With room for 100 items, a page of 74 gives the rest back and one of 75 keeps it.
  mostItems_ = std::max(mostItems_, items.size());
  // A page that filled less than three quarters of its room keeps only what it uses.
  if (items.size() < items.capacity() - items.capacity() / 4) items.shrink_to_fit();
}

}  // namespace detail

std::shared_ptr<const Document> RunReport(Report& master, const RunOptions& options) {
  return detail::Engine(master, options).Run();
}

}  // namespace hv::report
