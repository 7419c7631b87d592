// The table format: escapes, blanks kept as they stand, and the faults that
// stop a build.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"
#include "texts/textabi.h"

namespace {

// The library built from tests/data/texts/escapes.txt, through the binary
// interface (it is not one of the suite's libraries, so the loader would refuse it).
class EscapesLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(HV_TEXT_ESCAPES_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    auto create = reinterpret_cast<hv_text_create_fn>(dlsym(handle_, HV_TEXT_ENTRY));
    ASSERT_NE(create, nullptr);
    cls_ = create("TextTableEscapes.Language");
    ASSERT_NE(cls_, nullptr);
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
  }
  std::string Text(std::int32_t id) {
    const char* text = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(cls_->get_res_string(id, &text, &size), HV_TEXT_S_OK);
    return std::string(text, size);
  }
  void* handle_ = nullptr;
  const hv_text_class* cls_ = nullptr;
};

TEST_F(EscapesLibrary, EscapesAreDecodedAndBlanksKept) {
  EXPECT_EQ(Text(1), "tab\there");
  EXPECT_EQ(Text(2), "line\nbreak");
  EXPECT_EQ(Text(3), "carriage\rreturn");
  EXPECT_EQ(Text(4), "back\\slash");
  EXPECT_EQ(Text(5), "  blanks at both ends  ");
  EXPECT_EQ(Text(6), "");
  EXPECT_EQ(Text(7), "\\t is not a tab");
  EXPECT_EQ(Text(20), "\xC3\x89" "clairement moyen [cd/m\xC2\xB2]");
  EXPECT_EQ(Text(8), "NOT FOUND");
}

TEST_F(EscapesLibrary, ClassNameIsCheckedAndPointersToo) {
  auto create = reinterpret_cast<hv_text_create_fn>(dlsym(handle_, HV_TEXT_ENTRY));
  EXPECT_EQ(create("texttableescapes.language"), cls_);
  EXPECT_EQ(create("TextTableEscapes.Company"), nullptr);
  EXPECT_EQ(create("TextTableEscapes"), nullptr);
  EXPECT_EQ(create(nullptr), nullptr);
  EXPECT_EQ(cls_->get_res_string(1, nullptr, nullptr), HV_TEXT_E_POINTER);
}

// Runs the generator on a table made of `content`; true when it accepts it.
bool Accepts(const std::string& content) {
  const hvtest::TempFolder dir;
  const std::string cmd = std::string("'") + HV_TEXT_TABLEGEN + "' --library T --class T.Language" +
                          " --missing X --table '" + dir.Write("table.txt", content) + "' --output '" +
                          dir.File("out.cpp") + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

TEST(TableFormat, FaultsStopTheBuild) {
  EXPECT_TRUE(Accepts("1\tA\n2\tB \n"));
  EXPECT_TRUE(Accepts(""));
  struct Case {
    const char* what;
    const char* table;
  } faults[] = {
      {"no tab", "1 A\n"},
      {"no identifier", "\tA\n"},
      {"identifier not a number", "1a\tA\n"},
      {"negative identifier", "-1\tA\n"},
      {"identifiers not ascending", "2\tA\n1\tB\n"},
      {"identifier twice", "1\tA\n1\tB\n"},
      {"unknown escape", "1\ta\\qb\n"},
      {"lone backslash", "1\tab\\\n"},
      {"raw carriage return", "1\tA\r\n"},
      {"raw tab in the text", "1\tA\tB\n"},
      {"invalid UTF-8", "1\t\xC3(\n"},
      {"overlong UTF-8", "1\t\xC0\xAF\n"},
      {"UTF-16 surrogate", "1\t\xED\xA0\x80\n"},
      {"no final line feed", "1\tA"},
      {"empty line", "1\tA\n\n2\tB\n"},
  };
  for (const Case& c : faults) EXPECT_FALSE(Accepts(c.table)) << c.what;
}

}  // namespace
