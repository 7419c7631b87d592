// Recording stand-ins for the parts of the program the panes call before they
// are built.
#include "varizove/tree/pane_stand_ins.h"

#include "engine/hvcompute.h"

namespace mdlTree {

namespace {

// Records each call as a line of text and answers from scripted fields, so that the panes can run
// without the real windows and dialogs. Each member formats its name and arguments through Call,
// which picks an Arg overload per argument, and appends the line to calls. Members with an answer
// then read their field: an empty one plays a cancelled dialog or a right click. Set the fields
// before the call they are to answer; they are not used up, so the same answer serves until
// changed.
QString Arg(const QString& v) { return v; }
// Pass text as a QString: a bare character pointer would convert to bool and land here.
QString Arg(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString Arg(int v) { return QString::number(v); }
// Six significant digits, the default of QString::number, so 0.1f is written as 0.1.
QString Arg(float v) { return QString::number(static_cast<double>(v)); }

// Call("SelectView", 2) gives "SelectView(2)"; without arguments the parentheses stay, as in
// "FillSummary()".
template <class... Args>
QString Call(const char* name, const Args&... args) {
  QStringList list;
  (list.append(Arg(args)), ...);
  return QString::fromUtf8(name) + QLatin1Char('(') + list.join(QStringLiteral(", ")) +
         QLatin1Char(')');
}

}  // namespace

void PaneStandIns::FillSummary(hv::Project&) { calls.append(Call("FillSummary")); }
void PaneStandIns::SelectView(int panel) { calls.append(Call("SelectView", panel)); }
void PaneStandIns::FillGridValues(hv::Project&, std::int32_t indexConfiguration,
                                  std::int32_t indexGrid, std::int32_t code,
                                  std::int32_t indexExt) {
  calls.append(Call("FillGridValues", indexConfiguration, indexGrid, code, indexExt));
}
void PaneStandIns::FillView(bool JusteUpadteDec, hv::Project&, std::int32_t code,
                            std::int32_t indexConfiguration, std::int32_t indexGrid,
                            std::int32_t indexExt) {
  // The project is left out of the line. The order follows this signature, with code before the
  // indices, unlike FillGridValues, where code comes after configuration and grid.
  calls.append(Call("FillView", JusteUpadteDec, code, indexConfiguration, indexGrid, indexExt));
}

void PaneStandIns::ModeSolutions(bool on) { calls.append(Call("ModeSolutions", on)); }
void PaneStandIns::EnabledResultTools(bool on) { calls.append(Call("EnabledResultTools", on)); }
void PaneStandIns::WorkspacePopupMenu(const QString& nodeKey) {
  calls.append(Call("WorkspacePopupMenu", nodeKey));
}

hv::Status PaneStandIns::GenerateProject(hv::Project&) {
  calls.append(Call("GenerateProject"));
  return generateAnswer;
}
void PaneStandIns::BatchToQuick() { calls.append(Call("BatchToQuick")); }

void PaneStandIns::ShowObjectDialog(const QString& form, std::int32_t First, std::int32_t Second,
                                    std::int32_t Thirth) {
  // The form name takes the place of the member name in the line. The temporary bytes live until
  // the whole statement ends, so the pointer stays valid inside Call.
  calls.append(Call(form.toUtf8().constData(), First, Second, Thirth));
}
void PaneStandIns::ShowProjectProperties(bool ActiveAll) {
  calls.append(Call("frmProjectProperties", ActiveAll));
}
void PaneStandIns::ShowStandardAssistant() { calls.append(Call("frmStandardAssistant")); }
void PaneStandIns::ShowSolutionsAssistant() { calls.append(Call("frmSolutionsAssistant")); }

QString PaneStandIns::EditDirections(float x, float y, float z, const QString& list) {
  calls.append(Call("frmDirections", x, y, z, list));
  // Without a scripted choice the list comes back unchanged, as after a cancel.
  return chosenDirections.value_or(list);
}

std::optional<hv::selection::hvFixture> PaneStandIns::ChooseMatrix(
    const hv::selection::hvFixture& current) {
  calls.append(Call("frmMatrixSelection", current.ID));
  // The line holds only the ID; the full record is kept here for checking.
  chooserCurrent = current;
  return chosenMatrix;
}

bool PaneStandIns::PickPoint(float& x, float& y, float& z, bool Lock) {
  // Only Lock is recorded, since the coordinates are purely outputs here.
  calls.append(Call("PickPoint", Lock));
  // On false the caller's coordinates stay untouched.
  if (!pickedPoint) return false;
  x = pickedPoint->first;
  y = pickedPoint->second;
  // The scripted point has only x and y, so a pick lies at height zero.
  z = 0.0f;
  return true;
}
bool PaneStandIns::PickOrientation(float x, float y, float z, float SizeX, float SizeY,
                                   float& Angle, bool Lock) {
  // Recorded before Angle is overwritten, so the line shows the angle passed in. The arc and
  // azimuth picks do the same, and all three answer from pickedAngle.
  calls.append(Call("PickOrientation", x, y, z, SizeX, SizeY, Angle, Lock));
  if (!pickedAngle) return false;
  Angle = *pickedAngle;
  return true;
}
bool PaneStandIns::PickArcOrientation(float x, float y, float z, float SizeX, float SizeY,
                                      float& Angle, bool Lock) {
  calls.append(Call("PickArcOrientation", x, y, z, SizeX, SizeY, Angle, Lock));
  if (!pickedAngle) return false;
  Angle = *pickedAngle;
  return true;
}
bool PaneStandIns::PickAzimuth(float x, float y, float z, float& Angle, bool Lock) {
  calls.append(Call("PickAzimuth", x, y, z, Angle, Lock));
  if (!pickedAngle) return false;
  Angle = *pickedAngle;
  return true;
}
std::int32_t PaneStandIns::ChooseCadColor(std::int32_t Colour) {
  calls.append(Call("ChooseCadColor", Colour));
  // With no scripted colour the current one is returned.
  return chosenColour.value_or(Colour);
}

}  // namespace mdlTree
