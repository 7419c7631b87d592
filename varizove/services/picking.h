// The picking services: how the dialogs and the main window take points,
// distances, angles, windows, circles and outlines from the design view.
// Every service runs in one frame: the main window locked when asked, the
// view turned to the wireframe top view when it looks elsewhere (all but
// SelectPolyline), the design window in pick mode with text 8007 in the
// status bar; at the end, on every path, the pick mode ends, the status bar
// is cleared, the temporary figures go and the lock is released. A failure
// inside a pick then passes on as it came (a StatusError to the caller).
//
// A right click answers false and leaves every output as it was. Picked
// coordinates, distances and radii come back rounded to 3 decimals, whole
// degrees to the whole number, halves to the even neighbour.
#pragma once

#include <QString>

#include <vector>

#include "platform/cad/interaction.h"

namespace mdlGlobal {

// What the services use of the main window and its design window.
class PickHost {
 public:
  virtual ~PickHost() = default;
  // vedEdiradur.Locked.
  virtual void Locked(bool value) = 0;
  // frmDesign.PickMode; setting it empties vTempPolyline.
  virtual void PickMode(bool value) = 0;
  // frmDesign.vTempPolyline: the points of the polyline being picked.
  virtual std::vector<hv::cad::Vec3>& vTempPolyline() = 0;
  // The design window's CAD view: its picks, figures and view commands.
  virtual hv::cad::Interaction& DesignView() = 0;
  // vedEdiradur.ToolEditText.
  virtual void ToolEditText(const QString& band, const QString& tool, const QString& text) = 0;
};

// Registers the host (not owned; nullptr unregisters). Returns the one
// before. Without a host every service answers false.
PickHost* SetPickHost(PickHost* host);

// A point array of PickPolyline and SelectPolyline: one (x, y, z) per point.
using PointArray = std::vector<hv::cad::Vec3>;

// The wireframe top view ("WIRE", then "VTOP") when the x or y part of the
// direction the view looks from exceeds 0.0001; else nothing is sent.
void EnsureTopView(hv::cad::Interaction& view);

// Rounding of the results: 3 decimals, and whole numbers.
float Round3(double value);
float WholeDegrees(double degrees);

bool PickPoint(float& X, float& Y, float& Z, bool Lock);
bool PickPointFrom(float x, float y, float z, float& X, float& Y, float& Z, bool Lock);
// Whole degrees counter-clockwise from the x axis (the engine's Atan).
bool PickAngleFrom(float x, float y, float z, float& Angle, bool Lock);
// Echo writes the first point's x and y into "ID_X" and "ID_Y" of the band
// "ID_GroupEdition" ("0.000") as soon as it is picked.
bool PickTwoPoints(float& X1, float& Y1, float& Z1, float& X2, float& Y2, float& Z2, bool Lock, bool Echo);
bool PickPointAndAngle(float& X, float& Y, float& Z, float& Angle, bool Lock, bool Echo);
// The distance in plan from the base point.
bool PickDistance(float x, float y, float z, float& distance, bool lock);
// The start point's x and y, the plan length and the direction in whole degrees.
bool PickLengthAndAngle(float& x, float& y, float& length, float& angle, bool lock);
// The smaller and the larger x and y of two opposite corners.
bool PickWindow(float& xmin, float& ymin, float& xmax, float& ymax, bool lock);
// The centre and the plan distance of the second point from it.
bool PickCircle(float& x, float& y, float& radius, bool lock);
// A rectangle sizeX by sizeY (a line when sizeY is 0) turned about the base
// point: its rotation, radians x 180 / 3.14159, 3 decimals, 0 within 0.0001
// of 360.
bool PickOrientation(float x, float y, float z, float sizeX, float sizeY, float& angle, bool lock);
// As PickOrientation, the figure the block "POLODHALVERN": an arc of the
// radius from 0 to the opening (degrees) and its two radii.
bool PickArcOrientation(float x, float y, float z, float radius, float opening, float& angle, bool lock);
// The engine's Atan of the picked point minus the base, 3 decimals.
bool PickAzimuth(float x, float y, float z, float& angle, bool lock);
// The direction from the base point, radians x 180 / 3.14159 in whole degrees.
bool PickDirection(float x, float y, float z, float& angle, bool lock);
// Points until the right click, each shown with a line from the base; the
// engine's Atan of each in whole degrees, 0 within 0.1 of 360, in click
// order. True when at least one was given.
bool PickDirections(float x, float y, float z, std::vector<float>& angles, bool lock);
// Points until the right click, each with a rubber line from the one before
// and the points so far as a temporary polyline (also in vTempPolyline).
// True with at least 3 points when closed, at least 2 when open.
bool PickPolyline(PointArray& points, bool closed, bool lock);
// The picked entity's vertices as stored: a polyline, or an insert whose
// block holds exactly one entity, a polyline. The view is not turned.
bool SelectPolyline(PointArray& points, bool closed, bool lock);

}  // namespace mdlGlobal
