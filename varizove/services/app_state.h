// The start module's state: the start-up flag and the three text objects (user interface, reports, branding), with their creation
// from the libraries beside the program.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>

#include "base/status.h"
#include "texts/textlib.h"

namespace mdlGlobal {

// True from the start procedure until the main window's first activation.
bool& StartingUp();

// The text objects; null while none is created.
const hv::texts::TextObject* UILanguage();
const hv::texts::TextObject* ReportLanguage();
const hv::texts::TextObject* BrandingCompany();

// Text `id` of each object (its own missing-text answer included); empty when
// the object does not exist or fails.
QString UIText(std::int32_t id);
QString ReportText(std::int32_t id);
QString BrandText(std::int32_t id);
// UIText, or `designText` when there is no user-interface object: a window's
// caption stays its design text then.
QString UIText(std::int32_t id, const QString& designText);

// Text `id` of every user-interface library beside the one in use, in the
// order of the suite's table of libraries: a word stored while the
// interface spoke another language is recognised by it.
QStringList UITextInEveryLanguage(std::int32_t id);

// A count (of solutions, of combinations) as the user reads it: grouped as
// the interface's language groups it, whatever the process's locale.
QString UICount(std::int64_t count);

// Each creates the object of one library of `folder` (the program folder when
// none is given), replacing the one held; on failure the object held is
// released. The user-interface library of `code` ("UK"), the report library
// of `code`, the branding library of `name` ("Orvik").
hv::Status CreateUILanguage(const QString& code, const std::filesystem::path& folder = {});
hv::Status CreateReportLanguage(const QString& code, const std::filesystem::path& folder = {});
hv::Status CreateBrandingCompany(const QString& name, const std::filesystem::path& folder = {});
// The main window's unload releases all three.
void ReleaseTextObjects();

// The codes of a family's libraries present in `folder`, in the order of the
// suite's table of libraries.
QStringList LibraryCodes(hv::texts::Family family, const std::filesystem::path& folder = {});
// The position of `code` in `codes`, letter case aside; -1 when absent.
int CodePosition(const QStringList& codes, const QString& code);

// The codes of the report libraries of `folder` that can be created, and in
// `position` the position of `chosen` among them (-1 when absent). The form
// without a folder lists the program folder against the ReportLanguage setting.
QStringList ListReportLanguages(const std::filesystem::path& folder, const QString& chosen, int& position);
QStringList ListReportLanguages(int& position);

}  // namespace mdlGlobal
