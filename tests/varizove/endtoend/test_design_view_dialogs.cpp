// End-to-end runs of what the design view, the tree and the dialogs share: a
// node selected in the tree shows its highlight in the design view at once,
// a dialog's pick in the design view leaves the tree's selection and labels
// to their objects, and the common file dialog opens as each opener asks, whatever
// the one before asked.
#include <QComboBox>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "end_to_end_fixture.h"
#include "platform/cad/view_widget.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/text_field.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/frm_observer_properties.h"
#include "varizove/dialogs/frm_obstruct_properties.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/mainwindow/program_presenter.h"

namespace endtoend {
namespace {

// Both ways, as every run of EndToEnd (instantiated with the free project's runs).

// Two illuminance grids of 3 x 3 points 5 m apart, side by side.
QString WriteTwoGrids(const QString& file) {
  auto project = hv::Project::Create();
  for (float x : {0.0f, 20.0f}) {
    auto grid = project->Grids()->Add().value();
    EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(grid->CountX(3).ok());
    EXPECT_TRUE(grid->CountY(3).ok());
    EXPECT_TRUE(grid->SpaceX(5).ok());
    EXPECT_TRUE(grid->SpaceY(5).ok());
    EXPECT_TRUE(grid->StartPoint().value()->SetPosition(x, 0, 0).ok());
    EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  }
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// The design view's drawing as it shows now, once the pending repaints have
// run: inside the mark its keyboard focus draws along its edge, which comes
// and goes with the focus, not with what is selected.
QImage DesignPicture(varizove::vedEdiradur& w) {
  QApplication::processEvents();
  const QImage view = w.Children().design->vdDesign()->grab().toImage();
  return view.copy(view.rect().adjusted(2, 2, -2, -2));
}

TEST_P(EndToEnd, ASelectedNodeShowsItsHighlightAndTheOneBeforeLosesIt) {
  varizove::vedEdiradur& w = Start({WriteTwoGrids(ProjectFile("two grids.lpf"))});
  ASSERT_TRUE(w.CurrentProject());
  Select(QStringLiteral("PRJ"));
  const QImage plain = DesignPicture(w);
  Select(QStringLiteral("GRID_1"));
  const QImage first = DesignPicture(w);
  Select(QStringLiteral("GRID_2"));
  const QImage second = DesignPicture(w);
  Select(QStringLiteral("PRJ"));
  const QImage none = DesignPicture(w);
  // Each selection changes what the view shows; the project's node has no
  // drawing, so that selecting it shows the drawing plain again.
  EXPECT_NE(first, plain);
  EXPECT_NE(second, first);
  EXPECT_NE(second, plain);
  EXPECT_EQ(none, plain);
  if (!modal_.Real())
    hvtest::SavePicture(second, QStringLiteral("endtoend_second_grid_highlighted.png"));
  CheckClean();
}

// Answers the design view's picks as a person does: each time the view waits
// for a pick, the next click of the list at a pixel of the view.
class ViewClicks : public QObject {
 public:
  using Click = std::pair<Qt::MouseButton, QPoint>;
  ViewClicks(varizove::frmDesign& design, std::vector<Click> clicks)
      : design_(design), view_(*design.vdDesign()), clicks_(std::move(clicks)) {
    connect(&poll_, &QTimer::timeout, this, [this] {
      if (next_ >= clicks_.size() || !view_.GetInteraction().PickWaiting()) return;
      const Click click = clicks_[next_++];
      QTest::mouseClick(&view_, click.first, {}, click.second);
      // A click in the design window activates it, as the offscreen screen
      // does not.
      if (auto* sub = qobject_cast<QMdiSubWindow*>(design_.parentWidget()))
        emit sub->aboutToActivate();
    });
    poll_.start(10);
  }
  std::size_t Given() const { return next_; }

 private:
  varizove::frmDesign& design_;
  hv::cad::ViewWidget& view_;
  std::vector<Click> clicks_;
  std::size_t next_ = 0;
  QTimer poll_;
};

// A new object's dialog opened by `tool`, its fields made valid by `fill`,
// a pick in the design view started by `pick`, then Ok.
struct PickCase {
  const char* tool;
  const char* form;
  const char* prefix;
  int clicks;  // the left clicks the pick takes
  std::function<void(QDialog&)> fill;
  std::function<void(QDialog&)> pick;
};

TEST_P(EndToEnd, OkAfterAPickInTheDesignViewLabelsTheObjectsOwnNode) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  varizove::frmDesign& design = *w.Children().design;
  const hv::cad::ViewWidget& view = *design.vdDesign();
  const QString projectLabel = w.Panes()->Tree().Text(w.Panes()->FindNode(QStringLiteral("PRJ")));

  const std::vector<PickCase> cases{
      {"ID_AddGrid2", "frmGridProperties", "GRID_", 1,
       [](QDialog& d) {
         varizove::GridDialogModel& m = static_cast<varizove::FrmGridProperties&>(d).Model();
         m.chkCalculation[0].Set(true);
         for (int row = 0; row < 2; ++row) {
           m.txtCount[row].Write(2);
           m.txtSpace[row].Write(4.0);
         }
       },
       [](QDialog& d) { static_cast<varizove::FrmGridProperties&>(d).PickStart(); }},
      {"ID_AddGroup2", "frmGroupProperties", "GRP_", 1,
       [](QDialog& d) {
         auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
         dialog.Model().ClickType(hv::hvSingleGroup);
         dialog.hvMatrix->FindMatrix(QStringLiteral("iso250"));
         const int row = RowOfMatrix(*dialog.hvMatrix, QStringLiteral("iso250"));
         ASSERT_GE(row, 0);
         dialog.hvMatrix->SelectRow(row);
       },
       [](QDialog& d) { static_cast<varizove::FrmGroupProperties&>(d).PickStart(); }},
      {"ID_AddObserver2", "frmObserverProperties", "OBSERVER_", 1,
       [](QDialog& d) {
         static_cast<varizove::frmObserverProperties&>(d).Model().chkCalculation[0].Set(true);
       },
       [](QDialog& d) { static_cast<varizove::frmObserverProperties&>(d).PickStart(); }},
      // A new obstruction is a rectangle: Pick + takes its two corners.
      {"ID_AddObstruct2", "frmObstructProperties", "OBSTRUCT_", 2, [](QDialog&) {},
       [](QDialog& d) { static_cast<varizove::FrmObstructProperties&>(d).PickPlus(); }},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.tool);
    const QString description =
        QStringLiteral("Picked ") + QString::fromLatin1(c.prefix).chopped(1).toLower();
    std::vector<ViewClicks::Click> clicks;
    const QPoint centre = view.rect().center();
    for (int i = 0; i < c.clicks; ++i)
      clicks.emplace_back(Qt::LeftButton, centre + QPoint(40 * i, 25 * i));
    auto picker = std::make_shared<std::unique_ptr<ViewClicks>>();
    auto before = [&c, &design, clicks, picker, description](QDialog& d) {
      c.fill(d);
      if (auto* object = qobject_cast<varizove::ObjectDialog*>(&d))
        object->txtDescription->SetText(description);
      if (auto* observer = qobject_cast<varizove::frmObserverProperties*>(&d))
        observer->txtDescription->SetText(description);
      *picker = std::make_unique<ViewClicks>(design, clicks);
      c.pick(d);
    };
    auto ok = [&w, &c](QDialog& d) {
      // The pick's click activated the design window: the tree keeps the
      // node of the object the dialog edits, as the properties pane does.
      QApplication::processEvents();
      EXPECT_TRUE(SelectedNodeKey(w).startsWith(QLatin1String(c.prefix))) << SelectedNodeKey(w).toStdString();
      EXPECT_FALSE(w.IsNodeSelected("PRJ"));
      if (auto* object = qobject_cast<varizove::ObjectDialog*>(&d)) object->cmdOk->click();
      if (auto* property = qobject_cast<varizove::PropertyDialog*>(&d)) property->cmdOk->click();
    };
    if (modal_.Real()) {
      // The window steps aside for the pick and its loop shows it again.
      modal_.Answer(QString::fromLatin1(c.form), {before});
      modal_.Answer(QString::fromLatin1(c.form), {ok});
    } else {
      modal_.Answer(QString::fromLatin1(c.form), {before, ok});
    }
    Click(c.tool);
    EXPECT_EQ((*picker)->Given(), clicks.size()) << Status().toStdString();
    const QString key = FirstKey(QString::fromLatin1(c.prefix));
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(w.Panes()->Tree().Text(w.Panes()->FindNode(key)),
              description + QStringLiteral(" (1)"))
        << Status().toStdString();
    EXPECT_EQ(w.Panes()->Tree().Text(w.Panes()->FindNode(QStringLiteral("PRJ"))), projectLabel);
  }
  CheckClean();
}

// The common file dialog as an opener shows it: its width and whether it
// holds the preview pane.
struct FileDialogSeen {
  int width = 0;
  bool preview = false;
  int shown = 0;
};
hvtest::ScriptedModalRun::Action SeeAndCancel(FileDialogSeen& seen) {
  return [&seen](QDialog& d) {
    seen.width = d.width();
    seen.preview = d.findChild<QPlainTextEdit*>() != nullptr;
    ++seen.shown;
    d.reject();
  };
}

TEST_P(EndToEnd, SaveProjectAsOpensWithoutThePreviewThePhotometricFileDialogShowed) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  // The program's own file dialogs in place of the scripted answers.
  const std::unique_ptr<varizove::ProgramPresenter> program = w.NewPresenter();
  const hv::widgets::ScopedPresenter real(*program);
  const QString fileDialog = QFileDialog().objectName();

