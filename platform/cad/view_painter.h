// Draws the drawing as a view shows it on any QPainter: the widget's picture,
// a picture of a window of the drawing, a printed page. Model space is drawn
// through the inserts' blocks, one transform an insert; inserts and entities
// whose boxes lie outside the viewport are skipped, and a block drawn smaller
// than a pixel is drawn as its box, so that what a drawing costs to paint
// follows what can be seen of it; a block that costs more than
// kMaxDrawnPrimitives is not drawn, and of one that inserts itself only its
// own content is drawn, once (Document::EntryOf); hidden and frozen layers
// are not drawn; entities of order flag 1 go under those of flag 0.
//
// Filled areas come first, then (but in "WIRE") the faces of polyface meshes
// back to front, then lines, points, texts and dimensions over them.
//
// What a paint does is bounded by its work, not only by the count of what it
// draws: a letter larger than the font engine keeps ready costs as much as
// ten thousand lines, an area that covers the view as a thousand. Each
// element is charged an estimate of its work on the window's thread, by its
// size on the page (PaintWork); past kDetailWork texts are drawn as their
// boxes and filled areas and faces as their outlines, a text cut where the
// detail ends: the rest of its line and its further lines as boxes. Of a
// text only the lines and letters within the view are drawn, each letter
// from its own outline once it is large. Past kPaintWork what
// remains is drawn as boxes, without entering them: each element left in
// the list being drawn, and in each list above it, as the outline of its
// box (an insert as its block's), charged as its lines, boxes alike drawn
// once; past kBoxWork more, what remains of model space as the one box
// around it, and of a block as the block's box. Simplified() says so. The
// estimates depend on the drawing and the view only, so the same paint is
// simplified alike on every machine. Filled areas and faces may take up to
// half of each budget, so that what is drawn over them is drawn too.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/cad/document.h"
#include "platform/cad/interaction.h"
#include "platform/cad/view.h"

class QFont;
class QPainter;
class QPrinter;
class QTransform;

namespace hv::cad {

// What drawing an element is estimated to cost the window's thread, in
// nanoseconds (measured in bench/cad on an idle machine of the development
// kind, the walk to the element included): a paint is meant to end within
// about a second.
struct PaintWork {
  // An element entered, drawn or not.
  static constexpr double kVisit = 20;
  // A line, plus each pixel along it (the longer of its spans, at most the
  // view's width and height together: what lies outside is clipped).
  static constexpr double kLine = 80, kLinePixel = 4;
  // A point's marker, or a block drawn as its one pixel.
  static constexpr double kPoint = 40;
  // A filled area or face, plus each pixel of its box inside the view.
  static constexpr double kFill = 300, kFillPixel = 0.3;
  // A letter the font engine keeps ready (drawn smaller than
  // kCachedLetterPixels), and one filled from its outline, plus each element
  // of its outline for each row of pixels the letter spans (the filling
  // crosses each edge on each row: a curved "@" has ten times the elements
  // of a "W"), plus each pixel of the letters' box inside the view; the
  // outline of each letter is made once (kShapeLetter) and kept. Each
  // letter of a text is read to lay it out, however few are drawn.
  static constexpr double kLetter = 1500, kOutlineLetter = 3000, kOutlineElementRow = 3, kShapeLetter = 20000,
                          kLaidOutLetter = 10;
  static constexpr double kCachedLetterPixels = 60;
};
inline constexpr double kDetailWork = 500e6;
inline constexpr double kPaintWork = 1000e6;
inline constexpr double kBoxWork = 100e6;

struct ViewStyle {
  QColor background{Qt::white};
  // Palette index 7 is drawn in this colour.
  QColor foreground{Qt::black};
  // Highlight state 1: thicker, dashed, in this colour.
  QColor highlight{0, 120, 215};
  // Temporary lines and the rubber figures of picks and zooms.
  QColor figures{220, 0, 0};
  // Of the measured length a dimension shows.
  std::string decimalSeparator = ".";
  // Texts of height 0 are drawn this many pixels high.
  double zeroTextPixels = 10;
  // Points are square markers of this many pixels.
  double pointPixels = 3;
  QString fontFamily = QStringLiteral("Sans Serif");
  // Shown in the coordinate line after a paint that was simplified; none when empty.
  QString simplifiedNote;
};

class ViewPainter {
 public:
  // Draws into the rectangle (0, 0) to the view's viewport size, background included.
  void Draw(QPainter& painter, const Document& doc, const View& view, const ViewStyle& style);
  // Whether the last Draw drew part of the drawing in a simpler form, or left
  // part of it out, to keep within its budget.
  bool Simplified() const { return simplified_; }
  // What the last Draw was charged (PaintWork).
  double Work() const { return work_; }
  // The elements of the letters' outlines the last Draw filled, each letter's once.
  std::uint64_t OutlineElements() const { return outlineElements_; }
  // World lines and circles of the view plane over the drawing.
  static void DrawFigures(QPainter& painter, const View& view,
                          const std::vector<Segment3>& lines,
                          const std::vector<Interaction::Circle>& circles, const ViewStyle& style);

