#include <gtest/gtest.h>

#include <filesystem>

#include "base/storage/compound_file.h"
#include "project/test_project_support.h"
#include "support/shell.h"
#include "support/temp_folder.h"

using hv::Code;
using hv::Project;
using hvtest::ByteBuilder;
using hvtest::Bytes;
using hvtest::LinearGrid;
using hvtest::ProjectFixture;
using hvtest::ReadBytes;
using hvtest::Shell;
using hvtest::StandInMakers;
using hvtest::WriteBytes;

namespace fs = std::filesystem;

namespace {

std::string Data(const std::string& name) {
  return std::string(HV_TEST_DATA) + "/project/files/" + name;
}

hv::Text TextOf(const fs::path& p) { return hv::Text(hv::Utf8ToUtf16(p.string())); }

// A project stream as the project writes it.
Bytes StreamOf(Project& project) { return hvtest::Saved(project); }

// A compound file holding `contents` as IProject/Contents (and, when asked, an
// IConstraints storage beside it).
void MakeProjectFile(const fs::path& p, const Bytes& contents, bool withConstraints = false) {
  auto file = hv::storage::CompoundFile::Create(p);
  ASSERT_TRUE(file.ok());
  auto storage = file->CreateStorage(u"IProject");
  ASSERT_TRUE(storage.ok());
  ASSERT_TRUE(storage->WriteStream(u"Contents", contents).ok());
  if (withConstraints) {
    auto other = file->CreateStorage(u"IConstraints");
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other->WriteStream(u"Contents", Bytes{1, 2, 3}).ok());
  }
  ASSERT_TRUE(file->Commit().ok());
}

Bytes ContentsOf(const fs::path& p) {
  auto file = hv::storage::CompoundFile::Open(p);
  EXPECT_TRUE(file.ok());
  if (!file.ok()) return {};
  auto storage = file->OpenStorage(u"IProject");
  EXPECT_TRUE(storage.ok());
  if (!storage.ok()) return {};
  return storage->ReadStream(u"Contents").value_or(Bytes());
}

// The head every stream of a new, free, empty project starts with.
ByteBuilder NewProjectHead() {
  ByteBuilder b;
  b.Text(u"1.0.4").NullText().NullText().NullText().I32(1).I32(1).I32(0);
  for (float v : {-100.0f, 0.0f, 0.0f, 100.0f, 100.0f, 100.0f}) b.F32(v);
  return b;
}

class ProjectFile : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    settings().Unit(hv::hvMeter).ignore();
    project = Project::Create();
  }
  fs::path Path(const std::string& name) const { return temp_.Path() / name; }

  // A project with something in every collection.
  std::shared_ptr<Project> Filled() {
    auto p = Project::Create();
    EXPECT_TRUE(p->Description(hv::T("Harbour")).ok());
    EXPECT_TRUE(p->ShortDescription(hv::Text(u"")).ok());
    EXPECT_TRUE(p->AverageMethod(hv::hvWeightedAverage).ok());
    EXPECT_TRUE(p->SetLimitsByDefault(-5, -5, 0, 50, 60, 20).ok());
    auto configuration = p->Configurations()->Add().value();
    EXPECT_TRUE(configuration->Description(hv::T("All")).ok());
    auto group = configuration->GroupsLuminaires()->Add().value();
    EXPECT_TRUE(group->Type(hv::hvLinearGroup).ok());
    EXPECT_TRUE(p->Configurations()->Add().ok());
    auto grid = LinearGrid(*p, 1, 4, 2.5f);
    EXPECT_TRUE(grid->MF(0.75f).ok());
    EXPECT_TRUE(p->Cameras()->Add().value()->SetPosition(1, 2, 3).ok());
    EXPECT_TRUE(p->Masks()->Add().ok());
    EXPECT_TRUE(p->Obstructs()->Add().value()->Type(hv::hvBoxObstruct).ok());
    EXPECT_TRUE(p->Observers()->Add().ok());
    auto shape = p->Shapes()->Add().value();
    EXPECT_TRUE(shape->Type(hv::hvCircularShape).ok());
    EXPECT_TRUE(shape->Radius(4).ok());
    EXPECT_TRUE(p->Walls()->Add().value()->Description(hv::T("A")).ok());
    EXPECT_TRUE(p->Extras()->Count(1).ok());
    return p;
  }

 private:
  hvtest::TempFolder temp_;
};

}  // namespace