  FileDialogSeen first, photometric, again;
  modal_.Answer(fileDialog, {SeeAndCancel(first)});
  Click("ID_SaveProjectAs");
  // A group's photometric file chosen among IES files: the dialog previews them.
  modal_.Answer(
      QStringLiteral("frmGroupProperties"), {[](QDialog& d) {
        auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
        dialog.Model().ClickType(hv::hvSingleGroup);
        auto* format = dialog.hvMatrix->findChild<QComboBox*>(QStringLiteral("cboFormat"));
        ASSERT_TRUE(format);
        format->setCurrentIndex(format->findText(QStringLiteral("IES"), Qt::MatchContains));
        ASSERT_GT(format->currentIndex(), 0);
        dialog.hvMatrix->findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click();
        dialog.cmdCancel->click();
      }});
  modal_.Answer(fileDialog, {SeeAndCancel(photometric)});
  Click("ID_AddGroup2");
  modal_.Answer(fileDialog, {SeeAndCancel(again)});
  Click("ID_SaveProjectAs");

  ASSERT_EQ(first.shown + photometric.shown + again.shown, 3);
  EXPECT_TRUE(photometric.preview);
  EXPECT_FALSE(first.preview);
  EXPECT_FALSE(again.preview);
  EXPECT_EQ(again.width, first.width);
  CheckClean();
}

}  // namespace
}  // namespace endtoend
