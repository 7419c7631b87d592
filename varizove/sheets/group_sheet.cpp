// The luminaire-group sheet. The rows are added once; FillGroupValues then
// shows, relabels and writes them by group type. The hidden catalogue rows
// mirror the luminaire's catalogue data, so that the photometry chooser can
// write a whole record into the sheet and have it applied by one "F" edit.
#include "varizove/sheets/group_sheet.h"

#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/luminaire_record.h"

namespace mdlGroup {

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Relabel takes this text number together with the description and the ID once a new description
// has been written to the group.
constexpr std::int32_t kGroupText = 1878;
// The one row whose label is not a text number.
constexpr std::int32_t kCategoryLabel = -1;

}  // namespace

// Builds the sheet in two passes. The rows come first, those of the table with placeholder values,
// and FillGroupValues then writes the group's own values; it finds rows by key, so every key it
// uses must have been added by then. The first failing step ends the fill before Update is
// reached, leaving a cleared and partly filled sheet.
hv::Status FillGroupProperties(SheetGrid& browser, SheetHost& host, hv::GroupLuminaires& group, int mode) {
  browser.Clear();
  // Enables the rows added one by one. Each table row names its own Enabling value instead, and
  // AddTableRow is given the mode to apply it.
  const bool d = Design(mode);
  HV_TRY(AddGeneralRow(browser, host));
  HV_TRY(AddObjectRow(browser, "Group"));
  HV_TRY(AddDescriptionRow(browser, host, group.Description()));
  HV_TRY(AddRow(browser, 2, "ENABLED", host.Text(63), group.Enabled(), hvChecked, hvNone, 0, d).status());
  HV_TRY(AddRow(browser, 2, "SCALEOFFIXTUREBOX", host.Text(635), group.ScaleOfFixtureBox(), hvSingle, hvNone,
                2, d)
             .status());
  HV_TRY(AddColorRow(browser, host, group.Color(), d));
  // The row number is kept because AddItemList works by number; the AddRow calls above need no
  // items and reduce their result to a status.
  HV_ASSIGN(const int typeRow, AddRow(browser, 2, "TYPE", host.Text(65), static_cast<int>(group.Type()),
                                      hvStatic, hvCombo, 0, d));
  // No item for the free type: a free group's value matches none.
  for (const std::int32_t text : {84, 85, 86, 87, 88}) HV_TRY(browser.AddItemList(typeRow, host.Text(text)));

  // The key identifies a row, not its label: 68 labels both ORIENTATION and MORIENTATION, and 55
  // to 57 label the start and the target coordinates. Levels 1 and 3 are headings with their
  // values at 4. A final false adds the row hidden. TARGETX, TARGETY and TARGETZ are text rows
  // although they hold figures, because they must be able to stand empty.
  const TableRow rows[] = {
      {1, "GEOMETRIC", 1851, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {3, "START", 653, host.Text(58), hvStatic, hvButton, 0, Enabling::DesignOnly, true},
      {4, "STARTX", 55, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "STARTY", 56, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "STARTZ", 57, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "SETBACK", 1862, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {3, "ORIENTATION", 68, QString(), hvStatic, hvNone, 0, Enabling::DesignOnly, true},
      {4, "ROTATION", 69, 0, hvSingle, hvButton, 3, Enabling::DesignOnly, true},
      {4, "SLOPE", 70, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "BANKING", 71, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {3, "SIZE", 133, QString(), hvStatic, hvNone, 0, Enabling::DesignOnly, true},
      {4, "OFFSET", 78, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, false},
      {4, "SPACEX", 76, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "SPACEY", 77, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "COUNTX", 74, 0, hvLong, hvNone, 0, Enabling::DesignOnly, true},
      {4, "COUNTY", 75, 0, hvLong, hvNone, 0, Enabling::DesignOnly, true},
      {4, "SIZEX", 72, 0, hvSingle, hvNone, 3, Enabling::Never, true},
      {4, "SIZEY", 73, 0, hvSingle, hvNone, 3, Enabling::Never, true},
      {1, "FIXTURE", 1864, QString(), hvStatic, hvNone, 0, Enabling::Always, false},
      {3, "LUMINAIRE", 1852, QString(), hvStatic, hvNone, 0, Enabling::Always, true},
      {4, "MATRIX", 1865, QString(), hvText, hvButton, 0, Enabling::DesignOnly, true},
      {4, "FILENAME", 1879, QString(), hvStatic, hvNone, 0, Enabling::DesignOnly, true},
      {4, "MATDES", 53, QString(), hvText, hvNone, 0, Enabling::DesignOnly, true},
      {4, "FMT", 1866, -1, hvStatic, hvCombo, 0, Enabling::DesignOnly, true},
      {4, "FLUX", 1867, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "MF", 1868, 0, hvSingle, hvNone, 2, Enabling::DesignOnly, true},
      {4, "ID", 1853, 0, hvLong, hvNone, 0, Enabling::Never, false},
      {4, "CATALOG", 1854, QString(), hvStatic, hvNone, 0, Enabling::Never, false},
      {4, "COMMENT", 1869, QString(), hvStatic, hvNone, 0, Enabling::Never, false},
      {4, "PICTURE", 1855, QString(), hvStatic, hvNone, 0, Enabling::Never, false},
      {4, "IP", 1856, 0, hvLong, hvNone, 0, Enabling::Never, false},
      {4, "PC", 1857, 0, hvLong, hvNone, 0, Enabling::Never, false},
      {4, "CC", 1858, 0, hvLong, hvNone, 0, Enabling::Never, false},
      {4, "LDF", 1871, 0, hvSingle, hvNone, 2, Enabling::Never, false},
      {4, "LMF", 1872, 0, hvSingle, hvNone, 2, Enabling::Never, false},
      {4, "SOURCE", 1870, QString(), hvText, hvNone, 0, Enabling::Never, false},
      {4, "WATTAGE", 1859, 0, hvLong, hvNone, 0, Enabling::Never, false},
      // A number row: a laboratory inclination of 2.5 must survive the
      // chooser and "F" (a whole-number row would make it 2).
      {4, "INCLABO", 1860, 0, hvSingle, hvNone, 2, Enabling::Never, false},
      {4, "CATEGORY", kCategoryLabel, 0, hvLong, hvNone, 0, Enabling::Never, false},
      {3, "MORIENTATION", 68, QString(), hvStatic, hvNone, 0, Enabling::DesignOnly, true},
      {4, "AZIMUTH", 1873, 0, hvSingle, hvButton, 3, Enabling::DesignOnly, true},
      {4, "INCLINATION", 661, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {4, "MROTATION", 668, 0, hvSingle, hvNone, 3, Enabling::DesignOnly, true},
      {3, "TARGET", 1874, QString(), hvStatic, hvNone, 0, Enabling::DesignOnly, true},
      {4, "TARGETPLAN", 1861, -1, hvStatic, hvCombo, 0, Enabling::Always, true},
      {4, "TARGETPOSITION", 54, 0, hvSingle, hvNone, 3, Enabling::Always, true},
      {4, "TARGETX", 55, QString(), hvStatic, hvNone, 3, Enabling::Never, true},
      {4, "TARGETY", 56, QString(), hvStatic, hvNone, 3, Enabling::Never, true},
      {4, "TARGETZ", 57, QString(), hvStatic, hvNone, 3, Enabling::Never, true}};
  for (const TableRow& r : rows) {
    // The marker has to be caught before host.Text is called, since -1 is no text number.
    const QString label = r.label == kCategoryLabel ? QStringLiteral("Category") : host.Text(r.label);
    HV_ASSIGN(const int row, AddTableRow(browser, r, label, mode));
    // Both combo rows get their items as soon as they exist, while the row number is at hand and
    // before FillGroupValues writes a value that has to match one of them.
    if (QLatin1String(r.key) == QLatin1String("FMT")) HV_TRY(mdlGlobal::FillFormats(browser, row));
    if (QLatin1String(r.key) == QLatin1String("TARGETPLAN"))
      for (const std::int32_t text : {55, 56, 57}) HV_TRY(browser.AddItemList(row, host.Text(text)));
  }
  HV_TRY(FillGroupValues(browser, host, group, false, mode));
  browser.Update();
  return {};
}

// Serves the first fill, with refresh false, and a change of type in Apply, with refresh true. It
// reads everything from the group and writes by key, adding no rows, so it can run again on a
// sheet that is already built.
hv::Status FillGroupValues(SheetGrid& browser, SheetHost& host, hv::GroupLuminaires& group, bool refresh,
                           int mode) {
  const hv::hvGroupType type = group.Type();
  // An undefined group hides the two top headings and returns before anything is read, so the rows
  // below them keep the values they had. Any other type has to show both headings again, because
  // the type may have just left undefined.
  if (type == hv::hvUndefinedGroup) {
    HV_TRY(browser.SetShowed(true, "GEOMETRIC", false));
    return browser.SetShowed(refresh, "FIXTURE", false);
  }
  HV_TRY(browser.SetShowed(true, "GEOMETRIC", true));
  HV_ASSIGN(const auto start, group.StartPoint());
  HV_ASSIGN(const float setBack, group.SetBack());
  HV_ASSIGN(const float orientation, group.Orientation());
  HV_ASSIGN(const float slope, group.Slope());
  HV_ASSIGN(const float banking, group.Banking());
  // ReadLayout is told whether the group is free. Such a group still gets values in the spacing,
  // count and size rows, but those rows are hidden further down.
  HV_ASSIGN(const Layout layout, ReadLayout(group, group.Type() == hv::hvFreeGroup));
  // Keys and properties differ in places: ROTATION is the group's Orientation, while the
  // luminaire's own Rotation has the key MROTATION. The two sizes are not stored in the group but
  // derived from spacing and count, which is why their rows are never enabled and ShowSize must
  // renew them after an edit.
  const std::pair<const char*, QVariant> geometry[] = {
      {"STARTX", start->x()},         {"STARTY", start->y()},         {"STARTZ", start->z()},
      {"SETBACK", setBack},           {"ROTATION", orientation},      {"SLOPE", slope},
      {"BANKING", banking},           {"SPACEX", layout.spaceX},      {"SPACEY", layout.spaceY},
      {"COUNTX", layout.countX},      {"COUNTY", layout.countY},
      {"SIZEX", DerivedSize(layout.spaceX, layout.countX)},
      {"SIZEY", DerivedSize(layout.spaceY, layout.countY)}};
  for (const auto& [key, value] : geometry) HV_TRY(browser.SetValue(refresh, key, value));

  // The second direction has other meanings in a polar group, so its three rows change labels. A
  // polar group gets 1875, 1876 and 1877, a rectangular one 77, 75 and 73. The labels are set on
  // every run, so switching back from polar restores the plain ones.
  const bool polarLabels = type == hv::hvPolarGroup || type == hv::hvFreeGroup;
  HV_TRY(browser.SetLabel(refresh, "SPACEY", host.Text(polarLabels ? 1875 : 77)));
  HV_TRY(browser.SetLabel(refresh, "COUNTY", host.Text(polarLabels ? 1876 : 75)));
  HV_TRY(browser.SetLabel(refresh, "SIZEY", host.Text(polarLabels ? 1877 : 73)));
  // The offset is read from the group for the polar type alone; for the others the row is hidden
  // and its value left as it was.
  if (type == hv::hvPolarGroup) {
    HV_TRY(browser.SetShowed(refresh, "OFFSET", true));
    HV_ASSIGN(const float offset, group.Offset());
    HV_TRY(browser.SetValue(refresh, "OFFSET", offset));
  } else {
    HV_TRY(browser.SetShowed(refresh, "OFFSET", false));
  }
  // A linear group shows the X spacing, count and size but hides the Y ones; rectangular and polar
  // groups show both sets. A type that is neither of these three, such as free, hides both,
  // together with the ORIENTATION and SIZE headings.
  const bool arranged = type == hv::hvLinearGroup || type == hv::hvRectangularGroup || type == hv::hvPolarGroup;
  const bool twoWay = type == hv::hvRectangularGroup || type == hv::hvPolarGroup;
  HV_TRY(ShowRows(browser, refresh, {"ORIENTATION", "SIZE", "SPACEX", "COUNTX", "SIZEX"}, arranged));
  HV_TRY(ShowRows(browser, refresh, {"SPACEY", "COUNTY", "SIZEY"}, twoWay));

  HV_TRY(browser.SetShowed(refresh, "FIXTURE", true));
  HV_ASSIGN(const auto fixture, group.Fixture());
  const hv::Fixture& f = *fixture;
  // The hidden rows have to be kept current too. ReadChosen reads them all back on an "F" edit, so
  // a stale row would end up in the luminaire unless the chooser had overwritten it.
  const std::pair<const char*, QVariant> catalogue[] = {
      {"ID", f.ID()},         {"CATALOG", FromText(f.Catalog())}, {"COMMENT", FromText(f.Comment())},
      {"PICTURE", FromText(f.Picture())}, {"IP", f.IP()},         {"PC", f.PC()},
      {"CC", f.CC()},         {"LDF", f.LDF()},                   {"LMF", f.LMF()},
      {"SOURCE", FromText(f.Source())},   {"WATTAGE", f.Wattage()}, {"INCLABO", f.InclinationInLab()},
      {"MATRIX", FromText(f.Matrix())}};
  for (const auto& [key, value] : catalogue) HV_TRY(browser.SetValue(refresh, key, value));
  // Only a luminaire that does not come from the catalogue shows its file:
  // one chosen from a file, and one the engine's interface made with ID 0
  // and a photometry of its own, as the group dialog shows it.
  if (f.ID() < 0 || (f.ID() == 0 && mdlGlobal::NamesPhotometry(f))) {
    HV_ASSIGN(const hv::Text filename, f.Filename());
    HV_TRY(browser.SetValue(refresh, "FILENAME", FromText(filename)));
  }
  HV_ASSIGN(const std::int32_t plan, group.TargetPlan());
  HV_ASSIGN(const float position, group.TargetPosition());
  // The format row holds the enumeration's number less one, so format 3 is shown as 2 and format 0
  // as -1, the row's placeholder. That is why edits and ReadChosen read this row through
  // AsEnumeration and not AsLong. The target plane is written unshifted.
  const std::pair<const char*, QVariant> aiming[] = {
      {"MATDES", FromText(f.Description())}, {"FMT", static_cast<int>(f.Format()) - 1},
      {"FLUX", f.Flux()},                    {"MF", f.MF()},
      {"CATEGORY", f.Category()},            {"AZIMUTH", f.Azimuth()},
      {"INCLINATION", f.Inclination()},      {"MROTATION", f.Rotation()},
      {"TARGETPLAN", plan},                  {"TARGETPOSITION", position}};
  for (const auto& [key, value] : aiming) HV_TRY(browser.SetValue(refresh, key, value));
  return FillGroupTarget(browser, group, refresh, mode);
}

// Also called alone by Apply after edits that can move the target, so that the rest of the sheet
// need not be written again. The point is asked for in the global system.
hv::Status FillGroupTarget(SheetGrid& browser, hv::GroupLuminaires& group, bool refresh, int /*mode*/) {
  HV_ASSIGN(const hv::TargetPoint target, group.GetTarget(hv::hvGlobalSystem, -1, -1));
  // A line parallel to the plane meets it nowhere; a plane behind the
  // luminaire still has the point where the line, drawn backwards, meets it.
  const QChar separator = browser.DecimalSeparator();
  // With a comma as separator, 1.5 reads "1,500". An infinite target gives three empty texts,
  // replacing the figures of the previous aim instead of leaving them standing.
  auto text = [&](float v) { return target.Infinite ? QString() : FigureText(v, "0.000", separator); };
  HV_TRY(browser.SetValue(refresh, "TARGETX", text(target.x)));
  HV_TRY(browser.SetValue(refresh, "TARGETY", text(target.y)));
  return browser.SetValue(refresh, "TARGETZ", text(target.z));
}

namespace {

// The photometry chooser's record, as it stands in the sheet's rows.
hv::Result<hv::selection::hvFixture> ReadChosen(const SheetGrid& browser) {
  auto text = [&](const char* key) -> hv::Result<std::string> {
    HV_ASSIGN(const QVariant value, browser.Value(key));
    HV_ASSIGN(const QString read, AsText(browser, value));
    return read.toStdString();
  };
  auto whole = [&](const char* key) -> hv::Result<std::int32_t> {
    HV_ASSIGN(const QVariant value, browser.Value(key));
    return AsLong(browser, value);
  };
  hv::selection::hvFixture c;
  HV_ASSIGN(c.Number, text("MATRIX"));
  HV_ASSIGN(c.Filename, text("FILENAME"));
  HV_ASSIGN(c.ID, whole("ID"));
  HV_ASSIGN(c.InclinationInLab, RowSingle(browser, "INCLABO"));
  HV_ASSIGN(c.Description, text("MATDES"));
  HV_ASSIGN(const QVariant formatRow, browser.Value("FMT"));
  HV_ASSIGN(c.Fmt, AsEnumeration(browser, formatRow));
  HV_ASSIGN(c.Flux, RowSingle(browser, "FLUX"));
  HV_ASSIGN(c.MF, RowSingle(browser, "MF"));
  HV_ASSIGN(c.Catalog, text("CATALOG"));
  HV_ASSIGN(c.Comment, text("COMMENT"));
  HV_ASSIGN(c.PictureName, text("PICTURE"));
  HV_ASSIGN(c.IP, whole("IP"));
  HV_ASSIGN(c.PC, whole("PC"));
  HV_ASSIGN(c.CC, whole("CC"));
  HV_ASSIGN(c.LDF, RowSingle(browser, "LDF"));
  HV_ASSIGN(c.LMF, RowSingle(browser, "LMF"));
  HV_ASSIGN(c.Source, text("SOURCE"));
  HV_ASSIGN(c.Wattage, whole("WATTAGE"));
  HV_ASSIGN(c.Category, whole("CATEGORY"));
  return c;
}

// A typed matrix name: the luminaire no longer comes from the catalogue.
hv::Status CutLoose(hv::Fixture& f, const QString& matrix) {
  HV_TRY(f.Matrix(ToEngineText(matrix)));
  HV_TRY(f.ID(-1));
  const hv::Text empty(std::u16string{});
  HV_TRY(f.Catalog(empty));
  HV_TRY(f.Comment(empty));
  HV_TRY(f.Picture(empty));
  HV_TRY(f.Description(empty));
  HV_TRY(f.Source(empty));
  HV_TRY(f.InclinationInLab(0));
  HV_TRY(f.IP(0));
  HV_TRY(f.LDF(0));
  HV_TRY(f.LMF(0));
  HV_TRY(f.Wattage(0));
  HV_TRY(f.Category(0));
  // PC and CC are reset to -1, unlike the figures above, which go to 0.
  HV_TRY(f.PC(-1));
  return f.CC(-1);
}

// Several luminaire writes as one: a refused one puts the luminaire back as
// it was before the first.
template <class Writes>
hv::Status WriteLuminaire(hv::Fixture& fixture, Writes writes) {
  const auto before = hv::Fixture::Create();
  HV_TRY(fixture.CopyTo(before.get()));
  const hv::Status status = writes(fixture);
  // The outcome of the restoring copy is dropped on purpose, so that the caller gets the status of
  // the write that was refused.
  if (status.failed()) (void)before->CopyTo(&fixture);
  return status;
}

// Repeats in the rows what CutLoose did to the luminaire, so the two lists must be changed
// together. A catalogue row forgotten here would keep its old value, and the next "F" edit could
// write it back. The file name is read from the luminaire because setting the matrix may bear on
// it.
hv::Status ShowCutLoose(SheetGrid& browser, const hv::Fixture& f) {
  HV_ASSIGN(const hv::Text filename, f.Filename());
  HV_TRY(browser.SetValue(true, "FILENAME", FromText(filename)));
  HV_TRY(browser.SetValue(true, "ID", -1));
  for (const char* key : {"CATALOG", "COMMENT", "PICTURE", "MATDES", "SOURCE"})
    HV_TRY(browser.SetValue(true, key, QString()));
  for (const char* key : {"INCLABO", "IP", "LDF", "LMF", "WATTAGE", "CATEGORY"})
    HV_TRY(browser.SetValue(true, key, 0));
  // As the luminaire holds them, so the next chooser starts from these.
  HV_TRY(browser.SetValue(true, "PC", f.PC()));
  return browser.SetValue(true, "CC", f.CC());
}

// Reads spacing and count back from the group instead of taking the edited value, so the derived
// size matches what the group now holds, whichever of the two was changed.
hv::Status ShowSize(SheetGrid& browser, hv::GroupLuminaires& group, bool x) {
  HV_ASSIGN(const float space, x ? group.SpaceX() : group.SpaceY());
  HV_ASSIGN(const std::int32_t count, x ? group.CountX() : group.CountY());
  return browser.SetValue(true, x ? "SIZEX" : "SIZEY", DerivedSize(space, count));
}

// Carries out one edit and reports through its status alone. Text, flag and whole-number keys are
// handled first and return; the figures share one conversion at the end. A key that matches
// nothing succeeds without changing anything.
hv::Status Apply(SheetGrid& browser, SheetHost& host, hv::GroupLuminaires& group, const QString& Key,
                 const QVariant& NewValue) {
  if (Key == "DESCRIPTION") {
    HV_ASSIGN(const QString text, AsText(browser, NewValue));
    HV_TRY(group.Description(ToEngineText(text)));
    return Relabel(host, kGroupText, group.Description(), group.ID());
  }
  if (Key == "ENABLED") {
    HV_ASSIGN(const bool on, AsBoolean(browser, NewValue));
    return group.Enabled(on);
  }
  if (Key == "COLOR") {
    HV_ASSIGN(const std::int32_t color, AsLong(browser, NewValue));
    return group.Color(color);
  }
  if (Key == "TYPE") {
    HV_ASSIGN(const std::int32_t type, AsLong(browser, NewValue));
    // Choosing the type the group already has ends here, which spares the rewriting of the sheet.
    // A real change refills the values, because visibility, labels and sizes all depend on the
    // type.
    if (type == group.Type()) return {};
    HV_TRY(group.Type(type));
    return FillGroupValues(browser, host, group, true, kDesignMode);
  }
  // The new value is not used: the point is taken from the STARTX and STARTY rows, which must be
  // filled in before this key is sent. STARTZ takes no part.
  if (Key == "START") {
    return WritePointFromRows(browser, "STARTX", "STARTY", group.StartPoint());
  }
  if (Key == "F" || Key == "MATRIX" || Key == "MATDES" || Key == "FMT") {
    HV_ASSIGN(const auto fixture, group.Fixture());
    // "F" is not a row of the table but the signal that a record stands ready in the rows. It is
    // read completely, then applied as one write.
    if (Key == "F") {
      HV_ASSIGN(const hv::selection::hvFixture chosen, ReadChosen(browser));
      return WriteLuminaire(*fixture, [&](hv::Fixture& f) { return mdlGlobal::TakeLuminaireRecord(f, chosen); });
    }
    // The rows follow only once the luminaire has accepted every write; after a refusal both the
    // luminaire and the other rows are as before.
    if (Key == "MATRIX") {
      HV_ASSIGN(const QString matrix, AsText(browser, NewValue));
      HV_TRY(WriteLuminaire(*fixture, [&](hv::Fixture& f) { return CutLoose(f, matrix); }));
      return ShowCutLoose(browser, *fixture);
    }
    if (Key == "MATDES") {
      HV_ASSIGN(const QString text, AsText(browser, NewValue));
      return fixture->Description(ToEngineText(text));
    }
    HV_ASSIGN(const std::int32_t format, AsEnumeration(browser, NewValue));
    return fixture->Format(static_cast<hv::hvMatrixFormat>(format));
  }
  // These three are whole numbers and so can't join the list of singles below. A count changes the
  // derived size of its own direction as well, while the plane affects the target rows alone.
  if (Key == "COUNTX" || Key == "COUNTY" || Key == "TARGETPLAN") {
    HV_ASSIGN(const std::int32_t value, AsLong(browser, NewValue));
    if (Key == "TARGETPLAN") {
      HV_TRY(group.TargetPlan(value));
    } else {
      HV_TRY(Key == "COUNTX" ? group.CountX(value) : group.CountY(value));
      HV_TRY(ShowSize(browser, group, Key == "COUNTX"));
    }
    return FillGroupTarget(browser, group, true, kDesignMode);
  }
  static const QStringList singles = {"SCALEOFFIXTUREBOX", "STARTX", "STARTY", "STARTZ", "SETBACK",
                                      "ROTATION", "SLOPE", "BANKING", "OFFSET", "SPACEX", "SPACEY",
                                      "FLUX", "MF", "AZIMUTH", "INCLINATION", "MROTATION",
                                      "TARGETPOSITION"};
  // This test comes before the conversion, so a key without a figure, such as a heading's, is not
  // refused because its value is no number.
  if (!singles.contains(Key)) return {};
  HV_ASSIGN(const float value, AsSingle(browser, NewValue));
  if (Key == "SCALEOFFIXTUREBOX") return group.ScaleOfFixtureBox(value);
  if (Key == "SETBACK") return group.SetBack(value);
  if (Key == "OFFSET") return group.Offset(value);
  // Flux and MF belong to the luminaire and have no bearing on where it aims, so the target rows
  // are left alone.
  if (Key == "FLUX" || Key == "MF") {
    HV_ASSIGN(const auto fixture, group.Fixture());
    return Key == "FLUX" ? fixture->Flux(value) : fixture->MF(value);
  }
  if (Key == "SPACEX" || Key == "SPACEY") {
    HV_TRY(Key == "SPACEX" ? group.SpaceX(value) : group.SpaceY(value));
    return ShowSize(browser, group, Key == "SPACEX");
  }
  // The keys left move the aiming line: the target rows follow.
  if (Key.startsWith("START")) {
    HV_ASSIGN(const auto start, group.StartPoint());
    HV_TRY(Key == "STARTX" ? start->x(value) : Key == "STARTY" ? start->y(value) : start->z(value));
  } else if (Key == "ROTATION") {
    HV_TRY(group.Orientation(value));
  } else if (Key == "SLOPE") {
    HV_TRY(group.Slope(value));
  } else if (Key == "BANKING") {
    HV_TRY(group.Banking(value));
  } else if (Key == "AZIMUTH" || Key == "INCLINATION" || Key == "MROTATION") {
    HV_ASSIGN(const auto fixture, group.Fixture());
    HV_TRY(Key == "AZIMUTH"       ? fixture->Azimuth(value)
           : Key == "INCLINATION" ? fixture->Inclination(value)
                                  : fixture->Rotation(value));
  } else {
    // TARGETPOSITION is the one key that can still arrive here. A key added to the list of singles
    // without a branch of its own would also land here and overwrite the target position.
    HV_TRY(group.TargetPosition(value));
  }
  return FillGroupTarget(browser, group, true, kDesignMode);
}

}  // namespace

void ModifyGroupProperty(SheetGrid& browser, SheetHost& host, hv::GroupLuminaires& group, const QString& Key,
                         const QVariant& NewValue, bool& Cancel) {
  // Apply has no access to Cancel; its status is handed to Conclude along with the key.
  Conclude(browser, host, Key, Apply(browser, host, group, Key, NewValue), Cancel);
}

}  // namespace mdlGroup
