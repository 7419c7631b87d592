// What the options and report-templates dialogs read and change of the main
// window. The main window implements it; tests hand the dialogs a recording
// stand-in.
#pragma once

#include <QString>

#include <memory>

#include "varizove/lifecycle/templates/templates.h"
#include "varizove/services/app_settings.h"

namespace hv::selection {
class hvFixtureManager;
}

namespace mdlGlobal {

class OptionsHost {
 public:
  virtual ~OptionsHost() = default;
  // The main window's members that hold the settings.
  virtual AppSettings& Members() = 0;
  // The main window's report templates, and their replacement by an edited collection.
  virtual const hv::lifecycle::Templates& rptTemplates() const = 0;
  virtual void rptTemplates(std::unique_ptr<hv::lifecycle::Templates> templates) = 0;
  // vedEdiradur.FillTemplates: the template choice refilled from the templates.
  virtual void FillTemplates() = 0;
  // vedEdiradur.ToolChecked.
  virtual void ToolChecked(const QString& ID, bool value) = 0;
  // frmHierarchy.SelectNode; an empty node is nothing.
  virtual void SelectNode(bool ActivateForm, const QString& node) = 0;
  // The catalogue the reflection tables come from; null when none is open.
  virtual const hv::selection::hvFixtureManager* FixtureManager() const = 0;
};

}  // namespace mdlGlobal
