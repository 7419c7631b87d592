// The main window's command bars as data; the load captions them by number.
#include "varizove/mainwindow/tool_layout.h"

#include <vector>

namespace varizove {

namespace {

using hv::widgets::BandKind;
using hv::widgets::DockSide;
using hv::widgets::ToolKind;

// The other row helpers all build on this one. It files the text number and the design caption
// side by side without looking anything up, so a row stays independent of the user's language. The
// default rule, Text, suits a plain numbered caption; L and Keep pass another rule, while Sub and
// S fill in opens and separatorBefore on the finished row.
ToolRow Tool(const char* name, ToolKind kind, std::int32_t text, const char* design,
             CaptionRule rule = CaptionRule::Text) {
  ToolRow row;
  // Name and design are read one byte per character, so a table entry has to stay within plain
  // ASCII: an accented letter typed in a UTF-8 source would come out as two wrong characters.
  row.name = QString::fromLatin1(name);
  row.kind = kind;
  row.text = text;
  row.rule = rule;
  row.design = QString::fromLatin1(design);
  return row;
}
ToolRow B(const char* name, std::int32_t text, const char* design) { return Tool(name, ToolKind::Button, text, design); }
ToolRow C(const char* name, std::int32_t text, const char* design) { return Tool(name, ToolKind::Check, text, design); }
ToolRow E(const char* name, std::int32_t text, const char* design) { return Tool(name, ToolKind::Edit, text, design); }
ToolRow Co(const char* name, std::int32_t text, const char* design) { return Tool(name, ToolKind::Combo, text, design); }
// A label tool: its text followed by " :".
ToolRow L(const char* name, std::int32_t text, const char* design) {
  // The Label rule lets a label and its field share one text number: 1677 stands for both
  // "Template :" at ID_LabelTemplate and "Template" at ID_Template. The design caption is not
  // completed here, so the table writes it with the " :" already in place.
  return Tool(name, ToolKind::Label, text, design, CaptionRule::Label);
}
// For a tool without a text number: the row carries 0, and its design caption is the only caption
// the table holds for it, as with "&Mirror" at ID_MirrorGroup.
ToolRow Keep(const char* name, ToolKind kind, const char* design) {
  return Tool(name, kind, 0, design, CaptionRule::Keep);
}
// The last argument is the name of the band the tool opens, and it must match that band's row
// letter for letter, as ID_Export in the File menu matches the drop-down band ID_Export. Nothing
// here compares the two, so a band is renamed in both places at once.
ToolRow Sub(const char* name, std::int32_t text, const char* design, const char* opens) {
  ToolRow row = Tool(name, ToolKind::Submenu, text, design);
  row.opens = QString::fromLatin1(opens);
  return row;
}
// The tool begins a new group: a separator line before it.
ToolRow S(ToolRow row) {
  // The row is taken by value, so the separator belongs to this one use of the tool: ID_Ascending
  // has none before it in the ID_Solutions bar but has one in the ID_SolutionsObject popup.
  row.separatorBefore = true;
  return row;
}
BandRow Band(const char* name, BandKind kind, DockSide side, QList<ToolRow> tools) {
  return BandRow{QString::fromLatin1(name), kind, side, std::move(tools)};
}
BandRow Popup(const char* name, QList<ToolRow> tools) {
  return Band(name, BandKind::Popup, DockSide::Top, std::move(tools));
}
BandRow Menu(const char* name, QList<ToolRow> tools) {
  return Band(name, BandKind::DropDown, DockSide::Top, std::move(tools));
}
// Bars stand at the top unless the table says otherwise; ID_AddObject is the one that passes a
// side, the left.
BandRow Bar(const char* name, QList<ToolRow> tools, DockSide side = DockSide::Top) {
  return Band(name, BandKind::Toolbar, side, std::move(tools));
}

// The popup menu of one kind of collection: add and remove all.
BandRow CollectionPopup(const char* band, const char* kind) {
  // The tool names are put together from the kind: "Grid" gives ID_AddGrid and ID_RemoveAllGrids.
  // The plural is a bare "s", so the kind is given in the singular. The joined QByteArray lives
  // only until the end of the expression, which is enough because Tool copies the characters into
  // a QString. The groups' popup is written out in the table, as it has two further tools.
  const QByteArray k(kind);
  return Popup(band, {B(QByteArray("ID_Add" + k).constData(), 1649, "&Add"),
                      B(QByteArray("ID_RemoveAll" + k + "s").constData(), 1650, "&Remove all")});
}
// The popup menu of one object: duplicate, remove; properties.
BandRow ObjectPopup(const char* band, const char* kind) {
  // "Mask" gives ID_DuplicateMask, ID_RemoveMask and ID_PropertiesMask. Configurations, observers
  // and groups have tools beyond these three, so their popups are spelled out in the table; a
  // change to the common three has to be repeated there.
  const QByteArray k(kind);
  return Popup(band, {B(QByteArray("ID_Duplicate" + k).constData(), 1652, "&Duplicate"),
                      B(QByteArray("ID_Remove" + k).constData(), 1653, "&Remove"),
                      S(B(QByteArray("ID_Properties" + k).constData(), 1646, "&Properties"))});
}

// The definition follows in a later unnamed namespace, which within one source file is the same
// namespace as this one, so both name the same function.
QList<BandRow> BuildTable();

}  // namespace

// Gives the captions of one menu distinct "&" letters as far as their letters allow, returning as
// many captions in the same order. It works in two passes: the first reserves every letter a
// caption may keep, the second finds letters for the rest. With "&File", "Tools", "&Tile" the
// first pass reserves f and t, so Tools becomes "T&ools"; in a single pass Tools would take the t
// and "&Tile" would lose its own.
QStringList WithMnemonics(const QStringList& captions) {
  const auto mnemonic = [](const QString& caption) -> QChar {
    // A doubled "&" is a literal character, so the search jumps past both halves. In "A && &B" it
    // meets the pair at 2, goes on from 4, finds the single one at 5 and answers b. An "&" at the
    // very end has no letter after it and does not count.
    for (qsizetype i = caption.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < caption.size();
         i = caption.indexOf(QLatin1Char('&'), i + 2))
      if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
    // The null character means the caption has no mnemonic; the first pass tests for it, so such a
    // caption never counts as keeping one.
    return {};
  };
  // The first caption keeps a letter two share; the later one takes another.
  QString taken;
  // One flag per caption, in the order of the input, since the second pass looks them up by index.
  std::vector<bool> keeps;
  for (const QString& caption : captions) {
    const QChar c = mnemonic(caption);
    // The letters are compared in lower case, so "&Save" and "&split" clash. The earlier one keeps
    // s, and the later one is marked for a new letter.
    keeps.push_back(!c.isNull() && !taken.contains(c));
    if (keeps.back()) taken += c;
  }
  QStringList out;
  for (qsizetype n = 0; n < captions.size(); ++n) {
    if (keeps[static_cast<std::size_t>(n)]) {
      out << captions[n];
      continue;
    }
    // Its own "&" goes (a doubled one stays a character).
    QString caption;
    // Only a single "&" with something after it is dropped. A doubled pair is copied whole and the
    // index moved past it; otherwise the second half of "&&B" would be taken for a mnemonic mark
    // and removed, leaving "&B".
    for (qsizetype i = 0; i < captions[n].size(); ++i) {
      if (captions[n][i] == QLatin1Char('&') && i + 1 < captions[n].size() && captions[n][i + 1] != QLatin1Char('&'))
        continue;
      caption += captions[n][i];
      if (captions[n][i] == QLatin1Char('&') && i + 1 < captions[n].size()) caption += captions[n][++i];
    }
    qsizetype at = -1;
    // The first letter nobody has taken wins, reading from the left; digits, blanks and signs are
    // passed over. The search runs on the stripped caption, so the position found is valid for the
    // insertion below.
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i)
      if (caption[i].isLetter() && !taken.contains(caption[i].toLower())) at = i;
    // When every letter of the caption is taken, its first letter is shared rather than leaving it
    // without a mnemonic: "Fit" with f, i and t all gone becomes "&Fit".
    if (at < 0)
      for (qsizetype i = 0; i < caption.size() && at < 0; ++i)
        if (caption[i].isLetter()) at = i;
    // A caption without a single letter, an empty one included, goes out stripped and reserves
    // nothing.
    if (at < 0) {
      out << caption;
      continue;
    }
    // The letter is reserved at once, so that the captions still to come avoid it too. A shared
    // letter is merely added a second time, which changes no later answer.
    taken += caption[at].toLower();
    out << caption.left(at) + QLatin1Char('&') + caption.mid(at);
  }
  return out;
}

