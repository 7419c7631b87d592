// The dialogs the object commands and the group-edition bar open. Each member
// opens the real dialog where it exists; the luminaire-group dialog, the
// mirror dialog and the standard-road assistant are still recording
// stand-ins that close at once (their calls go to `calls`). Tests replace any
// member to script an answer.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "selection/fixture.h"
#include "varizove/dialogs/frm_camera_properties.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_mask_properties.h"
#include "varizove/dialogs/frm_observers_array.h"
#include "varizove/dialogs/frm_obstruct_properties.h"
#include "varizove/dialogs/frm_shape_properties.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/mainwindow/ved_ediradur.h"

namespace varizove {

// frmGroupsList on configuration `cfg`, modal over the main window; its
// write-back refreshes the window's tree, pane and drawing.
void ShowGroupsList(vedEdiradur& w, std::int32_t cfg);

// The mirror dialog's members as the mirror command reads them after the
// modal showing: the stand-in leaves it cancelled.
struct frmMirror {
  bool Cancelled = true;
  QString txtX;
  QString txtY;
  bool chkMulti = false;
};

struct vedEdiradur::ObjectDialogs {
  using ById = std::function<void(vedEdiradur&, std::int32_t id)>;

  // The object dialogs, each loaded with nId.SetValue(id, -1, -1) and shown
  // modally over the main window.
  ById ShowGridProperties = [](vedEdiradur& w, std::int32_t id) { varizove::ShowGridProperties(id, &w); };
  ById ShowMaskProperties = [](vedEdiradur& w, std::int32_t id) { varizove::ShowMaskProperties(id, &w); };
  ById ShowObstructProperties = [](vedEdiradur& w, std::int32_t id) {
    varizove::ShowObstructProperties(id, &w);
  };
  ById ShowCameraProperties = [](vedEdiradur& w, std::int32_t id) { varizove::ShowCameraProperties(id, &w); };
  ById ShowObserverProperties = [](vedEdiradur& w, std::int32_t id) {
    varizove::ShowObserverProperties(id, &w);
  };
  ById ShowShapeProperties = [](vedEdiradur& w, std::int32_t id) { varizove::ShowShapeProperties(id, &w); };
  ById ShowObserversArray = [](vedEdiradur& w, std::int32_t id) { varizove::ShowObserversArray(id, &w); };
  ById ShowConfigurationProperties = [](vedEdiradur& w, std::int32_t id) {
    varizove::ShowConfigurationProperties(id, &w);
  };
  // frmProjectProperties with its ActiveAll set before the load.
  std::function<void(vedEdiradur&, bool ActiveAll)> ShowProjectProperties = [](vedEdiradur& w, bool activeAll) {
    varizove::ShowProjectProperties(activeAll, &w);
  };
  // The photometry chooser opened on `current` (nothing when its ID is 0):
  // the one record chosen, or nothing.
  std::function<std::optional<hv::selection::hvFixture>(vedEdiradur&, const hv::selection::hvFixture& current)>
      ChooseMatrix = [](vedEdiradur& w, const hv::selection::hvFixture& current) {
        mdlGlobal::MatrixSelectionContext context{w.FixtureManager, w.PathOfPictures, w.PathOfCatalog,
                                                  w.ViewI708090};
        return mdlGlobal::ChooseMatrix(context, current, &w);
      };

  // frmGroupsList with nId.SetValue(cfg, -1, -1).
  ById ShowGroupsList = [](vedEdiradur& w, std::int32_t cfg) { varizove::ShowGroupsList(w, cfg); };

  // Stand-ins.
  // frmGroupProperties with nId.SetValue(cfg, group, -1).
  std::function<void(vedEdiradur&, std::int32_t cfg, std::int32_t group)> ShowGroupProperties =
      [this](vedEdiradur&, std::int32_t cfg, std::int32_t group) {
        calls << QStringLiteral("frmGroupProperties %1 %2 -1").arg(cfg).arg(group);
      };
  // frmStandardAssistant over the main window.
  std::function<void(vedEdiradur&)> ShowStandardAssistant = [this](vedEdiradur&) {
    calls << QStringLiteral("frmStandardAssistant");
  };
  // frmMirror shown modally; the dialog stays loaded until UnloadMirror.
  std::function<void(vedEdiradur&, frmMirror&)> ShowMirror = [this](vedEdiradur&, frmMirror&) {
    calls << QStringLiteral("frmMirror");
  };
  std::function<void(vedEdiradur&, frmMirror&)> UnloadMirror = [this](vedEdiradur&, frmMirror&) {
    calls << QStringLiteral("Unload frmMirror");
  };

  QStringList calls;

  ObjectDialogs() = default;
  ObjectDialogs(const ObjectDialogs&) = delete;
  ObjectDialogs& operator=(const ObjectDialogs&) = delete;
};

}  // namespace varizove