// --- The Contents stream ------------------------------------------------------------------------

TEST_F(ProjectFile, StreamOfANewProject) {
  const Bytes expected = NewProjectHead()
                             .I32(0)                                   // no standard
                             .I32(0)                                   // grids
                             .I32(0).I32(0).I32(0).I32(0).I32(0).I32(0)  // configurations .. shapes
                             .I32(0)                                   // extras
                             .I32(0)                                   // no batch
                             .I32(0)                                   // walls
                             .bytes();
  ASSERT_TRUE(project->Changed(true).ok());
  EXPECT_EQ(StreamOf(*project), expected);
  EXPECT_FALSE(project->Changed());  // a stream save ends unchanged
  // 2 x characters + 6 per text, absent ones as empty.
  EXPECT_EQ(project->GetSizeMax(), expected.size() + 6);
  EXPECT_EQ(hv::ModuleVersion(), hv::T("1.0.4"));

  // An empty description differs from an absent one in the stream as well.
  ASSERT_TRUE(project->Description(hv::Text(u"")).ok());
  const Bytes withEmpty = StreamOf(*project);
  EXPECT_EQ(Bytes(withEmpty.begin() + 16, withEmpty.begin() + 22), (Bytes{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(withEmpty.size(), expected.size() + 2);
}

TEST_F(ProjectFile, EstimateIsAnUpperBound) {
  auto p = Filled();
  ASSERT_TRUE(p->HasABatch(true).ok());
  EXPECT_GE(p->GetSizeMax(), StreamOf(*p).size());
  ASSERT_TRUE(p->IsAStandard(true).ok());
  EXPECT_GE(p->GetSizeMax(), StreamOf(*p).size());
}

// Streams of every layout, written from the field tables by make_contents.py.
TEST_F(ProjectFile, ReadsEveryLayoutWithItsGates) {
  struct Case {
    const char* file;
    const char16_t* version;
    hv::hvAverageMethod average;
    int grids, walls;
    float mf;
  };
  for (const Case& c : {Case{"contents_1_0_0.bin", u"1.0.0", hv::hvArithmeticAverage, 0, 0, 0},
                        Case{"contents_1_0_1.bin", u"1.0.1", hv::hvWeightedAverage, 0, 0, 0},
                        Case{"contents_1_0_2.bin", u"1.0.2", hv::hvWeightedAverage, 0, 2, 0},
                        Case{"contents_1_0_3.bin", u"1.0.3", hv::hvWeightedAverage, 1, 2, 1.0f},
                        Case{"contents_1_0_4.bin", u"1.0.4", hv::hvWeightedAverage, 1, 2, 0.8f}}) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = ReadBytes(Data(c.file));
    ASSERT_FALSE(bytes.empty());
    auto p = Project::Create();
    ASSERT_TRUE(hvtest::LoadFrom(*p, bytes).ok());
    EXPECT_EQ(p->Version(), hv::Text(c.version));
    EXPECT_EQ(hv::ModuleVersion(), hv::Text(c.version));
    EXPECT_EQ(p->Description(), hv::T("Ring road"));
    EXPECT_EQ(p->ShortDescription(), hv::T("R1"));
    EXPECT_FALSE(p->Owner().has_value());
    EXPECT_EQ(p->InterpolationMethod(), hv::hvQuadraticAndLinearInterpolation);
    EXPECT_EQ(p->AverageMethod(), c.average);
    EXPECT_EQ(p->Unit(), hv::hvFeet);
    EXPECT_FLOAT_EQ(*p->LimitByDefault(hv::xMin), -50);
    EXPECT_FLOAT_EQ(*p->LimitByDefault(hv::zMax), 40);
    EXPECT_FALSE(p->IsAStandard());
    EXPECT_FALSE(p->HasABatch());

    auto configuration = p->Configurations()->Item(0).value();
    EXPECT_EQ(configuration->Description(), hv::T("Night"));
    EXPECT_FALSE(configuration->Enabled());
    auto camera = p->Cameras()->Item(0).value();
    EXPECT_EQ(camera->Description(), hv::T("Gate"));
    EXPECT_FLOAT_EQ(camera->ScaleOfObject(), 2.5f);
    EXPECT_FLOAT_EQ(camera->z(), 5);
    auto shape = p->Shapes()->Item(0).value();
    EXPECT_EQ(shape->ID(), 4);
    EXPECT_EQ(*shape->Count(), 3);
    EXPECT_FLOAT_EQ(*shape->y(2), 5);
    EXPECT_TRUE(shape->Filled());

    ASSERT_EQ(p->Walls()->Count(), c.walls);
    if (c.walls) {
      EXPECT_EQ(p->Walls()->Item(0).value()->Description(), hv::T("East"));
      EXPECT_EQ(p->Walls()->Item(1).value()->ID(), 5);
      EXPECT_FALSE(p->Walls()->Item(1).value()->Enabled());
    }
    ASSERT_EQ(p->Grids()->Count(), c.grids);
    if (c.grids) {
      auto grid = p->Grids()->Item(0).value();
      EXPECT_EQ(grid->Description(), hv::T("Axis"));
      EXPECT_EQ(*grid->Count(), 5);
      EXPECT_FLOAT_EQ(*grid->MF(), c.mf);
      EXPECT_FLOAT_EQ(*grid->x(hv::hvGlobalSystem, 4), 11);  // 1 + 4 x 2.5
      EXPECT_EQ(hvtest::Slots(*grid), 1);                    // one configuration
      EXPECT_EQ(hvtest::Radials(*grid), 1);                  // one camera
    }
  }
}

TEST_F(ProjectFile, StreamWithoutAVersionIsTheOldestLayout) {
  ByteBuilder b;
  b.NullText().NullText().Text(u"x").NullText().I32(1).I32(0);  // no AverageMethod
  for (int i = 0; i < 6; ++i) b.F32(static_cast<float>(i < 3 ? -i - 1 : i));
  b.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);  // to the batch flag
  ASSERT_TRUE(project->AverageMethod(hv::hvWeightedAverage).ok());
  ASSERT_TRUE(hvtest::LoadFrom(*project, b.bytes()).ok());
  EXPECT_FALSE(project->Version().has_value());
  EXPECT_EQ(hv::ModuleVersion(), hv::Text(u""));
  EXPECT_EQ(project->ShortDescription(), hv::T("x"));
  EXPECT_EQ(project->AverageMethod(), hv::hvArithmeticAverage);
  // A cut anywhere fails cleanly.
  for (std::size_t cut = 0; cut < b.bytes().size(); ++cut) {
    Bytes part(b.bytes().begin(), b.bytes().begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(hvtest::LoadFrom(*Project::Create(), part), Code::E_FAIL) << cut;
  }
}

// A "1.0.0" standard project took the weighted average for BS3 and the
// arithmetic one for the others; reading it keeps those averages.
TEST_F(ProjectFile, OldestLayoutKeepsTheAverageItImplied) {
  for (auto [type, average] : {std::pair{hv::hvBS3Standard, hv::hvWeightedAverage},
                               std::pair{hv::hvCENStandard, hv::hvArithmeticAverage}}) {
    ByteBuilder b;
    b.Text(u"1.0.0").NullText().NullText().NullText().I32(1).I32(0);
    for (int i = 0; i < 6; ++i) b.F32(static_cast<float>(i));
    b.I32(1).I32(type).I32(hvtest::StandInStandard::kMarker);
    b.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
    auto p = Project::Create();
    ASSERT_TRUE(hvtest::LoadFrom(*p, b.bytes()).ok());
    EXPECT_TRUE(p->IsAStandard());
    EXPECT_EQ(p->AverageMethod(), average);
  }
}

TEST_F(ProjectFile, ReadingAStandardProjectGeneratesIt) {
  auto source = Project::Create();
  ASSERT_TRUE(source->IsAStandard(true).ok());
  ASSERT_TRUE(source->HasABatch(true).ok());
  LinearGrid(*source, 0, 2, 1);  // not in the stream: the standard makes its own
  const Bytes bytes = StreamOf(*source);

  auto sink = Connect();
  ASSERT_TRUE(hvtest::LoadFrom(*project, bytes).ok());
  ASSERT_TRUE(project->IsAStandard());
  EXPECT_TRUE(project->HasABatch());
  auto standard = StandInMakers::Made().back();
  EXPECT_EQ(standard->ParentObject(), project.get());
  EXPECT_EQ(standard->validations, 1);
  EXPECT_EQ(standard->generations, std::vector<bool>{false});
  ASSERT_EQ(project->Grids()->Count(), 1);
  EXPECT_EQ(project->Grids()->Item(0).value()->Description(), hv::T("lane"));
  EXPECT_EQ(sink->Count("ValidateAfterGenerate TRUE"), 1);
  EXPECT_EQ(sink->Count("StandardGridDescription"), 1);

  // A standard that does not validate loads all the same, without grids or event.
  StandInMakers::ValidateAnswer() = Code::SpacingInvalid;
  auto quiet = Project::Create();
  auto quietSink = std::make_shared<hvtest::RecordingSink>();
  quiet->Events().Advise(quietSink);
  ASSERT_TRUE(hvtest::LoadFrom(*quiet, bytes).ok());
  EXPECT_TRUE(quiet->IsAStandard());
  EXPECT_EQ(quiet->Grids()->Count(), 0);
  EXPECT_EQ(quietSink->Count("ValidateAfterGenerate"), 0);

  // Read back as a free project, the standard and the batch go.
  ASSERT_TRUE(hvtest::LoadFrom(*project, StreamOf(*Project::Create())).ok());
  EXPECT_FALSE(project->IsAStandard());
  EXPECT_FALSE(project->HasABatch());
  EXPECT_FALSE(standard->HasParent_());
}

TEST_F(ProjectFile, StreamsWithAStandardOrABatchNeedTheirMakers) {
  auto source = Project::Create();
  ASSERT_TRUE(source->HasABatch(true).ok());
  const Bytes bytes = StreamOf(*source);
  auto batchMaker = hv::SetBatchMaker(nullptr);
  EXPECT_EQ(hvtest::LoadFrom(*project, bytes), Code::E_NOTIMPL);
  hv::SetBatchMaker(batchMaker);
}

// Children always follow the layout that the project in front of them declares.
TEST_F(ProjectFile, ChildrenFollowTheProjectLayout) {
  auto old = Project::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*old, ReadBytes(Data("contents_1_0_2.bin"))).ok());
  EXPECT_EQ(hv::ModuleVersion(), hv::T("1.0.2"));
  auto fresh = Project::Create();
  ASSERT_TRUE(LinearGrid(*fresh, 0, 3, 1)->MF(0.5f).ok());
  auto back = Project::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*back, StreamOf(*fresh)).ok());
  EXPECT_FLOAT_EQ(*back->Grids()->Item(0).value()->MF(), 0.5f);
  // The old project itself is written in the current layout too.
  const Bytes rewritten = StreamOf(*old);
  auto again = Project::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*again, rewritten).ok());
  EXPECT_EQ(again->Version(), hv::T("1.0.4"));
  EXPECT_EQ(again->Walls()->Count(), 2);
  EXPECT_EQ(old->Version(), hv::T("1.0.2"));  // until it is saved to a file
}