namespace {

QList<BandRow> BuildTable() {
  // The order of bands and of tools here is the order MainToolbarLayout hands on. A name may stand
  // in several bands and need not be of one kind there: ID_Sort is a combo in the ID_Solutions bar
  // and a button in the ID_SolutionsObject popup. Pictures and keys are looked up by name alone,
  // so every place a name appears gets the same ones; a tool that needs its own takes another
  // name, as ID_AddGrid2 does beside ID_AddGrid.
  QList<BandRow> table = {
      Band("ID_Menu", BandKind::MenuBar, DockSide::Top,
           {Sub("ID_File", 1602, "&File", "ID_File"), Sub("ID_View", 1614, "&View", "ID_View"),
            Sub("ID_Tools", 1621, "Tools", "ID_Tools"), Sub("ID_Window", 1625, "&Window", "ID_Window"),
            Sub("ID_Help", 1671, "&Help", "ID_Help")}),
      Menu("ID_File", {B("ID_NewProject", 1603, "&New project ..."), B("ID_OpenProject", 1604, "&Open project"),
                       B("ID_CloseProject", 1605, "&Close project"),
                       S(B("ID_SaveProject", 1606, "&Save project")),
                       B("ID_SaveProjectAs", 1607, "Save project &As ..."),
                       S(B("ID_AttachCADFile", 1608, "Attach CAD file ...")),
                       B("ID_DettachCADFile", 1609, "Detach CAD file"), S(B("ID_Print", 1610, "&Print")),
                       Sub("ID_Export", 1718, "Export", "ID_Export"), S(B("ID_Exit", 1613, "&Exit"))}),
      Menu("ID_Export",
           {B("ID_ExportPDF", 1611, "Export to PDF File ..."), B("ID_ExportCAD", 1612, "Export to CAD File ...")}),
      Menu("ID_View", {C("ID_UndefinedView", 1641, "Undefined View"),
                       C("ID_DesignView", 1615, "Design"), C("ID_ResultView", 1616, "Result"),
                       C("ID_CADResultView", 1617, "CAD Result"), C("ID_ReportView", 1618, "Report"),
                       S(B("ID_ViewObjectBrowser", 1619, "Object browser")),
                       B("ID_ViewStatusBar", 1620, "Status bar")}),
      Menu("ID_Tools", {B("ID_ConstraintsManager", 1622, "Constraints manager"),
                        B("ID_TemplatesManager", 1623, "Report templates"), S(B("ID_Options", 1624, "Options")),
                        B("ID_LanguageOption", 1784, "Language option"), S(B("ID_Layers", 1724, "Layers"))}),
      Menu("ID_Window", {B("ID_Cascade", 1626, "Cascade"), B("ID_TileHorizontally", 1627, "Tile Horizontally"),
                         B("ID_TileVertically", 1628, "Tile Vertically")}),
      Menu("ID_Help", {B("ID_HelpTopics", 1672, "&Help topics"), S(B("ID_About", 1675, "&About"))}),
      Bar("ID_General",
          {B("ID_NewProject", 1603, "&New project ..."), B("ID_OpenProject", 1604, "&Open project"),
           B("ID_SaveProject", 1606, "&Save project"), B("ID_SaveProjectAs", 1607, "Save project &As ..."),
           B("ID_Print", 1610, "&Print"), S(C("ID_UndefinedView", 1641, "Undefined View")),
           C("ID_DesignView", 1615, "Design"), C("ID_ResultView", 1616, "Result"),
           C("ID_CADResultView", 1617, "CAD Result"), C("ID_ReportView", 1618, "Report"),
           S(L("ID_LabelTemplate", 1677, "Template :")), Co("ID_Template", 1677, "Template"),
           S(L("ID_LabelAverage", 1168, "Average :")), Keep("ID_Average", ToolKind::Combo, "Average :"),
           S(B("ID_AssistantStandard2", 1640, "&Assistant")), S(B("ID_AssistantBatch2", 1640, "&Assistant")),
           S(Tool("ID_FullWizard", ToolKind::Button, 0, "VI Rovovi", CaptionRule::Fixed)),
           S(B("ID_StandardProject2", 1643, "Move to DovevArede"))}),
      Bar("ID_Solutions", {Tool("ID_LabelSort", ToolKind::Label, 1710, "Sort by :"), Co("ID_Sort", 1636, "Sort"),
                           C("ID_Ascending", 1634, "Ascending"), C("ID_Descending", 1635, "Descending")}),
      Bar("ID_CAD", {C("ID_CADValues", 1716, "Values"), B("ID_CADIsocurves", 1717, "Iso Curves"),
                     S(B("ID_SizeUp", 1777, "Size Up")), B("ID_SizeDown", 1778, "Size Down")}),
      Bar("ID_Report", {L("ID_LabelLanguage", 1738, "Language :"), Co("ID_Language", 1738, "Language"),
                        L("ID_LabelZoom", 1712, "Zoom :"), Co("ID_Zoom", 1712, "Zoom"),
                        B("ID_PreviousPage", 1713, "Previous page"), B("ID_NextPage", 1714, "Next page"),
                        E("ID_Pages", 1715, "Pages"), B("ID_MultiPage", 1783, "Multi pages / Single page "),
                        S(B("ID_Refresh", 1693, "Refresh"))}),
      Bar("ID_Result", {C("ID_ViewGrid", 1702, "Grid"), B("ID_ViewShading", 1703, "Shading"),
                        C("ID_ViewIsoCurves", 1704, "Iso Curves"), S(C("ID_Isotropic", 1705, "Isotropic")),
                        B("ID_IncreaseDecimal", 1706, "Increase decimal"),
                        B("ID_DecreaseDecimal", 1707, "Decrease decimal"), C("ID_SplineResult", 1708, "Spline"),
                        B("ID_Levels", 1709, "Levels")}),
      Bar("ID_GroupEdition",
          {Tool("ID_FixtureSelect", ToolKind::Button, 1725, "Fixture :", CaptionRule::Label),
           E("ID_Fixture", 1725, "Fixture"), B("ID_PickPoint", 1771, "PickPoint"), L("ID_LabelX", 55, "X :"),
           E("ID_X", 55, "X"), L("ID_LabelY", 56, "Y :"), E("ID_Y", 56, "Y"), L("ID_LabelZ", 1726, "H :"),
           E("ID_Z", 1768, "Height"), B("ID_FixedFixtureImpact", 1732, "Fixed origin + free aiming"),
           B("ID_FixtureImpact", 1734, "Free origin + aiming"), L("ID_LabelInclination", 604, "Incl. :"),
           E("ID_Inclination", 1769, "Inclination"),
           B("ID_FixedFixtureRotation", 1731, "Fixed origin + free azimuth"),
           B("ID_FixtureRotation", 1733, "Free origin + azimuth")}),
      Bar("ID_Design",
          {B("ID_TopView", 1678, "Top view"), B("ID_LeftView", 1679, "Left view"),
           B("ID_FrontView", 1680, "Front view"), B("ID_BottomView", 1681, "Bottom view"),
           B("ID_RightView", 1682, "Right view"), B("ID_BackView", 1683, "Back view"),
           B("ID_SudWestView", 1684, "South west view"), B("ID_SudEstView", 1685, "South east view"),
           B("ID_NordEstView", 1686, "North east view"), B("ID_NordWestView", 1687, "North west view"),
           B("ID_RotationView", 1772, "3d dynamic View"), B("ID_WireView", 1773, "Wire View"),
           B("ID_HideView", 1774, "Hide View"), B("ID_ShadingView", 1775, "Shading View"),
           B("ID_WireAndShadingView", 1776, "Wire And Shading View"), S(B("ID_Pan", 1688, "Pan")),
           B("ID_ZoomAll", 1689, "Zoom all"), B("ID_ZoomExtend", 1692, "Zoom extents"),
           B("ID_ZoomAllGrids", 1690, "Zoom all grids"), B("ID_ZoomWindow", 1691, "Zoom window"),
           B("ID_ZoomIn", 1727, "Zoom In"), B("ID_ZoomOut", 1728, "Zoom Out"),
           B("ID_ZoomPrevious", 1729, "Zoom Previous"), S(C("ID_Near", 1730, "Snap to Nearest")),
           C("ID_InsertBlock", 1770, "Snap to Block insertion point"), S(B("ID_Refresh", 1693, "Refresh"))}),
      Bar("ID_AddObject",
          {B("ID_AddGrid2", 1694, "Add Grid"), B("ID_AddConfiguration2", 1695, "Add Configuration"),
           B("ID_AddGroup2", 1696, "Add Group"), B("ID_AddMask2", 1698, "Add Mask"),
           B("ID_AddObstruct2", 1697, "Add Obstruction"), B("ID_AddCamera2", 1699, "Add Camera"),
           B("ID_AddObserver2", 1700, "Add Observer"), B("ID_AddShape2", 1701, "Add Shape")},
          DockSide::Left),
      Band("ID_StatusBar", BandKind::StatusBar, DockSide::Bottom, {Keep("ID_Message", ToolKind::Message, "mess")}),
      Band("ID_Hierarchy", BandKind::Pane, DockSide::Left, {Tool("FRM_Hierarchy", ToolKind::Pane, 1673, "Hierarchy")}),
      Band("ID_Properties", BandKind::Pane, DockSide::Left,
           {Tool("FRM_Properties", ToolKind::Pane, 1674, "Properties")}),
      Popup("ID_SolutionsObject",
            {B("ID_CopySolutions", 1631, "Copy"), B("ID_SelectAllSolutions", 1632, "Select all"),
             B("ID_CopyToQuick", 1633, "Copy to Zizur Ezazi"), S(C("ID_Ascending", 1634, "Ascending")),
             C("ID_Descending", 1635, "Descending"), B("ID_Sort", 1636, "Sort"),
             S(B("ID_ExportSolutionsExcel", 1637, "&Export to Excel file ...")),
             B("ID_PrintSolutions", 1638, "Print"), B("ID_ExportSolutionsPDF", 1611, "Export to PDF File ..."),
             S(B("ID_RemoveSolutions", 1639, "Disconnect")), S(B("ID_AssistantBatch", 1640, "&Assistant")),
             S(B("ID_PropertiesProject2", 1646, "&Properties"))}),
      Popup("ID_ResultObject", {B("ID_CopyResult", 1631, "Copy"), B("ID_SelectAllResult", 1632, "Select all"),
                                S(B("ID_ExportResultExcel", 1637, "&Export to Excel file ..."))}),
      Popup("ID_ProjectObject",
            {B("ID_StandardProject", 1643, "Move to DovevArede"), B("ID_ClearProject", 1644, "Clear"),
             S(B("ID_ExpandAllProject", 1645, "Expand all")), S(B("ID_PropertiesProject", 1646, "&Properties"))}),
      Popup("ID_StandardObject", {B("ID_AssistantStandard", 1640, "&Assistant")}),
      CollectionPopup("ID_GridsObject", "Grid"),
      CollectionPopup("ID_ConfigurationsObject", "Configuration"),
      Popup("ID_GroupsObject", {B("ID_AddGroup", 1649, "&Add"), B("ID_RemoveAllGroups", 1650, "&Remove all"),
                                S(B("ID_AssistantGroups", 1658, "Assistant")), S(B("ID_RegenID", 1787, "Regen ID"))}),
      CollectionPopup("ID_ObstructsObject", "Obstruct"),
      CollectionPopup("ID_MasksObject", "Mask"),
      CollectionPopup("ID_CamerasObject", "Camera"),
      CollectionPopup("ID_ObserversObject", "Observer"),
      CollectionPopup("ID_ShapesObject", "Shape"),
      ObjectPopup("ID_GridObject", "Grid"),
      Popup("ID_ConfigurationObject",
            {C("ID_ActivedConfiguration", 1656, "Acti&vated"),
             S(B("ID_DuplicateConfiguration", 1652, "&Duplicate")), B("ID_RemoveConfiguration", 1653, "&Remove"),
             S(B("ID_PropertiesConfiguration", 1646, "&Properties"))}),
      ObjectPopup("ID_ObstructObject", "Obstruct"),
      ObjectPopup("ID_MaskObject", "Mask"),
      ObjectPopup("ID_CameraObject", "Camera"),
      Popup("ID_ObserverObject",
            {B("ID_DuplicateObserver", 1652, "&Duplicate"), B("ID_ArrayObserver", 1735, "Array"),
             B("ID_RemoveObserver", 1653, "&Remove"), S(B("ID_PropertiesObserver", 1646, "&Properties"))}),
      ObjectPopup("ID_ShapeObject", "Shape"),
      Popup("ID_GroupObject",
            {B("ID_DuplicateGroup", 1652, "&Duplicate"), B("ID_SplitGroup", 1660, "&Split"),
             Keep("ID_MirrorGroup", ToolKind::Button, "&Mirror"), B("ID_RemoveGroup", 1653, "&Remove"),
             S(B("ID_PropertiesGroup", 1646, "&Properties"))}),
  };
  return table;
}

}  // namespace

