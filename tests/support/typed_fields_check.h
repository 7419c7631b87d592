// Whether the text fields of a window keep what a person types: each field
// is clicked, its text selected with Ctrl+A and a text it takes typed key by
// key; once the window's queued work has run, the field must show exactly
// the typed text with the cursor after its last letter. A field that the
// window refreshes from its model while it is typed into fails this (the
// cursor put back at the start types "abcdef" as "fedcba").
//
// The text typed is one the field itself takes, so that nothing else than
// the refresh can change it: letters where any text is taken, else a number
// its rule (a number field) or its validator takes, no longer than its
// largest length. A field taking no such text is named as a finding.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

namespace hvtest {

// The text `field` is typed with (empty when it takes none of the texts tried).
QString TextToType(const QLineEdit& field);

// Types into `field` as a person does and reads it back: empty when the field
// shows what was typed, else what it shows instead.
QString TypedFieldFinding(QLineEdit& field);

// Every text field of `window` a person can type into now (shown, enabled,
// writable), on each page of its tab widgets in turn, typed into in the
// order of the window's focus chain; the findings, one line a field, named
// by the path of object names. `skip`, when given, leaves the fields it
// answers true for alone.
QStringList TypedFieldFindings(QWidget& window, const std::function<bool(const QLineEdit&)>& skip = {});

}  // namespace hvtest