TEST_F(ProjectFile, DamagedStreamsFailCleanly) {
  auto p = Filled();
  ASSERT_TRUE(p->HasABatch(true).ok());
  const Bytes good = StreamOf(*p);
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    Bytes part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(hvtest::LoadFrom(*Project::Create(), part), Code::E_FAIL) << cut;
  }
  // Counts and bytes changed at random: the reader may accept or refuse, never
  // crash.
  const Bytes& base = good;
  std::uint32_t x = 12345;
  for (int round = 0; round < 400; ++round) {
    Bytes bad = base;
    for (int k = 0; k < 3; ++k) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      bad[x % bad.size()] = static_cast<std::uint8_t>(x >> 24);
    }
    hvtest::LoadFrom(*Project::Create(), bad).ignore();
  }
}

// --- Save and Load ------------------------------------------------------------------------------

TEST_F(ProjectFile, SaveThenLoad) {
  auto p = Filled();
  const fs::path file = Path("harbour.lpf");
  ASSERT_TRUE(p->Save(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
  EXPECT_EQ(p->Filename(), TextOf(file));
  EXPECT_FALSE(p->Changed());
  EXPECT_EQ(settings().LastFileError(), TextOf(file));
  const Bytes contents = ContentsOf(file);
  EXPECT_EQ(contents, StreamOf(*p));

  auto sink = Connect();
  ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
  EXPECT_EQ(project->Filename(), TextOf(file));
  EXPECT_FALSE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  EXPECT_TRUE(project->Grids()->Recalculate());
  EXPECT_EQ(project->Description(), hv::T("Harbour"));
  EXPECT_EQ(project->ShortDescription(), hv::Text(u""));
  EXPECT_EQ(project->AverageMethod(), hv::hvWeightedAverage);
  EXPECT_EQ(project->Configurations()->Count(), 2);
  EXPECT_EQ(project->Walls()->Item(0).value()->Description(), hv::T("A"));
  EXPECT_FLOAT_EQ(*project->Grids()->Item(0).value()->MF(), 0.75f);
  EXPECT_EQ(hvtest::Slots(*project->Observers()->Item(0).value()), 2);

  // Saved again, byte for byte the same.
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat).ok());  // to its own file
  EXPECT_EQ(ContentsOf(file), contents);
  const fs::path copy = Path("copy.lpf");
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, TextOf(copy)).ok());
  EXPECT_EQ(ContentsOf(copy), contents);
  EXPECT_EQ(project->Filename(), TextOf(copy));
}

