// The import fields as a model: the dependent lists, the lamp completion,
// the validity of an import and the search that fills the fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "catalog/keeper/import_fields.h"
#include "catalog/keeper/value_checks.h"
#include "keeper_test_util.h"
#include "support/temp_folder.h"

namespace {

using hv::keeper::ImportFields;

// These tests drive ImportFields without widgets, over a catalogue built from an SQL script in a
// temporary folder. Choices run down a chain: type, protector, reflector and setting each open the
// list of the next, while source and wattage together decide whether flux and LDF come from the
// catalogue or are open for typing. A search by matrix name fills the same fields from a stored
// row. The last test needs no catalogue: it checks that ReadTyped and ShowStored undo each other.
struct FieldsFixture {
  hvtest::TempFolder temp;
  std::filesystem::path db = temp.Path() / "Fixture.db";
  hv::catalog::Connection connection;
  FieldsFixture() {
    keeper_test::MakeCatalogue(db, "catalog/import_catalogue.sql");
    // A fatal ASSERT cannot be used in a constructor, so a failed open is recorded here but the
    // test goes on.
    EXPECT_TRUE(connection.Open(db).ok());
  }
};

TEST(KeeperImportFields, DependentListsOfferUnknownOnce) {
  FieldsFixture f;
  ImportFields fields(f.connection, true);
  fields.SetType("Nowhere");
  // A type the catalogue does not hold still offers "Unknown", so the chain can go on; the
  // reflector stays closed until a protector is set.
  EXPECT_EQ(fields.protector.items, QStringList{"Unknown"});
  EXPECT_TRUE(fields.protector.enabled);
  EXPECT_FALSE(fields.reflector.enabled);

  fields.SetType("Park");
  // Park already has a row whose protector is "Unknown" (LUM20 in the search test), which must not
  // be listed beside the one that is always offered.
  EXPECT_EQ(fields.protector.items.count("Unknown"), 1);
  EXPECT_EQ(fields.protector.items.size(), 2);
  fields.SetProtector("Opal");
  EXPECT_EQ(fields.reflector.items, QStringList({"Unknown", "R6"}));
  fields.SetReflector("R6");
  EXPECT_EQ(fields.setting.items, QStringList({"Unknown", "S3"}));
  // A new type empties what depended on the old one.
  fields.SetType("");
  EXPECT_FALSE(fields.protector.enabled);
  EXPECT_TRUE(fields.setting.items.isEmpty());
}

TEST(KeeperImportFields, LampCompletion) {
  FieldsFixture f;
  ImportFields fields(f.connection, true);
  ASSERT_FALSE(fields.FillSource());
  EXPECT_EQ(fields.source.items, QStringList({"CDO - 70 ", "SON-T - 150 "}));  // current lamps only
  // A matrix has to be chosen before the lamp, since without one the wattage is emptied, as the
  // end of this test shows.
  fields.matNumber = "lum1";
  // The list entry, trailing space included, is split into source and wattage, and the pair is
  // looked up for flux and LDF.
  fields.ClickLamp("SON-T - 150 ");
  EXPECT_EQ(fields.source.text, "SON-T");
  EXPECT_EQ(fields.wattage.text, "150");
  EXPECT_EQ(fields.flux.text, "15");
  EXPECT_EQ(fields.ldf.text, "0.9");
  EXPECT_FALSE(fields.flux.enabled);
  EXPECT_FALSE(fields.ldf.enabled);

  // An unknown lamp opens flux and LDF at 0; 40000 W is looked up like any other.
  fields.SetWattage("40000");
  // The source is still SON-T, so only the wattage made the lamp unknown: a lamp is known by both
  // together.
  EXPECT_TRUE(fields.flux.enabled);
  EXPECT_EQ(fields.flux.text, "0");
  EXPECT_EQ(fields.ldf.text, "0");

  // Without a chosen matrix the wattage is emptied.
  fields.matNumber.clear();
  fields.SetWattage("70");
  EXPECT_EQ(fields.wattage.text, "");
}

TEST(KeeperImportFields, ValidImportNeedsEveryMandatoryValue) {
  FieldsFixture f;
  struct Case {
    // Text of spaces alone counts as empty, and for the numbers a 0 counts as missing too.
    const char* field;
    QString value;
  } cases[] = {{"type", "  "},    {"protector", ""}, {"reflector", " "}, {"setting", ""}, {"source", "   "},
               {"wattage", "0"},  {"wattage", ""},   {"flux", "0"},      {"flux", ""},    {"ldf", "0"},
               {"ldf", ""}};
  // Every case starts from a fresh, complete set with one value spoilt, so a failure points to
  // that value alone.
  auto filled = [&] {
    auto fields = std::make_unique<ImportFields>(f.connection, true);
    fields->matNumber = "lum1";
    for (auto* m : {&fields->type, &fields->protector, &fields->reflector, &fields->setting}) m->text = "X";
    fields->source.text = "NEW";
    fields->wattage.text = "100";
    // 1000 is above the 300 klm the flux range ends at, yet the import counts as valid:
    // ValidImport does not hold the flux to its range.
    fields->flux.text = "1000";
    fields->ldf.text = "0,8";
    return fields;
  };
  EXPECT_TRUE(filled()->ValidImport());
  for (const Case& c : cases) {
    auto fields = filled();
    // A name that matches none of these falls through to the LDF, so a misspelt case would spoil
    // the wrong field without notice.
    hv::keeper::ModelField* target = QString(c.field) == "type"        ? &fields->type
                                     : QString(c.field) == "protector" ? &fields->protector
                                     : QString(c.field) == "reflector" ? &fields->reflector
                                     : QString(c.field) == "setting"   ? &fields->setting
                                     : QString(c.field) == "source"    ? &fields->source
                                     : QString(c.field) == "wattage"   ? &fields->wattage
                                     : QString(c.field) == "flux"      ? &fields->flux
                                                                       : &fields->ldf;
    target->text = c.value;
    EXPECT_FALSE(fields->ValidImport()) << c.field << " '" << c.value.toStdString() << "'";
  }
}

TEST(KeeperImportFields, OutsideMaintainerModeSourceAndWattageAreClosed) {
  FieldsFixture f;
  ImportFields user(f.connection, false);
  EXPECT_FALSE(user.SourceTakesKeys());
  EXPECT_FALSE(user.wattage.enabled);
  // Set against the expected value first, so that the check below shows ClearImportFiles putting
  // it back.
  user.competitor = false;
  user.ClearImportFiles();
  EXPECT_TRUE(user.competitor);
  ImportFields maintainer(f.connection, true);
  EXPECT_TRUE(maintainer.SourceTakesKeys());
  maintainer.ClearImportFiles();
  EXPECT_FALSE(maintainer.competitor);
}

TEST(KeeperImportFields, SearchFillsTheFieldsByWholeName) {
  FieldsFixture f;
  ImportFields fields(f.connection, true);
  // The categories must be loaded before the search, because the row's flags are shown as chosen
  // entries of this list.
  ASSERT_FALSE(fields.FillCategories());
  const auto error = fields.LookDBMatrix(3, "LUM20", false);
  ASSERT_FALSE(error) << error->toStdString();
  EXPECT_EQ(fields.matNumber, "LUM20");
  EXPECT_EQ(fields.type.text, "Park");
  EXPECT_EQ(fields.protector.text, "Unknown");
  EXPECT_EQ(fields.reflector.text, "R5");
  EXPECT_EQ(fields.setting.text, "S2");
  EXPECT_EQ(fields.source.text, "CDO");
  EXPECT_EQ(fields.wattage.text, "70");
  EXPECT_EQ(fields.flux.text, "6.6");
  EXPECT_FALSE(fields.flux.enabled);
  EXPECT_EQ(fields.incLabo.text, "5");
  EXPECT_EQ(fields.picture.text, "park.jpg");
  EXPECT_TRUE(fields.picture.path.isEmpty());
  EXPECT_EQ(fields.ip, 2);
  EXPECT_EQ(fields.length.text, "2");
  EXPECT_EQ(fields.height.text, "0.25");
  // 5 is 1 + 4: the first and third categories are chosen and the second is not.
  EXPECT_EQ(fields.Flags(), 5);
  EXPECT_TRUE(fields.categories[0].chosen);
  EXPECT_FALSE(fields.categories[1].chosen);
  EXPECT_TRUE(fields.categories[2].chosen);
  EXPECT_TRUE(fields.importEnabled);

  // lum2 is not lum20; lum7's lamp is missing: nothing is found.
  for (const char* name : {"lum2", "lum7"}) {
    ImportFields empty(f.connection, true);
    // Finding nothing is not an error, so the result is empty here as well and only the fields
    // tell the two apart.
    ASSERT_FALSE(empty.LookDBMatrix(3, name, false));
    EXPECT_EQ(empty.type.text, "") << name;
  }
}

// A field takes back what it shows: every value a decimal field takes typed
// (a sweep over its range in steps of its last decimal) is stored as the
// single the C library reads from the typed text, shows with no more
// decimals than the field takes, and that text read again is the same
// single; one decimal fewer would give another single.
TEST(KeeperImportFields, WhatAFieldShowsItTakesBack) {
  using hv::keeper::ValueRange;
  struct Sweep {
    const ValueRange* range;
    // With three decimals 1000000000 stands for 1000000 and 300000 for 300; with two, 100 stands
    // for 1.
    std::int64_t last;  // the largest value in units of the last decimal
    std::int64_t step;
  };
  // The steps 9973 and 7 share no factor with 10, so the last decimal runs through every digit
  // while the sweep stays short.
  const Sweep sweeps[] = {{&hv::keeper::kDimensionRange, 1000000000, 9973},
                          {&hv::keeper::kFluxKlmRange, 300000, 7},
                          {&hv::keeper::kLdfRange, 100, 1}};
  for (const Sweep& sweep : sweeps) {
    const int decimals = sweep.range->decimals;
    for (std::int64_t units = sweep.step; units <= sweep.last; units += sweep.step) {
      // For example, 9973 units with three decimals become "9.973"; the fixed format rounds away
      // the error of the division.
      const QString typed = QString::number(static_cast<double>(units) / std::pow(10.0, decimals), 'f', decimals);
      QString refusal;
      const auto value = hv::keeper::ReadTyped(typed, QLatin1Char('.'), *sweep.range, "F", nullptr, refusal);
      ASSERT_TRUE(value) << typed.toStdString() << ": " << refusal.toStdString();
      // Read straight from the text to a single, as the reference for the value ReadTyped returns.
      const float single = std::strtof(typed.toLatin1().constData(), nullptr);
      ASSERT_EQ(static_cast<float>(*value), single) << typed.toStdString();
      const QString shown = hv::keeper::ShowStored(*value, *sweep.range, QLatin1Char('.'));
      const qsizetype point = shown.indexOf(QLatin1Char('.'));
      const int shownDecimals = point < 0 ? 0 : static_cast<int>(shown.size() - point - 1);
      ASSERT_LE(shownDecimals, decimals) << typed.toStdString() << " shows " << shown.toStdString();
      ASSERT_EQ(std::strtof(shown.toLatin1().constData(), nullptr), single) << shown.toStdString();
      const auto again = hv::keeper::ReadTyped(shown, QLatin1Char('.'), *sweep.range, "F", nullptr, refusal);
      ASSERT_TRUE(again && static_cast<float>(*again) == single) << shown.toStdString();
      if (shownDecimals > 0) {
        // Shows that the text is as short as it can be. The single 16777.216796875, for example,
        // needs "16777.217", since "16777.22" reads as 16777.220703125.
        const QString fewer = QString::number(static_cast<double>(single), 'f', shownDecimals - 1);
        ASSERT_NE(std::strtof(fewer.toLatin1().constData(), nullptr), single) << shown.toStdString();
      }
    }
  }
}

}  // namespace
