// CADLink: the result blocks of the CAD-result mode. A value block writes
// each point's value at the point; an iso-curve block draws the curves of the
// result's levels, each labelled with its level. Both are made by the same
// frame: the key's previous items go, a fresh layer, the block at the grid's
// start point, and its insert.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/widgets/desktop.h"
#include "platform/widgets/number_display.h"
#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/cad_link_host.h"
#include "varizove/cadview/cad_link_support.h"
#include "varizove/cadview/cad_value_text.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace varizove {

using hv::cad::EntityListRef;
using hv::cad::Vec3;
using namespace detail;

namespace {

struct Quantity {
  std::string_view stem;
  std::int32_t code;
  hv::hvPrecisionCode precision;
};

// In the order the blocks are generated; the last two have extensions.
constexpr std::array<Quantity, 7> kQuantities = {{
    {"IL_", hv::hvIlluminance, hv::hvPrecisionIL},
    {"ILE_", hv::hvILE, hv::hvPrecisionIL},
    {"LU_", hv::hvLuminance, hv::hvPrecisionLU},
    {"IT_", hv::hvIntensity, hv::hvPrecisionIN},
    {"HS_", hv::hvHemiSpheric, hv::hvPrecisionHS},
    {"HC_", hv::hvHemiCylindric, hv::hvPrecisionHC},
    {"RI_", hv::hvRadialIlluminance, hv::hvPrecisionRAD},
}};
// The quantities of which one shows per grid, the first checked.
constexpr std::array<std::string_view, 5> kPlainStems = {"IL_", "ILE_", "LU_", "IT_", "HS_"};

// The layers the refresh hides before it shows the checked ones.
constexpr std::array<std::string_view, 15> kLayerMarkers = {
    "GRID_", "VIL_", "IIL_", "VILE_", "IILE_", "VLU_", "ILU_", "VIT_",
    "IIT_",  "VHS_", "IHS_", "VHC_",  "IHC_",  "VRI_", "IRI_"};
// What the removal takes: the results of this mode and those of the grid-view report.
constexpr std::array<std::string_view, 9> kRemovalMarkers = {"ISO", "VALUES", "IL_", "ILE_", "LU_",
                                                             "IT_", "HS_",    "HC_", "RI_"};

// A size search that cannot reach its target stops after this many steps.
constexpr int kMaxSizeSteps = 1000;

template <std::size_t N>
bool HasMarker(std::string_view name, const std::array<std::string_view, N>& markers) {
  return std::any_of(markers.begin(), markers.end(),
                     [name](std::string_view m) { return name.find(m) != std::string_view::npos; });
}

// A block's values as its labels show them (mdlGlobal::FixedText's text):
// the pattern and the user's separators are read once a block, not once a point.
ValueText BlockValueText(const QString& pattern) {
  return ValueText(pattern.toStdString(), hv::widgets::LocaleSeparators());
}

// What the content of a result block is drawn with.
struct ResultBlock {
  std::shared_ptr<hv::Grid> grid;
  EntityListRef entities;
  Vec3 start;
  int color = 0;
  double height = 0;  // of every label
  Vec3 normal;
};

// The nearest two positions of a free grid come in plan, the spacing its
// labels are sized by as a regular grid's are by SpaceX; 0 with fewer than
// two distinct positions.
float FreeSpacing(const hv::Grid& grid) {
  const std::int32_t count = ValueOrThrow(grid.Count());
  std::vector<std::pair<double, double>> points;
  points.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (std::int32_t i = 0; i < count; ++i) {
    float x = 0, y = 0, z = 0;
    ThrowIfFailed(grid.GetPosition(hv::hvGlobalSystem, i, -1, x, y, z));
    points.emplace_back(x, y);
  }
  // Sorted along x, a pair farther apart in x than the best found cannot beat it.
  std::sort(points.begin(), points.end());
  double best = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const double dx = points[j].first - points[i].first;
      if (best > 0 && dx >= best) break;
      const double d = std::hypot(dx, points[j].second - points[i].second);
      if (d > 0 && (best == 0 || d < best)) best = d;
    }
  return static_cast<float>(best);
}

// Adds a label of the block's height, colour and normal.
hv::cad::EntityRef AddLabel(const ResultBlock& block, std::string text, Vec3 at) {
  const hv::cad::EntityRef label = block.entities.AddText(std::move(text), at, block.height);
  label.Color(block.color);
  label.Normal(block.normal);
  return label;
}

}  // namespace

