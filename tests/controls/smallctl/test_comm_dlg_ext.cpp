// The open/save dialog with placement and preview: the preview rule on bytes,
// placement, the mapping of filters and options, and live dialogs.
#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "controls/commdlg/comm_dlg_ext.h"
#include "tests/support/picture_check.h"

namespace smallctl_test {
namespace {

using namespace hv::commdlg;
namespace M = hv::commdlg::CdlgMoule;

// ---------------------------------------------------------------- preview rule

class Preview : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir_;
};

QByteArray Text(int n) {
  QByteArray b;
  for (int i = 0; i < n; ++i) b.append(i % 50 == 49 ? '\n' : static_cast<char>('a' + i % 26));
  return b;
}

TEST_F(Preview, ShortTextIsShownWhole) {
  const QByteArray bytes = Text(100);
  EXPECT_EQ(M::PreviewText(Write("short.ies", bytes), {}), QString::fromLatin1(bytes));
}

TEST_F(Preview, LongFileShowsTheFirst32000Characters) {
  const QByteArray bytes = Text(50000);
  const auto text = M::PreviewText(Write("long.ies", bytes), {});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 32000);
  EXPECT_EQ(*text, QString::fromLatin1(bytes.left(32000)));
}

TEST_F(Preview, EndOfFileMarks) {
  // A final mark: all but that byte.
  QByteArray bytes = Text(100) + '\x1A';
  EXPECT_EQ(M::PreviewText(Write("final.txt", bytes), {}), QString::fromLatin1(Text(100)));
  // A mark at the last byte of the 32,000 read: 31,999 characters.
  bytes = Text(40000);
  bytes[31999] = '\x1A';
  auto text = M::PreviewText(Write("edge.txt", bytes), {});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 31999);
  // A mark beyond what is read does not matter.
  bytes = Text(40000);
  bytes[32000] = '\x1A';
  text = M::PreviewText(Write("beyond.txt", bytes), {});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 32000);
  // An early mark: the no-preview text, or the caller's own.
  bytes = Text(100);
  bytes[10] = '\x1A';
  const QString early = Write("early.bin", bytes);
  EXPECT_EQ(M::PreviewText(early, {}), QStringLiteral("No preview"));
  EXPECT_EQ(M::PreviewText(early, QStringLiteral("Pas d'aperçu")), QStringLiteral("Pas d'aperçu"));
}

TEST_F(Preview, EarlyNulEndsTheText) {
  QByteArray bytes = Text(100);
  bytes[7] = '\0';
  EXPECT_EQ(M::PreviewText(Write("nul.bin", bytes), {}), QString::fromLatin1(Text(7)));
}

TEST_F(Preview, BytesAreDecodedAsCp1252) {
  const QByteArray bytes("\x80 caf\xE9 \x93q\x94 \x81", 12);
  EXPECT_EQ(M::PreviewText(Write("cp.txt", bytes), {}),
            QString::fromUtf8("\u20AC caf\u00E9 \u201Cq\u201D \u0081"));
}

TEST_F(Preview, NothingToPreview) {
  EXPECT_FALSE(M::PreviewText(QString(), {}).has_value());          // no path: the pane keeps its text
  EXPECT_EQ(M::PreviewText(dir_.path(), {}), QString());            // a folder
  EXPECT_EQ(M::PreviewText(dir_.filePath("missing"), {}), QString());
  EXPECT_EQ(M::PreviewText(Write("empty.ies", {}), {}), QString());  // 0 bytes
  const QString longName = dir_.filePath(QString(260, QLatin1Char('x')));
  EXPECT_EQ(M::PreviewText(longName, {}), QString());  // a path longer than the dialog takes
  // A pipe is not read (it would block the dialog).
  const QString fifo = dir_.filePath("pipe");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_EQ(M::PreviewText(fifo, {}), QString());
}

// ---------------------------------------------------------------- placement

TEST(Placement, RoundsHalvesToEven) {
  const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {24.5, 24}, {25.5, 26},
                                          {-0.5, 0}, {-1.5, -2}, {3.2, 3},   {3.7, 4},   {-3.7, -4}};
  for (auto [v, r] : cases) EXPECT_EQ(M::RoundHalfEven(v), r) << v;
}