TEST_F(ProjectFile, OldFileSavedAndReloaded) {
  const fs::path file = Path("old.lpf");
  MakeProjectFile(file, ReadBytes(Data("contents_1_0_1.bin")));
  ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
  EXPECT_EQ(project->Version(), hv::T("1.0.1"));
  ASSERT_TRUE(project->Walls()->Add().value()->Description(hv::T("new")).ok());
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat).ok());
  EXPECT_EQ(project->Version(), hv::T("1.0.4"));

  auto back = Project::Create();
  ASSERT_TRUE(back->Load(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
  EXPECT_EQ(back->Version(), hv::T("1.0.4"));
  EXPECT_EQ(back->AverageMethod(), hv::hvWeightedAverage);
  EXPECT_EQ(back->Description(), hv::T("Ring road"));
  EXPECT_EQ(back->Walls()->Item(0).value()->Description(), hv::T("new"));  // not dropped
  EXPECT_EQ(StreamOf(*back), StreamOf(*project));

  // A "1.0.0" BS3 road keeps its weighted averages through a save.
  ByteBuilder b;
  b.Text(u"1.0.0").NullText().NullText().NullText().I32(1).I32(0);
  for (int i = 0; i < 6; ++i) b.F32(static_cast<float>(i));
  b.I32(1).I32(hv::hvBS3Standard).I32(hvtest::StandInStandard::kMarker);
  b.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
  const fs::path bs3 = Path("bs3.lpf");
  MakeProjectFile(bs3, b.bytes());
  auto road = Project::Create();
  ASSERT_TRUE(road->Load(hv::hvCompoundProjectFileFormat, TextOf(bs3)).ok());
  ASSERT_TRUE(road->Save(hv::hvCompoundProjectFileFormat).ok());
  auto reloaded = Project::Create();
  ASSERT_TRUE(reloaded->Load(hv::hvCompoundProjectFileFormat, TextOf(bs3)).ok());
  EXPECT_EQ(reloaded->AverageMethod(), hv::hvWeightedAverage);
}

TEST_F(ProjectFile, FormatsAndNames) {
  const hv::Text name = TextOf(Path("x.lpf"));
  EXPECT_EQ(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(u"")), Code::E_INVALIDARG);
  EXPECT_EQ(project->Save(hv::hvCompoundProjectFileFormat), Code::E_INVALIDARG);
  EXPECT_EQ(project->Save(hv::hvASCIIProjectFileFormat, name), Code::E_NOTIMPL);
  EXPECT_EQ(settings().LastFileError(), name);  // handed over before anything else
  EXPECT_EQ(project->Save(3, name), Code::E_INVALIDARG);
  EXPECT_EQ(project->Load(hv::hvASCIIProjectFileFormat, name), Code::E_NOTIMPL);
  EXPECT_EQ(project->Load(0, name), Code::E_INVALIDARG);
  EXPECT_FALSE(fs::exists(Path("x.lpf")));
  EXPECT_FALSE(project->Filename().has_value());
}