float CADLink::GetBestSizeOfLabel(const QString& Value, float SpaceX, float SpaceY) const {
  if (SpaceX <= 0) return SpaceY <= 0 ? 1.0f : SpaceY / 2.5f;
  const std::string text = Value.toStdString();
  const hv::cad::Document& doc = Drawing();
  auto widthAt = [&](float h) {
    const hv::cad::Box3 box = doc.MeasureText(text, "STANDARD", h);
    return box.IsEmpty() ? 0.0 : std::abs(box.max.x - box.min.x);
  };
  float h = 1.0f;
  double w = widthAt(h);
  if (w > 0) {
    const auto target = static_cast<float>(0.6 * SpaceX);
    const bool grow = target >= w;
    for (int step = 0; step < kMaxSizeSteps; ++step) {
      h = grow ? h + h / 10 : h - h / 10;
      w = widthAt(h);
      if (grow ? !(target > w) : !(target < w)) break;
    }
  }
  return SpaceY > 0 ? std::min(h, SpaceY / 2.5f) : h;
}

namespace {

// Frame steps before the content: the key's previous items go and its layer
// is made anew. None when the frame stops early; a failing engine call throws.
std::optional<ResultBlock> OpenResultBlock(CADLink& link, std::int32_t iGrid,
                                           const std::shared_ptr<hv::Grids>& grids,
                                           const std::string& key, std::int32_t iCfg,
                                           std::int32_t iExt, std::int32_t code,
                                           const QString& pattern, bool visible) {
  hv::cad::Control* control = link.View();
  if (!control || !grids) return std::nullopt;
  hv::cad::Document& doc = control->Drawing();
  // The old insert goes directly: it is replaced at once, so no redraw of it.
  if (const hv::cad::EntityRef old = link.RetrieveObject(key); old.IsValid())
    doc.ModelSpace().Remove(old.Id());
  doc.RemoveBlock(key);
  doc.RemoveLayer(key);
  doc.AddLayer(key).Hidden(!visible);

  ResultBlock block;
  block.grid = ValueOrThrow(grids->Item(iGrid));
  const hv::Grid& grid = *block.grid;
  if (grid.Type() == hv::hvUndefinedGrid || ValueOrThrow(grid.Count()) < 1) return std::nullopt;
  doc.CurrentLayer(key);
  block.start = At(*ValueOrThrow(grid.StartPoint()));
  const hv::cad::BlockRef made = doc.AddBlock(key, block.start);
  if (!control->IsValid(made.Id())) return std::nullopt;
  block.entities = made.Entities();
  block.color = CadPaletteIndex(grid.Color());

  // A free grid's labels are sized by its nearest two positions, so that
  // they show and stay apart as a regular grid's do.
  const QString maximum =
      mdlGlobal::FixedText(ValueOrThrow(grid.Summary(code, hv::hvMax, iCfg, iExt)), pattern);
  const bool free = grid.Type() == hv::hvFreeGrid;
  const float spaceX = free ? FreeSpacing(grid) : ValueOrThrow(grid.SpaceX());
  const float spaceY = grid.Type() == hv::hvRectangularGrid ? ValueOrThrow(grid.SpaceY()) : 0.0f;
  const float size = link.GetBestSizeOfLabel(maximum, spaceX, spaceY);
  block.height = static_cast<double>(size * grid.ScaleOfLabel());
  float n[3] = {0, 0, 1};
  ThrowIfFailed(block.grid->NormalVector(n[0], n[1], n[2]));
  block.normal = At(n[0], n[1], n[2]);
  return block;
}

// The frame's last step: the insert that shows the filled block.
void CloseResultBlock(hv::cad::Document& doc, const ResultBlock& block, const std::string& key) {
  const hv::cad::EntityRef insert = doc.ModelSpace().AddInsert(key, block.start);
  insert.DrawOrder(0);
  insert.Layer(key);
  insert.Label(key);
}

}  // namespace

void CADLink::AddResult(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids,
                        const std::shared_ptr<hv::Masks>& masks, const std::string& key,
                        std::int32_t iCfg, std::int32_t iExt, std::int32_t code,
                        const QString& pattern, bool visible) {
  const std::optional<ResultBlock> block =
      OpenResultBlock(*this, iGrid, grids, key, iCfg, iExt, code, pattern, visible);
  if (!block) return;
  const hv::Grid& grid = *block->grid;
  const bool masked = grid.MasksON();
  if (masked && !masks) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  // Under no mask at all every point is computed, and the count is known before.
  const bool filtered = masked && masks->Count() > 0;
  auto computed = [&](float x, float y, float z) {
    return !filtered || masks->MustBeCalculated1(x, y, z);
  };
  const ValueText text = BlockValueText(pattern);
  // Every point's position and value in one answer: a column a point, rows 0
  // to 2 its position, row 3 its value.
  const hv::FloatArray values = ValueOrThrow(grid.Values(hv::hvGlobalSystem, code, iCfg, iExt));
  const std::int32_t count = values.counts.size() == 2 ? values.counts[1] : 0;
  // A label a point, each value written once straight after the one before,
  // the block's labels added at once; under masks the count is not known before.
  hv::cad::TextBatch labels;
  constexpr std::size_t kCharsALabel = 6;  // "123.45": room to start with, the rest grows
  if (!filtered) {
    const auto points = static_cast<std::size_t>(count);
    labels.Reserve(points, kCharsALabel * points);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const float x = values.at(0, i), y = values.at(1, i), z = values.at(2, i);
    if (!computed(x, y, z)) continue;
    text.Append(values.at(3, i), labels.Chars());
    labels.End(At(x, y, z));
  }
  block->entities.AddTexts(std::move(labels), block->height, block->normal, block->color);
  // The label and line of the value below the luminaire.
  if (mdlGlobal::GridComputes(grid, hv::hvILE)) {
    const auto below = ValueOrThrow(grid.PointBelowLuminaire());
    const Vec3 at = At(*below);
    if (computed(below->x(), below->y(), below->z())) {
      const Vec3 beside{at.x - ValueOrThrow(grid.SpaceX()), at.y + ValueOrThrow(grid.SpaceY()),
                        at.z};
      AddLabel(*block, text(ValueOrThrow(grid.ValueBelow(iCfg))), beside).Alignment(2);
      block->entities.AddLine(beside, at).Color(block->color);
    }
  }
  CloseResultBlock(Drawing(), *block, key);
}