 private:
  struct Context;
  struct Face {
    QPointF corners[4];
    bool edgeShown[4];
    int count;
    double depth;
    QColor fill, edge;
    bool highlight;
  };
  enum class Phase { Fills, Faces, Strokes };
  // How what remains of the phase is drawn, by what was charged so far:
  // whole, texts and areas by their outlines, each element left as its box,
  // all that is left as one box.
  enum class Detail { Full, Outline, Boxes, Around };
  // A box drawn in the remainder, in pixels, for boxes alike to be drawn once.
  struct BoxKey {
    int left, top, right, bottom;
    QRgb colour;
    bool highlight;
    friend bool operator==(const BoxKey&, const BoxKey&) = default;
    friend std::size_t qHash(const BoxKey& k, std::size_t seed) {
      return qHashMulti(seed, k.left, k.top, k.right, k.bottom, k.colour, k.highlight);
    }
  };

  void Walk(Phase phase);
  void WalkList(const EntityList& list, const Context& context, Phase phase, int flag);
  void Visit(const Entity& e, const Context& context, Phase phase);
  void Insert(const Entity& e, const InsertData& g, const Context& context, Phase phase);
  // One copy of an insert's array, `t` its transform.
  void InsertCopy(const Entity& e, const Block& block, Document::Entry entry, const Transform& t,
                  const Context& context, Phase phase);
  // What remains of a list from `from` on, past the budget, each element as
  // its box: of model space those of order `flag`, by their kept boxes; of a
  // block (`flag` below 0) all, and once the boxes are spent too the
  // block's box `whole` in `wholeColour`.
  void Remains(const EntityList& list, std::size_t from, const Context& context, Phase phase, int flag,
               const PixelBox& whole = {}, const QColor& wholeColour = {});
  // Whether an element draws anything in the phase.
  bool DrawsIn(const Entity& e, Phase phase, const Context& context) const;
  // The outline of a box of what remains; past the boxes' budget it only
  // widens the one box drawn around all that remains (DrawAround).
  void RemainingBox(const PixelBox& box, const QColor& colour, bool highlight, Phase phase);
  void DrawAround();
  void Fill(const Entity& e, const Context& context);
  void CollectFaces(const Entity& e, const PolyfaceData& g, const Context& context);
  void DrawFaces();
  void Stroke(const Entity& e, const Context& context);
  // Points alike but for their positions, as Stroke draws each.
  void Points(const Entity& look, std::span<const Vec3> positions, const Context& context);
  void Text(TextData text, const Context& context, const QColor& colour);
  void Curve(Vec3 c, double r, Vec3 normal, double start, double sweep, const Context& context);
  Detail Level(Phase phase) const;
  // Charges a line between two pixels and batches it.
  void Segment(QPointF a, QPointF b);
  // Charges a filled polygon by its box inside the view.
  void ChargeArea(std::span<const QPointF> corners, double perArea);
  // The outline of a polygon, in the pen's colour: what a filled area, a
  // face or a text's box becomes once the detail is spent. An outline
  // exactly like the last one drawn is not drawn again.
  void Outline(std::span<const QPointF> corners, const QColor& colour, bool highlight);
  // A letter's outline, in the painter's font, made once and kept.
  struct Glyph {
    QPainterPath outline;
    double advance = 0;
    int elements = 0;
  };
  const Glyph& GlyphOf(char32_t letter, const QFont& font);
  bool InView(const Box3& box, const Projection& projection) const;
  int ResolveIndex(int index, const Entity& e, const Context& context) const;
  QColor Colour(int index, const Entity& e, const Context& context) const;
  void Pen(const QColor& colour, bool highlight);
  void Flush();
  // A point of the batch at its pixel: on a raster picture as a marked pixel,
  // otherwise for Qt's square pen.
  void StartMarks();
  void AddPoint(Vec2 pixel);
  // The marked pixels drawn as squares of `size` pixels.
  void FlushMarks(const QColor& colour, double size);

