// CADLink: its state, the preparation and emptying of the drawing, the full
// redraw of a project, the lookup and selection of drawn objects, and the
// small view members.
#include "varizove/cadview/cad_link.h"

#include <array>
#include <exception>

#include "varizove/cadview/cad_link_section.h"
#include "varizove/cadview/cad_link_support.h"

namespace varizove {

using hv::cad::ObjectId;
using namespace detail;

namespace {

// The blocks of observers and cameras name this layer with the literal "PRJ", so a change here
// must be made there as well.
constexpr std::string_view kProjectLayer = "PRJ";
constexpr std::string_view kTextStyle = "CUSTOM";
// Doubles as block name and insert label. It also stands in kProjectKeyTexts, so ClearProject
// finds the section by pattern while RemoveStandardCotation finds it by exact name.
constexpr std::string_view kCotation = "STDCOTATION";

// The texts that name the link's project items (not its result items).
constexpr std::array<std::string_view, 8> kProjectKeyTexts = {
    "GRID_", "STDCOTATION", "CAMERA_", "GRP_", "MASK_", "OBSTRUCT_", "OBSERVER_", "SHAPE_"};

// The text may stand anywhere in the name, not only at its start, so a key that puts something
// before "GRP_" still counts.
bool NamesProjectItem(std::string_view name) {
  for (std::string_view text : kProjectKeyTexts)
    if (name.find(text) != std::string_view::npos) return true;
  return false;
}

bool Contains(std::string_view name, std::string_view text) {
  return name.find(text) != std::string_view::npos;
}

// Runs one step of Reset; its failure is passed over.
template <class Step>
void Attempt(Step&& step) noexcept {
  // The StatusError that Control throws without a view ends here too, so Reset still clears the
  // link's own state when there is no drawing to empty.
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

CADLink::CADLink(CADLinkHost* host, QObject* parent) : QObject(parent), host_(host) {}
CADLink::~CADLink() = default;

// Drawing, and through it the layer and style lookups, rests on this check. Members that allow for
// a missing view test view_ themselves before they come here.
hv::cad::Control& CADLink::Control() const {
  if (!view_) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  return *view_;
}

hv::cad::Document& CADLink::Drawing() const { return Control().Drawing(); }

hv::cad::LayerRef CADLink::RetrieveLayer(std::string_view name) const {
  return Drawing().FindLayer(name);
}

const hv::cad::TextStyle* CADLink::RetrieveTextStyle(std::string_view name) const {
  return Drawing().FindTextStyle(name);
}

// Passes idCfg_ as the old identifier, so callers must raise the signal before they assign the new
// one.
void CADLink::RaiseCfgChanged(std::int32_t newId) { emit CfgChanged(newId, idCfg_); }

// The settings the link writes into the document and the control. What they
// mean is the view's business; the link only keeps them as given.
void CADLink::WriteDocumentDefaults() {
  hv::cad::Control& control = Control();
  hv::cad::SettingsStore& doc = control.Drawing().Settings();
  doc.Set("PointMode", std::int64_t{2});
  doc.Set("PointSize", 0.2);
  doc.Set("DisplayMode", std::int64_t{0});
  control.Settings().Set("Setting4", std::int64_t{4});
  control.Settings().Set("Setting5", std::int64_t{5});
  control.Settings().Set("Flags", std::int64_t{0x49000});
  doc.Set("TextSize", 0.3);
}

// Leaves the text size and the control's own settings as start or Reset wrote them, and also
// clears the active object.
void CADLink::WriteRedrawDefaults() {
  hv::cad::SettingsStore& doc = Drawing().Settings();
  doc.Set("PointMode", std::int64_t{2});
  doc.Set("PointSize", 0.2);
  doc.Set("ActiveObject", ObjectId::None);
  doc.Set("DisplayMode", std::int64_t{0});
}

namespace {

void ShowProjectLayer(hv::cad::Document& doc) {
  hv::cad::LayerRef layer = doc.AddLayer(std::string(kProjectLayer));
  doc.CurrentLayer(std::string(kProjectLayer));
  doc.Settings().Set("LayerDefaults", std::vector<double>{1, 1, 1, 1});
  layer.Hidden(false);
}

void AddCustomTextStyle(hv::cad::Document& doc) {
  doc.AddTextStyle(std::string(kTextStyle), 1, {0.3, 0.3, 1, 5, 5, 3});
}

}  // namespace

// Can be called again on a prepared drawing: the layer and the style are added only when their
// lookup fails, while the defaults and the current style are written every time. A project layer
// that already exists is neither shown nor made current.
void CADLink::start() {
  hv::cad::Document& doc = Drawing();
  if (!RetrieveLayer(kProjectLayer).IsValid()) ShowProjectLayer(doc);
  WriteDocumentDefaults();
  if (!RetrieveTextStyle(kTextStyle)) AddCustomTextStyle(doc);
  doc.CurrentTextStyle(std::string(kTextStyle));
}

// The signal goes out while idCfg_ still holds the old value: with configuration 7 active,
// receivers get CfgChanged(-1, 7). The selection and the layer name are already empty by then.
void CADLink::Reset() {
  selected_ = {};
  cfgLayer_.clear();
  Attempt([&] { RaiseCfgChanged(-1); });
  idCfg_ = -1;
  Attempt([&] { Drawing().Empty(); });
  Attempt([&] { ShowProjectLayer(Drawing()); });
  Attempt([&] { WriteDocumentDefaults(); });
  // No lookup as in start, since the drawing was emptied just before.
  Attempt([&] {
    hv::cad::Document& doc = Drawing();
    AddCustomTextStyle(doc);
    doc.CurrentTextStyle(std::string(kTextStyle));
  });
}

// Works from the users to the used: inserts first, then the blocks they show, then the layers they
// lie on. Without a view it throws before anything has changed.
void CADLink::ClearProject() {
  hv::cad::Document& doc = Drawing();
  // Backwards, so that a removal does not move what is still to be visited.
  // Items brought by a drawing file are not the link's, whatever their names.
  hv::cad::EntityListRef model = doc.ModelSpace();
  // The test compares before it decrements: a count of 3 visits 2, 1, 0, and a count of 0 ends at
  // once without the unsigned index being used after it wraps.
  for (std::size_t i = doc.ModelSpaceEntities().Count(); i-- > 0;) {
    const hv::cad::EntityView e = doc.ModelSpaceEntities().Item(i);
    if (e->Owned() && NamesProjectItem(e->Label())) model.RemoveAt(i);
  }
  for (std::size_t i = doc.BlockCount(); i-- > 0;) {
    const hv::cad::Block& b = doc.BlockItem(i);
    // The name is copied because b refers to the very block that is being removed.
    if (b.Owned() && NamesProjectItem(b.Name())) doc.RemoveBlock(std::string(b.Name()));
  }
  // Goes by exact name with no ownership test, and is added afresh below, so the drawing is left
  // with an empty, visible project layer.
  doc.RemoveLayer(kProjectLayer);
  for (std::size_t i = doc.LayerCount(); i-- > 0;) {
    const hv::cad::Layer& l = doc.LayerItem(i);
    if (l.Owned() && (Contains(l.Name(), "CFG_") || Contains(l.Name(), "GRID_")))
      doc.RemoveLayer(std::string(l.Name()));
  }
  doc.AddLayer(std::string(kProjectLayer)).Hidden(false);
  // Unlike in Reset, receivers still see the old layer name and selection here, because those are
  // cleared only after the signal.
  RaiseCfgChanged(-1);
  idCfg_ = -1;
  selected_ = {};
  cfgLayer_.clear();
  Refresh();
}

void CADLink::UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg,
                            bool all, std::int32_t iGrid) {
  DrawProject(project, iCfg, all, [iGrid](std::int32_t i) { return iGrid == -1 || i == iGrid; });
}

void CADLink::UpdateProject2(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg,
                             bool all, std::int32_t iGridStart, std::int32_t iGridEnd) {
  // Both ends are included: 2 to 4 draws grids 2, 3 and 4, and a start above the end draws none.
  // Grids outside the range keep their earlier drawing.
  DrawProject(project, iCfg, all,
              [=](std::int32_t i) { return iGridStart <= i && i <= iGridEnd; });
}

// Without a view nothing happens; with a view but no project, only the redraw defaults are
// written. A failing engine call throws out of the loop it occurs in, so the kinds drawn before it
// stay and the later ones are not reached.
void CADLink::DrawProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg, bool all,
                          const std::function<bool(std::int32_t)>& drawGrid) {
  if (!view_) return;
  WriteRedrawDefaults();
  if (!project) return;

  // Shapes first: they lie under everything else.
  const auto shapes = project->Shapes();
  for (std::int32_t i = 0; i < shapes->Count(); ++i) AddShape(ValueOrThrow(shapes->Item(i)), false);

  const auto grids = project->Grids();
  for (std::int32_t i = 0; i < grids->Count(); ++i)
    if (drawGrid(i)) AddGrid(ValueOrThrow(grids->Item(i)), project->Masks(), false);

  const auto configurations = project->Configurations();
  for (std::int32_t i = 0; i < configurations->Count(); ++i) {
    // iCfg is an index, not an identifier. With three configurations and iCfg 1, all true draws
    // the three and activates the second, all false draws the second alone. An index out of range
    // activates none.
    if (!all && i != iCfg) continue;
    const auto configuration = ValueOrThrow(configurations->Item(i));
    // Must come before the groups, whose blocks are drawn on the "CFG_" layer this call makes.
    AddConfiguration(configuration, i == iCfg);
    const auto groups = configuration->GroupsLuminaires();
    for (std::int32_t g = 0; g < groups->Count(); ++g)
      AddGroup(ValueOrThrow(groups->Item(g)), configuration->ID(), false);
  }

  const auto masks = project->Masks();
  for (std::int32_t i = 0; i < masks->Count(); ++i) AddMask(ValueOrThrow(masks->Item(i)), false);
  const auto obstructs = project->Obstructs();
  for (std::int32_t i = 0; i < obstructs->Count(); ++i)
    AddObstruct(ValueOrThrow(obstructs->Item(i)), false);
  if (!project->IsAStandard()) {
    const auto observers = project->Observers();
    for (std::int32_t i = 0; i < observers->Count(); ++i)
      AddObserver(ValueOrThrow(observers->Item(i)), false);
  }
  const auto cameras = project->Cameras();
  for (std::int32_t i = 0; i < cameras->Count(); ++i)
    AddCamera(ValueOrThrow(cameras->Item(i)), false);

  if (project->IsAStandard())
    DrawStandardCotation(std::dynamic_pointer_cast<hv::StandardProject>(
        ValueOrThrow(project->Standard())));
  else
    RemoveStandardCotation();
}

void CADLink::RemoveStandardCotation() {
  if (!view_) return;
  RemoveDrawing(std::string(kCotation));
}

// The road cross-section of a standard project replaces its earlier drawing.
void CADLink::DrawStandardCotation(const std::shared_ptr<hv::StandardProject>& standard) {
  // A failed cast in DrawProject arrives here as null and returns before the removal, so an
  // earlier section stays.
  if (!standard || !view_) return;
  RemoveStandardCotation();
  section::DrawSection(*view_, *section::EngineSection(standard));
}

hv::cad::EntityRef CADLink::RetrieveObject(std::string_view label) const {
  if (!view_) return {};
  return view_->Drawing().ModelSpace().FindByLabel(label);
}

void CADLink::SelectObject(std::string_view key) {
  if (!view_) return;
  hv::cad::Document& doc = view_->Drawing();
  bool changed = false;
  // Selecting an unknown key while something is selected switches the old highlight off, empties
  // the selection and redraws. With nothing selected before, the same call redraws nothing.
  if (selected_.id != ObjectId::None) {
    doc.EntityById(selected_.id).Highlight(0);
    changed = true;
  }
  const hv::cad::EntityRef found = RetrieveObject(key);
  selected_ = found.IsValid() ? Selection{found.Id(), std::string(key)} : Selection{};
  if (view_->IsValid(found.Id())) {
    found.Highlight(1);
    changed = true;
  }
  // The view shows a picture of the drawing it keeps: a highlight changed
  // under it shows only once the view draws the drawing again.
  if (changed) view_->Refresh();
}

void CADLink::Refresh() { Control().Refresh(); }

void CADLink::Regen() { Control().Regen(); }

void CADLink::Limits(float xo, float yo, float xe, float ye) {
  Drawing().Limits({xo, yo, xe, ye});
}

}  // namespace varizove