TEST(Placement, CentredPlacedOrWidened) {
  const QRect dialog(0, 0, 100, 50);
  const QRect owner(100, 100, 301, 201);
  const QRect screen(0, 0, 800, 600);
  // Centred over the owner: 100 + 201 / 2 = 200.5 -> 200, 100 + 151 / 2 = 175.5 -> 176.
  EXPECT_EQ(M::PlaceDialog(dialog, owner, screen, false, 0, 0), QRect(200, 176, 100, 50));
  // One of Left and Top 0: centred, not placed.
  EXPECT_EQ(M::PlaceDialog(dialog, owner, screen, false, 0, 50), QRect(200, 176, 100, 50));
  EXPECT_EQ(M::PlaceDialog(dialog, owner, screen, false, 50, 0), QRect(200, 176, 100, 50));
  // Both set: placed there.
  EXPECT_EQ(M::PlaceDialog(dialog, owner, screen, false, 30, 40), QRect(30, 40, 100, 50));
  // Without owner: over the screen.
  EXPECT_EQ(M::PlaceDialog(dialog, std::nullopt, screen, false, 0, 0), QRect(350, 275, 100, 50));
  // Widened by 100, centred by the width before widening: 50 pixels right of centre.
  EXPECT_EQ(M::PlaceDialog(dialog, std::nullopt, screen, true, 0, 0), QRect(350, 275, 200, 50));
  EXPECT_EQ(M::PlaceDialog(dialog, owner, screen, true, 30, 40), QRect(30, 40, 200, 50));
}

// ---------------------------------------------------------------- filters and options

TEST(DialogSetup, FiltersAndDefaultExtension) {
  EXPECT_EQ(M::NameFilters("IES (*.ies)|*.ies"), QStringList{"IES (*.ies) (*.ies)"});
  EXPECT_EQ(M::NameFilters("Photometry|*.ies;*.ldt|All files|*.*"),
            (QStringList{"Photometry (*.ies *.ldt)", "All files (*)"}));
  EXPECT_EQ(M::NameFilters("Text|*.txt|Broken"), QStringList{"Text (*.txt)"});
  EXPECT_TRUE(M::NameFilters("").isEmpty());
  EXPECT_EQ(M::DefaultSuffix("*.ies"), "ies");
  EXPECT_EQ(M::DefaultSuffix(".ldt"), "ldt");
  EXPECT_EQ(M::DefaultSuffix("*.*"), "");
  EXPECT_EQ(M::DefaultSuffix(""), "");
}

TEST(DialogSetup, OptionBits) {
  const QFileDialog::Options base = QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
  struct Case {
    std::int32_t flags;
    bool save;
    M::DialogSetup setup;
  };
  const Case cases[] = {
      // The selection library's options: an existing file.
      {2625540, false, {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, base}},
      {0, false, {QFileDialog::AcceptOpen, QFileDialog::AnyFile, base}},
      {OFNAllowMultiselect | OFNFileMustExist, false, {QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, base}},
      {OFNNoDereferenceLinks, false,
       {QFileDialog::AcceptOpen, QFileDialog::AnyFile, base | QFileDialog::DontResolveSymlinks}},
      {0, true, {QFileDialog::AcceptSave, QFileDialog::AnyFile, base | QFileDialog::DontConfirmOverwrite}},
      {OFNOverwritePrompt | OFNFileMustExist, true, {QFileDialog::AcceptSave, QFileDialog::AnyFile, base}},
  };
  for (const auto& c : cases) EXPECT_EQ(M::MapFlags(c.flags, c.save), c.setup) << c.flags << " " << c.save;
  EXPECT_EQ(OFNHideReadOnly + OFNFileMustExist + OFNexplorer + OFNLongNames, 2625540);
}

// ---------------------------------------------------------------- the object

class CommDlg : public ::testing::Test {
 protected:
  void SetUp() override { M::Shared() = M::SharedDialogState{}; }
  void TearDown() override { M::Shared() = M::SharedDialogState{}; }

  // Shows a dialog through show(); once it is up, runs act on it (which must
  // end it). Answers whether a dialog appeared.
  bool WithDialog(const std::function<Status()>& show, const std::function<void(QFileDialog&)>& act,
                  Status* status) {
    bool seen = false;
    int tries = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QFileDialog* d = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) d = f;
      if (!d) {
        if (++tries > 500) poll.stop();
        return;
      }
      poll.stop();
      seen = true;
      act(*d);
    });
    poll.start();
    *status = show();
    poll.stop();
    return seen;
  }

  static void Wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  QTemporaryDir dir_;
};