  QPainter* painter_ = nullptr;
  const Document* doc_ = nullptr;
  const View* view_ = nullptr;
  const ViewStyle* style_ = nullptr;
  double width_ = 0, height_ = 0;
  // Batches of one pen, kept between drawings so that nothing is allocated per point.
  std::vector<QLineF> lines_;
  std::vector<QPointF> points_;
  // Blocks smaller than a pixel, each as its one pixel.
  std::vector<QPointF> dots_;
  struct Marks {
    bool on = false;
    int margin = 0, width = 0, height = 0;
    // One byte a pixel of the viewport and its margin: a point fell in it.
    std::vector<std::uint8_t> centres;
    std::vector<std::size_t> marked;                 // where, once each
    int left = 0, top = 0, right = -1, bottom = -1;  // around what is marked
    // Every point of a grid, projected, without a branch on whether its
    // pixel was marked before (in a dense grid that is a coin toss).
    void AddAll(std::span<const Vec3> positions, const Projection& projection) {
      std::size_t n = marked.size();
      marked.resize(n + positions.size());
      for (const Vec3& p : positions) Mark(projection.Apply(p), n);
      marked.resize(n);
    }
    void Add(Vec2 pixel) {
      std::size_t n = marked.size();
      marked.push_back(0);
      Mark(pixel, n);
      marked.resize(n);
    }
    // Marks the pixel and notes it at `n`, counted when it is new.
    [[gnu::always_inline]] void Mark(Vec2 pixel, std::size_t& n) {
      const double x = pixel.x + margin, y = pixel.y + margin;
      // Farther out no square reaches the viewport (and not a number never does).
      if (!(x >= 0 && x < width && y >= 0 && y < height)) return;
      const int cx = static_cast<int>(x), cy = static_cast<int>(y);
      const std::size_t at = static_cast<std::size_t>(cy) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(cx);
      marked[n] = at;
      n += centres[at] ^ 1u;
      centres[at] = 1;
      left = std::min(left, cx);
      right = std::max(right, cx);
      top = std::min(top, cy);
      bottom = std::max(bottom, cy);
    }
    void Reset() {
      marked.clear();
      left = top = INT_MAX;
      right = bottom = INT_MIN;
    }
  } marks_;
  std::vector<QPointF> scratch_;
  std::vector<Face> faces_;
  QColor penColour_;
  bool penHighlight_ = false;
  const std::string* cachedLayerName_ = nullptr;
  const Layer* cachedLayer_ = nullptr;
  mutable int colourIndex_ = INT_MIN;
  mutable QColor colour_;
  std::string lastBlockName_;
  const Block* lastBlock_ = nullptr;
  double work_ = 0;
  bool simplified_ = false;
  // Raster pictures draw large letters from their outlines (StartMarks).
  bool outlineLetters_ = false;
  std::vector<QPoint> lastOutline_;
  QSet<BoxKey> remainingBoxes_;
  Box3 around_;  // in pixels
  QColor aroundColour_;
  QRgb lastOutlineColour_ = 0;
  std::uint64_t outlineElements_ = 0;
  // Letters by their outlines, in the painter's font, kept between paints.
  QHash<char32_t, Glyph> glyphs_;
  QString glyphFamily_;
};

// A picture of `width` by `height` pixels showing the window from lowerLeft
// to upperRight (user coordinates) in the view's orientation and render mode;
// the view is left as it was. A null image for a size below one pixel.
// `simplified`, when given, says whether the picture was drawn simplified
// (ViewPainter::Simplified).
QImage RenderWindow(const Document& doc, const View& view, int width, int height,
                    Vec2 lowerLeft, Vec2 upperRight, const ViewStyle& style = {}, bool* simplified = nullptr);

// The view's window fitted to the printable page under the title; false
// when the printer cannot be painted on. A picture drawn simplified says so
// in a line of the style's simplifiedNote at the page's foot.
bool PrintView(QPrinter& printer, const Document& doc, const View& view, const QString& title,
               const ViewStyle& style = {});

}  // namespace hv::cad
