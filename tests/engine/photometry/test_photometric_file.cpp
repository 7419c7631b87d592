#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/hvcompute.h"
#include "support/temp_folder.h"

using hv::PhotometricFile;
using Access = PhotometricFile::Access;
using Disposition = PhotometricFile::Disposition;

namespace {

std::string Field(PhotometricFile& f, char separator, bool* ok = nullptr, int size = 32) {
  std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
  const bool r = f.ReadField(buffer.data(), size, separator);
  if (ok) *ok = r;
  return r ? std::string(buffer.data()) : std::string("<false>");
}

std::string Token(PhotometricFile& f, const char* separators, int size = 32) {
  std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
  return f.ReadToken(buffer.data(), size, separators) ? std::string(buffer.data())
                                                      : std::string("<false>");
}

class FileTest : public ::testing::Test {
 protected:
  PhotometricFile& Open(const std::string& content) {
    EXPECT_TRUE(file_.Open(temp_.Write("f.txt", content), Access::Read, Disposition::OpenExisting));
    return file_;
  }
  hvtest::TempFolder temp_;
  PhotometricFile file_;
};

}  // namespace

TEST_F(FileTest, FieldsSkipLeadingSeparatorsAndLeaveTheNextFieldUnread) {
  auto& f = Open("  12  34\r\n56\r\n");
  EXPECT_EQ(Field(f, ' '), "12");
  EXPECT_EQ(f.Seek(0, PhotometricFile::FromCurrent), 6);  // on the 3
  EXPECT_EQ(Field(f, ' '), "34");                          // the line end is consumed
  EXPECT_EQ(Field(f, ' '), "56");
  bool ok = true;
  EXPECT_EQ(Field(f, ' ', &ok), "<false>");  // end of file with nothing read
  EXPECT_FALSE(ok);
}

TEST_F(FileTest, LineEnds) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"CR LF", "a b\r\nc\r\n", {"a", "b", "c"}},
      {"lone LF", "a b\nc\n", {"a", "b", "c"}},
      {"blank line is an empty field", "a\r\n\r\nb", {"a", "", "b"}},
      {"blank line with LF", "a\n\nb", {"a", "", "b"}},
      {"lone CR is dropped, not an end", "a\rb c\r\n", {"ab", "c"}},
      {"separators before the line end", "a   \r\nb\n", {"a", "b"}},
      {"last line without end", "a\r\nbc", {"a", "bc"}},
  };
  for (const Case& c : cases) {
    PhotometricFile f;
    ASSERT_TRUE(f.Open(temp_.Write("c.txt", c.content), Access::Read, Disposition::OpenExisting));
    for (const std::string& expected : c.fields) EXPECT_EQ(Field(f, ' '), expected) << c.what;
    EXPECT_EQ(Field(f, ' '), "<false>") << c.what;
  }
}

TEST_F(FileTest, NoSeparatorReadsWholeLines) {
  auto& f = Open("TILT=NONE\r\n1 2 3\n");
  EXPECT_EQ(Field(f, 0), "TILT=NONE");
  EXPECT_EQ(Field(f, 0), "1 2 3");
}

TEST_F(FileTest, TokensEndAtAnyOfTheSeparators) {
  auto& f = Open("1.5,\t2;x 3\r\n4\n");
  EXPECT_EQ(Token(f, " \t,"), "1.5");
  EXPECT_EQ(Token(f, " \t,"), "2;x");
  EXPECT_EQ(Token(f, " \t,"), "3");
  EXPECT_EQ(Token(f, " \t,"), "4");
  EXPECT_EQ(Token(f, nullptr), "<false>");
  // A number field is converted by the C run-time rules, whatever the locale.
  EXPECT_EQ(hv::ParseDouble("2;x"), 2.0);
}

TEST_F(FileTest, FieldSizeLimit) {
  auto& f = Open("abcd abcde\r\n");
  EXPECT_EQ(Field(f, ' ', nullptr, 6), "abcd");     // size - 2 characters fit
  EXPECT_EQ(Field(f, ' ', nullptr, 6), "<false>");  // one more does not
}

TEST_F(FileTest, SkipLine) {
  auto& f = Open("first line\r\nsecond\nthird");
  EXPECT_TRUE(f.SkipLine());
  EXPECT_EQ(Field(f, 0), "second");
  EXPECT_FALSE(f.SkipLine());  // no line end before the end of the file
  PhotometricFile closed;
  EXPECT_FALSE(closed.SkipLine());
}

TEST_F(FileTest, BinaryReadWriteSeekAndBytes) {
  const std::string name = temp_.File("b.bin");
  {
    PhotometricFile out;
    ASSERT_TRUE(out.Open(name, Access::Write, Disposition::CreateAlways));
    EXPECT_TRUE(out.Write("0123456789", 10));
  }
  PhotometricFile f;
  ASSERT_TRUE(f.Open(name, Access::Read, Disposition::OpenExisting));
  EXPECT_EQ(f.Seek(0, PhotometricFile::FromEnd), 10);
  EXPECT_EQ(f.Seek(3, PhotometricFile::FromStart), 3);
  char buffer[8] = {};
  EXPECT_TRUE(f.Read(buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "3456");
  EXPECT_EQ(f.Seek(-2, PhotometricFile::FromCurrent), 5);
  EXPECT_FALSE(f.Read(buffer, 8));  // only 5 bytes left

  f.Seek(0, PhotometricFile::FromStart);
  char bytes[6];
  EXPECT_TRUE(f.ReadBytes(bytes, 6, 3));
  EXPECT_EQ(std::string(bytes), "012");  // the rest cleared
  EXPECT_FALSE(f.ReadBytes(bytes, 6, 0));
  EXPECT_FALSE(f.ReadBytes(bytes, 6, 7));  // never past the buffer
  f.Seek(8, PhotometricFile::FromStart);
  EXPECT_FALSE(f.ReadBytes(bytes, 6, 3));

  PhotometricFile none;
  EXPECT_EQ(none.Seek(0, PhotometricFile::FromStart), -1);
  EXPECT_FALSE(none.Read(buffer, 1));
  bool ok = true;
  EXPECT_EQ(Field(none, ' ', &ok), "<false>");
}

TEST_F(FileTest, OpenModes) {
  PhotometricFile f;
  EXPECT_FALSE(f.Open(temp_.File("missing.mat"), Access::Read, Disposition::OpenExisting));
  EXPECT_FALSE(f.IsOpen());

  const std::string existing = temp_.Write("existing.mat", std::string("keep"));
  EXPECT_FALSE(f.Open(existing, Access::Write, Disposition::CreateNew));
  EXPECT_EQ(hvtest::ReadBytes(existing).size(), 4u);

  ASSERT_TRUE(f.Open(temp_.File("new.mat"), Access::Write, Disposition::CreateNew));
  EXPECT_TRUE(f.Write("ab", 2));
  // Opening again closes the first file.
  ASSERT_TRUE(f.Open(existing, Access::Write, Disposition::CreateAlways));
  f.Close();
  EXPECT_EQ(hvtest::ReadBytes(temp_.File("new.mat")).size(), 2u);
  EXPECT_TRUE(hvtest::ReadBytes(existing).empty());  // replaced
}
