// Build step: writes the generic photometry of the starter catalogue (made by
// us from smooth model distributions, no maker's data), a picture of each
// luminaire's distribution, and the catalogue rows that name them.
//
//   MakeGenericPhotometry <photometry folder> <pictures folder> <rows.sql>
//
// Intensities are modelled in the engine's own C-gamma system: gamma from the
// downward vertical, C 0 along the road and C 90 towards the carriageway. A
// model is a downward base and Gaussian beams, cut off towards the horizontal,
// scaled so that the luminaire emits its light output ratio times 1000 lm per
// 1000 lm of lamp flux. EULUMDAT files hold cd/klm; IES files hold the
// candela of the whole luminaire with its lamp's lumens.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/c_numbers.h"

namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;

struct Beam {
  double c, gamma, width;  // direction (degrees) and angular spread (degrees, one sigma)
  double weight;
};

struct Luminaire {
  const char* matrix;     // file name without extension, unique in the catalogue
  const char* type;       // cType, at most 25 characters
  const char* reflector;  // cReflector: which throw and spread
  bool ies;               // IES file, else EULUMDAT
  const char* source;     // the lamp row (cSource, nWattage) of the catalogue
  int wattage;
  double lampLumens;  // the lamp's nominal flux in lm, as the catalogue holds it in klm
  double lor;         // light output ratio
  double down;        // weight of the downward base
  std::vector<Beam> beams;
  bool mirrored;  // each beam also at 180 - C (a road luminaire's two beams along the road)
  int flags;      // catalogue categories
  double length, width, height;  // mm
};

// The delivered luminaires. Road beams point along the road, toed in towards
// the carriageway; area luminaires light round them or to one side. The IES
// file is the round one: programs turn an IES file's horizontal angles
// against their C planes in different ways, and a distribution the same at
// every quarter turn reads alike in all of them.
const std::vector<Luminaire>& Luminaires() {
  static const std::vector<Luminaire> all = {
      {"GenericRoadNarrow", "Generic road", "Medium throw, narrow", false, "HPS", 70, 6600, 0.78, 0.25,
       {{15, 64, 14, 1.0}}, true, 1 | 2, 560, 260, 140},
      {"GenericRoadWide", "Generic road", "Medium throw, wide", false, "HPS", 100, 10700, 0.80, 0.30,
       {{20, 65, 18, 1.0}, {90, 50, 25, 0.35}}, true, 1 | 2, 680, 300, 150},
      {"GenericRoadLong", "Generic road", "Long throw", false, "HPS", 150, 17500, 0.80, 0.20,
       {{12, 70, 12, 1.0}, {90, 55, 22, 0.25}}, true, 1, 760, 330, 160},
      {"GenericRoadLED", "Generic road LED", "Medium throw, wide", false, "LED", 60, 8000, 0.88, 0.35,
       {{18, 66, 16, 1.0}, {90, 45, 25, 0.30}}, true, 1 | 2, 600, 250, 90},
      {"GenericAreaRound", "Generic area post-top", "Round symmetric", true, "MH", 70, 6600, 0.72, 0.4,
       {{0, 55, 20, 1.0}, {90, 55, 20, 1.0}, {180, 55, 20, 1.0}, {270, 55, 20, 1.0},
        {45, 55, 20, 1.0}, {135, 55, 20, 1.0}, {225, 55, 20, 1.0}, {315, 55, 20, 1.0}},
       false, 2 | 4, 500, 500, 600},
      {"GenericAreaFlood", "Generic area flood", "Asymmetric", false, "MH", 150, 14000, 0.75, 0.15,
       {{90, 55, 20, 1.0}}, false, 4 | 8, 450, 380, 120},
  };
  return all;
}

double Angle(double c1, double g1, double c2, double g2) {
  const double x1 = std::sin(g1) * std::cos(c1), y1 = std::sin(g1) * std::sin(c1), z1 = std::cos(g1);
  const double x2 = std::sin(g2) * std::cos(c2), y2 = std::sin(g2) * std::sin(c2), z2 = std::cos(g2);
  return std::acos(std::clamp(x1 * x2 + y1 * y2 + z1 * z2, -1.0, 1.0));
}

// The model's relative intensity (no unit) at C, gamma in degrees.
double Shape(const Luminaire& l, double c, double gamma) {
  if (gamma >= 90) return 0;
  const double cr = c * kRad, gr = gamma * kRad;
  double v = l.down * std::pow(std::cos(gr), 1.5);
  for (const Beam& b : l.beams) {
    const auto beam = [&](double bc) {
      const double a = Angle(cr, gr, bc * kRad, b.gamma * kRad) / (b.width * kRad);
      return b.weight * std::exp(-0.5 * a * a);
    };
    v += beam(b.c);
    if (l.mirrored) v += beam(180 - b.c);
  }
  // The optic cuts the light off over the last 12 degrees before the horizontal.
  if (gamma > 78) v *= (90 - gamma) / 12;
  return v;
}

