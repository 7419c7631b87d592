// The fixed tables of the standard-road assistant: which arrangement each
// button stands for per standard type (used both to read a standard into the
// buttons and to write the buttons back), the pictures and tool tips of the
// buttons, and the caption and help context of each type.
#pragma once

#include <span>

#include "engine/standards/standard_project.h"

namespace varizove::standard {

// One arrangement button of a standard type.
struct ButtonRow {
  hv::hvArrangement arrangement;
  // The group position that row 0 of the fields shows and writes (the free
  // arrangements write none).
  hv::hvGroupPosition main;
  // Writing this button also writes the central reserve.
  bool central;
  // The picture's key in the main window's button images, and the tool tip's
  // user-interface text.
  const char* pictureKey;
  int toolTip;
};

// The types that share driving side, traffic directions and ten buttons:
// CIE 30.2, CEN, CIE 140 and CEN 2004.
bool IsGeneralFamily(int type);

// The buttons a type offers, button 0 first; empty for a type outside 1 to 7.
std::span<const ButtonRow> Buttons(int type);

// The button of `arrangement` for `type`, -1 when none stands for it.
int ButtonOf(int type, hv::hvArrangement arrangement);

// The row of a button, nullptr outside the type's table.
const ButtonRow* RowOf(int type, int button);

// The form's caption text (after UI text 1527 "Assistant" and a blank), its
// help context and the number of buttons offered, for a type 1 to 7.
struct TypeSetUp {
  int captionText;
  int helpContext;
  int buttons;
};
const TypeSetUp* SetUpOf(int type);

}  // namespace varizove::standard
