// Numbers through the C library with a decimal point, whatever the desktop's
// locale. Qt's application object sets the C library's locale from the
// environment (LANG), and under a German, Hungarian or Spanish locale every C
// conversion (strtod, atof, sscanf, printf) then reads and writes a comma:
// the libraries that read or write files for us (libdime, libxlsxwriter,
// libmdb, libqpdf) would read "12.9715" as 12 and write "6,125" into a file
// whose format knows only the point. Two defences, both needed:
// - a program resets the numbers of its global locale to "C" right after its
//   application object (UseCNumbers), as Qt asks of programs that use C
//   number conversions; the rest of the user's locale (character set,
//   messages) stays;
// - every call into such a library runs under CNumbersOnThisThread, which
//   holds on any thread whatever the process's global locale is (a library
//   loaded by a host, a test, a thread started before the reset).
// What a person reads keeps the user's decimal mark: that is the display
// formatting's business (platform/widgets/number_display.h), never the C
// library's.
// Header only, in standard C++ and POSIX, so that the layers without Qt
// (the PDF joiner, the catalogue's readers) use it without a link.
#pragma once

#include <locale.h>

namespace hv {

// For a program's start, after its application object.
inline void UseCNumbers() { ::setlocale(LC_NUMERIC, "C"); }

// For its lifetime, this thread converts numbers with a point; the other
// categories of its locale are those it had. Nested scopes restore in turn.
class CNumbersOnThisThread {
 public:
  CNumbersOnThisThread() {
    // The thread's own locale, or the global one when it has none.
    const locale_t current = ::uselocale(static_cast<locale_t>(0));
    if (const locale_t copy = ::duplocale(current)) {
      numbers_ = ::newlocale(LC_NUMERIC_MASK, "C", copy);
      if (!numbers_) ::freelocale(copy);
    }
    // Without a copy of the rest, the plain C locale still gives the point.
    if (!numbers_) numbers_ = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (numbers_) previous_ = ::uselocale(numbers_);
  }
  ~CNumbersOnThisThread() {
    if (!numbers_) return;
    ::uselocale(previous_);
    ::freelocale(numbers_);
  }
  CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
  CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

 private:
  locale_t numbers_ = static_cast<locale_t>(0);
  locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace hv
