// What the report viewer decides, apart from any widget: the page shown, the
// zoom, one page or a grid of pages, what the paging keys do, and where the
// pages go in the view.
#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>

#include <optional>
#include <vector>

namespace hv::report {

// Zoom values besides a percentage of real size.
inline constexpr int kZoomPageWidth = -1;
inline constexpr int kZoomWholePage = -2;
inline constexpr int kMinZoom = 10;
inline constexpr int kMaxZoom = 800;

// The view state the viewer reports: 0 one page, 1 several pages.
enum class ViewLayout { SinglePage = 0, MultiplePages = 1 };

class ViewerModel {
 public:
  int PageCount() const { return pageCount_; }
  // Sets the number of pages; the current page goes back to the first.
  void SetPageCount(int count);

  // Counted from 0; 0 also without pages.
  int CurrentPage() const { return current_; }
  // Refused (false, nothing changes) outside the pages.
  bool SetCurrentPage(int page);
  // The page a key code moves to: 33 Page Up the previous page, 34 Page Down
  // the next, 35 End the last, 36 Home the first; none for any other key or
  // without pages.
  std::optional<int> PageForKey(int keyCode) const;

  int Zoom() const { return zoom_; }
  // A percentage from kMinZoom to kMaxZoom, kZoomPageWidth or kZoomWholePage;
  // anything else is refused.
  bool SetZoom(int zoom);

  ViewLayout Layout() const { return layout_; }
  int Rows() const { return layout_ == ViewLayout::SinglePage ? 1 : rows_; }
  int Columns() const { return layout_ == ViewLayout::SinglePage ? 1 : columns_; }
  void SetSinglePage() { layout_ = ViewLayout::SinglePage; }
  // A grid of `rows` by `columns` pages (each 1 to 10).
  void SetMultiplePages(int rows, int columns);

  // The pages in view, in reading order: the current page alone, or the grid
  // that holds it (grids start at multiples of their size).
  std::vector<int> ShownPages() const;

 private:
  int pageCount_ = 0;
  int current_ = 0;
  int zoom_ = 100;
  ViewLayout layout_ = ViewLayout::SinglePage;
  int rows_ = 2;
  int columns_ = 3;
};

// Where the shown pages go, in pixels of the scrolled content.
struct ViewGeometry {
  double scale = 0;       // pixels per twip
  QSize content;          // the content's size (at least the viewport's)
  std::vector<QRect> frames;  // one per shown page, in ShownPages order
};

// The gap in pixels around and between pages.
inline constexpr int kPageGap = 8;

// One page at the zoom (a percentage of real size at `twipsPerPixel`, the
// width of the viewport, or the whole page inside it), centred where it is
// smaller than the viewport; a grid of pages always fits the viewport.
ViewGeometry LayOutView(const ViewerModel& model, QSizeF paper, QSize viewport, double twipsPerPixel);

}  // namespace hv::report