// cd/klm at C, gamma: the shape scaled to the luminaire's flux.
struct Model {
  const Luminaire& l;
  double scale = 1;
  explicit Model(const Luminaire& lum) : l(lum) {
    // The flux of the shape, by the midpoint rule on a fine grid.
    constexpr double step = 0.5;
    double flux = 0;
    for (double g = step / 2; g < 90; g += step)
      for (double c = step / 2; c < 360; c += step) flux += Shape(l, c, g) * std::sin(g * kRad);
    flux *= (step * kRad) * (step * kRad);
    scale = l.lor * 1000 / flux;
  }
  double operator()(double c, double gamma) const { return scale * Shape(l, c, gamma); }
};

// printf's "%.*f", always with a point.
std::string Fixed(double v, int decimals) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  return std::string(buffer, written.ptr);
}

constexpr double kCStep = 5, kGammaStep = 2.5;
constexpr int kPlanes = 72, kGammas = 73;  // C 0 to 355, gamma 0 to 180

void WriteEulumdat(const Luminaire& l, const Model& m, const fs::path& file) {
  std::ostringstream o;
  const auto line = [&o](const std::string& s) { o << s << "\r\n"; };
  line("Generic photometry");
  line("3");  // point source, no symmetry about the vertical axis
  line("0");  // every plane stored
  line(std::to_string(kPlanes));
  line(Fixed(kCStep, 0));
  line(std::to_string(kGammas));
  line(Fixed(kGammaStep, 1));
  line("Model distribution, not measured");
  line(std::string(l.type) + ", " + l.reflector + " (generic)");
  line(l.matrix);
  line(std::string(l.matrix) + ".ldt");
  line("Starter catalogue");
  line(Fixed(l.length, 0));
  line(Fixed(l.width, 0));
  line(Fixed(l.height, 0));
  line(Fixed(l.length * 0.8, 0));
  line(Fixed(l.width * 0.8, 0));
  for (int i = 0; i < 4; ++i) line("0");
  line("100.0");                   // downward flux fraction, percent
  line(Fixed(l.lor * 100, 1));     // light output ratio, percent
  line("1.00");                    // conversion factor
  line("0");                       // tilt during measurement
  line("1");                       // sets of lamps
  line("1");                       // number of lamps
  line(std::string(l.source) + " " + std::to_string(l.wattage) + " W");
  line(Fixed(l.lampLumens, 0));    // total lamp flux, lm
  line(std::string(l.source) == "HPS" ? "2000" : "4000");
  line(std::string(l.source) == "HPS" ? "25" : "70");
  line(std::to_string(l.wattage + l.wattage / 10));
  for (int i = 0; i < 10; ++i) line(Fixed(0.5 + 0.04 * i, 3));  // direct ratios, indicative only
  for (int p = 0; p < kPlanes; ++p) line(Fixed(p * kCStep, 0));
  for (int g = 0; g < kGammas; ++g) line(Fixed(g * kGammaStep, 1));
  for (int p = 0; p < kPlanes; ++p)
    for (int g = 0; g < kGammas; ++g) line(Fixed(m(p * kCStep, g * kGammaStep), 2));
  std::ofstream(file, std::ios::binary) << o.str();
}

void WriteIes(const Luminaire& l, const Model& m, const fs::path& file) {
  std::ostringstream o;
  const auto line = [&o](const std::string& s) { o << s << "\r\n"; };
  line("IESNA:LM-63-2002");
  line("[TEST] Model distribution, not measured");
  line("[MANUFAC] Generic photometry");
  line(std::string("[LUMCAT] ") + l.matrix);
  line(std::string("[LUMINAIRE] ") + l.type + ", " + l.reflector + " (generic)");
  line(std::string("[LAMP] ") + l.source + " " + std::to_string(l.wattage) + " W");
  line("TILT=NONE");
  const int horizontals = kPlanes + 1;  // 0 to 360
  line("1 " + Fixed(l.lampLumens, 0) + " 1 " + std::to_string(kGammas) + " " + std::to_string(horizontals) +
       " 1 2 " + Fixed(l.width / 1000, 3) + " " + Fixed(l.length / 1000, 3) + " " + Fixed(l.height / 1000, 3));
  line("1 1 " + std::to_string(l.wattage + l.wattage / 10));
  std::string row;
  for (int g = 0; g < kGammas; ++g) row += Fixed(g * kGammaStep, 1) + " ";
  line(row);
  row.clear();
  for (int h = 0; h < horizontals; ++h) row += Fixed(h * kCStep, 0) + " ";
  line(row);
  // Horizontal angle H is the engine's C = H + 90 in this edition of the format.
  const double perLamp = l.lampLumens / 1000;
  for (int h = 0; h < horizontals; ++h) {
    row.clear();
    const double c = std::fmod(h * kCStep + 90, 360);
    for (int g = 0; g < kGammas; ++g) row += Fixed(m(c, g * kGammaStep) * perLamp, 1) + " ";
    line(row);
  }
  std::ofstream(file, std::ios::binary) << o.str();
}