TEST_F(CommDlg, PropertiesStartEmptyAndReadBackAsWritten) {
  CommDlgExt d;
  EXPECT_FALSE(d.ShowPreview());
  EXPECT_FALSE(d.CancelError());
  EXPECT_EQ(d.hOwner(), nullptr);
  EXPECT_EQ(d.flags(), 0);
  EXPECT_EQ(d.Left(), 0);
  EXPECT_TRUE(d.FileName().isEmpty());
  d.flags(2625540);
  d.FilterIndex(3);
  EXPECT_EQ(d.flags(), 2625540);
  EXPECT_EQ(d.FilterIndex(), 3);
}

TEST_F(CommDlg, SharedStateIsWhatWasWrittenLastOnTheThread) {
  CommDlgExt first, second;
  first.ShowPreview(true);
  first.NoPreviewRes("None here");
  second.Left(10);
  EXPECT_FALSE(second.ShowPreview());
  EXPECT_TRUE(M::Shared().ShowPreview);
  EXPECT_EQ(M::Shared().NoPreviewRes, "None here");
  EXPECT_EQ(M::Shared().Left, 10);
  second.NoPreviewRes(QString());
  EXPECT_EQ(M::Shared().NoPreviewRes, QString());
}

TEST_F(CommDlg, FileNameLongerThan260FailsBeforeAnyDialog) {
  CommDlgExt d;
  d.FileName(QString(261, QLatin1Char('a')));
  Status st;
  const bool shown = WithDialog([&] { return d.ShowOpen(); }, [](QFileDialog& f) { f.reject(); }, &st);
  EXPECT_FALSE(shown);
  EXPECT_EQ(st, kInvalidProcedureCall);
}

TEST_F(CommDlg, CancelKeepsTheNameOrFailsWithCancelError) {
  CommDlgExt d;
  d.InitDir(dir_.path());
  d.FileName("start.ies");
  Status st;
  ASSERT_TRUE(WithDialog([&] { return d.ShowOpen(); }, [](QFileDialog& f) { f.reject(); }, &st));
  EXPECT_TRUE(st.ok());
  EXPECT_EQ(d.FileName(), "start.ies");
  d.CancelError(true);
  ASSERT_TRUE(WithDialog([&] { return d.ShowSave(); }, [](QFileDialog& f) { f.reject(); }, &st));
  EXPECT_EQ(st, kInvalidProcedureCall);
  EXPECT_EQ(d.FileName(), "start.ies");
}

