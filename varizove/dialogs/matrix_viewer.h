// The luminaire viewer: the polar or the utilisation-factor (K) diagram of one
// photometric file in a modal window, read through a fresh engine matrix per
// show, with a context menu that switches the diagram's views and prints it.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QMenu;

namespace hv::photometric {
class DiagramWidget;
class KDiagram;
class PolarDiagram;
}  // namespace hv::photometric

namespace mdlGlobal {

class frmMatrixViewer : public QDialog {
  Q_OBJECT

 public:
  explicit frmMatrixViewer(QWidget* parent = nullptr);
  ~frmMatrixViewer() override;

  // Draw the curves of the file and show the window modally; return when it
  // has closed. A file that cannot be read or drawn shows text 6116 as an
  // error, leaves the diagram without curves and shows no window.
  void ShowPolarDiagram(const QString& filename, std::int32_t fmt, std::int32_t category);
  void ShowKCurveDiagram(const QString& filename, std::int32_t fmt);
  void ShowCatalog(const QString&) {}

  // The first halves of the two shows: fill the diagram and make it the one
  // shown. False after the failure above.
  bool FillPolarDiagram(const QString& filename, std::int32_t fmt, std::int32_t category);
  bool FillKCurveDiagram(const QString& filename, std::int32_t fmt);

  hv::photometric::PolarDiagram& vwPolar() { return *polar_; }
  hv::photometric::KDiagram& vwKCurve() { return *kCurve_; }
  hv::photometric::DiagramWidget& PolarWidget() { return *polarWidget_; }
  hv::photometric::DiagramWidget& KCurveWidget() { return *kCurveWidget_; }
  int HelpContext() const { return helpContext_; }

  // The band "ID_View" and its tools by name.
  QMenu& ViewMenu() { return *menu_; }
  QAction* Tool(const QString& name) const;
  // Sets the tools' visibility and checks for the diagram clicked (polar or
  // K), as before the menu pops up.
  void PrepareMenu(bool polar);
  // Acts as a click of the tool `name`.
  void ToolClick(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Popup(bool polar);
  void Fail(bool polar);

  std::shared_ptr<hv::photometric::PolarDiagram> polar_;
  std::shared_ptr<hv::photometric::KDiagram> kCurve_;
  hv::photometric::DiagramWidget* polarWidget_;
  hv::photometric::DiagramWidget* kCurveWidget_;
  QMenu* menu_;
  int helpContext_ = 0;
};

}  // namespace mdlGlobal
