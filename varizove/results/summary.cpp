// The summary's head lines, the choice of its body, and the body of a free
// project: the grid pass and the glare observers' pass.
#include "varizove/results/summary.h"

#include <array>
#include <memory>

#include "engine/geometry/camera.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/observer.h"
#include "engine/project/configuration.h"
#include "engine/project/project.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace varizove {

namespace {

// An absent text becomes an empty string, so the line or label is still written.
QString FromText(const hv::Text& text) { return text ? QString::fromStdU16String(*text) : QString(); }

// A quantity of the grid pass: its code, heading text, unit, precision and
// what it is listed per.
enum class ListedPer { Grid, Camera, Direction, ILE };
// The field per decides both the layout and the extension index: -1 for Grid and ILE, the camera's
// index for Camera, the direction's index for Direction.
struct Quantity {
  hv::hvCalculationCode code;
  std::int32_t heading;
  std::int32_t unitText;  // 0: the literal "cd"
  hv::hvPrecisionCode precision;
  ListedPer per;
};
// In the order they are written.
constexpr std::array<Quantity, 7> kQuantities = {{
    {hv::hvIlluminance, 1272, 1817, hv::hvPrecisionIL, ListedPer::Grid},
    {hv::hvLuminance, 1273, 1818, hv::hvPrecisionLU, ListedPer::Grid},
    {hv::hvIntensity, 1274, 0, hv::hvPrecisionIN, ListedPer::Grid},
    {hv::hvHemiSpheric, 1276, 1817, hv::hvPrecisionHS, ListedPer::Grid},
    {hv::hvRadialIlluminance, 1275, 1817, hv::hvPrecisionRAD, ListedPer::Camera},
    {hv::hvHemiCylindric, 1277, 1817, hv::hvPrecisionHC, ListedPer::Direction},
    {hv::hvILE, 1272, 1817, hv::hvPrecisionIL, ListedPer::ILE},
}};

constexpr std::int32_t kConfiguration = 1746;
// Text written where a figure would stand when there is none to give; the label before it stays.
constexpr std::int32_t kNotComputed = 6872;

// Keeps references only, so the project and the writer must outlive it. Both passes append to the
// same writer, and the order of the calls is the order of the text.
class FreeSummary {
 public:
  FreeSummary(const hv::Project& project, SummaryWriter& out) : project_(project), out_(out) {}

  hv::Status GridPass() {
    const auto configurations = project_.Configurations();
    for (std::int32_t j = 0; j < configurations->Count(); ++j) {
      HV_ASSIGN(const auto configuration, configurations->Item(j));
      // Disabled configurations are skipped but still counted: j is the index the engine is asked
      // with, so with the first of three disabled, the others are still 1 and 2.
      if (!configuration->Enabled()) continue;
      // Written before the grids are looked at, so the heading stands even when no grid below it
      // has anything to list. ObserverPass does this differently.
      out_.Heading(0, ConfigurationLabel(*configuration));
      const auto grids = project_.Grids();
      for (std::int32_t g = 0; g < grids->Count(); ++g) {
        HV_ASSIGN(const auto grid, grids->Item(g));
        HV_TRY(GridBlock(*grid, j));
      }
    }
    return {};
  }

