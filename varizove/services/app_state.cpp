#include "varizove/services/app_state.h"

#include <optional>

#include "platform/widgets/toolkit_language.h"
#include "varizove/services/app_settings.h"

namespace mdlGlobal {

namespace fs = std::filesystem;
using hv::texts::Family;
using hv::texts::TextObject;

namespace {

struct ModuleState {
  bool startingUp = false;
  std::optional<TextObject> ui, report, branding;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

const TextObject* Held(const std::optional<TextObject>& object) { return object ? &*object : nullptr; }

QString TextOf(const std::optional<TextObject>& object, std::int32_t id) {
  if (!object) return {};
  const hv::Result<std::string> text = object->GetResString(id);
  return text ? QString::fromStdString(*text) : QString();
}

fs::path FolderOr(const fs::path& folder) { return folder.empty() ? hv::texts::ProgramFolder() : folder; }

hv::Status Create(std::optional<TextObject>& slot, const fs::path& folder, Family family,
                  const QString& code) {
  slot.reset();
  const std::string name = std::string(hv::texts::FamilyPrefix(family)) + code.toStdString();
  const char* kind = family == Family::Branding ? ".Company" : ".Language";
  hv::Result<TextObject> made = TextObject::Create(FolderOr(folder), name + kind);
  if (!made) return made.status();
  slot = std::move(*made);
  return {};
}

}  // namespace

bool& StartingUp() { return State().startingUp; }

const TextObject* UILanguage() { return Held(State().ui); }
const TextObject* ReportLanguage() { return Held(State().report); }
const TextObject* BrandingCompany() { return Held(State().branding); }

QString UIText(std::int32_t id) { return TextOf(State().ui, id); }
QString ReportText(std::int32_t id) { return TextOf(State().report, id); }
QString BrandText(std::int32_t id) { return TextOf(State().branding, id); }
QString UIText(std::int32_t id, const QString& designText) {
  return State().ui ? UIText(id) : designText;
}

hv::Status CreateUILanguage(const QString& code, const fs::path& folder) {
  hv::Status created = Create(State().ui, folder, Family::UserInterface, code);
  // The toolkit's own buttons and menus speak the interface's language; a
  // language the toolkit has no translation for leaves them English.
  if (created.ok()) (void)hv::widgets::InstallToolkitLanguage(code);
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
  State().report.reset();
  State().branding.reset();
}

QStringList LibraryCodes(Family family, const fs::path& folder) {
  QStringList codes;
  for (const hv::texts::FoundLibrary& found : hv::texts::Discover(FolderOr(folder), family))
    codes << QString::fromUtf8(found.library->code.data(), static_cast<qsizetype>(found.library->code.size()));
  return codes;
}

int CodePosition(const QStringList& codes, const QString& code) {
  for (int i = 0; i < codes.size(); ++i)
    if (codes[i].compare(code, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList ListReportLanguages(const fs::path& folder, const QString& chosen, int& position) {
  QStringList codes;
  for (const QString& code : LibraryCodes(Family::Report, folder)) {
    const std::string className = "ReportText" + code.toStdString() + ".Language";
    if (TextObject::Create(FolderOr(folder), className)) codes << code;
  }
  position = CodePosition(codes, chosen);
  return codes;
}

QStringList ListReportLanguages(int& position) {
  const auto settings = OpenSettings();
  return ListReportLanguages({}, ReadSettings(*settings).ReportLanguage, position);
}

}  // namespace mdlGlobal