void CADLink::AddResult2(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids,
                         const std::shared_ptr<hv::Masks>& /*masks: the contouring's business*/,
                         const std::string& key, std::int32_t iCfg, std::int32_t iExt,
                         std::int32_t code, const QString& pattern, bool visible) noexcept {
  // Iso-curves are an extra view of the values: a failure leaves the block
  // without its insert, so that nothing half drawn shows, and is not reported.
  try {
    const std::optional<ResultBlock> block =
        OpenResultBlock(*this, iGrid, grids, key, iCfg, iExt, code, pattern, visible);
    if (!block) return;
    const std::shared_ptr<hv::Contouring> contouring = hv::Contouring::Create();
    ThrowIfFailed(contouring->Project(host_ ? host_->Session().Project() : nullptr));
    contouring->Calculation(code);
    ThrowIfFailed(contouring->IndexOfGrid(iGrid));
    ThrowIfFailed(contouring->IndexOfConfiguration(iCfg));
    ThrowIfFailed(contouring->IndexOfExtension(iExt));
    const std::shared_ptr<hv::Levels> levels = contouring->Levels();
    const hv::Variant stored = ValueOrThrow(block->grid->Levels(code, iCfg, iExt));
    if (stored.IsEmpty()) {
      ThrowIfFailed(contouring->GenerateLevels2());
    } else {
      levels->RemoveAll();
      // A value the contouring refuses (too many, out of range, a duplicate) is left out.
      for (float value : ValueOrThrow(stored.ToFloatVector())) levels->Add(value).status().ignore();
    }
    contouring->TypeOfCurve(host_ && host_->Smoothing() ? hv::hvSplineCurve : hv::hvLinearCurve);
    ThrowIfFailed(contouring->GenerateCurves());
    const ValueText levelText = BlockValueText(pattern);
    for (std::int32_t i = 0; i < levels->Count(); ++i) {
      const std::shared_ptr<hv::Level> level = ValueOrThrow(levels->Item(i));
      const std::string text = levelText(level->Value());
      // Labels of neighbouring levels stand apart along their curves.
      const float along = i % 2 == 0 ? 0.33f : 0.66f;
      const std::shared_ptr<hv::Curves> curves = level->Curves();
      for (std::int32_t j = 0; j < curves->Count(); ++j) {
        const std::shared_ptr<hv::Curve> curve = ValueOrThrow(curves->Item(j));
        // A curve of one point has no course to label or draw.
        if (curve->Count() < 2) continue;
        float x = 0, y = 0, z = 0;
        ThrowIfFailed(curve->GetLabelPosition(along, x, y, z));
        AddLabel(*block, text, At(x, y, z));
        std::vector<Vec3> vertices;
        for (const hv::Vec3f& p : curve->Points_()) vertices.push_back(At(p.x, p.y, p.z));
        block->entities.AddPolyline(std::move(vertices)).Color(block->color);
      }
    }
    CloseResultBlock(Drawing(), *block, key);
  } catch (const std::exception&) {  // the engine's, the drawing's, or memory
  }
}