TEST_F(ProjectFile, LoadFailuresSayWhatWentWrong) {
  auto p = Filled();
  const fs::path good = Path("good.lpf");
  ASSERT_TRUE(p->Save(hv::hvCompoundProjectFileFormat, TextOf(good)).ok());
  ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, TextOf(good)).ok());
  const Bytes before = StreamOf(*project);

  const fs::path plain = Path("plain.lpf");
  WriteBytes(plain, Bytes(600, 'x'));
  const fs::path foreign = Path("foreign.lpf");
  {
    auto file = hv::storage::CompoundFile::Create(foreign);
    ASSERT_TRUE(file.ok());
    ASSERT_TRUE(file->CreateStorage(u"IConstraints").ok());
    ASSERT_TRUE(file->Commit().ok());
  }
  struct Case {
    fs::path file;
    Code code;
  };
  for (const Case& c : {Case{Path("missing.lpf"), Code::STG_E_FILENOTFOUND},
                        Case{plain, Code::STG_E_INVALIDHEADER},
                        Case{foreign, Code::STG_E_PATHNOTFOUND}}) {
    EXPECT_EQ(project->Load(hv::hvCompoundProjectFileFormat, TextOf(c.file)), c.code) << c.file;
    EXPECT_EQ(StreamOf(*project), before);  // nothing was read
    EXPECT_EQ(project->Filename(), TextOf(good));
  }
  EXPECT_EQ(project->Load(hv::hvCompoundProjectFileFormat, hv::Text()), Code::STG_E_FILENOTFOUND);

  // A project file whose stream is cut short is damaged.
  const fs::path cut = Path("cut.lpf");
  Bytes contents = ContentsOf(good);
  contents.resize(contents.size() / 2);
  MakeProjectFile(cut, contents);
  EXPECT_EQ(project->Load(hv::hvCompoundProjectFileFormat, TextOf(cut)), Code::E_FAIL);
  EXPECT_EQ(project->Filename(), TextOf(good));
}

