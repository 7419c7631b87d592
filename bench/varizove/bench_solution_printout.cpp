// The solution printout of a search as large as the engine's search
// benchmark (2,400 solutions on four luminaires of a two-lane CEN 2004 road
// calculating luminance, TI and horizontal illuminance): the program's
// sections under the master report, laid out on pages with the real fonts
// and painted into a PDF. The counters show the pages and the PDF's size.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/c_numbers.h"
#include "engine/hvcompute.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/report/report_output.h"
#include "varizove/mainwindow/image_lists.h"
#include "varizove/lifecycle/printouts/solution_printout.h"
#include "varizove/services/app_state.h"

namespace {

constexpr int kSolutions = 2400;
constexpr int kLuminaires = 4;

void Require(const hv::Status& status) {
  if (!status.ok()) std::abort();
}

// The solutions as a search leaves them; their values vary so that every
// cell prints its own number.
std::shared_ptr<hv::StandardBatch> SearchedBatch() {
  auto batch = hv::StandardBatch::Create();
  Require(batch->Type(hv::hvCEN2004Standard));
  Require(batch->CountLanes(2));
  Require(batch->LaneWidth(3.5f));
  Require(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDHorizontalIlluminance));
  for (int i = 0; i < kLuminaires; ++i) {
    auto fixture = hv::Fixture::Create();
    Require(fixture->Matrix(hv::Text(u"M-" + hv::Utf8ToUtf16(std::to_string(i + 1)))));
    Require(fixture->Flux(8.0f + static_cast<float>(i)));
    Require(batch->Fixtures()->Append_(false, fixture.get()));
  }
  batch->ResetRecalculate(false);
  auto solutions = *batch->Solutions();
  for (int i = 0; i < kSolutions; ++i) {
    const float f = static_cast<float>(i);
    auto s = *solutions->Add();
    s->Spacing_(25.0f + static_cast<float>(i % 10) * 2);
    s->Height_(6.0f + static_cast<float>(i / 10 % 5));
    s->LAve_(0.5f + f / kSolutions);
    s->Uo_(0.4f);
    Require(s->Ul_(0, 0.5f));
    Require(s->Ul_(1, 0.6f));
    s->TI_(10.0f + f / 100);
    s->EMin_(5.0f + f / 1000);
    s->EAve_(15.0f);
    s->IndexOfFixture_(i % kLuminaires);
    s->WithoutTolerance_(i % 3 != 0);
  }
  return batch;
}

void BM_SolutionPrintoutToPdf(benchmark::State& state) {
  const auto batch = SearchedBatch();
  // The road pictures of the printout's road details: the main window's own.
  const hv::widgets::ImageList buttons = varizove::MakeButtonList();
  hv::reports::SectionContext values;
  values.ilsButton = &buttons;
  values.RetrieveIndex = [](std::int32_t row) { return kSolutions - row; };  // sorted backwards
  int pages = 0;
  qsizetype bytes = 0;
  for (auto _ : state) {
    auto master = hv::lifecycle::BuildSolutionPrintout(*batch, hv::reports::Sections(), values);
    const auto document = hv::report::RunReport(*master);
    if (!document->errors.empty()) {
      state.SkipWithError(document->errors.front().description.toStdString().c_str());
      return;
    }
    const QByteArray pdf = hv::report::PdfBytes(*document);
    pages = document->PageCount();
    bytes = pdf.size();
  }
  state.counters["pages"] = pages;
  state.counters["pdf kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_SolutionPrintoutToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  hv::UseCNumbers();
  const auto folder = QCoreApplication::applicationDirPath().toStdString();
  if (!mdlGlobal::CreateUILanguage("UK", folder).ok() ||
      !mdlGlobal::CreateReportLanguage("UK", folder).ok() ||
      !mdlGlobal::CreateBrandingCompany("Orvik", folder).ok())
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mdlGlobal::ReleaseTextObjects();
  return 0;
}
