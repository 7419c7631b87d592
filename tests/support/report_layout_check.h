// Whether a report page is laid out for a reader: every text shows whole in
// its box (measured with the report's own fonts), no two texts of different
// boxes print over each other, and every picture fills its frame, centred.
#pragma once

#include <QString>
#include <QStringList>

namespace hv::report {
struct Page;
}

namespace hvtest::layout {

// Every finding on `page`, each one line naming the band and control.
QStringList PageFindings(const hv::report::Page& page);

}  // namespace hvtest::layout
