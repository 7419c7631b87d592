#include "texts/textlib.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <functional>
#include <system_error>

#include "texts/textabi.h"
#include "texts/text_requests.h"

namespace hv::texts {

// One observer in the process, though this library is linked into several
// shared libraries and programs: the name is external, so every copy's calls
// bind to the one the dynamic linker finds first.
std::function<void(Family, std::int32_t)>& RequestObserver() {
  static std::function<void(Family, std::int32_t)> observer;
  return observer;
}

namespace {

constexpr std::array<LibraryName, 19> kLibraries = {{
    {"ZuririraRevaUK", Family::UserInterface, "UK", "ZuririraRevaUK.Language"},
    {"ZuririraRevaFr", Family::UserInterface, "Fr", "ZuririraRevaFr.Language"},
    {"ZuririraRevaDE", Family::UserInterface, "DE", "ZuririraRevaDE.Language"},
    {"ZuririraRevaIT", Family::UserInterface, "IT", "ZuririraRevaIT.Language"},
    {"ZuririraRevaSP", Family::UserInterface, "SP", "ZuririraRevaSP.Language"},
    {"ZuririraRevaPT", Family::UserInterface, "PT", "ZuririraRevaPT.Language"},
    {"ZuririraRevaHU", Family::UserInterface, "HU", "ZuririraRevaHU.Language"},
    {"ReportTextUK", Family::Report, "UK", "ReportTextUK.Language"},
    {"ReportTextFR", Family::Report, "FR", "ReportTextFR.Language"},
    {"ReportTextDE", Family::Report, "DE", "ReportTextDE.Language"},
    {"ReportTextIT", Family::Report, "IT", "ReportTextIT.Language"},
    {"ReportTextSP", Family::Report, "SP", "ReportTextSP.Language"},
    {"ReportTextPT", Family::Report, "PT", "ReportTextPT.Language"},
    {"ReportTextNL", Family::Report, "NL", "ReportTextNL.Language"},
    {"ReportTextNO", Family::Report, "NO", "ReportTextNO.Language"},
    {"ReportTextHU", Family::Report, "HU", "ReportTextHU.Language"},
    {"FixtureTextUK", Family::Catalogue, "UK", "FixtureTextUK.Language"},
    {"FixtureTextFr", Family::Catalogue, "Fr", "FixtureTextFr.Language"},
    {"CompanyOrvik", Family::Branding, "Orvik", "CompanyOrvik.Company"},
}};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The file in `folder` whose name is the library's file name, letter case
// aside; the first in name order when several differ only by case.
std::filesystem::path FindFile(const std::filesystem::path& folder, std::string_view name) {
  const std::string wanted = LibraryFileName(name);
  std::vector<std::filesystem::path> hits;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (EqualsIgnoringCase(file, wanted) && it->is_regular_file(ec)) hits.push_back(it->path());
  }
  if (hits.empty()) return {};
  return *std::min_element(hits.begin(), hits.end());
}

}  // namespace

std::string_view FamilyPrefix(Family family) {
  switch (family) {
    case Family::UserInterface: return "ZuririraReva";
    case Family::Report: return "ReportText";
    case Family::Catalogue: return "FixtureText";
    case Family::Branding: return "Company";
  }
  return {};
}

std::span<const LibraryName> KnownLibraries() { return kLibraries; }

const LibraryName* FindLibrary(std::string_view name) {
  for (const LibraryName& l : kLibraries)
    if (EqualsIgnoringCase(l.name, name)) return &l;
  return nullptr;
}

const LibraryName* FindLibrary(Family family, std::string_view code) {
  for (const LibraryName& l : kLibraries)
    if (l.family == family && EqualsIgnoringCase(l.code, code)) return &l;
  return nullptr;
}

const LibraryName* FindLibraryByClassName(std::string_view className) {
  for (const LibraryName& l : kLibraries)
    if (EqualsIgnoringCase(l.className, className)) return &l;
  return nullptr;
}

std::string LibraryFileName(std::string_view name) {
  return "lib" + std::string(name) + ".so";
}

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::vector<FoundLibrary> Discover(const std::filesystem::path& folder, Family family) {
  std::vector<FoundLibrary> found;
  if (folder.empty()) return found;
  for (const LibraryName& l : kLibraries) {
    if (l.family != family) continue;
    std::filesystem::path file = FindFile(folder, l.name);
    if (!file.empty()) found.push_back({&l, std::move(file)});
  }
  return found;
}

Result<TextObject> TextObject::Create(const std::filesystem::path& folder,
                                      std::string_view className) {
  const LibraryName* library = FindLibraryByClassName(className);
  if (library == nullptr || folder.empty()) return kCannotCreate;
  const std::filesystem::path file = FindFile(folder, library->name);
  if (file.empty()) return kCannotCreate;

  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return kCannotCreate;
  std::shared_ptr<void> module(handle, [](void* h) { dlclose(h); });
  auto create = reinterpret_cast<hv_text_create_fn>(dlsym(handle, HV_TEXT_ENTRY));
  if (create == nullptr) return kCannotCreate;
  const std::string canonical(library->className);
  const hv_text_class* cls = create(canonical.c_str());
  // A file carrying the right name but another library's class is refused.
  if (cls == nullptr || cls->abi_version != HV_TEXT_ABI_VERSION || cls->library == nullptr ||
      !EqualsIgnoringCase(cls->library, library->name) || cls->get_res_string == nullptr ||
      cls->get_res_picture == nullptr)
    return kCannotCreate;
  return TextObject(std::move(module), cls);
}

Result<TextObject> TextObject::Create(std::string_view className) {
  return Create(ProgramFolder(), className);
}

std::string_view TextObject::Library() const { return class_->library; }

std::string_view TextObject::ClassName() const { return class_->class_name; }

void ObserveTextRequests(std::function<void(Family family, std::int32_t id)> observer) {
  RequestObserver() = std::move(observer);
}

Result<std::string> TextObject::GetResString(std::int32_t id) const {
  if (const auto& observer = RequestObserver())
    if (const LibraryName* library = FindLibrary(class_->library)) observer(library->family, id);
  const char* text = nullptr;
  std::size_t size = 0;
  const std::int32_t rc = class_->get_res_string(id, &text, &size);
  if (rc != HV_TEXT_S_OK) return static_cast<Code>(static_cast<std::uint32_t>(rc));
  return std::string(text, size);
}

Result<std::vector<unsigned char>> TextObject::GetResPicture(std::int32_t id,
                                                             std::int32_t resType) const {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  const std::int32_t rc = class_->get_res_picture(id, resType, &data, &size);
  if (rc != HV_TEXT_S_OK) return static_cast<Code>(static_cast<std::uint32_t>(rc));
  return std::vector<unsigned char>(data, data + size);
}

}  // namespace hv::texts
