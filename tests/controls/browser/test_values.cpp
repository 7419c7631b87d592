// Conversions by style, display texts, the edit filters and the metrics rules.
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "controls/browser/browser_values.h"
#include "controls/browser/grid_geometry.h"
#include "controls/browser/grid_painter.h"
#include "platform/widgets/layer_texts.h"

namespace hv::browser {
namespace {

// Calls that need a decimal separator are handed one of these two, so a case states its own
// separator instead of leaning on a shared setting.
constexpr QChar kComma = u',';
constexpr QChar kPoint = u'.';

// Runs a table through ConvertValue and compares both the type and the value of the result. The
// target depends on style and extension together: hvStatic gives text, but hvStatic with hvCombo
// gives the 32-bit index of the list entry.
TEST(BrowserValues, ConversionByStyle) {
  // `out` is read only when `ok` is true; refused cases leave it empty.
  struct Case {
    const char* what;
    QVariant in;
    hvStyle style;
    hvExtStyle ext;
    QChar sep;
    bool ok;
    QVariant out;
  };
  // Longer than the 256 characters at which AcceptsEditChar stops typing when Format is not
  // positive, so it shows that conversion does not apply that typing limit.
  const QString long300(300, u'x');
  // Some neighbours differ on purpose. 2.5 becomes 2 and 3.5 becomes 4, because a half goes to the
  // even neighbour. A Boolean true becomes -1 in a long row, while 5 becomes true in a checked
  // row. 3000000000 is above 2147483647 and 1e39 is above the largest single (about 3.4e38), so
  // both are refused rather than clamped.
  const Case cases[] = {
      {"text keeps a long text whole", long300, hvText, hvNone, kPoint, true, long300},
      {"text takes a number's text", 42, hvText, hvNone, kPoint, true, QString("42")},
      {"single to text uses the separator", 2.5f, hvText, hvNone, kComma, true, QString("2,5")},
      {"plain static shows a number as text", 7, hvStatic, hvNone, kPoint, true, QString("7")},
      {"Boolean to text", true, hvStatic, hvNone, kPoint, true, QString("True")},
      {"long refuses letters", QString("abc"), hvLong, hvNone, kPoint, false, {}},
      {"long reads digits", QString(" 12 "), hvLong, hvNone, kPoint, true, 12},
      {"long rounds half to even", 2.5, hvLong, hvNone, kPoint, true, 2},
      {"long rounds half to even up", 3.5, hvLong, hvNone, kPoint, true, 4},
      {"true is -1", true, hvLong, hvNone, kPoint, true, -1},
      {"empty is 0", QVariant(), hvLong, hvNone, kPoint, true, 0},
      {"16-bit becomes 32-bit", QVariant::fromValue<short>(3), hvLong, hvNone, kPoint, true, 3},
      {"long overflow", QVariant::fromValue<qint64>(3000000000LL), hvLong, hvNone, kPoint, false, {}},
      {"single reads the comma", QString("2,5"), hvSingle, hvNone, kComma, true, 2.5f},
      {"single refuses the point with a comma locale", QString("2.5"), hvSingle, hvNone, kComma, false, {}},
      {"single overflow", 1e39, hvSingle, hvNone, kPoint, false, {}},
      {"double narrows to single", 0.1, hvSingle, hvNone, kPoint, true, 0.1f},
      {"checked makes 5 true", 5, hvChecked, hvNone, kPoint, true, true},
      {"Boolean reads False", QString("False"), hvBoolean, hvNone, kPoint, true, false},
      {"Boolean refuses other words", QString("yes"), hvBoolean, hvNone, kPoint, false, {}},
      {"combo index from text", QString("3"), hvStatic, hvCombo, kPoint, true, 3},
      {"colour is a 32-bit number", 0x00FF00, hvColor, hvNone, kPoint, true, 0x00FF00},
      {"colour refuses what is above 32-bit", 0xFFFFFFFFu, hvColor, hvNone, kPoint, false, {}},
      {"other types are refused", QVariant(QStringList{"a"}), hvText, hvNone, kPoint, false, {}},
  };
  for (const Case& c : cases) {
    // The cases share the same assertions, so the trace is what tells which one failed.
    SCOPED_TRACE(c.what);
    auto r = ConvertValue(c.in, c.style, c.ext, c.sep);
    // This must be an ASSERT: the lines below dereference `r`, which holds a value only on
    // success. A mismatch ends the whole test, so later cases do not run.
    ASSERT_EQ(r.ok(), c.ok);
    if (!c.ok) {
      // Unreadable text, overflow and an unsupported type share one code, so a caller cannot tell
      // them apart by status.
      EXPECT_EQ(r.status(), hv::Code::E_INVALIDARG);
      continue;
    }
    // The type needs its own check, because QVariant compares numbers of different types by value.
    // A 16-bit 3 returned unconverted would still equal the expected 32-bit 3.
    EXPECT_EQ(r->typeId(), c.out.typeId());
    EXPECT_EQ(*r, c.out);
  }
}

// ConvertItem has no failure result, unlike ConvertValue: an entry that does not fit the style
// comes back unchanged. "x" in a long row therefore stays a string, and code reading the list must
// expect mixed types.
TEST(BrowserValues, ItemsConvertOrStayAsGiven) {
  EXPECT_EQ(ConvertItem(QString("12"), hvLong, kPoint), QVariant(12));
  EXPECT_EQ(ConvertItem(QString("x"), hvLong, kPoint), QVariant(QString("x")));
  EXPECT_EQ(ConvertItem(3, hvText, kPoint), QVariant(QString("3")));
  EXPECT_EQ(ConvertItem(QString("1,5"), hvSingle, kComma), QVariant(1.5f));
  // In a Boolean row the text "1" is not read as true; it stays a string.
  EXPECT_EQ(ConvertItem(QString("1"), hvBoolean, kPoint), QVariant(QString("1")));
}

TEST(BrowserValues, DisplayTexts) {
  // One row is changed step by step here, so Value and Format carry over from check to check.
  // Moving a line changes what the following expectations test.
  PropertyRow single;
  single.Style = hvSingle;
  single.Value = 2.5f;
  single.Format = 2;
  EXPECT_EQ(DisplayText(single, kComma), "2,50");
  single.Value = -0.125f;
  single.Format = -1;  // printf takes a negative precision as 6
  EXPECT_EQ(DisplayText(single, kPoint), "-0.125000");
  // Exact halves read as in a field, a grid or a report: away from zero, from
  // the single's own decimal form (2.675f is 2.67499995... in binary).
  single.Format = 2;
  // -0.125 is exact in binary, so this is a true tie at two decimals. Rounding half to even would
  // give -0.12.
  EXPECT_EQ(DisplayText(single, kPoint), "-0.13");
  single.Value = 2.675f;
  EXPECT_EQ(DisplayText(single, kComma), "2,68");
  single.Value = 0.5f;
  single.Format = 0;
  // Another exact tie, now with no decimals: rounding half to even would show 0.
  EXPECT_EQ(DisplayText(single, kPoint), "1");

  PropertyRow combo;
  combo.Style = hvStatic;
  combo.ExtStyle = hvCombo;
  combo.Items = {QString("Left"), QString("Right")};
  combo.Value = 1;
  EXPECT_EQ(DisplayText(combo, kPoint), "Right");
  // With two items the valid indexes are 0 and 1. The values -1 and 2 lie just outside on either
  // side and must give an empty text instead of reading past the list.
  combo.Value = -1;
  EXPECT_EQ(DisplayText(combo, kPoint), "");
  combo.Value = 2;
  EXPECT_EQ(DisplayText(combo, kPoint), "");

  PropertyRow number;
  number.Style = hvLong;
  number.Value = -5;
  EXPECT_EQ(DisplayText(number, kPoint), "-5");

  PropertyRow flag;
  flag.Style = hvChecked;
  flag.Value = true;
  EXPECT_EQ(DisplayText(flag, kPoint), "True");
  EXPECT_EQ(EscapeText(flag, kPoint), "");  // Escape restores typed rows only

  PropertyRow colour;
  colour.Style = hvColor;
  colour.Value = 0xFF;
  // The value is a number, yet the row yields no text for it, unlike the long row above.
  EXPECT_EQ(DisplayText(colour, kPoint), "");
}

// ReadLong and ReadDouble read the number at the start of a text and ignore what follows. `used`
// receives the count of characters taken, leading spaces included: in "  -42xyz" two spaces, the
// sign and two digits make 5.
TEST(BrowserValues, RuntimeStyleReading) {
  // Starts at a value that no expectation below uses, so the first check fails if the call leaves
  // it untouched.
  int used = -1;
  EXPECT_EQ(ReadLong("  -42xyz", &used), -42);
  EXPECT_EQ(used, 5);
  // A sign without digits counts as nothing read. The result 0 alone looks like a real zero; only
  // `used` being 0 tells them apart.
  EXPECT_EQ(ReadLong("-", &used), 0);
  EXPECT_EQ(used, 0);
  // Out of range values stop at the 32-bit limits instead of wrapping round. The count argument
  // can be left out.
  EXPECT_EQ(ReadLong("99999999999"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
  // have a wider type.
  EXPECT_EQ(ReadLong("-99999999999"), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(ReadDouble("-5.", &used), -5.0);
  EXPECT_EQ(used, 3);
  // 0.5 times 10 is 5. The point, the digit, "e" and "1" make four characters, and the "x" ends
  // the number.
  EXPECT_DOUBLE_EQ(ReadDouble(".5e1x", &used), 5.0);
  EXPECT_EQ(used, 4);
  // An exponent mark without digits is not part of the number, so only the "1" is counted.
  EXPECT_DOUBLE_EQ(ReadDouble("1e", &used), 1.0);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(ReadDouble("-.", &used), 0.0);
  EXPECT_EQ(used, 0);
  // ReadDouble lets an overflow become infinity, whereas ReadLong clamps, so a caller has to check
  // for a finite result itself.
  EXPECT_TRUE(std::isinf(ReadDouble("1e999")));
}

// AcceptsEditChar judges one key against the present text and selection. Number rows leave the
// verdict on the text to CandidateFromText at commit, while text rows enforce their length here.
TEST(BrowserValues, EditFilter) {
  // selStart and selLength describe the selection that the key would replace; a length of 0 is a
  // plain caret at selStart.
  struct Case {
    hvStyle style;
    int format;
    QChar sep;
    const char* text;
    int selStart, selLength;
    QChar ch;
    bool accepted;
  };
  // Text length is counted as it would be after the key. With Format 5, "abcde" and one selected
  // character gives 5 - 1 + 1 = 5, which fits; without a selection it would be 6, which is
  // refused. Backspace passes even in a full text, and it also passes in number rows, where the
  // other control characters tried are stopped.
  const Case cases[] = {
      // Number rows drop nothing a user types, so that no refused key can
      // leave another plausible number behind ("1e308" as 1308, "nan" as
      // empty): the commit judges the whole text.
      {hvSingle, 2, kComma, "", 0, 0, u'-', true},
      {hvSingle, 2, kComma, "-5,2", 4, 0, u',', true},
      {hvSingle, 2, kComma, "-5,2", 4, 0, u'-', true},
      {hvSingle, 2, kComma, "1", 1, 0, u'e', true},
      {hvSingle, 2, kComma, "1", 1, 0, u'.', true},
      {hvSingle, 2, kComma, "", 0, 0, u'n', true},
      {hvSingle, 2, kPoint, "34028234663852886000000000000000000000", 38, 0, u'0', true},
      {hvSingle, 2, kComma, "123", 0, 3, u'-', true},  // typed over the selection
      {hvSingle, 2, kComma, "garbage", 7, 0, u'\b', true},
      {hvLong, 0, kPoint, "214748364", 9, 0, u'7', true},
      {hvLong, 0, kPoint, "9999999999", 10, 0, u'9', true},
      {hvLong, 0, kPoint, "5", 1, 0, u'-', true},
      {hvLong, 0, kPoint, "", 0, 0, u'+', true},
      {hvLong, 0, kPoint, "12", 2, 0, u'a', true},
      {hvLong, 0, kPoint, "12", 2, 0, u'\b', true},
      // Control characters (the clipboard and undo shortcuts) do nothing in numbers.
      {hvLong, 0, kPoint, "12", 2, 0, u'\x16', false},
      {hvSingle, 2, kComma, "12", 2, 0, u'\x1a', false},
      // Text length by Format; 256 when Format is not positive.
      {hvText, 5, kPoint, "abcd", 4, 0, u'e', true},
      {hvText, 5, kPoint, "abcde", 5, 0, u'f', false},
      {hvText, 5, kPoint, "abcde", 0, 1, u'x', true},
      {hvText, 5, kPoint, "abcde", 5, 0, u'\b', true},
      {hvBoolean, 0, kPoint, "", 0, 0, u'1', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 + '%2'").arg(c.text).arg(c.ch).toStdString());
    EXPECT_EQ(AcceptsEditChar(c.style, c.format, c.sep, QString(c.text), c.selStart, c.selLength, c.ch),
              c.accepted);
  }
  // The last accepted key brings 255 to 256 characters; at 256 the next one is refused. Format 0
  // and Format -3 lead to the same limit.
  const QString t255(255, u'x'), t256(256, u'x');
  EXPECT_TRUE(AcceptsEditChar(hvText, 0, kPoint, t255, 255, 0, u'y'));
  EXPECT_FALSE(AcceptsEditChar(hvText, 0, kPoint, t256, 256, 0, u'y'));
  EXPECT_FALSE(AcceptsEditChar(hvText, -3, kPoint, t256, 256, 0, u'y'));
}

// ActionForListChar decides what a key does while the list, not the edit box, has the focus: open
// the editor, step the value or nothing.
TEST(BrowserValues, CharactersTypedOnTheList) {
  struct Case {
    hvStyle style;
    bool active;
    QChar ch;
    ListCharAction action;
  };
  using A = ListCharAction;
  // The rule for opening the editor is stricter than the one inside it: "a" does not start a long
  // row, although AcceptsEditChar lets it through once editing. Backspace starts a long row but
  // not a text row. The separator passed is the comma, so a single row starts on "," and ignores
  // ".". Inactive rows ignore keys that would otherwise edit or cycle.
  const Case cases[] = {
      {hvText, true, u'a', A::StartEditing}, {hvText, true, u'\r', A::Ignore},
      {hvText, true, u'\x1b', A::Ignore},    {hvText, true, u'\b', A::Ignore},
      {hvText, false, u'a', A::Ignore},      {hvLong, true, u'5', A::StartEditing},
      {hvLong, true, u'-', A::StartEditing}, {hvLong, true, u'\b', A::StartEditing},
      {hvLong, true, u',', A::Ignore},       {hvLong, true, u'a', A::Ignore},
      {hvSingle, true, u',', A::StartEditing}, {hvSingle, true, u'.', A::Ignore},
      {hvBoolean, true, u' ', A::Cycle},     {hvChecked, true, u' ', A::Cycle},
      {hvChecked, false, u' ', A::Ignore},   {hvBoolean, true, u'x', A::Ignore},
      {hvStatic, true, u'a', A::Ignore},     {hvColor, true, u' ', A::Ignore},
  };
  for (const Case& c : cases) {
    PropertyRow row;
    row.Style = c.style;
    row.Actived = c.active;
    // Style and character are printed as numbers, since some of the characters, such as Backspace,
    // are not visible.
    EXPECT_EQ(ActionForListChar(row, c.ch, kComma), c.action) << int(c.style) << " " << int(c.ch.unicode());
  }
}

// CandidateFromText judges the whole text at commit, so half-typed entries such as "-" that the
// key filter let through are stopped here. An empty text is refused too, although ConvertValue
// turns an empty variant into 0 for a long row.
TEST(BrowserValues, CommittedTextBecomesTheCandidate) {
  // Number rows take a plain number of the row through the number fields'
  // rule; every other text is refused, never read as another number.
  const QVariant refused;
  struct Case {
    hvStyle style;
    int format;
    QChar sep;
    const char* text;
    QVariant candidate;  // invalid: refused
  };
  // Without a range of its own a single row stops at 999999999 either way. The limit has to be
  // checked before narrowing: 999999999 and 1000000000 become the same single, yet only the first
  // is taken. Exponents are refused for their form, not their size, as 1E3 is only 1000. Format
  // limits the decimals typed, and -1 allows six, as in DisplayText. A long row refuses "1.5"
  // where ConvertValue would round a number.
  const Case cases[] = {
      {hvLong, 0, kPoint, "12", QVariant(12)},
      {hvLong, 0, kPoint, "-2147483648", QVariant(-2147483647 - 1)},
      {hvLong, 0, kPoint, "2147483647", QVariant(2147483647)},
      {hvLong, 0, kPoint, "2147483648", refused},
      {hvLong, 0, kPoint, "999999999999", refused},
      {hvLong, 0, kPoint, "12abc", refused},
      {hvLong, 0, kPoint, "", refused},
      {hvLong, 0, kPoint, "-", refused},
      {hvLong, 0, kPoint, "nan", refused},
      {hvLong, 0, kPoint, "1.5", refused},
      {hvLong, 0, kPoint, "+5", refused},
      {hvSingle, 2, kComma, "-5,25", QVariant(-5.25f)},
      {hvSingle, 2, kComma, ",5", QVariant(0.5f)},
      {hvSingle, 2, kComma, "999999999", QVariant(999999999.0f)},
      {hvSingle, 2, kComma, "-999999999", QVariant(-999999999.0f)},
      {hvSingle, 2, kComma, "1000000000", refused},
      {hvSingle, 2, kComma, "999999999999", refused},
      {hvSingle, 2, kComma, "1e308", refused},
      {hvSingle, 2, kComma, "1E3", refused},
      {hvSingle, 2, kComma, "nan", refused},
      {hvSingle, 2, kComma, "inf", refused},
      {hvSingle, 2, kComma, "-inf", refused},
      {hvSingle, 2, kComma, "", refused},
      {hvSingle, 2, kComma, "2.5", refused},    // the other separator
      {hvSingle, 2, kComma, "2,555", refused},  // more decimals than the row shows
      {hvSingle, 3, kPoint, "2.555", QVariant(2.555f)},
      {hvSingle, 0, kPoint, "2.5", refused},
      {hvSingle, -1, kPoint, "0.123456", QVariant(0.123456f)},
      {hvSingle, 2, kComma, "9999999999999999999999999999999999999999", refused},
  };
  for (const Case& c : cases) {
    PropertyRow row;
    row.Style = c.style;
    row.Format = c.format;
    const auto candidate = CandidateFromText(row, QString::fromLatin1(c.text), c.sep);
    if (!c.candidate.isValid()) {
      EXPECT_FALSE(candidate.ok()) << c.text;
      continue;
    }
    // Stops the test before the next line dereferences a refused result.
    ASSERT_TRUE(candidate.ok()) << c.text;
    EXPECT_EQ(*candidate, c.candidate) << c.text;
  }
  PropertyRow text;
  text.Style = hvText;
  // A text row has no number rule, so the text refused above is taken as it stands.
  EXPECT_EQ(*CandidateFromText(text, "1e308", kPoint), QVariant(QString("1e308")));
}

// A row with a range of its own takes its bounds and nothing past them, and
// its refusal names the row and that range.
TEST(CandidateFromText, ARowWithARangeTakesOnlyThatRange) {
  struct Case {
    hvStyle style;
    double smallest, largest;
    const char* text;
    bool taken;
  };
  // Both bounds belong to the range: 0 and 1000 pass, while -0.01 and 1000.01 do not. All the
  // texts keep within the three decimals set below, so a refusal here comes from the range alone.
  // Long rows use the same two double fields.
  const Case cases[] = {
      {hvSingle, 0, 1000, "0", true},        {hvSingle, 0, 1000, "1000", true},
      {hvSingle, 0, 1000, "-5", false},      {hvSingle, 0, 1000, "1000.01", false},
      {hvSingle, 0, 1000, "-0.01", false},   {hvSingle, -360, 360, "-360", true},
      {hvSingle, -360, 360, "360.5", false}, {hvLong, 0, 1000, "1000", true},
      {hvLong, 0, 1000, "1001", false},      {hvLong, 0, 1000, "-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PropertyRow row;
    row.Label = QStringLiteral("Spacing X ");
    row.Style = c.style;
    row.Format = 3;
    row.Smallest = c.smallest;
    row.Largest = c.largest;
    EXPECT_EQ(CandidateFromText(row, QString::fromLatin1(c.text), kPoint).ok(), c.taken);
  }
  PropertyRow spacing;
  spacing.Label = QStringLiteral("Spacing X");
  spacing.Style = hvSingle;
  spacing.Format = 3;
  spacing.Smallest = 0;
  spacing.Largest = 1000;
  // "-5" is a well-formed number and fails only on the range. The message takes 0 and 1000 from
  // the row in place of the general limits, and the decimals from Format.
  EXPECT_EQ(RowRefusalText(spacing, "-5", kPoint),
            "Spacing X: \u201C-5\u201D is not accepted. Type a number from 0 to 1000 with at most 3 decimals.");
}

// RowRefusalText builds one sentence from the label, the refused text, the style, Format and the
// separator. The wording is compared in full, so a change to any part of it has to be made here
// too.
TEST(BrowserValues, RefusalNamesTheRowAndWhatItTakes) {
  PropertyRow spacing;
  spacing.Label = "Spacing Y (m)";
  spacing.Style = hvSingle;
  spacing.Format = 3;
  EXPECT_EQ(RowRefusalText(spacing, "1e308", kPoint),
            QString::fromUtf8("Spacing Y (m): \u201C1e308\u201D is not accepted. Type a number from -999999999 to "
                              "999999999 with at most 3 decimals."));
  // The added sentence on the separator comes with a text that uses the point where the row takes
  // the comma; the refusal of "1e308" above goes without it.
  EXPECT_EQ(RowRefusalText(spacing, "2.5", kComma),
            QString::fromUtf8("Spacing Y (m): \u201C2.5\u201D is not accepted. Type a number from -999999999 to "
                              "999999999 with at most 3 decimals. The decimal separator is \u201C,\u201D."));
  // An empty text is described in words, since quoting it would show only a pair of quotation
  // marks.
  EXPECT_EQ(RowRefusalText(spacing, "", kPoint),
            QString::fromUtf8("Spacing Y (m): An empty field is not accepted. Type a number from -999999999 to "
                              "999999999 with at most 3 decimals."));
  PropertyRow count;
  count.Label = "Points";
  count.Style = hvLong;
  // A whole-number row without its own range names the full 32-bit limits and says nothing of
  // decimals.
  EXPECT_EQ(RowRefusalText(count, "nan", kPoint),
            QString::fromUtf8("Points: \u201Cnan\u201D is not accepted. Type a whole number from -2147483648 to "
                              "2147483647."));
}

// A simpler formula can look right here. 96 * 80000 / 720000 is 10.67 and 120 * 80000 / 720000 is
// 13.33, which cut to the expected 10 and 13. The same formula gives exactly 12 and 16 for the two
// middle sizes, where the rule must give 11 and 15.
TEST(GridGeometry, FontHeightRule) {
  EXPECT_EQ(LogicalFontHeight(96, 80000), -10);
  EXPECT_EQ(LogicalFontHeight(96, 90000), -11);   // not -12
  EXPECT_EQ(LogicalFontHeight(96, 120000), -15);  // not -16
  EXPECT_EQ(LogicalFontHeight(120, 80000), -13);
}

// Fixes the pixel positions that LayoutItem derives from an item's level, its rectangle, the label
// column width, the indent that follows and whether there is a button. QRect::right() is the last
// pixel inside, so expected right edges are one less than left plus width.
TEST(GridGeometry, BoxesLabelsAndValues) {
  const QRect item(0, 30, 200, 15);
  const int W = 80;
  const ItemLayout h1 = LayoutItem(1, item, W, -1, false);
  // The 9-pixel box is centred in the 15-pixel item: (15 - 9) / 2 = 3, added to the top at 30,
  // gives 33. Its middle line is four pixels further down, at 37.
  EXPECT_EQ(h1.mark, QRect(2, 33, 9, 9));  // x = 2 ... 10
  EXPECT_EQ(h1.markMiddleY, 37);
  EXPECT_EQ(h1.labelArea.left(), 13);
  EXPECT_EQ(h1.labelText.left(), 15);
  EXPECT_EQ(h1.labelArea.right(), W - 1);

  const ItemLayout p2 = LayoutItem(2, item, W, -1, false);
  EXPECT_TRUE(p2.mark.isNull());
  EXPECT_EQ(p2.labelText.left(), 15);
  EXPECT_EQ(p2.value.left(), W + 2);
  EXPECT_EQ(p2.value.right(), 197);  // right edge 200 less 2, exclusive
  EXPECT_TRUE(p2.button.isNull());

  // Level 3 is level 1 moved right by 13 pixels: the box goes from 2 to 15 and the label text from
  // 15 to 28. Level 2 has no box, but its text lines up with that of level 1.
  const ItemLayout h3 = LayoutItem(3, item, W, -1, false);
  EXPECT_EQ(h3.mark.left(), 15);
  EXPECT_EQ(h3.mark.right(), 23);
  EXPECT_EQ(h3.labelText.left(), 28);

  const ItemLayout withButton = LayoutItem(4, item, W, -1, true);
  EXPECT_EQ(withButton.value.right(), 182);  // 200 - 17, exclusive
  // The button fills the last 15 pixels, 185 to 199. The value ends at 182, which leaves a gap of
  // two pixels.
  EXPECT_EQ(withButton.button, QRect(185, 30, 15, 15));

  // The line under an item starts at its own indent, or at the indent of a
  // shallower item that follows.
  EXPECT_EQ(LayoutItem(4, item, W, -1, false).separatorStart, 26);
  // The fourth argument is an indent counted from 0, not a level. Indent 1 starts at 26 and indent
  // 0 at 13, and the line takes the smaller of that and the item's own start. With -1 the item's
  // own start stands.
  EXPECT_EQ(LayoutItem(4, item, W, 1, false).separatorStart, 26);
  EXPECT_EQ(LayoutItem(4, item, W, 0, false).separatorStart, 13);
  EXPECT_EQ(LayoutItem(2, item, W, 1, false).separatorStart, 13);
}

// The label column keeps its labels whole while the widest figure has its
// room beside it, yields to the figure down to half the item, and never
// grows past its labels.
TEST(GridGeometry, TheLabelColumnYieldsToTheWidestFigure) {
  struct Case {
    const char* what;
    int labels, figures, item, column;
  };
  // The expected widths follow min(labels, max(item / 2, item - figures)). For 180, 50 and 200 the
  // figure leaves 150, so the labels yield to 150. For 180, 150 and 200 it would leave only 50, so
  // half the item, 100, holds instead.
  const Case cases[] = {
      {"both fit", 100, 50, 200, 100},
      {"just fit", 150, 50, 200, 150},
      {"labels yield to the figure", 180, 50, 200, 150},
      {"labels keep half the item", 180, 150, 200, 100},
      {"short labels keep their width", 60, 190, 200, 60},
      {"no figure", 180, 0, 200, 180},
      {"labels wider than the item", 260, 40, 200, 160},
  };
  for (const Case& c : cases) EXPECT_EQ(LabelColumn(c.labels, c.figures, c.item), c.column) << c.what;
}

TEST(GridPainter, FiguresAreDigitsWithTheirSignsAndSeparators) {
  struct Case {
    const char* text;
    bool figure;
  };
  // Spaces and semicolons may stand between numbers, as in "0; 10; 70", but at least one digit is
  // needed, so "- " fails. Letters rule a text out even when it begins with a number.
  const Case cases[] = {{"16281", true},      {"-2.5", true},          {"12,345", true},
                        {"0; 10; 70", true},  {"", false},             {"RT7", false},
                        {"Not computed", false}, {"- ", false},        {"0.80 (user)", false}};
  for (const Case& c : cases) EXPECT_EQ(IsFigure(QString::fromUtf8(c.text)), c.figure) << c.text;
  // Digits alone are not enough: there is a length limit too. This check shows only that 65
  // characters are past it, not where it lies.
  EXPECT_FALSE(IsFigure(QString(65, QLatin1Char('1')))) << "longer than a figure is";
}

// The zone reaches one pixel past the drawn box: the box covers 2 to 10 and clicks count from 2 to
// 11. The second argument is the indent counted from 0, and each step moves the zone by 13, which
// gives 15 to 24 for indent 1.
TEST(GridGeometry, MarkClickZone) {
  EXPECT_FALSE(IsOnMark(1, 0));
  EXPECT_TRUE(IsOnMark(2, 0));
  EXPECT_TRUE(IsOnMark(11, 0));
  EXPECT_FALSE(IsOnMark(12, 0));
  EXPECT_TRUE(IsOnMark(15, 1));
  EXPECT_TRUE(IsOnMark(24, 1));
  EXPECT_FALSE(IsOnMark(25, 1));
}

TEST(GridGeometry, DropListSpansTheRowUnderIt) {
  // The value area of a combo row, item right edge 200.
  const QRect editor = LayoutItem(2, QRect(0, 30, 200, 15), 80, -1, true).value;
  // The value area covers 82 to 182. The list begins one pixel to its left, at 81, and runs on
  // under the button to the item's edge at 200. Its top, 45, is where the next row starts (30 +
  // 15).
  const QRect twelve = DropListGeometry(editor, 12, 15);
  EXPECT_EQ(twelve.left(), editor.left() - 1);
  EXPECT_EQ(twelve.top(), 45);
  EXPECT_EQ(twelve.left() + twelve.width(), 200);
  EXPECT_EQ(twelve.height(), 120);
  // Three entries take 3 * 15 = 45 pixels. The twelve above get 120, which is eight rows, so the
  // height stops growing there.
  EXPECT_EQ(DropListGeometry(editor, 3, 15).height(), 45);
}

// EditRefusalText explains a key that was turned down, choosing the sentence by style. For text
// rows it names the limit that AcceptsEditChar applies: Format, or 256 when Format is 0. The two
// must change together.
TEST(EditRefusal, SaysTheCharacterAndWhatTheRowTakes) {
  const struct {
    hvStyle style;
    int format;
    QChar ch;
    const char* text;
  } cases[] = {
      {hvSingle, 2, u'e', "\u201C" "e\u201D is refused: type a number (digits, one decimal separator, a minus sign first)."},
      {hvLong, 0, u'.', "\u201C.\u201D is refused: type a whole number (digits, a minus sign first)."},
      {hvText, 12, u'x', "\u201Cx\u201D is refused: the text takes at most 12 characters."},
      {hvText, 0, u'x', "\u201Cx\u201D is refused: the text takes at most 256 characters."},
  };
  for (const auto& c : cases) EXPECT_EQ(EditRefusalText(c.style, c.format, c.ch), QString::fromUtf8(c.text)) << c.text;
}

// In the sentences the program gave the widget layer (a French program's here).
TEST(EditRefusal, SpeaksTheProgramsLanguage) {
  using hv::widgets::LayerText;
  // These texts are shared by the whole program, not held by one grid, so they stay changed until
  // reset. %1 is the refused character and %2 the text limit.
  hv::widgets::SetLayerText(LayerText::CharTooLong, QStringLiteral("« %1 » est refusé : le texte compte au plus %2 caractères."));
  hv::widgets::SetLayerText(LayerText::CharWhole, QStringLiteral("« %1 » est refusé : saisissez un nombre entier."));
  hv::widgets::SetLayerText(LayerText::CharNumber, QStringLiteral("« %1 » est refusé : saisissez un nombre."));
  EXPECT_EQ(EditRefusalText(hvText, 12, u'x'), QStringLiteral("« x » est refusé : le texte compte au plus 12 caractères."));
  // The typed character is itself a percent sign, so it must come out as plain text and not be
  // taken for a placeholder.
  EXPECT_EQ(EditRefusalText(hvLong, 0, u'%'), QStringLiteral("« % » est refusé : saisissez un nombre entier."));
  EXPECT_EQ(EditRefusalText(hvSingle, 2, u'e'), QStringLiteral("« e » est refusé : saisissez un nombre."));
  // Without this reset, later tests in the same run would meet the French sentences. The checks
  // above are EXPECT for that reason to hold on failure too: an ASSERT would leave the test before
  // reaching this line.
  hv::widgets::ResetLayerTexts();
  EXPECT_EQ(EditRefusalText(hvLong, 0, u'.'),
            QString::fromUtf8("\u201C.\u201D is refused: type a whole number (digits, a minus sign first)."));
}

}  // namespace
}  // namespace hv::browser
