#include "platform/report/viewer_model.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/key_codes.h"

namespace hv::report {

void ViewerModel::SetPageCount(int count) {
  pageCount_ = std::max(count, 0);
  current_ = 0;
}

bool ViewerModel::SetCurrentPage(int page) {
  if (page < 0 || page >= pageCount_) return false;
  current_ = page;
  return true;
}

std::optional<int> ViewerModel::PageForKey(int keyCode) const {
  if (pageCount_ == 0) return std::nullopt;
  switch (keyCode) {
    case widgets::key::PageUp: return std::max(current_ - 1, 0);
    case widgets::key::PageDown: return std::min(current_ + 1, pageCount_ - 1);
    case widgets::key::End: return pageCount_ - 1;
    case widgets::key::Home: return 0;
    default: return std::nullopt;
  }
}

bool ViewerModel::SetZoom(int zoom) {
  if (zoom != kZoomPageWidth && zoom != kZoomWholePage && (zoom < kMinZoom || zoom > kMaxZoom)) return false;
  zoom_ = zoom;
  return true;
}

void ViewerModel::SetMultiplePages(int rows, int columns) {
  layout_ = ViewLayout::MultiplePages;
  rows_ = std::clamp(rows, 1, 10);
  columns_ = std::clamp(columns, 1, 10);
}

std::vector<int> ViewerModel::ShownPages() const {
  std::vector<int> pages;
  if (pageCount_ == 0) return pages;
  const int size = Rows() * Columns();
  const int first = current_ / size * size;
  for (int p = first; p < std::min(first + size, pageCount_); ++p) pages.push_back(p);
  return pages;
}

ViewGeometry LayOutView(const ViewerModel& model, QSizeF paper, QSize viewport, double twipsPerPixel) {
  ViewGeometry g;
  g.content = viewport;
  if (paper.isEmpty()) return g;
  const int rows = model.Rows();
  const int columns = model.Columns();
  const double roomX = std::max(1, viewport.width() - (columns + 1) * kPageGap);
  const double roomY = std::max(1, viewport.height() - (rows + 1) * kPageGap);
  const double fitWidth = roomX / (columns * paper.width());
  const double fitWhole = std::min(fitWidth, roomY / (rows * paper.height()));
  if (model.Layout() == ViewLayout::MultiplePages || model.Zoom() == kZoomWholePage) {
    g.scale = fitWhole;
  } else if (model.Zoom() == kZoomPageWidth) {
    g.scale = fitWidth;
  } else {
    g.scale = model.Zoom() / 100.0 / twipsPerPixel;
  }
  const int pageWidth = std::max(1, static_cast<int>(std::lround(paper.width() * g.scale)));
  const int pageHeight = std::max(1, static_cast<int>(std::lround(paper.height() * g.scale)));
  const int gridWidth = columns * pageWidth + (columns + 1) * kPageGap;
  const int gridHeight = rows * pageHeight + (rows + 1) * kPageGap;
  g.content = QSize(std::max(viewport.width(), gridWidth), std::max(viewport.height(), gridHeight));
  const int left = (g.content.width() - gridWidth) / 2 + kPageGap;
  const int top = (g.content.height() - gridHeight) / 2 + kPageGap;
  const auto shown = model.ShownPages();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const int row = static_cast<int>(i) / columns;
    const int column = static_cast<int>(i) % columns;
    g.frames.emplace_back(left + column * (pageWidth + kPageGap), top + row * (pageHeight + kPageGap), pageWidth,
                         pageHeight);
  }
  return g;
}

}  // namespace hv::report
