// Every key the main window's menus show does what they say, in every
// language and whichever document is in front: no key is held by two of the
// window's actions or controls (the toolkit then runs neither), and Ctrl+W,
// shown beside Close project, closes the project on a person's desktop.
#include "end_to_end_fixture.h"
#include "keys.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <tuple>

#include "support/window_keys.h"

namespace endtoend {
namespace {

// The interface languages the program offers.
const char* const kLanguages[] = {"UK", "DE", "HU", "Fr", "PT", "SP", "IT"};

// A project of each kind, and the document it brings to the front.
struct Document {
  const char* name;
  const char* file;   // under tests/data/projects; none: a free project written here
  const char* front;  // the document window in front once it is open
};
const Document kDocuments[] = {{"Free", nullptr, "frmDesign"},
                               {"Standard", "road.lpf", "frmDesign"},
                               {"Search", "search.lpf", "frmSolutions"}};

// The Qt messages of a run: an ambiguous key is only ever told there.
class QtMessages {
 public:
  QtMessages() { previous_ = qInstallMessageHandler(&QtMessages::Keep); }
  ~QtMessages() { qInstallMessageHandler(previous_); }
  static QStringList& Kept() {
    static QStringList kept;
    return kept;
  }

 private:
  static void Keep(QtMsgType, const QMessageLogContext&, const QString& text) { Kept() << text; }
  QtMessageHandler previous_;
};

class WindowKeys : public EndToEndDriver,
                   public ::testing::WithParamInterface<std::tuple<const char*, Document>> {
 protected:
  WindowKeys() : EndToEndDriver(true) {
    mdlGlobal::WriteLanguageSettings(settings_, std::get<0>(GetParam()), "UK", "Orvik");
  }
  varizove::vedEdiradur& Open() {
    const Document& d = std::get<1>(GetParam());
    const QString file = d.file ? QStringLiteral(HV_TEST_DATA "/projects/") + QString::fromLatin1(d.file)
                                : WriteFreeProject(ProjectFile("park.lpf"));
    varizove::vedEdiradur& w = Start({file});
    const QMdiSubWindow* front = w.MdiArea().currentSubWindow();
    EXPECT_TRUE(front && front->widget() && front->widget()->objectName() == QLatin1String(d.front))
        << "the document in front is not " << d.front;
    return w;
  }
};

std::string Named(const ::testing::TestParamInfo<std::tuple<const char*, Document>>& info) {
  return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

TEST_P(WindowKeys, NoKeyIsHeldTwice) {
  varizove::vedEdiradur& w = Open();
  QApplication::processEvents();
  const QStringList twice = hvtest::KeysHeldTwice(w);
  EXPECT_TRUE(twice.isEmpty()) << twice.join(QStringLiteral(" | ")).toStdString();
  // Close project shows its keys, and holds them.
  bool closeShown = false;
  for (const hvtest::HeldKey& k : hvtest::KeysOf(w))
    if (k.holder == QLatin1String("ID_CloseProject") && k.key == QLatin1String("Ctrl+W")) closeShown = true;
  EXPECT_TRUE(closeShown) << "Close project holds no Ctrl+W";
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowKeys,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::ValuesIn(kDocuments)), Named);

// On a person's desktop: Ctrl+W pressed where the focus is closes the open
// project, whichever document is in front, and the toolkit tells of no
// ambiguous key.
class CloseByKeys : public WindowKeys {};

TEST_P(CloseByKeys, CtrlWClosesTheProject) {
  varizove::vedEdiradur& w = Open();
  ASSERT_TRUE(w.CurrentProject());
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const QtMessages messages;
  QtMessages::Kept().clear();
  // A project with something unsaved asks first: the answer is No.
  const auto batch = w.CurrentBatch();
  if (w.Session().SearchEntries() || w.CurrentProject()->Changed() || (batch && batch->Changed()))
    presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
  Press(Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.CurrentProject(); }, 5000)) << "Ctrl+W left the project open";
  for (const QString& text : QtMessages::Kept())
    EXPECT_FALSE(text.contains(QLatin1String("Ambiguous"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CloseByKeys,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::ValuesIn(kDocuments)), Named);

}  // namespace
}  // namespace endtoend
