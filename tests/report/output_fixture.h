// The report the output tests paint, print, write to PDF and show: three
// pages under a page header ("Fixture report" and a rule 30 twips thick at
// kRuleTop) and a page footer ("Page", its number, "of" and the page count).
// Page 1: a bordered table of two rows with grey header cells, a ticked check
// box and an ellipse; page 2: an image and its caption; page 3: rich text.
#pragma once

#include <QString>

#include <memory>
#include <string>

#include "platform/report/report.h"

namespace hv::report::test {

inline constexpr char kFixtureTitle[] = "Fixture report";
// The rule's centre, in twips from the paper's top; it runs from x 723 to 11,183.
inline constexpr double kRuleTop = 720 + 450;
inline constexpr double kRuleWidth = 30;

// With `pages`, the three kinds of page again and again, as many pages.
ReportPtr<> MakeOutputFixture(int pages = 3);

// pdfinfo's value of `key` ("Pages", "Title", "Page size") for a PDF file.
QString PdfInfo(const std::string& file, const QString& key);
// pdftotext's text of one page (from 1), white space simplified.
QString PdfText(const std::string& file, int page);

}  // namespace hv::report::test
