// What the object dialog tests share: a recording host over a real engine
// project, the design view the pick services work in with a scripted pick
// source and the main window's lock counted, an object's stream, typing into
// a widget and the saved picture of a window.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QStringList>

#include <memory>
#include <vector>

#include "engine/core/stream.h"
#include "engine/project/project.h"
#include "platform/cad/interaction.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/picking.h"
#include "tests/support/fake_session.h"
#include "tests/support/picture_check.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace hvtest {

struct RecordingHost : varizove::ObjectDialogHost {
  RecordingHost() { previous = varizove::SetObjectDialogHost(this); }
  ~RecordingHost() override { varizove::SetObjectDialogHost(previous); }
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(project, {}, 2); }
  void FillProperties(varizove::PropertySheet sheet, std::int32_t first, std::int32_t, std::int32_t mode) override {
    calls << QStringLiteral("Fill %1 %2 mode %3").arg(int(sheet)).arg(first).arg(mode);
  }
  // The tree's selection as the dialog finds it when it opens; the key of
  // every node relabelled goes to `renamedKeys`.
  QString SelectedNodeKey() override { return selectedKey; }
  void RenameNode(const QString& key, const QString& text) override {
    calls << QStringLiteral("Rename ") + text;
    renamedKeys << key;
  }
  void DrawObject(varizove::CadCall call, std::int32_t first, std::int32_t) override {
    calls << QStringLiteral("Draw %1 %2").arg(int(call)).arg(first);
  }
  void UpdateGrids() override { calls << QStringLiteral("UpdateGrids"); }
  void Refresh() override { calls << QStringLiteral("Refresh"); }
  std::shared_ptr<hv::Project> project = hv::Project::Create();
  FakeSession session;
  QStringList calls;
  QString selectedKey;
  QStringList renamedKeys;
  varizove::ObjectDialogHost* previous = nullptr;
};

// The design view the pick services work in, with the main window's lock
// counted.
struct PickHost : mdlGlobal::PickHost {
  PickHost() {
    previous = mdlGlobal::SetPickHost(this);
    view.Source(&script);
  }
  ~PickHost() override {
    view.Source(nullptr);
    mdlGlobal::SetPickHost(previous);
  }
  void Locked(bool value) override { lockDepth += value ? 1 : -1; }
  void PickMode(bool value) override {
    pickMode = value;
    polyline.clear();
  }
  std::vector<hv::cad::Vec3>& vTempPolyline() override { return polyline; }
  hv::cad::Interaction& DesignView() override { return view; }
  void ToolEditText(const QString&, const QString&, const QString&) override {}

  hv::cad::Control control;
  hv::cad::Interaction view{control};
  hv::cad::ScriptedPickSource script{view.GetView()};
  std::vector<hv::cad::Vec3> polyline;
  int lockDepth = 0;
  bool pickMode = false;
  mdlGlobal::PickHost* previous = nullptr;
};

template <class T>
std::vector<std::uint8_t> Stream(T& object) {
  hv::MemoryStream out;
  EXPECT_TRUE(object.Save(out, false).ok());
  return out.Bytes();
}

inline void Type(QWidget& field, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&field, &press);
  }
}

}  // namespace hvtest
