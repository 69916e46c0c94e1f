#pragma once
// What the pages of the blocks listed under the IP list nodes share: the
// name and index rows kept in step with the lists' name and index lines,
// and the small control helpers of their layouts.
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

#include <QByteArray>
#include <QStringList>
#include <initializer_list>
#include <vector>

class QObject;

// Index rule of an index spin: a value other blocks of the list use (a line
// of indexNrs) is stepped over in the direction of the change; a value
// outside 1..maxNr falls back to last. own is the block's own number; last
// becomes the accepted value, which the spin then shows.
void IPListIndexRule(QSpinBox* spin, int& last, int own, const QByteArray& indexNrs, int maxNr);

// Takes the name row back: the trimmed edit, or nameOld when empty; a
// changed name replaces its line of names. True when the name changed
// (nameOld is then the previous name until the caller sets it).
bool TakeIPListName(const QLineEdit* edit, QByteArray& name, const QByteArray& nameOld, QByteArray& names);
// Takes the index spin back; a changed number replaces its line of indexNrs.
void TakeIPListIndex(const QSpinBox* spin, int32_t& indexNr, int32_t& indexNrOld, QByteArray& indexNrs);
// Shows the index without running the rule.
void ShowIPListIndex(QSpinBox* spin, int32_t indexNr);

// The edit's text as the blocks store it, and back.
QByteArray EditBytes(const QLineEdit* e);
void SetEditBytes(QLineEdit* e, const QByteArray& s);
int CheckedValue(const QCheckBox* c);
QSpinBox* MakeRangeSpin(QWidget* parent, const char* name, int x, int y, int lo, int hi);
QComboBox* MakeItemCombo(QWidget* parent, const char* name, int x, int y, int w,
                         const QStringList& items = {});
QWidget* AddPageTab(QTabWidget* tabs, const char* name, const QString& caption);
// The password edits mask their text whenever they are entered.
void MaskPasswordsOnEntry(QObject* owner, std::initializer_list<QLineEdit*> edits);
// The first terminal from chosen up to the last of used that used does not
// hold, else the first one from chosen down to 1; chosen when all are held.
int FirstFreeTerminal(int chosen, const std::vector<bool>& used);

// A control's signal reports the change to the page protocol, then runs the
// page rule that follows it.
template <class W, class Signal, class Rule> void ConnectRule(W* control, Signal signal, Rule rule)
{
    QObject::connect(control, signal, control, [control, rule] {
        PageAnyParameterChange(control);
        rule();
    });
}

// The creator of a station page class, for its TFrameClassInfo:
//   const TFrameClassInfo FrameXyzClass = {"TFrameXyz", &NewStationPage<TFrameXyz>};
template <class P> TFuncFrame* NewStationPage(QWidget* owner)
{
    return new P(owner);
}
