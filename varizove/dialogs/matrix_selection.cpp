#include "varizove/dialogs/matrix_selection.h"

#include <QAction>
#include <QMenu>

#include "engine/core/setting.h"
#include "engine/core/text.h"
#include "platform/widgets/presenter.h"
#include "varizove/dialogs/i708090.h"
#include "varizove/dialogs/matrix_viewer.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/documents.h"
#include "varizove/services/status_messages.h"

namespace mdlGlobal {

const char* const kRemovedLuminaireWarning =
    "Warning - The luminaire database entry has not been found. (This may be because the entry has been removed "
    "from the database since the original project file was created. Please re-select the nearest equivalent "
    "photometry from the current database or reload the original photometry into the database using the "
    "CatalogKeeper - take care when doing the latter, as the photometry may no longer be available/valid.)";

QString BrowserExtension(const QString& extension) {
  const qsizetype dot = extension.indexOf(QLatin1Char('.'));
  if (!extension.isEmpty() && dot == extension.size() - 1) return extension + QLatin1Char('*');
  return extension;
}

namespace {

QString EngineText(const hv::Result<hv::Text>& text) {
  return text && *text ? QString::fromStdU16String(**text) : QString();
}

}  // namespace

std::string GetExtensionAnswer(std::int32_t fmt) {
  return BrowserExtension(EngineText(hv::EngineSetting().MatrixExtension(static_cast<hv::hvMatrixFormat>(fmt))))
      .toStdString();
}

std::string GetPathAnswer(std::int32_t fmt) {
  QString path = EngineText(hv::EngineSetting().MatrixPath(static_cast<hv::hvMatrixFormat>(fmt)));
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path.toStdString();
}

bool ValidateFileAnswer(const std::string& file, std::int32_t fmt, float& incLab) {
  const bool exists = MatrixFileExists(file, fmt, incLab);
  if (exists) ShowMessage(QString(), kClear);
  else ShowMessage(UIText(6115, QStringLiteral("The file not exist")), kError);
  return exists;
}

void ErrorMsgAnswer(std::int32_t code) {
  if (code != 26) return;
  (void)hv::widgets::ShowMessage(QString::fromLatin1(kRemovedLuminaireWarning), BrandText(51),
                                 hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
}

namespace {

struct Tool {
  const char* name;
  std::int32_t text;
  const char* design;
};
constexpr Tool kViewTools[] = {{"ID_PolarDiagram", 834, "&Polar Diagram..."},
                               {"ID_KCurvesDiagram", 833, "&KCurve Diagram..."},
                               {"ID_I708090", 832, "I70-80-90 + G Class"},
                               {nullptr, 0, nullptr},
                               {"ID_Catalogue", 831, "&Catalogue"}};

QAction* ToolOf(QMenu& menu, const char* name) { return menu.findChild<QAction*>(QString::fromLatin1(name)); }

}  // namespace

void FillViewMenu(QMenu& menu) {
  menu.setObjectName(QStringLiteral("ID_View"));
  for (const Tool& tool : kViewTools) {
    if (!tool.name) {
      menu.addSeparator();
      continue;
    }
    menu.addAction(UIText(tool.text, QString::fromLatin1(tool.design)))->setObjectName(QString::fromLatin1(tool.name));
  }
}

void ApplyViewMenu(QMenu& menu, const ViewMenuState& state) {
  ToolOf(menu, "ID_Catalogue")->setEnabled(state.catalogueEnabled);
  for (const char* name : {"ID_PolarDiagram", "ID_KCurvesDiagram", "ID_I708090"})
    ToolOf(menu, name)->setEnabled(state.diagramsEnabled);
  ToolOf(menu, "ID_I708090")->setVisible(state.i708090Visible);
}

void ViewMenuClick(const QString& name, const ViewMenuTarget& target, QWidget* owner) {
  if (name == QLatin1String("ID_Catalogue")) {
    if (!target.catalog.isEmpty()) OpenCatalogueDocument(target.pathOfCatalog, target.catalog);
    return;
  }
  if (!target.hasCurrent) return;
  if (name == QLatin1String("ID_PolarDiagram")) {
    frmMatrixViewer viewer(owner);
    viewer.ShowPolarDiagram(target.filename, target.fmt, target.category);
  } else if (name == QLatin1String("ID_KCurvesDiagram")) {
    frmMatrixViewer viewer(owner);
    viewer.ShowKCurveDiagram(target.filename, target.fmt);
  } else if (name == QLatin1String("ID_I708090")) {
    frmI708090 dialog(owner);
    dialog.ShowData(target.filename, target.fmt);
  }
}

}  // namespace mdlGlobal