  // Goes over the blocks twice per configuration: first it finds the observer and direction of
  // each extreme, then it writes. The configuration's heading can thus be left out when no block
  // has a result.
  hv::Status ObserverPass() {
    const auto observers = project_.Observers();
    if (observers->Count() < 1) return {};
    // The unit carries its own closing bracket, so nothing is appended after it, unlike in
    // FiveLines. Each minimum must stay directly before the maximum of the same code, since the
    // writing loop compares neighbours.
    struct Block {
      std::int32_t code, summary, heading, bound;
      const char* unit;
      hv::hvPrecisionCode precision;
    };
    // VL, TI and GR, each minimum before its maximum.
    static constexpr std::array<Block, 6> kBlocks = {{
        {hv::hvVLForTI, hv::hvMin, 903, 1820, "cd/m\u00B2]", hv::hvPrecisionVL},
        {hv::hvVLForTI, hv::hvMax, 903, 1822, "cd/m\u00B2]", hv::hvPrecisionVL},
        {hv::hvTI, hv::hvMin, 1960, 1820, "%]", hv::hvPrecisionTI},
        {hv::hvTI, hv::hvMax, 1960, 1822, "%]", hv::hvPrecisionTI},
        {hv::hvGR, hv::hvMin, 1962, 1820, "%]", hv::hvPrecisionGR},
        {hv::hvGR, hv::hvMax, 1962, 1822, "%]", hv::hvPrecisionGR},
    }};
    const auto configurations = project_.Configurations();
    for (std::int32_t j = 0; j < configurations->Count(); ++j) {
      HV_ASSIGN(const auto configuration, configurations->Item(j));
      if (!configuration->Enabled()) continue;
      std::array<std::int32_t, 6> observer{}, direction{};
      bool any = false;
      for (std::size_t b = 0; b < kBlocks.size(); ++b) {
        // Fills the two indexes of block b; a direction below 0 means there is no result for it.
        HV_TRY(observers->RetrieveBestIndex(kBlocks[b].code, kBlocks[b].summary, j, -1, observer[b], direction[b]));
        any = any || direction[b] >= 0;
      }
      if (!any) continue;
      out_.Heading(0, ConfigurationLabel(*configuration));
      for (std::size_t b = 0; b < kBlocks.size(); ++b) {
        if (direction[b] < 0) continue;
        // A minimum at its maximum's direction index (on whichever observer)
        // is not written again.
        const bool minimum = kBlocks[b].summary == hv::hvMin;
        // Directions 4 and 4 leave only the maximum, 2 and 5 give both. Reading b + 1 stays inside
        // the array because only the entries 0, 2 and 4 are minimums. The test for a minimum has
        // to come first, or the last block would read past the end.
        if (minimum && direction[b] == direction[b + 1]) continue;
        HV_ASSIGN(const auto item, observers->Item(observer[b]));
        out_.Heading(1, mdlGlobal::NodeLabel(out_.Text(1668), FromText(item->Description()), item->ID()));
        out_.Heading(2, out_.Text(kBlocks[b].heading) + QLatin1Char(' ') + out_.Text(kBlocks[b].bound) +
                            QString::fromUtf8(kBlocks[b].unit));
        HV_ASSIGN(const float angle, item->Direction_(direction[b]));
        const QString label = out_.Text(1964) + QStringLiteral(" (") + out_.Direction(angle) + QStringLiteral(") ");
        // Without a luminaire there is no glare to rate: the 0 the observer
        // holds is no figure.
        if (kBlocks[b].code == hv::hvGR && !mdlGlobal::ConfigurationHasLuminaire(project_, j)) {
          out_.Line(3, label, out_.Text(kNotComputed));
          // Skips the request for the value as well, so the label and the text are all that is
          // written for this block.
          continue;
        }
        // The direction found takes the place of the extension here, the same index the label's
        // angle was read with.
        HV_ASSIGN(const float value, item->Value(kBlocks[b].code, j, direction[b], -1));
        HV_TRY(out_.Figure(3, label, value, kBlocks[b].precision));
      }
    }
    return {};
  }

 private:
  QString ConfigurationLabel(const hv::Configuration& configuration) const {
    return mdlGlobal::NodeLabel(out_.Text(kConfiguration), FromText(configuration.Description()),
                                configuration.ID());
  }

