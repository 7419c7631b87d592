// What the standard-project sections share: small layout helpers (labels,
// fields, markers in twips, 8 pt unless told), the reads of the standard,
// its grids and glare observers that end the event on a refusal, and the
// number texts of the summaries.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/hvcompute.h"
#include "platform/report/report.h"
#include "varizove/report/section_frame.h"
#include "varizove/services/project_procedures.h"

namespace hv::reports::standard {

using report::Band;
using report::Field;
using report::Label;

inline constexpr Qt::Alignment kRight = Qt::AlignRight;

// A control name with a number: "txtUL" and 3 make "txtUL3".
inline QString Numbered(const char* stem, int k) { return QString::fromLatin1(stem) + QString::number(k); }

struct Frame {
  int left, top, width, height;
};

Label& AddLabel(Band& band, const QString& name, Frame frame, const QString& text, bool visible = true,
                Qt::Alignment alignment = Qt::AlignLeft, double points = 8, bool bold = false);
Field& AddField(Band& band, const QString& name, Frame frame, const QString& text, bool visible = true,
                Qt::Alignment alignment = Qt::AlignLeft);
// A small black filled square or circle opening a group.
report::Shape& AddMarker(Band& band, const QString& name, Frame frame, bool visible = true, bool round = false);
// The title label over its rule.
void AddTitle(Band& band, Frame title, const QString& text, int x1, int x2, int y);

// The control `name` of the band; a name it lacks is an error of the event.
template <class T>
T& Control(const Band& band, const QString& name) {
  T* control = band.Find<T>(name);
  if (!control) throw std::runtime_error(("The band has no control " + name).toStdString());
  return *control;
}
void SetCaption(const Band& band, const QString& name, const QString& text);
void Show(const Band& band, std::initializer_list<const char*> names, bool visible = true);
void MoveTop(const Band& band, std::initializer_list<const char*> names, int by);

// The standard of the section's project.
std::shared_ptr<hv::StandardProject> StandardOf(const Section& section);
bool Calculates(const hv::StandardProject& standard, std::int32_t code);

// Reads of the project by position: a refused read throws.
class Reads {
 public:
  explicit Reads(const Section& section);
  hv::StandardProject& Standard() const { return *standard_; }
  std::int32_t CountLanes() const;
  float Summary(std::int32_t grid, std::int32_t calculation, std::int32_t summary, std::int32_t ext = -1) const;
  // The global y of the grid's luminance observer.
  float ObserverY(std::int32_t grid) const;
  // The TI of glare observer `observer` (configuration 0, direction 0).
  float TI(std::int32_t observer) const;
  // The observer's x, y and z with three decimals, joined by "; ".
  QString Position(std::int32_t observer) const;
  std::optional<float> SR() const;

 private:
  std::shared_ptr<hv::Grid> Grid(std::int32_t index) const;
  std::shared_ptr<hv::FullObserver> Observer(std::int32_t index) const;

  // The standard first: it fails on a section without a project.
  std::shared_ptr<hv::StandardProject> standard_;
  const hv::Project& project_;
};

// A figure of the summaries: the value through the engine's pattern of its
// quantity and one blank; an empty value prints an empty text.
QString Figure(std::optional<float> value, hvPrecisionCode code);
// The same for a figure compared with a requirement (SR, the uniformities):
// one decimal finer than the requirement, never coarser than the settings.
QString ComparedFigure(std::optional<float> value, hvPrecisionCode code);
// A requirement as it was typed: the settings' pattern of its quantity,
// with the decimals it was typed with where it has more.
QString RequirementFigure(std::optional<float> value, hvPrecisionCode code);

// The lane row of lane table column `column`: the result window's rule.

// The lane columns of the lane tables.
inline constexpr int kLaneColumns = 6;

// What the road details of a standard road and of a search share.

// The pictures the images of the road details hold until a Format sets
// others: 25 x 25 drawings of a road seen from above.
enum class RoadDesign { Arrangement, Driving, Way };
QImage DesignPicture(RoadDesign design);
report::Image& AddImage(Band& band, const QString& name, Frame frame, const QImage& picture);
// A calculation box, hidden until a Format shows it.
report::CheckBox& AddCheck(Band& band, const QString& name, Frame frame);
// The captions of the seven calculation boxes chkLuminance to chkSR.
void SetCalculationCaptions(const Band& band);
// Shows the box `name`, ticked or not.
void ShowCheck(const Band& band, const char* name, bool checked);

// The picture of `key` in the main window's road pictures; a key the list
// lacks ends the event.
void SetButtonPicture(report::Image& image, const SectionContext& context, const QString& key);
// The driving side's picture in "imgDriving" and, only after a known side,
// the traffic's in "imgWay"; `directions` is read only then. An unknown side
// or traffic leaves the design pictures.
void SetDrivingPictures(const Band& band, const SectionContext& context, hv::hvDriving driving,
                        const std::function<hv::hvDrivingDirections()>& directions);

// The picture key of an arrangement and whether it has a central reserve.
struct ArrangementPicture {
  hv::hvArrangement arrangement;
  const char* key;
  bool central;
};
// None for an arrangement without a picture (the undefined one).
const ArrangementPicture* ArrangementPictureOf(hv::hvArrangement arrangement);

}  // namespace hv::reports::standard