// The table is built at the first call and shared from then on, so the reference stays good for
// the rest of the program. It holds text numbers rather than translated words, so a change of
// language does not make it stale.
const QList<BandRow>& MainToolTable() {
  static const QList<BandRow> table = BuildTable();
  return table;
}

namespace {

// A tool's picture: its file in the program's resources (tools/<file>.svg,
// drawn for this program: a session without a desktop theme has no other),
// the desktop theme's standard name preferred where the tool is a standard
// action, and the platform's standard keys of that action.
struct ToolPicture {
  // Must equal the row's name exactly. ID_AddGrid2 on the side bar has a picture, while ID_AddGrid
  // in the popup has no entry and therefore none.
  const char* tool;
  // Empty for a tool that is listed for its keys alone, such as ID_Exit. It is never null:
  // ToolIcon reads its first character without asking.
  const char* file;
  // Null where the program's own picture is always the one used.
  const char* theme = nullptr;
  // With UnknownKey, ToolKeys stops before it asks the platform for anything.
  QKeySequence::StandardKey keys = QKeySequence::UnknownKey;
  // The key the common desktops give the action, for a session whose key
  // scheme names none for it (a plain X session has none for Save As).
  QKeyCombination usual = {};
};

// PictureOf hands out pointers into this vector, so it is filled once and not changed afterwards.
// Two tools may use one file, as ID_CADIsocurves and ID_ViewIsoCurves do.
const std::vector<ToolPicture>& Pictures() {
  using K = QKeySequence;
  static const std::vector<ToolPicture> pictures = {
      {"ID_NewProject", "new", "document-new", K::New},
      {"ID_OpenProject", "open", "document-open", K::Open},
      {"ID_CloseProject", "", nullptr, K::Close},
      {"ID_SaveProject", "save", "document-save", K::Save},
      {"ID_SaveProjectAs", "save-as", "document-save-as", K::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
      {"ID_Print", "print", "document-print", K::Print},
      {"ID_Exit", "", nullptr, K::Quit},
      {"ID_HelpTopics", "help", "help-contents", K::HelpContents},
      {"ID_UndefinedView", "view-undefined"},
      {"ID_DesignView", "view-design"},
      {"ID_ResultView", "view-result"},
      {"ID_CADResultView", "view-cad-result"},
      {"ID_ReportView", "view-report"},
      {"ID_AssistantStandard2", "assistant-standard"},
      {"ID_AssistantBatch2", "assistant-batch"},
      {"ID_FullWizard", "full-wizard"},
      {"ID_StandardProject2", "standard-project"},
      {"ID_Ascending", "ascending", "view-sort-ascending"},
      {"ID_Descending", "descending", "view-sort-descending"},
      {"ID_CADValues", "cad-values"},
      {"ID_CADIsocurves", "iso-curves"},
      {"ID_SizeUp", "size-up"},
      {"ID_SizeDown", "size-down"},
      {"ID_PreviousPage", "previous-page", "go-previous"},
      {"ID_NextPage", "next-page", "go-next"},
      {"ID_MultiPage", "multi-page"},
      {"ID_Refresh", "refresh", "view-refresh", K::Refresh},
      {"ID_ViewGrid", "view-grid"},
      {"ID_ViewShading", "view-shading"},
      {"ID_ViewIsoCurves", "iso-curves"},
      {"ID_Isotropic", "isotropic"},
      {"ID_IncreaseDecimal", "increase-decimal"},
      {"ID_DecreaseDecimal", "decrease-decimal"},
      {"ID_SplineResult", "spline"},
      {"ID_Levels", "levels"},
      {"ID_PickPoint", "pick-point"},
      {"ID_FixedFixtureImpact", "fixed-origin-aiming"},
      {"ID_FixtureImpact", "free-origin-aiming"},
      {"ID_FixedFixtureRotation", "fixed-origin-azimuth"},
      {"ID_FixtureRotation", "free-origin-azimuth"},
      {"ID_TopView", "view-top"},
      {"ID_LeftView", "view-left"},
      {"ID_FrontView", "view-front"},
      {"ID_BottomView", "view-bottom"},
      {"ID_RightView", "view-right"},
      {"ID_BackView", "view-back"},
      {"ID_SudWestView", "view-south-west"},
      {"ID_SudEstView", "view-south-east"},
      {"ID_NordEstView", "view-north-east"},
      {"ID_NordWestView", "view-north-west"},
      {"ID_RotationView", "view-rotation"},
      {"ID_WireView", "view-wire"},
      {"ID_HideView", "view-hide"},
      {"ID_ShadingView", "view-shading-3d"},
      {"ID_WireAndShadingView", "view-wire-shading"},
      {"ID_Pan", "pan"},
      {"ID_ZoomAll", "zoom-all"},
      {"ID_ZoomExtend", "zoom-extents", "zoom-fit-best"},
      {"ID_ZoomAllGrids", "zoom-all-grids"},
      {"ID_ZoomWindow", "zoom-window"},
      {"ID_ZoomIn", "zoom-in", "zoom-in", K::ZoomIn},
      {"ID_ZoomOut", "zoom-out", "zoom-out", K::ZoomOut},
      {"ID_ZoomPrevious", "zoom-previous"},
      {"ID_Near", "snap-nearest"},
      {"ID_InsertBlock", "snap-insert"},
      {"ID_AddGrid2", "add-grid"},
      {"ID_AddConfiguration2", "add-configuration"},
      {"ID_AddGroup2", "add-group"},
      {"ID_AddMask2", "add-mask"},
      {"ID_AddObstruct2", "add-obstruction"},
      {"ID_AddCamera2", "add-camera"},
      {"ID_AddObserver2", "add-observer"},
      {"ID_AddShape2", "add-shape"},
  };
  return pictures;
}

// A plain walk through the list, where the first entry of the name wins. Null is an ordinary
// answer, since labels, fields and most popup tools have no entry, and both callers test for it
// before using the result.
const ToolPicture* PictureOf(const QString& tool) {
  for (const ToolPicture& picture : Pictures())
    if (tool == QLatin1String(picture.tool)) return &picture;
  return nullptr;
}

}  // namespace

QIcon ToolIcon(const QString& tool) {
  const ToolPicture* picture = PictureOf(tool);
  // Both cases give an empty icon: a tool without an entry, and one whose entry names no file. The
  // null test has to come first, as the second reads through the pointer.
  if (!picture || !*picture->file) return {};
  const QIcon own(QStringLiteral(":/icons/tools/%1.svg").arg(QLatin1String(picture->file)));
  // The program's own picture is the fallback fromTheme returns when the desktop theme lacks the
  // name: ID_ZoomExtend asks for zoom-fit-best and otherwise shows zoom-extents.svg.
  return picture->theme ? QIcon::fromTheme(QLatin1String(picture->theme), own) : own;
}

QList<QKeySequence> ToolKeys(const QString& tool) {
  const ToolPicture* picture = PictureOf(tool);
  if (!picture || picture->keys == QKeySequence::UnknownKey) return {};
  // The platform may bind several keys to one standard action, and the whole list is passed on
  // rather than just the first.
  QList<QKeySequence> keys = QKeySequence::keyBindings(picture->keys);
  if (keys.isEmpty() && picture->usual.toCombined() != 0) keys << QKeySequence(picture->usual);
  return keys;
}

// Turns the table into the layout the toolbar widget takes, adding icon and keys to each tool. The
// captions handed on are the design ones: text number and caption rule are not copied, so whoever
// sets the final captions reads those from MainToolTable. Each call builds a fresh layout, which
// the caller may alter without touching the table.
hv::widgets::ToolbarLayout MainToolbarLayout() {
  hv::widgets::ToolbarLayout layout;
  for (const BandRow& band : MainToolTable()) {
    // The band starts with an empty tool list, filled in table order by the loop below.
    hv::widgets::BandLayout built{band.name, band.kind, band.side, {}};
    for (const ToolRow& tool : band.tools) {
      hv::widgets::ToolLayout entry(tool.name, tool.kind, tool.design, tool.separatorBefore, tool.opens);
      entry.icon = ToolIcon(tool.name);
      entry.keys = ToolKeys(tool.name);
      built.tools.append(entry);
    }
    layout.append(built);
  }
  return layout;
}

// Answers true for the zoom, pan and snap tools and for an empty name, which stands for no tool at
// all. The comparison is exact, and every other tool gives false, including other view tools such
// as ID_TopView and ID_RotationView; a new tool therefore counts as not kept until its name is
// added here.
bool KeptByLock(const QString& tool) {
  static const QStringList kept = {"ID_ZoomPrevious", "ID_ZoomOut", "ID_ZoomIn",      "ID_ZoomWindow",
                                   "ID_ZoomExtend",   "ID_ZoomAll", "ID_ZoomAllGrids", "ID_Pan",
                                   "ID_Near",         "ID_InsertBlock"};
  return tool.isEmpty() || kept.contains(tool);
}

}  // namespace varizove