  // Works out which quantities the grid computes before writing, because the grid's heading
  // appears only if there is at least one. A disabled grid, or one with nothing computed, writes
  // nothing and counts as success.
  hv::Status GridBlock(const hv::Grid& grid, std::int32_t j) {
    std::array<bool, kQuantities.size()> computes{};
    bool any = false;
    for (std::size_t q = 0; q < kQuantities.size(); ++q) {
      computes[q] = mdlGlobal::GridComputes(grid, kQuantities[q].code);
      any = any || computes[q];
    }
    if (!grid.Enabled() || !any) return {};
    out_.Heading(1, mdlGlobal::NodeLabel(out_.Text(1651), FromText(grid.Description()), grid.ID()));
    for (std::size_t q = 0; q < kQuantities.size(); ++q) {
      if (!computes[q]) continue;
      const Quantity& quantity = kQuantities[q];
      switch (quantity.per) {
        case ListedPer::Grid:
        case ListedPer::ILE: {
          // Made before anything of this quantity is written: reading the observer or the
          // maintenance factor can fail, and then no heading is left without its lines.
          HV_ASSIGN(const QString heading, QuantityHeading(grid, quantity));
          out_.Heading(2, heading);
          // No extension applies, hence -1. The lines go one level below their heading, at 3;
          // cameras and directions take level 3 for their own headings and push the lines to 4.
          HV_TRY(FiveLines(grid, quantity, j, -1, 3));
          break;
        }
        case ListedPer::Camera: {
          out_.Heading(2, out_.Text(quantity.heading));
          // Cameras belong to the project, so the same ones are listed under each grid that
          // computes this quantity. Without cameras only the heading is written.
          const auto cameras = project_.Cameras();
          for (std::int32_t i = 0; i < cameras->Count(); ++i) {
            HV_ASSIGN(const auto camera, cameras->Item(i));
            out_.Heading(3, mdlGlobal::NodeLabel(out_.Text(1666), FromText(camera->Description()), camera->ID()) +
                                QStringLiteral(" (") + Position(camera->x(), camera->y(), camera->z()) +
                                QLatin1Char(')'));
            // The camera's index in the project serves as the extension index of the grid's
            // results.
            HV_TRY(FiveLines(grid, quantity, j, i, 4));
          }
          break;
        }
        case ListedPer::Direction: {
          out_.Heading(2, out_.Text(quantity.heading));
          // Unlike the cameras, the directions are the grid's own, and their index is the
          // extension passed to FiveLines.
          HV_ASSIGN(const auto directions, grid.Directions());
          for (std::int32_t i = 0; i < directions->Count(); ++i) {
            HV_ASSIGN(const float angle, directions->At_(i));
            out_.Heading(3, out_.Text(1839) + QStringLiteral(" (") + out_.Direction(angle) + QStringLiteral("\u00B0) "));
            HV_TRY(FiveLines(grid, quantity, j, i, 4));
          }
          break;
        }
      }
    }
    return {};
  }

  // The heading of a quantity listed per grid: the luminance names its
  // observer's position, the ILE its maintenance factor.
  hv::Result<QString> QuantityHeading(const hv::Grid& grid, const Quantity& quantity) const {
    QString heading = out_.Text(quantity.heading);
    // Other quantities keep the bare heading and need nothing from the grid, so they cannot fail
    // here.
    if (quantity.code == hv::hvLuminance) {
      HV_ASSIGN(const auto observer, grid.Observer());
      heading += QStringLiteral(" ( -> ") +
                 Position(observer->x(hv::hvGlobalSystem), observer->y(hv::hvGlobalSystem),
                          observer->z(hv::hvGlobalSystem)) +
                 QLatin1Char(')');
    } else if (quantity.code == hv::hvILE) {
      HV_ASSIGN(const float mf, grid.MF());
      heading += QStringLiteral(" (") + out_.Text(587) + QStringLiteral(" = ") + out_.Fixed(mf, "0.00") +
                 QLatin1Char(')');
    }
    return heading;
  }

  // Three decimals each: 1, 2.5 and 0 read 1.000; 2.500; 0.000 where the decimal mark is a point.
  QString Position(float x, float y, float z) const {
    return out_.Fixed(x, "0.000") + QStringLiteral("; ") + out_.Fixed(y, "0.000") + QStringLiteral("; ") +
           out_.Fixed(z, "0.000");
  }

  // The arithmetic lines stand for the weighted ones on a polar grid, under
  // the arithmetic method, and where the engine refuses the weighted average.
  bool Arithmetic(const hv::Grid& grid, const Quantity& quantity, std::int32_t j, std::int32_t ext) const {
    // Settles the ILE without asking for a weighted average. For the others the request to the
    // engine comes last, so it is made only when neither the grid type nor the project's method
    // has decided.
    if (quantity.per == ListedPer::ILE) return true;
    return grid.Type() == hv::hvPolarGrid || project_.AverageMethod() == hv::hvArithmeticAverage ||
           !mdlGlobal::GridSummary(grid, quantity.code, j, ext);
  }

