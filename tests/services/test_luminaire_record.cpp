// The one way a chosen luminaire record goes into a project's luminaire: the
// final state for each kind of record and starting luminaire, and the
// refusals that leave the luminaire as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/text.h"
#include "varizove/services/luminaire_record.h"

namespace {

using hv::selection::hvFixture;
using mdlGlobal::RecordOfLuminaire;
using mdlGlobal::TakeLuminaireRecord;

// An unset text gives nullopt and not an empty string, so the tests can tell a name that was
// cleared from one stored as "".
std::optional<std::string> Stored(const hv::Text& text) {
  if (!text) return std::nullopt;
  return hv::Utf16ToUtf8(*text);
}

// Carries both a number and a file name, so a test can see which one is kept: with ID 412 the
// luminaire must store SR40-7 and no file name.
hvFixture CatalogueRecord() {
  hvFixture r;
  r.ID = 412;
  r.Number = "SR40-7";
  // The browser gives a catalogue record the file its number stands for.
  r.Filename = "/catalogue/ldt/SR40-7.ldt";
  r.Flux = 12.5f;  // klm
  r.MF = 0.8f;
  r.IP = 66;
  r.PC = 2;
  r.CC = 3;
  r.LDF = 0.9f;
  r.LMF = 0.85f;
  r.Description = "Street lantern 40";
  r.Source = "HPS 150 W";
  r.Wattage = 150;
  r.InclinationInLab = 5.0f;
  r.Fmt = hv::hvEULUMDATFormat;
  r.Catalog = "Roads 2024";
  r.Comment = "page 12";
  r.PictureName = "sr40.jpg";
  r.Category = 4;
  return r;
}

// The reverse of CatalogueRecord: with ID -1 the file name is the one kept, although Number is
// filled in too. Fields not set here keep their defaults and are compared as well, so a value left
// over from an earlier catalogue choice would show.
hvFixture FileRecord() {
  hvFixture r;
  r.ID = -1;
  r.Number = "park7";
  r.Filename = "/home/designer/photometry/park7.ies";
  r.Flux = 7.25f;  // typed by the user after choosing the file
  r.MF = 0.7f;
  r.Fmt = hv::hvIESFormat;
  r.Description = "Park bollard";
  return r;
}

// A luminaire as a project holds it after a catalogue choice, aimed.
std::shared_ptr<hv::Fixture> CatalogueLuminaire() {
  auto f = hv::Fixture::Create();
  // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not compile
  // in a function that returns a pointer.
  EXPECT_TRUE(TakeLuminaireRecord(*f, CatalogueRecord()).ok());
  EXPECT_TRUE(f->Azimuth(30.0f).ok());
  EXPECT_TRUE(f->Inclination(10.0f).ok());
  return f;
}

struct FinalState {
  const char* name;
  std::shared_ptr<hv::Fixture> (*start)();
  hvFixture record;
  std::optional<std::string> matrix, filename;
};

TEST(TakeLuminaireRecord, FinalStates) {
  // Captures nothing, so it converts to the plain function pointer that FinalState::start is.
  const auto fresh = [] { return hv::Fixture::Create(); };
  const FinalState cases[] = {
      {"catalogue record, new luminaire", fresh, CatalogueRecord(), "SR40-7", std::nullopt},
      {"file record, new luminaire", fresh, FileRecord(), std::nullopt, "/home/designer/photometry/park7.ies"},
      {"file record replacing a catalogue luminaire", CatalogueLuminaire, FileRecord(), std::nullopt,
       "/home/designer/photometry/park7.ies"},
  };
  for (const FinalState& c : cases) {
    SCOPED_TRACE(c.name);
    const auto f = c.start();
    // Read before the record is taken, since a later reading would only compare the result with
    // itself.
    const float azimuth = f->Azimuth(), inclination = f->Inclination();
    ASSERT_TRUE(TakeLuminaireRecord(*f, c.record).ok());
    // One photometry name: the other is cleared.
    EXPECT_EQ(Stored(f->StoredMatrix_()), c.matrix);
    EXPECT_EQ(Stored(f->StoredFilename_()), c.filename);
    // Every catalogue value is the record's, the flux in klm as given.
    const hvFixture& r = c.record;
    EXPECT_EQ(f->ID(), r.ID);
    EXPECT_EQ(f->Flux(), r.Flux);
    EXPECT_EQ(f->MF(), r.MF);
    EXPECT_EQ(f->IP(), r.IP);
    EXPECT_EQ(f->PC(), r.PC);
    EXPECT_EQ(f->CC(), r.CC);
    EXPECT_EQ(f->LDF(), r.LDF);
    EXPECT_EQ(f->LMF(), r.LMF);
    EXPECT_EQ(f->Wattage(), r.Wattage);
    EXPECT_FLOAT_EQ(f->InclinationInLab(), r.InclinationInLab);
    EXPECT_EQ(f->Format(), r.Fmt);
    EXPECT_EQ(f->Category(), r.Category);
    // value_or makes an unset text equal to an empty one, so a record without a source passes
    // whether the luminaire holds no text or "".
    EXPECT_EQ(Stored(f->Description()).value_or(""), r.Description);
    EXPECT_EQ(Stored(f->Source()).value_or(""), r.Source);
    EXPECT_EQ(Stored(f->Catalog()).value_or(""), r.Catalog);
    EXPECT_EQ(Stored(f->Comment()).value_or(""), r.Comment);
    EXPECT_EQ(Stored(f->Picture()).value_or(""), r.PictureName);
    // The aiming is the window's, not the record's.
    EXPECT_EQ(f->Azimuth(), azimuth);
    EXPECT_EQ(f->Inclination(), inclination);
  }
}

TEST(TakeLuminaireRecord, CatalogueRecordReplacingAFileLuminaireClearsTheFile) {
  const auto f = hv::Fixture::Create();
  ASSERT_TRUE(TakeLuminaireRecord(*f, FileRecord()).ok());
  ASSERT_TRUE(TakeLuminaireRecord(*f, CatalogueRecord()).ok());
  EXPECT_EQ(Stored(f->StoredMatrix_()), "SR40-7");
  EXPECT_EQ(Stored(f->StoredFilename_()), std::nullopt);
}

TEST(TakeLuminaireRecord, ARecordOfNoKindWithoutNamesLeavesThePhotometry) {
  const auto f = hv::Fixture::Create();
  ASSERT_TRUE(f->Matrix(hv::Utf8ToUtf16("SR40-7")).ok());
  // Both names stay empty and the ID keeps its default. Flux and MF are still written, so the test
  // separates keeping the photometry name from refusing the record.
  hvFixture none;
  none.Flux = 3.0f;
  none.MF = 0.9f;
  none.Fmt = hv::hvMATFormat;
  ASSERT_TRUE(TakeLuminaireRecord(*f, none).ok());
  EXPECT_EQ(Stored(f->StoredMatrix_()), "SR40-7");
  EXPECT_EQ(f->Flux(), 3.0f);
}

TEST(TakeLuminaireRecord, TheLuminairesOwnRecordWritesItAgainUnchanged) {
  const auto f = CatalogueLuminaire();
  const hvFixture before = RecordOfLuminaire(*f);
  EXPECT_EQ(before.Number, "SR40-7");
  EXPECT_EQ(before.Flux, 12.5f);
  ASSERT_TRUE(TakeLuminaireRecord(*f, before).ok());
  hvFixture after = RecordOfLuminaire(*f);
  // The inclination goes through the engine's radians: equal to a float's step.
  EXPECT_FLOAT_EQ(after.InclinationInLab, before.InclinationInLab);
  // This field was compared with a tolerance above; copying it over lets the remaining fields be
  // compared exactly in one step.
  after.InclinationInLab = before.InclinationInLab;
  EXPECT_EQ(after, before);
}

TEST(TakeLuminaireRecord, ARefusedRecordChangesNothing) {
  struct Refusal {
    const char* name;
    void (*spoil)(hvFixture&);
    hv::Code code;
  };
  const Refusal cases[] = {
      {"road format", [](hvFixture& r) { r.Fmt = hv::hvROADFormat; }, hv::Code::InvalidFormat},
      {"negative flux", [](hvFixture& r) { r.Flux = -1.0f; }, hv::Code::FluxNotValid},
      {"MF above 1", [](hvFixture& r) { r.MF = 1.5f; }, hv::Code::MFNotValid},
      {"catalogue record without number", [](hvFixture& r) { r.Number.clear(); }, hv::Code::MatrixNotDefined},
      {"file record without file",
       [](hvFixture& r) {
         // Undoes the ID of 9 given in the loop, so the record is of the file kind again. Its
         // number OTHER-1 does not stand in for the missing file.
         r.ID = -1;
         r.Filename.clear();
       },
       hv::Code::MatrixNotDefined},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const auto f = CatalogueLuminaire();
    const hvFixture before = RecordOfLuminaire(*f);
    // The base is a catalogue record whose values differ from the starting luminaire, such as flux
    // 7.25 against 12.5 and OTHER-1 against SR40-7. A refusal that came after some fields were
    // already written would therefore change the record compared below.
    hvFixture r = FileRecord();
    r.ID = 9;
    r.Number = "OTHER-1";
    c.spoil(r);
    EXPECT_EQ(TakeLuminaireRecord(*f, r).code(), c.code);
    EXPECT_EQ(RecordOfLuminaire(*f), before);
    EXPECT_EQ(Stored(f->StoredMatrix_()), "SR40-7");
  }
}

}  // namespace
