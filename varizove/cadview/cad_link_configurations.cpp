// CADLink: configurations as layers. Only the active configuration's layer is
// shown, so switching configurations switches layers and redraws nothing.
#include <QString>

#include <limits>

#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/cad_link_support.h"

namespace varizove {

using namespace detail;

namespace {

// The identifier written after the first "_" of a layer key (the whole key
// when it has none), as a Long; anything else is a conversion error.
std::int32_t IdOfKey(std::string_view key) {
  // "CFG_12" leaves "12" and gives 12; a bare "12" has no underscore and is parsed whole. Only the
  // first underscore splits, so "CFG_3_4" leaves "3_4", which fails as a type mismatch.
  const std::size_t underscore = key.find('_');
  const std::string_view rest = underscore == std::string_view::npos ? key : key.substr(underscore + 1);
  bool ok = false;
  const qlonglong value = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()))
                              .trimmed()
                              .toLongLong(&ok);
  if (!ok) throw mdlGlobal::StatusError(hv::Code::DISP_E_TYPEMISMATCH);
  // The text is parsed in 64 bits so that 2147483648 is reported as an overflow here and not
  // wrapped by the cast below.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    throw mdlGlobal::StatusError(hv::Code::DISP_E_OVERFLOW);
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Makes the configuration's layer on first use, hidden. Without Selected, a layer that already
// exists keeps its visibility and the active configuration stays as it is.
void CADLink::AddConfiguration(const std::shared_ptr<hv::Configuration>& configuration,
                               bool Selected) {
  hv::cad::Document& doc = Drawing();
  if (!configuration) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  const std::string name = Key("CFG_", configuration->ID());
  hv::cad::LayerRef layer = RetrieveLayer(name);
  if (!layer.IsValid()) {
    layer = doc.AddLayer(name);
    layer.Hidden(true);
  }
  if (Selected) {
    // Hiding comes before showing: when the active configuration is selected again both calls hit
    // the same layer, and the reverse order would leave it hidden.
    if (!cfgLayer_.empty()) RetrieveLayer(cfgLayer_).Hidden(true);
    cfgLayer_ = name;
    layer.Hidden(false);
    // idCfg_ still holds the former id while the change is raised; it takes the new one only
    // afterwards.
    RaiseCfgChanged(configuration->ID());
    idCfg_ = configuration->ID();
  }
  Regen();
}

// Shared by both ways of switching. The old layer is hidden before the new one is looked up, so an
// unknown name leaves no configuration layer shown and cfgLayer_ empty. idCfg_ is read but not
// written: the callers set it when the layer was found.
CADLink::LayerSwitch CADLink::SwitchConfigurationLayer(std::string_view name) {
  LayerSwitch result;
  if (!cfgLayer_.empty()) {
    RetrieveLayer(cfgLayer_).Hidden(true);
    result.previous = idCfg_;
  }
  const hv::cad::LayerRef layer = RetrieveLayer(name);
  result.found = layer.IsValid();
  cfgLayer_ = result.found ? std::string(name) : std::string();
  if (result.found) layer.Hidden(false);
  return result;
}

void CADLink::SelectConfiguration(std::string_view key) {
  if (const LayerSwitch switched = SwitchConfigurationLayer(key); switched.found) {
    idCfg_ = IdOfKey(key);
    emit CfgChanged(idCfg_, switched.previous);
  }
  Regen();
}

// Switches by id and hands the previous id back to the caller, where SelectConfiguration emits
// CfgChanged with it.
std::int32_t CADLink::ChangeConfiguration(std::int32_t id) {
  const LayerSwitch switched = SwitchConfigurationLayer(Key("CFG_", id));
  if (switched.found) idCfg_ = id;
  Regen();
  return switched.previous;
}

void CADLink::RemoveConfiguration(const std::shared_ptr<hv::Configuration>& configuration) {
  if (!view_ || !configuration) return;
  RemoveAllGroups(configuration->GroupsLuminaires(), configuration->ID());
  const std::string name = Key("CFG_", configuration->ID());
  Drawing().RemoveLayer(name);
  if (cfgLayer_ == name) {
    cfgLayer_.clear();
    RaiseCfgChanged(-1);
    idCfg_ = -1;
  }
}

void CADLink::RemoveAllConfigurations(const std::shared_ptr<hv::Configurations>& configurations) {
  if (!view_ || !configurations) return;
  // Only drawings are removed, not members of the collection, so the index can run upwards.
  for (std::int32_t i = 0; i < configurations->Count(); ++i) {
    const auto configuration = ValueOrThrow(configurations->Item(i));
    RemoveAllGroups(configuration->GroupsLuminaires(), configuration->ID());
    RemoveConfiguration(configuration);
  }
}

}  // namespace varizove
