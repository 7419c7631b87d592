// Build step: writes the delivered constraint file, one locked category per
// EN 13201-2 lighting class under CEN 2004 and under CIE 140, named as the CEN
// assistant names the class, so that the assistant's answer finds its category.
// CIE 30.2 and the BS standards get none: they have no such classes here.
#include <cmath>
#include <cstdio>
#include <string>

#include "assistants/class_requirements.h"
#include "engine/core/numbers.h"
#include "base/text.h"
#include "engine/standards/constraints.h"

namespace {

using hv::cen::ClassRequirements;

// How a column of a class table becomes a requirement of the constraint: in
// the unit the check compares with the solution's figure. The solutions hold
// uniformities in percent; the tables give them as ratios.
enum class Field { None, LAve, Uo, Ul, TI, SR, EAve, EMin, EUo };
struct Column {
  Field field;
  double scale;
};
constexpr Column kRatioInPercent(Field f) { return {f, 100.0}; }
constexpr Column kAsIs(Field f) { return {f, 1.0}; }

hv::Status Put(hv::Constraint& c, Field field, float value) {
  switch (field) {
    case Field::LAve: return c.LAve(value);
    case Field::Uo: return c.Uo(value);
    case Field::Ul: return c.Ul(value);
    case Field::TI: return c.TI(value);
    case Field::SR: return c.SR(value);
    case Field::EAve: return c.EAve(value);
    case Field::EMin: return c.EMin(value);
    case Field::EUo: return c.EUo(value);
    case Field::None: break;
  }
  return hv::Status();
}

template <std::size_t N, std::size_t M>
bool AddFamily(hv::Constraints& file, const std::array<ClassRequirements, N>& classes,
               const std::array<Column, M>& columns) {
  for (const ClassRequirements& row : classes) {
    bool any = false;
    for (const char* cell : row.cells) any = any || *cell;
    if (!any) continue;  // S7: no performance determined, nothing to check
    auto added = file.Add();
    if (!added.ok()) return false;
    hv::Constraint& c = **added;
    const std::string name = row.name;
    if (!c.Category(hv::Text(hv::Utf8ToUtf16(name))).ok() ||
        !c.Description(hv::Text(hv::Utf8ToUtf16("EN 13201-2 lighting class " + name))).ok())
      return false;
    for (std::size_t i = 0; i < M; ++i) {
      const std::string cell = row.cells[i];
      if (cell.empty() || columns[i].field == Field::None) continue;
      std::size_t used = 0;
      const double v = hv::ParseDouble(cell, &used);
      if (used != cell.size()) {
        std::fprintf(stderr, "%s: \"%s\" is not a number\n", row.name, cell.c_str());
        return false;
      }
      // 0.35 x 100 is 35.000000000000007 in binary: the table's decimals are kept.
      const double scaled = std::round(v * columns[i].scale * 1e6) / 1e6;
      if (!Put(c, columns[i].field, static_cast<float>(scaled)).ok()) return false;
    }
    if (!c.Locked(true).ok()) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeConstraintFile <file.lcf>\n");
    return 2;
  }
  using hv::cen::kCEClasses, hv::cen::kMEClasses, hv::cen::kMEWClasses, hv::cen::kSClasses;
  const std::array<Column, 5> me = {kAsIs(Field::LAve), kRatioInPercent(Field::Uo), kRatioInPercent(Field::Ul),
                                    kAsIs(Field::TI), kAsIs(Field::SR)};
  // The wet-road Uo has no field in a constraint.
  const std::array<Column, 6> mew = {kAsIs(Field::LAve), kRatioInPercent(Field::Uo), kRatioInPercent(Field::Ul),
                                     kAsIs(Field::None), kAsIs(Field::TI), kAsIs(Field::SR)};
  const std::array<Column, 2> ce = {kAsIs(Field::EAve), kRatioInPercent(Field::EUo)};
  const std::array<Column, 2> s = {kAsIs(Field::EAve), kAsIs(Field::EMin)};

  auto file = hv::Constraints::Create();
  for (hv::hvStandardType type : {hv::hvCEN2004Standard, hv::hvCIE140Standard}) {
    file->Type(type);
    if (!AddFamily(*file, kMEClasses, me) || !AddFamily(*file, kMEWClasses, mew) ||
        !AddFamily(*file, kCEClasses, ce) || !AddFamily(*file, kSClasses, s)) {
      std::fprintf(stderr, "cannot make the categories of standard %d\n", static_cast<int>(type));
      return 1;
    }
  }
  if (const hv::Status saved = file->Save(hv::Text(hv::Utf8ToUtf16(argv[1]))); !saved.ok()) {
    std::fprintf(stderr, "cannot write %s (status 0x%08X)\n", argv[1], static_cast<unsigned>(saved.value()));
    return 1;
  }
  return 0;
}
