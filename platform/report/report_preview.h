// The preview window of printouts that are not part of a program's own
// windows (the catalogue printouts): a top-level window with the report
// viewer, previous and next page, a page counter, a zoom choice, a print
// button and, when the run handed over contents entries, a contents list
// beside the pages that jumps to an entry's page.
#pragma once

#include <QWidget>

#include "platform/report/layout.h"
#include "platform/report/report.h"

class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace hv::report {

class ReportViewer;

class ReportPreview : public QWidget {
  Q_OBJECT

 public:
  explicit ReportPreview(QWidget* parent = nullptr);

  // Runs `report` in a new preview window and shows it; the window deletes
  // itself when closed. None, and no window, when the report cancelled its
  // run.
  static ReportPreview* Open(ReportPtr<> report, const RunOptions& options = {}, QWidget* parent = nullptr);

  ReportViewer& Viewer() const { return *viewer_; }
  QListWidget& Contents() const { return *contents_; }
  QLabel& PageCounter() const { return *counter_; }
  QComboBox& ZoomChoice() const { return *zoom_; }

  // The zoom of each entry of the zoom choice, in order.
  static constexpr int kZooms[] = {100, 75, 50, -1, -2};

 private:
  void Load(ReportPtr<> report, const RunOptions& options);
  void Refresh();
  void Print();

  ReportViewer* viewer_;
  QToolButton* previous_;
  QToolButton* next_;
  QLabel* counter_;
  QComboBox* zoom_;
  QListWidget* contents_;
};

}  // namespace hv::report