TEST_F(CommDlg, OpenAsTheSelectionLibrarySetsItUp) {
  const QString file = dir_.filePath("street.ies");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("IESNA:LM-63-2002\r\n[TEST] hand-made\r\n[MANUFAC] Orvik\r\nTILT=NONE\r\n");
  }
  QWidget owner;
  owner.setGeometry(100, 80, 500, 400);
  owner.show();
  CommDlgExt d;
  d.hOwner(&owner);
  d.CancelError(true);
  d.ShowPreview(true);
  d.InitDir(dir_.path());
  d.FileName(QString());
  d.DefaultExt("*.ies");
  d.Filter("IES (*.ies)|*.ies|All files|*.*");
  d.FilterIndex(2);
  d.flags(2625540);

  QRect geometry;
  QString title, filterShown, selectedFilter;
  QPlainTextEdit* pane = nullptr;
  QString paneText;
  bool paneReadOnly = false;
  int buttonsRight = 0;
  Status st;
  ASSERT_TRUE(WithDialog(
      [&] { return d.ShowOpen(); },
      [&](QFileDialog& f) {
        Wait(300);  // the folder is listed in the background
        // The user types the name (selectFile leaves a focused name field alone).
        if (auto* edit = f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText("street.ies");
        emit f.currentChanged(file);
        Wait(50);
        geometry = QRect(f.frameGeometry().topLeft(), f.size());
        title = f.windowTitle();
        selectedFilter = f.selectedNameFilter();
        if (auto* combo = f.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) filterShown = combo->currentText();
        pane = f.findChild<QPlainTextEdit*>(QStringLiteral("preview"));
        if (pane) {
          paneText = pane->toPlainText();
          paneReadOnly = pane->isReadOnly();
        }
        if (auto* box = f.findChild<QDialogButtonBox*>()) buttonsRight = box->mapTo(&f, QPoint(box->width(), 0)).x();
        hvtest::SavePicture(f, "commdlg_open_preview.png");
        static_cast<QDialog&>(f).accept();
        if (f.isVisible()) f.reject();  // never leave the test waiting
      },
      &st));
  ASSERT_TRUE(st.ok());
  EXPECT_EQ(QFileInfo(d.FileName()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
  EXPECT_EQ(title, QFileDialog().windowTitle());  // never set: the dialog's own caption
  EXPECT_EQ(selectedFilter, "All files");  // the dialog answers the text it shows
  EXPECT_EQ(filterShown, "All files");
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(paneReadOnly);
  EXPECT_EQ(paneText, "IESNA:LM-63-2002\n[TEST] hand-made\n[MANUFAC] Orvik\nTILT=NONE\n");
  EXPECT_EQ(M::Shared().LastPath, file);
  // Centred over the owner's frame by the width before widening.
  const QRect over = owner.frameGeometry();
  const int width = geometry.width() - 100;
  EXPECT_EQ(geometry.x(), M::RoundHalfEven(over.x() + (over.width() - width) / 2.0));
  EXPECT_EQ(geometry.y(), M::RoundHalfEven(over.y() + (over.height() - geometry.height()) / 2.0));
  // The buttons stay at the widened right edge.
  EXPECT_GT(buttonsRight, geometry.width() - 30);
  EXPECT_EQ(M::Shared().Pane, nullptr);  // the pane ends with the dialog
}

// A name typed without its extension gets the default one, and the overwrite
// question is asked about the name that is then written.
TEST_F(CommDlg, SaveAddsTheDefaultExtensionBeforeAskingAboutOverwriting) {
  const QString existing = dir_.filePath("plan.lpf");
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  CommDlgExt d;
  d.InitDir(dir_.path());
  d.Filter("Projects (*.lpf)|*.lpf");
  d.DefaultExt("lpf");
  d.flags(OFNOverwritePrompt | OFNHideReadOnly);
  d.CancelError(true);
  QString question;
  Status st;
  ASSERT_TRUE(WithDialog(
      [&] { return d.ShowSave(); },
      [&](QFileDialog& f) {
        Wait(300);
        if (auto* edit = f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText("plan");
        QTimer::singleShot(50, [&] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            question = box->text();
            box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
          }
        });
        static_cast<QDialog&>(f).accept();
        if (f.isVisible()) f.reject();
      },
      &st));
  ASSERT_TRUE(st.ok());
  EXPECT_TRUE(question.contains("plan.lpf")) << question.toStdString();
  EXPECT_EQ(QFileInfo(d.FileName()).fileName(), "plan.lpf");
}

TEST_F(CommDlg, PlacedWithoutPreviewAndWithTitle) {
  CommDlgExt d;
  d.InitDir(dir_.path());
  d.Left(30);
  d.Top(40);
  d.DialogTitle("Choose a photometry");
  QRect geometry;
  QString title;
  bool hasPane = true;
  Status st;
  ASSERT_TRUE(WithDialog(
      [&] { return d.ShowSave(); },
      [&](QFileDialog& f) {
        geometry = QRect(f.frameGeometry().topLeft(), f.size());
        title = f.windowTitle();
        hasPane = f.findChild<QPlainTextEdit*>(QStringLiteral("preview")) != nullptr;
        f.reject();
      },
      &st));
  EXPECT_EQ(geometry.topLeft(), QPoint(30, 40));
  EXPECT_EQ(title, "Choose a photometry");
  EXPECT_FALSE(hasPane);

  // Writing the preview flag on another object of the thread shows the pane here.
  // Without a folder the dialog opens in the folder of the library.
  CommDlgExt other;
  other.ShowPreview(true);
  d.InitDir(QString());
  QRect widened;
  QString folder;
  ASSERT_TRUE(WithDialog(
      [&] { return d.ShowOpen(); },
      [&](QFileDialog& f) {
        folder = f.directory().canonicalPath();
        widened = QRect(f.frameGeometry().topLeft(), f.size());
        hasPane = f.findChild<QPlainTextEdit*>(QStringLiteral("preview")) != nullptr;
        f.reject();
      },
      &st));
  EXPECT_FALSE(d.ShowPreview());
  EXPECT_TRUE(hasPane);
  EXPECT_EQ(widened.width(), geometry.width() + 100);
  EXPECT_EQ(widened.topLeft(), QPoint(30, 40));
  EXPECT_EQ(folder, QDir(QStringLiteral(HV_BIN_DIR)).canonicalPath());
}

}  // namespace
}  // namespace smallctl_test
