// How programs find and use the text and branding libraries.
//
// Each library is a shared library in the program folder, named after the
// library with the platform's naming (libZuririraRevaUK.so). It holds one class,
// created by its class name: the library name followed by ".Language" (text
// libraries) or ".Company" (the branding library). Texts are handed out by
// number as UTF-8, pictures as the bytes of a PNG file.
//
// Only the libraries of the suite are ever loaded: a name that comes from the
// settings or from a language code is accepted when it is one of the known
// library names below (letter case aside), and the file is looked for in one
// folder only. Anything else (a path, an extension, "..", an unknown name)
// fails to create, exactly like a library that is not installed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

struct hv_text_class;

namespace hv::texts {

// A class that cannot be created: unknown name, no such library file, or a
// file that is not a library of the suite.
inline constexpr Code kCannotCreate = static_cast<Code>(0x80040154u);
// A text or picture that the library does not hold (the catalogue libraries'
// answer to a missing text, every library's answer to a missing picture).
inline constexpr Code kResourceNotFound = static_cast<Code>(0x800A0146u);
// A picture kind outside the 16-bit range: Code::DISP_E_OVERFLOW.

enum class Family {
  UserInterface,  // ZuririraReva<code>: the main program's texts
  Report,         // ReportText<code>: the report texts
  Catalogue,      // FixtureText<code>: the catalogue manager's texts
  Branding,       // Company<name>: brand name, firm name, logos
};

struct LibraryName {
  std::string_view name;       // "ZuririraRevaUK"
  Family family;
  std::string_view code;       // the part after the family prefix: "UK", "Fr", "Orvik"
  std::string_view className;  // "ZuririraRevaUK.Language"
};

// The family's file-name prefix: "ZuririraReva", "ReportText", "FixtureText", "Company".
std::string_view FamilyPrefix(Family family);

// Every library of the suite, family by family, English first within each.
std::span<const LibraryName> KnownLibraries();

// The known library of that name, letter case aside; null for anything else.
const LibraryName* FindLibrary(std::string_view name);
// The known library of a family and language code ("UK", "fr"); null otherwise.
const LibraryName* FindLibrary(Family family, std::string_view code);
// The known library whose class is `className` ("FixtureTextUK.Language"),
// letter case aside; null otherwise.
const LibraryName* FindLibraryByClassName(std::string_view className);

// The file name of a library on this platform: "lib" + name + ".so".
std::string LibraryFileName(std::string_view name);

// The folder of the running program (where the libraries are installed).
std::filesystem::path ProgramFolder();

struct FoundLibrary {
  const LibraryName* library;
  std::filesystem::path file;
};

// The libraries of a family present in `folder` (file names compared without
// regard to letter case), in the order of KnownLibraries(). Presence only: a
// caller that needs a loadable library creates its class.
std::vector<FoundLibrary> Discover(const std::filesystem::path& folder, Family family);

// The created class of one library. Copies share the loaded library, which
// stays loaded while any copy lives.
class TextObject {
 public:
  // Loads the library of `className` from `folder` and creates the class.
  static Result<TextObject> Create(const std::filesystem::path& folder,
                                   std::string_view className);
  // The same from the program folder.
  static Result<TextObject> Create(std::string_view className);

  std::string_view Library() const;
  std::string_view ClassName() const;

  // Text `id`. A user-interface, report or branding library answers a missing
  // identifier with its fixed text ("NOT FOUND" or "PAS TROUVE"); a catalogue
  // library fails with kResourceNotFound.
  Result<std::string> GetResString(std::int32_t id) const;
  // Picture `id` of kind `resType` (0 bitmap, 1 icon, 2 cursor) as PNG bytes.
  // Fails with kResourceNotFound when missing, with DISP_E_OVERFLOW when the
  // kind does not fit 16 bits.
  Result<std::vector<unsigned char>> GetResPicture(std::int32_t id, std::int32_t resType) const;

 private:
  TextObject(std::shared_ptr<void> module, const hv_text_class* cls)
      : module_(std::move(module)), class_(cls) {}
  std::shared_ptr<void> module_;
  const hv_text_class* class_ = nullptr;
};

}  // namespace hv::texts
