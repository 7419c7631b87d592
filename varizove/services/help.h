// Help of the main program: the help window over the pages shipped beside the
// program (help/varizove: the contents, a page per window and object type
// named by its help number, the fields' numbers as anchors on those pages, and
// the pop-up texts; help/VI_Rovovi: the walk-throughs). The window is titled
// with the brand's name.
#pragma once

#include <QString>
#include <QWidget>

namespace hv::widgets {
class HelpWindow;
}

namespace mdlGlobal {

// The main window's help-file member: the help folder, possibly followed by
// "::" and a window name. By default <program folder>/help/varizove.
QString HelpFile();
void SetHelpFile(const QString& file);
// The part of the help file before "::".
QString HelpFolder();
// The window that owns the help window (the main window); the help window is
// made anew for a new owner.
void SetHelpOwner(QWidget* owner);

// Each opens the help window and answers whether its page exists.
bool ShowHelpContents();
bool ShowHelpContext(int context);
// Field `field` of a window whose current page is `form` (FindFieldHelp).
bool ShowFieldHelp(int field, int form);
bool ShowWizardHelp();
// A page of the help without a number ("options.html").
bool ShowHelpPage(const QString& page);
// Pop-up text `number` (50002: the property pane's help) beside the mouse
// pointer; false when the table lacks it.
bool ShowPopupHelp(int number);

// The help window; null before the first help was asked for.
hv::widgets::HelpWindow* frmHelp();

}  // namespace mdlGlobal