// Result slots are made once every collection is read: when they cannot be
// had, the load fails like any other failed read, not with slotless grids.
TEST_F(ProjectFile, ResultSlotsThatCannotBeMadeFailTheLoad) {
  const fs::path file = Path("slots.lpf");
  ASSERT_TRUE(Filled()->Save(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
  struct NoResultStorage {
    NoResultStorage() { hv::Grid::resultValuesLimit = 0; }
    ~NoResultStorage() { hv::Grid::resultValuesLimit = static_cast<std::size_t>(-1); }
  };
  {
    // The grid is read while the project has no configuration (an empty block
    // is still had); the two configurations read after it ask for more.
    NoResultStorage none;
    EXPECT_EQ(project->Load(hv::hvCompoundProjectFileFormat, TextOf(file)), Code::E_OUTOFMEMORY);
    EXPECT_FALSE(project->Filename().has_value());
  }
  ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
  EXPECT_EQ(hvtest::Slots(*project->Grids()->Item(0).value()), 2);
}

TEST_F(ProjectFile, SavingKeepsOtherStoragesAndIsAtomic) {
  const fs::path file = Path("shared.lpf");
  MakeProjectFile(file, Bytes{9, 9, 9}, /*withConstraints=*/true);
  ASSERT_TRUE(project->Description(hv::T("Quay")).ok());
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
  const auto [status, out] =
      Shell("/usr/bin/python3 '" + Data("check_lpf.py") + "' '" + file.string() + "'");
  ASSERT_EQ(status, 0) << out;
  const std::string contentsLine =
      "F IProject/Contents " + std::to_string(StreamOf(*project).size()) + "\n";
  EXPECT_EQ(out, "D IConstraints\n"
                 "D IProject\n"
                 "F IConstraints/Contents 3\n" +
                     contentsLine +
                     "version=1.0.4\n"
                     "description=Quay\n"
                     "short=<absent>\n"
                     "owner=<absent>\n"
                     "interpolation=1\n"
                     "average=1\n"
                     "unit=0\n"
                     "limits=-100 0 0 100 100 100\n"
                     "standard=0\n");

  // A save that fails leaves the file as it was, and the project changed.
  const fs::path broken = Path("broken.lpf");
  Bytes damaged = ReadBytes(file);
  damaged.resize(700);  // the signature stays, the insides are gone
  WriteBytes(broken, damaged);
  ASSERT_TRUE(project->Owner(hv::T("me")).ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, TextOf(broken)).failed());
  EXPECT_EQ(ReadBytes(broken), damaged);
  EXPECT_TRUE(project->Changed());
  EXPECT_EQ(project->Filename(), TextOf(file));
  EXPECT_EQ(project->Save(hv::hvCompoundProjectFileFormat, TextOf(Path("no/such/folder.lpf"))),
            Code::STG_E_PATHNOTFOUND);
  EXPECT_TRUE(project->Changed());
}

// --- Copies -------------------------------------------------------------------------------------

TEST_F(ProjectFile, CloneIsByteIdentical) {
  auto p = Filled();
  ASSERT_TRUE(p->Changed(true).ok());
  ASSERT_TRUE(p->Recalculate(false).ok());
  auto clone = p->Clone().value();
  EXPECT_FALSE(p->Changed());  // the copy went through a save
  EXPECT_FALSE(clone->Changed());
  EXPECT_FALSE(clone->Recalculate());
  EXPECT_EQ(StreamOf(*clone), StreamOf(*p));
  EXPECT_NE(clone->Grids()->Item(0).value(), p->Grids()->Item(0).value());
  EXPECT_EQ(p->CopyTo(nullptr), Code::E_POINTER);
}

TEST_F(ProjectFile, CopyTo) {
  const fs::path file = Path("target.lpf");
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
  auto source = Project::Create();
  ASSERT_TRUE(source->IsAStandard(true).ok());
  ASSERT_TRUE(source->Description(hv::T("road")).ok());
  auto sink = Connect();
  ASSERT_TRUE(source->CopyTo(project.get()).ok());
  EXPECT_TRUE(project->IsAStandard());
  EXPECT_NE(project->Standard().value(), source->Standard().value());
  EXPECT_EQ(project->Grids()->Count(), 1);  // generated from the copied standard
  EXPECT_EQ(sink->Count("ValidateAfterGenerate TRUE"), 1);
  // Last, the source's flags through the target's own puts.
  ASSERT_GE(sink->log.size(), 2u);
  EXPECT_EQ(sink->log[sink->log.size() - 2], "Changed FALSE");
  EXPECT_EQ(sink->log.back(), "Recalculate TRUE");
  EXPECT_EQ(project->Description(), hv::T("road"));
  EXPECT_EQ(project->Filename(), TextOf(file));  // the target keeps its own file
}

TEST_F(ProjectFile, CopyPartialTo) {
  auto source = Project::Create();
  ASSERT_TRUE(source->SetLimitsByDefault(200, 0, 0, 300, 100, 100).ok());
  ASSERT_TRUE(source->Owner(hv::T("City")).ok());
  ASSERT_TRUE(source->AverageMethod(hv::hvWeightedAverage).ok());
  project->ResetRecalculate(false);
  ASSERT_TRUE(source->CopyPartialTo(project.get()).ok());
  const float expected[] = {-100, 0, 0, 300, 100, 100};
  for (int t = hv::xMin; t <= hv::zMax; ++t)
    EXPECT_FLOAT_EQ(*project->LimitByDefault(t), expected[t]) << t;
  EXPECT_EQ(project->Owner(), hv::T("City"));
  EXPECT_EQ(project->AverageMethod(), hv::hvArithmeticAverage);  // not carried
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  EXPECT_EQ(source->CopyPartialTo(nullptr), Code::E_POINTER);

  // The standard switch: a standard source gives a fresh target a default
  // standard and one empty configuration; a free source takes it away again.
  ASSERT_TRUE(source->IsAStandard(true).ok());
  auto fresh = Project::Create();
  LinearGrid(*fresh, 0, 2, 1);
  ASSERT_TRUE(source->CopyPartialTo(fresh.get()).ok());
  EXPECT_TRUE(fresh->IsAStandard());
  EXPECT_EQ(fresh->Configurations()->Count(), 1);
  EXPECT_EQ(fresh->Grids()->Count(), 0);
  ASSERT_TRUE(Project::Create()->CopyPartialTo(fresh.get()).ok());
  EXPECT_FALSE(fresh->IsAStandard());
}