// The luminaire's polar diagram in its two main planes, as catalogues show it.
bool WritePicture(const Luminaire& l, const Model& m, const fs::path& file) {
  QImage image(240, 240, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(120, 70);
  double peak = 0;
  for (int c = 0; c < 360; c += 5)
    for (int g = 0; g < 90; g += 1) peak = std::max(peak, m(c, g));
  const double radius = 140 / peak;
  p.setPen(QPen(QColor(200, 200, 200), 1));
  for (int r = 1; r <= 3; ++r) p.drawEllipse(centre, r * 140 / 3.0, r * 140 / 3.0);
  const auto curve = [&](double c0, QColor colour) {
    QPainterPath path(centre);
    for (int g = -90; g <= 90; ++g) {
      const double c = g < 0 ? std::fmod(c0 + 180, 360) : c0;
      const double r = m(c, std::abs(g)) * radius;
      path.lineTo(centre + QPointF(r * std::sin(g * kRad), r * std::cos(g * kRad)));
    }
    p.setPen(QPen(colour, 2));
    p.drawPath(path);
  };
  curve(0, QColor(200, 40, 40));  // C 0 - 180, along the road
  curve(90, QColor(40, 70, 200));  // C 90 - 270, across it
  p.setPen(Qt::black);
  p.drawText(QRectF(4, 4, 232, 20), Qt::AlignLeft, QString::fromLatin1(l.type) + QStringLiteral(" (generic)"));
  p.drawText(QRectF(4, 216, 232, 20), Qt::AlignLeft,
             QStringLiteral("%1 cd/klm max").arg(static_cast<int>(std::lround(peak))));
  p.end();
  return image.save(QString::fromStdString(file.string()), "JPG", 90);
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: MakeGenericPhotometry <photometry folder> <pictures folder> <rows.sql>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  hv::UseCNumbers();
  const fs::path matrices = argv[1], pictures = argv[2];
  std::error_code ec;
  fs::create_directories(matrices, ec);
  fs::create_directories(pictures, ec);
  std::ostringstream sql;
  sql << "-- The generic luminaires of the starter catalogue, written by MakeGenericPhotometry.\n";
  for (const Luminaire& l : Luminaires()) {
    const Model m(l);
    // A luminaire written in the other format by an earlier build leaves no stale file.
    for (const char* extension : {".ies", ".ldt"}) fs::remove(matrices / (std::string(l.matrix) + extension), ec);
    const std::string file = std::string(l.matrix) + (l.ies ? ".ies" : ".ldt");
    if (l.ies)
      WriteIes(l, m, matrices / file);
    else
      WriteEulumdat(l, m, matrices / file);
    const std::string picture = std::string(l.matrix) + ".jpg";
    if (!WritePicture(l, m, pictures / picture)) {
      std::fprintf(stderr, "cannot write the picture %s\n", picture.c_str());
      return 1;
    }
    sql << "INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting,"
           " cLongSetting, cMatrix, nFmt, nIncLabo, cPicture, cPictureDefault, dLength, dWidth, dHeight,"
           " dFlashedArea, nIP, nFlags) VALUES (0, "
        << Quoted(l.type) << ", 'Flat glass', " << Quoted(l.reflector) << ", " << Quoted(l.source) << ", "
        << l.wattage << ", 'Generic', " << Quoted("Generic model photometry, not a measured luminaire") << ", "
        << Quoted(l.matrix) << ", " << (l.ies ? 3 : 6) << ", 0, " << Quoted(picture) << ", " << Quoted(picture)
        << ", " << l.length << ", " << l.width << ", " << l.height << ", "
        << Fixed(l.length * l.width * 0.64 / 1e6, 4) << ", 3, " << l.flags << ");\n";
  }
  std::ofstream out(argv[3]);
  out << sql.str();
  return out ? 0 : 1;
}
