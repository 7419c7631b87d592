// The pane services of the main window, recorded: each call is one line in
// `calls`, and GenerateProject answers `generateAnswer`, so that a test of the
// panes can script them without a main window.
#pragma once

#include <QString>
#include <QStringList>

#include "base/status.h"
#include "varizove/tree/pane_services.h"

namespace hvtest {

class RecordingPaneServices : public mdlTree::PaneServices {
 public:
  void FillSummary(hv::Project&) override { calls.append(Call("FillSummary")); }
  void SelectView(int panel) override { calls.append(Call("SelectView", panel)); }
  void FillGridValues(hv::Project&, std::int32_t indexConfiguration, std::int32_t indexGrid, std::int32_t code,
                      std::int32_t indexExt) override {
    calls.append(Call("FillGridValues", indexConfiguration, indexGrid, code, indexExt));
  }
  void FillView(bool JusteUpadteDec, hv::Project&, std::int32_t code, std::int32_t indexConfiguration,
                std::int32_t indexGrid, std::int32_t indexExt) override {
    calls.append(Call("FillView", JusteUpadteDec, code, indexConfiguration, indexGrid, indexExt));
  }
  void ModeSolutions(bool on) override { calls.append(Call("ModeSolutions", on)); }
  void EnabledResultTools(bool on) override { calls.append(Call("EnabledResultTools", on)); }
  void WorkspacePopupMenu(const QString& nodeKey) override { calls.append(Call("WorkspacePopupMenu", nodeKey)); }
  hv::Status GenerateProject(hv::Project&) override {
    calls.append(Call("GenerateProject"));
    return generateAnswer;
  }
  void BatchToQuick() override { calls.append(Call("BatchToQuick")); }
  void ShowStandardAssistant() override { calls.append(Call("frmStandardAssistant")); }
  void ShowSolutionsAssistant() override { calls.append(Call("frmSolutionsAssistant")); }

  // What was called, one line per call.
  QStringList calls;
  // Scripted answers.
  hv::Status generateAnswer;

 private:
  static QString Arg(const QString& v) { return v; }
  static QString Arg(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
  static QString Arg(int v) { return QString::number(v); }
  template <class... Args>
  static QString Call(const char* name, const Args&... args) {
    QStringList list;
    (list.append(Arg(args)), ...);
    return QString::fromUtf8(name) + QLatin1Char('(') + list.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
};

}  // namespace hvtest