void CADLink::GenerateResult(const std::shared_ptr<hv::Project>& project) {
  if (!project) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  const auto configurations = project->Configurations();
  const auto grids = project->Grids();
  const auto masks = project->Masks();
  const auto cameras = project->Cameras();
  for (std::int32_t c = 0; c < configurations->Count(); ++c) {
    const std::int32_t cfgId = ValueOrThrow(configurations->Item(c))->ID();
    for (std::int32_t g = 0; g < grids->Count(); ++g) {
      const std::shared_ptr<hv::Grid> grid = ValueOrThrow(grids->Item(g));
      const std::string node = std::to_string(cfgId) + "#" + std::to_string(grid->ID());
      for (const Quantity& q : kQuantities) {
        if (!grid->Enabled() || !mdlGlobal::GridComputes(*grid, q.code)) continue;
        const QString pattern =
            ToQString(ValueOrThrow(hv::EngineSetting().PrecisionText(q.precision)));
        auto pair = [&](const std::string& suffix, std::int32_t ext) {
          const std::string key = std::string(q.stem) + node + suffix;
          AddResult(g, grids, masks, "V" + key, c, ext, q.code, pattern, false);
          AddResult2(g, grids, masks, "I" + key, c, ext, q.code, pattern, false);
        };
        if (q.code == hv::hvHemiCylindric) {
          const std::int32_t directions = ValueOrThrow(grid->Directions())->Count();
          for (std::int32_t k = 0; k < directions; ++k) pair("#" + std::to_string(k), k);
        } else if (q.code == hv::hvRadialIlluminance) {
          for (std::int32_t k = 0; k < cameras->Count(); ++k)
            pair("#" + std::to_string(ValueOrThrow(cameras->Item(k))->ID()), k);
        } else {
          pair("", -1);
        }
      }
    }
  }
}

void CADLink::RefreshResult(const CADLinkHost& host, const std::shared_ptr<hv::Project>& project,
                            std::string_view prefix) {
  if (!project) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  hv::cad::Document& doc = Drawing();
  for (std::size_t i = 0; i < doc.LayerCount(); ++i) {
    const hv::cad::LayerRef layer = doc.LayerAt(i);
    if (HasMarker(layer.Name(), kLayerMarkers)) layer.Hidden(true);
  }
  auto checked = [&](const std::string& key) {
    return host.IsNodeChecked(QString::fromStdString(key));
  };
  auto show = [&](const std::string& name) {
    if (const hv::cad::LayerRef layer = doc.FindLayer(name); layer.IsValid()) layer.Hidden(false);
  };
  const std::string kind(prefix);
  const bool everyConfiguration = project->IsAStandard();
  const auto configurations = project->Configurations();
  const auto grids = project->Grids();
  const auto cameras = project->Cameras();
  for (std::int32_t c = 0; c < configurations->Count(); ++c) {
    const std::int32_t cfgId = ValueOrThrow(configurations->Item(c))->ID();
    if (!everyConfiguration && !checked(Key("CFG_", cfgId))) continue;
    for (std::int32_t g = 0; g < grids->Count(); ++g) {
      const std::shared_ptr<hv::Grid> grid = ValueOrThrow(grids->Item(g));
      const std::string node = std::to_string(cfgId) + "#" + std::to_string(grid->ID());
      if (!checked("GRID_" + node)) continue;
      show(Key("GRID_", grid->ID()));
      for (std::string_view stem : kPlainStems) {
        const std::string key = std::string(stem) + node;
        if (!checked(key)) continue;
        show(kind + key);
        break;
      }
      if (mdlGlobal::GridComputes(*grid, hv::hvHemiCylindric)) {
        const std::int32_t directions = ValueOrThrow(grid->Directions())->Count();
        for (std::int32_t k = 0; k < directions; ++k)
          if (const std::string key = "HC_" + node + "#" + std::to_string(k); checked(key))
            show(kind + key);
      }
      for (std::int32_t k = 0; k < cameras->Count(); ++k) {
        const std::string key =
            "RI_" + node + "#" + std::to_string(ValueOrThrow(cameras->Item(k))->ID());
        if (checked(key)) show(kind + key);
      }
    }
  }
  Regen();
}

void CADLink::RemoveResult() {
  hv::cad::Document& doc = Drawing();
  // Only what the link made: an attached drawing's names may hold a marker
  // ("PROFIL_", "ISOLATION") and are never the link's results.
  const hv::cad::EntityList& model = doc.ModelSpaceEntities();
  for (std::size_t i = model.Count(); i-- > 0;) {
    const hv::cad::EntityView e = model.Item(i);
    if (e->Owned() && HasMarker(e->Layer(), kRemovalMarkers)) doc.ModelSpace().RemoveAt(i);
  }
  for (std::size_t i = doc.BlockCount(); i-- > 0;) {
    const hv::cad::Block& b = doc.BlockItem(i);
    if (b.Owned() && HasMarker(b.Name(), kRemovalMarkers)) doc.RemoveBlock(std::string(b.Name()));
  }
  for (std::size_t i = doc.LayerCount(); i-- > 0;) {
    const hv::cad::Layer& l = doc.LayerItem(i);
    if (l.Owned() && HasMarker(l.Name(), kRemovalMarkers)) doc.RemoveLayer(std::string(l.Name()));
  }
  Refresh();
}

}  // namespace varizove
