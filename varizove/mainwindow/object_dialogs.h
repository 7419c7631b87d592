// The dialogs the object commands and the group-edition bar open. Each member
// opens the real dialog; tests replace any member to script an answer.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "selection/fixture.h"
#include "varizove/dialogs/frm_camera_properties.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/frm_mask_properties.h"
#include "varizove/dialogs/frm_mirror.h"
#include "varizove/dialogs/frm_observers_array.h"
#include "varizove/dialogs/frm_obstruct_properties.h"
#include "varizove/dialogs/frm_shape_properties.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/mainwindow/window_life_cycle_host.h"

namespace varizove {

// frmGroupsList on configuration `cfg`, modal over the main window; its
// write-back refreshes the window's tree, pane and drawing.
void ShowGroupsList(vedEdiradur& w, std::int32_t cfg);

struct ObjectDialogs {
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
  // The photometry chooser opened on `current` (nothing when its ID is 0),
  // shown through the modal run: the one record chosen, or nothing.
  std::function<std::optional<hv::selection::hvFixture>(vedEdiradur&,
                                                        const hv::selection::hvFixture& current)>
      ChooseMatrix = [](vedEdiradur& w, const hv::selection::hvFixture& current) {
        return mdlGlobal::ChooseMatrix(w.Hosts().MatrixContext(), current, &w);
      };

  // frmMirror, modal over the main window: the axes confirmed, none after Cancel.
  std::function<std::optional<frmGroupsListRows::MirrorAxes>(vedEdiradur&)> AskMirror = [](vedEdiradur& w) {
    return AskMirrorAxes(&w);
  };
  // frmGroupsList with nId.SetValue(cfg, -1, -1).
  ById ShowGroupsList = [](vedEdiradur& w, std::int32_t cfg) { varizove::ShowGroupsList(w, cfg); };

  // frmGroupProperties with nId.SetValue(cfg, group, -1).
  std::function<void(vedEdiradur&, std::int32_t cfg, std::int32_t group)> ShowGroupProperties =
      [](vedEdiradur& w, std::int32_t cfg, std::int32_t group) {
        varizove::ShowGroupProperties(cfg, group, w.Hosts().MatrixContext(), &w);
      };

  // frmStandardAssistant over the main window.
  std::function<void(vedEdiradur&)> ShowStandardAssistant = [](vedEdiradur& w) {
    if (WindowLifeCycleHost* life = w.ProjectLife()) life->frmStandardAssistant(&w);
  };

  // What the recorders tests put in place of the dialogs heard.
  QStringList calls;

  ObjectDialogs() = default;
  ObjectDialogs(const ObjectDialogs&) = delete;
  ObjectDialogs& operator=(const ObjectDialogs&) = delete;
};

}  // namespace varizove
