/*
 * Implements the helpers the IP list pages share. The index spin's rule steps over numbers other
 * blocks of the list hold. Taking back a name or index rewrites the block's line in the list
 * texts. Small builders make the controls, and password edits share one event filter that
 * reapplies the mask on each focus entry.
 */
#include "blocks/station/shared/IPListPage.h"

#include "common/ControlUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

namespace {

// Switches the mask of a password edit when the user enters it.
class PasswordMaskOnEntry : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning false lets the edit still receive its focus event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            EditPasswordMask(qobject_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void IPListIndexRule(QSpinBox* spin, int& last, int own, const QByteArray& indexNrs, int maxNr)
{
    // Example: last is 3, the user steps to 4, another block holds 4 and none holds 5, so v moves
    // on to 5 and is accepted. A step that leaves 1..maxNr falls back to last.
    int v = spin->value();
    while (v >= 1 && v <= maxNr && v != last) {
        if (v == own || TextLineIndex(indexNrs, QByteArray::number(v)) < 0)
            break;
        v += v < last ? -1 : 1;
    }
    if (v < 1 || v > maxNr)
        v = last;
    last = v;
    ShowIPListIndex(spin, v);
}

bool TakeIPListName(const QLineEdit* edit, QByteArray& name, const QByteArray& nameOld, QByteArray& names)
{
    name = TrimBytes(EditBytes(edit));
    if (name.isEmpty())
        name = nameOld;
    if (name == nameOld)
        return false;
    ReplaceTextLine(names, nameOld, name);
    return true;
}

void TakeIPListIndex(const QSpinBox* spin, int32_t& indexNr, int32_t& indexNrOld, QByteArray& indexNrs)
{
    indexNr = ShownSpinValue(spin, indexNr);
    if (indexNr != indexNrOld)
        ReplaceTextLine(indexNrs, QByteArray::number(indexNrOld), QByteArray::number(indexNr));
    indexNrOld = indexNr;
}

void ShowIPListIndex(QSpinBox* spin, int32_t indexNr)
{
    const QSignalBlocker quiet(spin);
    ShowSpinValue(spin, indexNr);
}

QByteArray EditBytes(const QLineEdit* e)
{
    return ToAnsi(e->text());
}

void SetEditBytes(QLineEdit* e, const QByteArray& s)
{
    e->setText(FromAnsi(s));
}

int CheckedValue(const QCheckBox* c)
{
    return c->isChecked() ? 1 : 0;
}

QSpinBox* MakeRangeSpin(QWidget* parent, const char* name, int x, int y, int lo, int hi)
{
    auto* s = MakeControl<QSpinBox>(parent, name, x, y, 60, 22);
    s->setRange(lo, hi);
    return s;
}

QComboBox* MakeItemCombo(QWidget* parent, const char* name, int x, int y, int w, const QStringList& items)
{
    return MakeDropDown(parent, name, x, y, w, items);
}

QWidget* AddPageTab(QTabWidget* tabs, const char* name, const QString& caption)
{
    return MakeTabSheet(tabs, name, 0, caption);
}

void MaskPasswordsOnEntry(QObject* owner, std::initializer_list<QLineEdit*> edits)
{
    // The one filter is owned by owner and is destroyed with it.
    auto* mask = new PasswordMaskOnEntry(owner);
    for (QLineEdit* e : edits) {
        e->installEventFilter(mask);
        EditPasswordMask(e);
    }
}

// Example: used is {-, held, free, held} and chosen is 3, so the upward pass finds nothing and the
// downward one returns 2. The downward pass never returns index 0.
int FirstFreeTerminal(int chosen, const std::vector<bool>& used)
{
    const int last = int(used.size()) - 1;
    for (int v = chosen; v <= last; ++v)
        if (!used[size_t(v)])
            return v;
    for (int v = std::min(chosen, last); v >= 1; --v)
        if (!used[size_t(v)])
            return v;
    return chosen;
}
