/*
 * Holds up to three text objects in one shared state and answers text lookups from them, giving an
 * empty string where an object or a text is lacking. Creating one empties its slot before loading,
 * so a failed load leaves nothing behind rather than the previous language. The user-interface
 * object has more hanging on it: each change of it also resets the platform layers' sentences, and
 * its lookups are reported to an optional observer. The listing functions build temporary objects
 * instead and leave the held ones alone.
 */
#include "varizove/services/app_state.h"

#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/widgets/layer_texts.h"
#include "platform/widgets/toolkit_language.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/text_requests.h"

namespace mdlGlobal {

namespace fs = std::filesystem;
using hv::texts::Family;
using hv::texts::TextObject;

namespace {

struct ModuleState {
  bool startingUp = false;
  std::optional<TextObject> ui, report, branding;
  // Set even when creation fails and kept after release, so the search through every language
  // still looks in the folder last asked for.
  fs::path uiFolder;  // where the interface's library was found, and its siblings
  // Empty whenever `ui` is empty; the two change together.
  QString uiCode;  // the code the interface's object was created for
  std::function<void(std::int32_t)> uiRequests;
};

// Built on the first call, so it is ready however early another function asks. Nothing here locks
// it.
ModuleState& State() {
  static ModuleState state;
  return state;
}

// The pointer leads into the slot itself, so it must not be kept across a later creation or
// release of that object.
const TextObject* Held(const std::optional<TextObject>& object) { return object ? &*object : nullptr; }

QString TextOf(const std::optional<TextObject>& object, std::int32_t id) {
  if (!object) return {};
  const hv::Result<std::string> text = object->GetResString(id);
  return text ? QString::fromStdString(*text) : QString();
}

fs::path FolderOr(const fs::path& folder) { return folder.empty() ? hv::texts::ProgramFolder() : folder; }

hv::Status Create(std::optional<TextObject>& slot, const fs::path& folder, Family family,
                  const QString& code) {
  // Emptied before the attempt: the early return below then leaves no object of the old language
  // in place.
  slot.reset();
  // The class name is the family's prefix, the code and an ending: for reports, "ReportText" with
  // "UK" gives "ReportText.Language" with the code before the dot, "ReportTextUK.Language".
  const std::string name = std::string(hv::texts::FamilyPrefix(family)) + code.toStdString();
  const char* kind = family == Family::Branding ? ".Company" : ".Language";
  hv::Result<TextObject> made = TextObject::Create(FolderOr(folder), name + kind);
  if (!made) return made.status();
  slot = std::move(*made);
  return {};
}

// The sentences the platform layers say on their own, by the number of each
// in the user-interface libraries.
struct LayerRow {
  hv::widgets::LayerText which;
  std::int32_t id;
};
// The numbers have gaps and jumps (9431 is followed by 9437, and ReportTitle is 1047), so each is
// listed rather than worked out from the enumerator.
constexpr LayerRow kLayerTexts[] = {
    {hv::widgets::LayerText::EmptyRefused, 9400},        {hv::widgets::LayerText::TypedRefused, 9401},
    {hv::widgets::LayerText::WholeRange, 9402},          {hv::widgets::LayerText::NumberNoDecimals, 9403},
    {hv::widgets::LayerText::NumberOneDecimal, 9404},    {hv::widgets::LayerText::NumberDecimals, 9405},
    {hv::widgets::LayerText::DecimalSeparator, 9406},    {hv::widgets::LayerText::Captioned, 9407},
    {hv::widgets::LayerText::OneOrZero, 9408},           {hv::widgets::LayerText::CharTooLong, 9409},
    {hv::widgets::LayerText::CharWhole, 9410},           {hv::widgets::LayerText::CharNumber, 9411},
    {hv::widgets::LayerText::RowGone, 9412},             {hv::widgets::LayerText::RowNotStored, 9413},
    {hv::widgets::LayerText::DeleteOneRow, 9414},        {hv::widgets::LayerText::DeleteRows, 9415},
    {hv::widgets::LayerText::RowsNotDeleted, 9416},      {hv::widgets::LayerText::FolderMissing, 9417},
    {hv::widgets::LayerText::AccessDenied, 9418},        {hv::widgets::LayerText::DiskFull, 9419},
    {hv::widgets::LayerText::WriteRefused, 9420},        {hv::widgets::LayerText::DiskFullBecause, 9421},
    {hv::widgets::LayerText::NoScratchFolder, 9422},     {hv::widgets::LayerText::NotReadBack, 9423},
    {hv::widgets::LayerText::WrittenIncompletely, 9424}, {hv::widgets::LayerText::ReportFolderMissing, 9425},
    {hv::widgets::LayerText::ReportAccessDenied, 9426},  {hv::widgets::LayerText::ReportDiskFull, 9427},
    {hv::widgets::LayerText::ReportNotWritten, 9428},    {hv::widgets::LayerText::ReportNoPages, 9429},
    {hv::widgets::LayerText::ReportNotJoined, 9430},     {hv::widgets::LayerText::RowCount, 9431},
    {hv::widgets::LayerText::ReportNotPainted, 9437},    {hv::widgets::LayerText::ReadOnly, 9562},
    {hv::widgets::LayerText::ReportReadOnly, 9565},      {hv::widgets::LayerText::NoMemoryOrResources, 9557},
    {hv::widgets::LayerText::NoThread, 9556},            {hv::widgets::LayerText::NoMemory, 9506},
    {hv::widgets::LayerText::ReportNotRun, 9906},        {hv::widgets::LayerText::ReportGaveNoPages, 9907},
    {hv::widgets::LayerText::ReportTitle, 1047},         {hv::widgets::LayerText::ReportStoppedAfter, 9909},
    {hv::widgets::LayerText::ReportAlreadyRunning, 9910}, {hv::widgets::LayerText::ReportControlNotDrawn, 9911},
    {hv::widgets::LayerText::UnknownError, 9912},
};
// Compares counts only: a row entered twice in place of another would still pass, so each row must
// name a different sentence.
static_assert(std::size(kLayerTexts) == static_cast<std::size_t>(hv::widgets::LayerText::Count_),
              "every sentence of the platform layers has its text");

// The platform layers speak the interface's language, or English without one.
void GiveLayersTheirTexts() {
  // Resetting first means that without an interface object no sentence of a released language
  // stays behind. With one, every row goes through UIText, so an observer is told of these numbers
  // too.
  hv::widgets::ResetLayerTexts();
  if (!State().ui) return;
  for (const LayerRow& row : kLayerTexts) hv::widgets::SetLayerText(row.which, UIText(row.id));
}

void TellRequest(std::int32_t id) {
  // Calling an empty std::function throws, hence the test.
  if (State().uiRequests) State().uiRequests(id);
}

}  // namespace

bool& StartingUp() { return State().startingUp; }

const TextObject* UILanguage() { return Held(State().ui); }
const TextObject* ReportLanguage() { return Held(State().report); }
const TextObject* BrandingCompany() { return Held(State().branding); }

QString UIText(std::int32_t id) {
  TellRequest(id);
  return TextOf(State().ui, id);
}
QString ReportText(std::int32_t id) { return TextOf(State().report, id); }
QString BrandText(std::int32_t id) { return TextOf(State().branding, id); }
// The observer hears of the number once on either path, since the one-argument form reports it
// itself. The design text stands in only for a missing object; a lookup that fails in an existing
// one gives an empty string.
QString UIText(std::int32_t id, const QString& designText) {
  if (State().ui) return UIText(id);
  TellRequest(id);
  return designText;
}

QString UICount(std::int64_t count) {
  return hv::widgets::LanguageLocale(State().uiCode).toString(static_cast<qlonglong>(count));
}

// There is one observer at a time: a new one replaces the last, and an empty function ends the
// reports.
void ObserveUITextRequests(std::function<void(std::int32_t id)> observer) {
  State().uiRequests = std::move(observer);
}

hv::Status CreateUILanguage(const QString& code, const fs::path& folder) {
  hv::Status created = Create(State().ui, folder, Family::UserInterface, code);
  State().uiFolder = FolderOr(folder);
  // On failure the code is cleared along with the object, while the toolkit keeps whatever
  // translation it had.
  State().uiCode = created.ok() ? code : QString();
  // The toolkit's own buttons and menus speak the interface's language; a
  // language the toolkit has no translation for leaves them English.
  if (created.ok()) (void)hv::widgets::InstallToolkitLanguage(code);
  // Runs after success and failure alike, and only once the slot has its final content, because it
  // reads the texts from there.
  GiveLayersTheirTexts();
  return created;
}
hv::Status CreateReportLanguage(const QString& code, const fs::path& folder) {
  return Create(State().report, folder, Family::Report, code);
}
hv::Status CreateBrandingCompany(const QString& name, const fs::path& folder) {
  return Create(State().branding, folder, Family::Branding, name);
}

void ReleaseTextObjects() {
  State().ui.reset();
  State().uiCode.clear();
  // Must follow the reset of `ui`; before it, the layers would be given the old language's
  // sentences again.
  GiveLayersTheirTexts();
  State().report.reset();
  State().branding.reset();
}

// Libraries that cannot be created or lack the text are skipped, so with three libraries and one
// failing the list has two entries, and a position in it does not tell the library. The observer
// is not told of these lookups.
QStringList UITextInEveryLanguage(std::int32_t id) {
  QStringList texts;
  const fs::path folder = State().uiFolder.empty() ? FolderOr({}) : State().uiFolder;
  for (const hv::texts::FoundLibrary& found : hv::texts::Discover(folder, Family::UserInterface)) {
    const hv::Result<TextObject> object = TextObject::Create(folder, found.library->className);
    if (!object) continue;
    if (const hv::Result<std::string> text = object->GetResString(id)) texts << QString::fromStdString(*text);
  }
  return texts;
}

QStringList LibraryCodes(Family family, const fs::path& folder) {
  QStringList codes;
  for (const hv::texts::FoundLibrary& found : hv::texts::Discover(FolderOr(folder), family))
    codes << QString::fromUtf8(found.library->code.data(), static_cast<qsizetype>(found.library->code.size()));
  return codes;
}

// Gives the first match: "uk" in {"US", "UK"} is at 1.
int CodePosition(const QStringList& codes, const QString& code) {
  for (int i = 0; i < codes.size(); ++i)
    if (codes[i].compare(code, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList ListReportLanguages(const fs::path& folder, const QString& chosen, int& position) {
  QStringList codes;
  for (const QString& code : LibraryCodes(Family::Report, folder)) {
    const std::string className = "ReportText" + code.toStdString() + ".Language";
    // Creation serves only as a test; the object is dropped at once and the held report language
    // stays.
    if (TextObject::Create(FolderOr(folder), className)) codes << code;
  }
  // Counted among the codes kept, not those found: if the second of three cannot be created, the
  // third is at 1.
  position = CodePosition(codes, chosen);
  return codes;
}

QStringList ListReportLanguages(int& position) {
  const auto settings = OpenSettings();
  return ListReportLanguages({}, ReadSettings(*settings).ReportLanguage, position);
}

}  // namespace mdlGlobal
