// The texts of failures: engine numbers by their code, other numbers by their
// description, with the English user-interface library beside the tests.
#include <gtest/gtest.h>
#include "support/qt_print.h"

#include "engine/core/setting.h"
#include "base/status.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"

namespace {

using namespace mdlGlobal;

QString Numbered(std::int32_t id) { return QStringLiteral("text %1").arg(id); }

TEST(EngineErrorText, InterfaceCodesTakeTheirNumberedText) {
  for (std::uint32_t code : {524u, 527u, 528u, 668u, 698u, 701u, 838u, 851u, 865u, 868u, 885u, 894u})
    EXPECT_EQ(EngineErrorText(0x80000000u | code, "ignored", Numbered), Numbered(6000 + code)) << code;
}

TEST(EngineErrorText, InternalCodesTakeFixedTexts) {
  EXPECT_EQ(EngineErrorText(0x8000035Fu, "", Numbered), "The type of boundary isn't defined (Internal error)");
  // A grid past the points limit names the limit the engine's settings hold.
  hv::Setting& setting = hv::EngineSetting();
  const std::int32_t kept = setting.MaxPoints();
  ASSERT_TRUE(setting.MaxPoints(2500).ok());
  EXPECT_EQ(EngineErrorText(0x8000036Du, "", Numbered),
            "The grid has more points than the limit set in the options (2500 points)");
  ASSERT_TRUE(setting.MaxPoints(kept).ok());
  // 0x203: "Can't open file" in the engine's table.
  EXPECT_EQ(EngineErrorText(0x80000203u, "described", Numbered), "Can't open file (Internal error)");
  EXPECT_FALSE(HasInterfaceText(612));
  EXPECT_FALSE(HasInterfaceText(863));
  EXPECT_FALSE(HasInterfaceText(877));
}

TEST(EngineErrorText, OtherNumbersTakeTheDescription) {
  // Outside the engine's table, or not in the engine's range of numbers.
  EXPECT_EQ(EngineErrorText(0x80000201u, "what went wrong", Numbered), "what went wrong");
  EXPECT_EQ(EngineErrorText(0x80040203u, "what went wrong", Numbered), "what went wrong");
  EXPECT_EQ(EngineErrorText(0x80004005u, "", Numbered), "(Internal error)");
  EXPECT_EQ(EngineErrorText(5u, "", Numbered), "(Internal error)");
  EXPECT_EQ(EngineErrorText(hv::Status(hv::Code::STG_E_FILENOTFOUND)), "(Internal error)");
  EXPECT_EQ(EngineErrorText(hv::Status(hv::Code::E_FAIL), "disk gone"), "disk gone");
}

TEST(EngineErrorText, TheEnglishLibraryHoldsEveryNumberedText) {
  ASSERT_TRUE(CreateUILanguage("UK", HV_BIN_DIR).ok());
  for (const hv::CodeText& entry : hv::EngineCodes()) {
    const std::uint32_t code = static_cast<std::uint32_t>(entry.code) & 0xFFFFu;
    const QString text = EngineErrorText(hv::Status(entry.code));
    EXPECT_FALSE(text.isEmpty()) << code;
    EXPECT_NE(text, "NOT FOUND") << code;
    EXPECT_EQ(text.endsWith("(Internal error)"), !HasInterfaceText(code) && code != 877) << code;
  }
  EXPECT_EQ(EngineErrorText(hv::Status(hv::Code::SpacingInvalid)), "The spacing isn't valid");
  EXPECT_EQ(EngineErrorText(hv::Status(hv::Code::NoPointsDefined)), "No points defined");
  ReleaseTextObjects();
  // Without a user-interface library the engine's English text stands in.
  EXPECT_EQ(EngineErrorText(hv::Status(hv::Code::SpacingInvalid)),
            QString::fromUtf8(hv::ErrorText(hv::Code::SpacingInvalid).data()));
}

}  // namespace
