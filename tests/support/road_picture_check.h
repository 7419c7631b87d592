// Whether the captions on an assistant's road picture read for a person:
// each printed at the picture's own caption size less one point at least,
// inside the picture, clear of every line, pole and lamp the picture draws,
// of every field and of every other caption, and beside the fields it
// names, nearer to them than to any other; and whether the fields leave
// the drawing's poles and the dimension each gives in sight.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "varizove/services/road_pictures.h"

class QLabel;
class QWidget;

namespace hvtest::layout {

// A caption on the picture and the fields it names; a sign of the lane row
// ("X", "=") names none.
struct RoadCaption {
  const QLabel* label;
  std::vector<const QWidget*> fields;
};

// Where the caption's text prints, in the picture's coordinates: on its one
// line or wrapped, as the label lays it out.
QRect CaptionText(const QLabel& label);

// Every finding on the shown captions of `picture`, each one line naming the
// caption and what it touches. `drawn` is what the picture draws (its road
// picture's shapes and the lane lines over it); a shown caption missing
// from `captions` is found too.
QStringList RoadCaptionFindings(const QWidget& picture, const hv::roadpictures::DrawnShapes& drawn,
                                const std::vector<RoadCaption>& captions);

// Every finding on the shown captions of `picture` measured on the pixels a
// person sees: the picture is painted without the captions and fields over it,
// and each caption's text, printed alone in its font with nothing clipping
// it, must ink only pixels of the picture's plain grounds (the colours that
// fill whole 5 x 5 blocks over a few hundred pixels: sky, ground, road
// surfaces) with kCaptionClearance pixels of ground between it and every
// other pixel the picture paints and the picture's edge, none under a field,
// and all of them inside its own box, so that no accent is cut off.
inline constexpr int kCaptionClearance = 2;
QStringList RoadCaptionInkFindings(QWidget& picture);

// A field on the picture and the dimension it gives; none for a field that
// gives no dimension of the drawing (the luminaire, the road surface).
struct RoadField {
  const QWidget* field;
  std::optional<hv::roadpictures::DimensionGroup> group;
};

// The shown fields of `picture` (its children that are no caption), each
// with the dimension its name says it gives.
std::vector<RoadField> RoadFields(const QWidget& picture);

// Every shown field of `fields` that lies over one of the poles, arms or
// lamps the picture of `contents` draws for its luminaires, or over the
// dimension line of the group it gives: each one line naming the field.
QStringList RoadFieldFindings(const hv::roadpictures::RoadPictureContents& contents,
                              const std::vector<RoadField>& fields);

// Where the text of `label` inks, in the label's coordinates: printed as the
// label prints it, in its font and alignment, but nothing clipped; the
// pixels its letters cover at least `coverage` of 255.
std::vector<QPoint> CaptionInk(const QLabel& label, int coverage = 1);

// Every shown caption of `picture` whose colour lacks the contrast of
// ordinary text (4.5:1 of relative luminance) against what is painted under
// it (the picture, or the caption's patch) at any pixel of the text's body
// (the pixels its letters cover at least half), one line each.
QStringList RoadCaptionContrastFindings(QWidget& picture);

}  // namespace hvtest::layout