  // Writes minimum, maximum, average, minimum to maximum and minimum to average, in that order.
  // The argument ext is the camera or direction index, or -1, and level is the depth the lines are
  // written at.
  hv::Status FiveLines(const hv::Grid& grid, const Quantity& quantity, std::int32_t j, std::int32_t ext,
                       int level) {
    const QString unit = quantity.unitText ? out_.Text(quantity.unitText) : QStringLiteral("cd");
    const QString close = out_.Text(1821);
    auto line = [&](std::int32_t summary, const QString& label, hv::hvPrecisionCode precision) -> hv::Status {
      // Only ratios are tested for existence; one that does not exist gets a text in place of its
      // figure and the list goes on. A refusal of the figure itself ends the summary, with the
      // lines written so far kept.
      const bool ratio = summary == hv::hvMinOnMax || summary == hv::hvMinOnAAve || summary == hv::hvMinOnWAve;
      if (ratio && !mdlGlobal::UniformityExists(grid, quantity.code, summary, j, ext)) {
        out_.Line(level, label, out_.Text(kNotComputed));
        return {};
      }
      HV_ASSIGN(const float value, grid.Summary(quantity.code, summary, j, ext));
      return out_.Figure(level, label, value, precision);
    };
    HV_TRY(line(hv::hvMin, out_.Text(1820) + unit + close, quantity.precision));
    HV_TRY(line(hv::hvMax, out_.Text(1822) + unit + close, quantity.precision));
    if (Arithmetic(grid, quantity, j, ext))
      HV_TRY(line(hv::hvAAve, out_.Text(1823) + unit + close, quantity.precision));
    else
      HV_TRY(line(hv::hvWAve, out_.Text(1824) + unit + close, quantity.precision));
    // Ratios have no unit, and their precision is the one for ratios rather than that of the
    // quantity.
    HV_TRY(line(hv::hvMinOnMax, out_.Text(1825), hv::hvPrecisionPE));
    // Asks the same question as for the average above, so the ratio is taken to the average that
    // was listed.
    if (Arithmetic(grid, quantity, j, ext))
      HV_TRY(line(hv::hvMinOnAAve, out_.Text(1826), hv::hvPrecisionPE));
    else
      HV_TRY(line(hv::hvMinOnWAve, out_.Text(1827), hv::hvPrecisionPE));
    return {};
  }

  const hv::Project& project_;
  SummaryWriter& out_;
};

}  // namespace

// The head lines come first and do not depend on the project's kind. The standard is fetched only
// after the free case has left, and its type alone picks the body.
hv::Status FillSummary(const hv::Project& project, SummaryWriter& out) {
  out.Line(0, out.Text(1254), FromText(project.ShortDescription()));
  out.Line(0, out.Text(53), FromText(project.Description()));
  out.Line(0, out.Text(1255), FromText(project.Owner()));
  if (!project.IsAStandard()) return FillSummaryFree(project, out);
  HV_ASSIGN(const auto standard, project.Standard());
  switch (standard->Type()) {
    case hv::hvCIE30_2Standard: return FillSummaryCIE30_2(project, out);
    case hv::hvBS2Standard: return FillSummaryBS2(project, out);
    case hv::hvBS3Standard: return FillSummaryBS3(project, out);
    case hv::hvBS10Standard: return FillSummaryBS10(project, out);
    case hv::hvCENStandard: return FillSummaryCEN(project, out);
    case hv::hvCIE140Standard: return FillSummaryCIE140(project, out);
    case hv::hvCEN2004Standard: return FillSummaryCEN2004(project, out);
    // A standard of another type gets the head lines alone, and this counts as success.
    default: return {};
  }
}

// Returns the text together with the status, so after a refusal the caller still has what was
// written up to that point.
SummaryText WriteSummary(const hv::Project& project, const SummarySource& source) {
  SummaryWriter out(source);
  const hv::Status status = FillSummary(project, out);
  return {out.Memo(), status};
}

// The observers come after the grids, and a refusal in the grid pass means their pass is not run.
hv::Status FillSummaryFree(const hv::Project& project, SummaryWriter& out) {
  FreeSummary summary(project, out);
  HV_TRY(summary.GridPass());
  return summary.ObserverPass();
}

}  // namespace varizove
