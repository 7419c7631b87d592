// Report layout speed: a table section of 1,000 rows (about 30 pages) and a
// master of 200 containers, laid out with the real fonts. The counters show
// the pages made and how many pictures the pages hold: a logo on every page
// and a mark on every row are each stored once. Output speed: a run of about
// 300 pages written as PDF; reading a rich-text document of 1 MiB.
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <set>

#include "base/c_numbers.h"
#include "platform/report/fonts.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/report/report_output.h"
#include "platform/report/rtf_document.h"
#include "platform/report/rtf_parser.h"

namespace {

using namespace hv::report;

ReportPtr<> Master(const QImage& logo) {
  auto master = CreateReport<Report>("rptProject");
  Band& header = master->AddBand(BandKind::PageHeader, "PageHeader", 285);
  header.Add<Label>("lblProject", 28, 14, 737, 227).SetCaption("Project :");
  header.Add<Field>("txtFilename", 6265, 14, 3940, 227).SetText("D:\\Work\\Town centre.lpf");
  header.Add<Image>("imgLogo", 9000, 0, 400, 280).SetPicture(logo);
  master->AddBand(BandKind::Detail, "Detail", 0);
  Band& footer = master->AddBand(BandKind::PageFooter, "PageFooter", 315);
  footer.Add<Shape>("Shape1", 14, 14, 10432, 284);
  footer.Add<Field>("txtPage", 4876, 43, 460, 226).SetCounter(PageCounter::PageNumber);
  footer.Add<Field>("txtPageCount", 5500, 43, 539, 226).SetCounter(PageCounter::PageCount);
  return master;
}

// A table of luminaires as the solution and luminaire lists print them.
ReportPtr<> Table(int rows, const QImage& mark) {
  auto table = CreateReport<Report>("rptFixtures");
  Band& header = table->AddBand(BandKind::GroupHeader, "Header", 940);
  header.Add<Label>("lblFixtures", 36, 142, 4337, 288).SetCaption("Description of the Luminaires");
  header.Add<Line>("Line1").SetPoints(0, 504, 10224, 504);
  Band& detail = table->AddBand(BandKind::Detail, "Detail", 420);
  Field& matrix = detail.Add<Field>("txtMatrix", 360, 0, 1000, 285);
  Field& description = detail.Add<Field>("txtDescription", 1360, 0, 6700, 285);
  Field& flux = detail.Add<Field>("txtFlux", 8060, 0, 800, 285);
  flux.SetOutputFormat("0.0");
  Field& mf = detail.Add<Field>("txtMF", 8860, 0, 800, 285);
  mf.SetOutputFormat("0.00");
  Image& enabled = detail.Add<Image>("imgEnabled", 9700, 14, 198, 199);
  detail.Add<Line>("Line2").SetPoints(8050, 0, 8050, 283);
  for (auto* field : {&matrix, &description, &flux, &mf}) field->SetFont({"Arial", 8});
  table->AddBand(BandKind::GroupFooter, "Footer", 0);
  auto counter = std::make_shared<int>(0);
  table->events.fetchData = [counter, rows](bool& end) {
    end = *counter >= rows;
    if (!end) ++*counter;
  };
  detail.events.format = [=, &matrix, &description, &flux, &mf, &enabled] {
    const int i = *counter;
    matrix.SetText(QString("M%1").arg(i));
    description.SetText(QString("SR-%1/Clear/Facetted/HPS/%2/Setting %3").arg(i).arg(50 + i % 400).arg(i % 7));
    flux.SetValue(3000.0f + static_cast<float>(i) * 1.5f);
    mf.SetValue(0.8f);
    enabled.SetPicture(mark);
  };
  return table;
}

ReportPtr<> Title(const QString& text) {
  auto title = CreateReport<Report>("rptTitle");
  Band& detail = title->AddBand(BandKind::Detail, "Detail", 435);
  detail.Add<Line>("Line1").SetPoints(71, 369, 10304, 369);
  Label& label = detail.Add<Label>("lblTitle", 0, 71, 7597, 283);
  label.SetFont({"Arial", 8.5, true});
  label.SetCaption(text);
  return title;
}

void Attach(Report& master, int& top, ReportPtr<> section) {
  SubReport& container = master.FindBand("Detail")->Add<SubReport>(section->Name() + QString::number(top));
  container.SetFrame(0, top, master.PrintWidth(), 0);
  container.SetReport(std::move(section));
  top += container.Height();
}

// Runs a master with the sections `addSections` adds, counting pages and pictures.
template <class AddSections>
void RunMaster(benchmark::State& state, AddSections addSections) {
  const QImage logo(400, 280, QImage::Format_RGB32);
  const QImage mark(11, 11, QImage::Format_RGB32);
  for (auto _ : state) {
    auto master = Master(logo);
    addSections(*master, mark);
    const auto document = RunReport(*master);
    std::set<const QImage*> pictures;
    for (const Page& page : document->pages) {
      for (const PageItem& item : page.items) {
        if (const auto* image = std::get_if<ImageItem>(&item)) pictures.insert(image->style->image.get());
      }
    }
    state.counters["pages"] = document->PageCount();
    state.counters["pictures"] = static_cast<double>(pictures.size());
  }
}

void BM_TableOf1000Rows(benchmark::State& state) {
  RunMaster(state, [](Report& master, const QImage& mark) {
    int top = 0;
    Attach(master, top, Table(1000, mark));
  });
}
BENCHMARK(BM_TableOf1000Rows)->Unit(benchmark::kMillisecond);

void BM_MasterOf200Containers(benchmark::State& state) {
  RunMaster(state, [](Report& master, const QImage& mark) {
    int top = 0;
    for (int i = 0; i < 100; ++i) {
      Attach(master, top, Title(QString("Grid %1 (%1)").arg(i)));
      Attach(master, top, Table(5, mark));
    }
  });
}
BENCHMARK(BM_MasterOf200Containers)->Unit(benchmark::kMillisecond);

void BM_PdfOf300Pages(benchmark::State& state) {
  const QImage logo(400, 280, QImage::Format_RGB32);
  const QImage mark(11, 11, QImage::Format_RGB32);
  auto master = Master(logo);
  int top = 0;
  Attach(*master, top, Table(10000, mark));
  const auto document = RunReport(*master);
  for (auto _ : state) {
    const QByteArray pdf = PdfBytes(*document);
    state.counters["bytes"] = static_cast<double>(pdf.size());
  }
  state.counters["pages"] = document->PageCount();
}
BENCHMARK(BM_PdfOf300Pages)->Unit(benchmark::kMillisecond);

// About 1 MiB of a luminaire document: paragraphs with bold and coloured
// runs, code-page bytes and Unicode characters, and a table row every tenth
// paragraph.
QByteArray RichText1MiB() {
  QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                 "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 ");
  for (int i = 0; rtf.size() < (1 << 20); ++i) {
    rtf += "\\pard\\sa120 Paragraph " + QByteArray::number(i) +
           " of the luminaire {\\b document} with {\\cf1 red caf\\'e9} and \\u8364? prices, "
           "{\\f1\\i light output ratio} 0.82 and maintenance factor 0.80.\\par\n";
    if (i % 10 == 9) {
      rtf += "\\trowd\\cellx3000\\cellx6000\\intbl Lamp\\cell\\intbl 6500 lm\\cell\\row\\pard\n";
    }
  }
  return rtf + "}";
}

void BM_ParseRtf1MiB(benchmark::State& state) {
  const QByteArray rtf = RichText1MiB();
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(rtf.constData()), static_cast<std::size_t>(rtf.size()));
  for (auto _ : state) benchmark::DoNotOptimize(rtf::Parse(bytes));
}
BENCHMARK(BM_ParseRtf1MiB)->Unit(benchmark::kMillisecond);

void BM_ReadRtf1MiB(benchmark::State& state) {
  const QByteArray rtf = RichText1MiB();
  for (auto _ : state) {
    const auto document = ReadRichText(rtf);
    state.counters["blocks"] = document ? document->blockCount() : 0;
  }
}
BENCHMARK(BM_ReadRtf1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  hv::UseCNumbers();
  InstallFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
