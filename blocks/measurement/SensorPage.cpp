/*
 * Builds and fills the controls of the sensor pages. InitBlockPage places, sizes and titles a page
 * from its group box and the current node's block. Other helpers fill combo boxes from the list
 * lines, make labelled lists and spin edits at fixed columns, and attach the main window's number
 * search to virtual-terminal lists. MarkEditShown and EditChanged work as a pair: the first
 * records an edit's text, and the second compares the current text against that record.
 */
#include "blocks/measurement/SensorPage.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

void InitBlockPage(TFuncFrame* page, QGroupBox* box)
{
    LangTranslateForm(page);
    // The page takes the system group box's position when there is one, then grows to reach the
    // right and bottom edges of its own box.
    if (SystemGroupBox)
        page->move(SystemGroupBox->x(), SystemGroupBox->y());
    page->resize(box->x() + box->width(), box->y() + box->height());
    // The main window creates the page of the node it selects before it
    // hands the node's block over.
    if (CurrentFuncNode && CurrentFuncNode->Data())
        box->setTitle(QString::fromLatin1(" " + CurrentFuncNode->Data()->TypText + " "));
}

void FillListLines(QComboBox* c, const QList<QByteArray>& lines)
{
    c->clear();
    for (const QByteArray& l : lines)
        c->addItem(QString::fromLatin1(l));
}

void FillTerminalLetters(QComboBox* c)
{
    FillListLines(c, TerminalLetterLines());
}

void FillVirtualList(QComboBox* c, bool withNone)
{
    FillListLines(c, VirtualListLines(withNone));
}

QComboBox* MakeListBox(QWidget* parent, const char* name, int x, int y, int w)
{
    return MakeDropDown(parent, name, x, y, w, {});
}

QSpinBox* MakeSpinEdit(QWidget* parent, const char* name, int x, int y, int min, int max)
{
    // The start value is 0 clamped into the range, so a range of 1 to 99 starts at 1.
    QSpinBox* s = MakeSpinBox(parent, name, x, y, min, max, qBound(min, 0, max));
    s->resize(50, 22);
    return s;
}

QComboBox* MakeLabelledList(QWidget* parent, const char* label, const char* list, int y, int textId,
                            const QString& caption, int w, const QList<QByteArray>& lines, TRowColumns at)
{
    MakeLangLabel(parent, label, at.LabelX, y + 2, at.LabelWidth, textId, caption);
    QComboBox* c = MakeListBox(parent, list, at.ControlX, y, w);
    FillListLines(c, lines);
    return c;
}

QSpinBox* MakeLagTimeRow(QWidget* parent, const char* label, const char* spin, int y)
{
    MakeLangLabel(parent, label, 10, y + 2, 150, 5742, "Sensor lag time [s]");
    return MakeSpinEdit(parent, spin, 170, y, 0, 99);
}

void AttachVirtSensorSearch(QComboBox* c, QWidget* owner)
{
    // The host is looked up from owner when it is given, otherwise from the combo box. Without a
    // host nothing is attached.
    if (TPageHost* main = PageHostOf(owner ? owner : c))
        main->AttachVirtSsKlNrKeyPress(c);
}

void AttachVirtTerminalSearch(QComboBox* c, QWidget* owner)
{
    if (TPageHost* main = PageHostOf(owner ? owner : c))
        main->AttachVirtKlemmeNrKeyPress(c);
}

namespace {

const char* const ShownTextProperty = "tavikShownText";

} // namespace

void MarkEditShown(QLineEdit* e)
{
    // The shown text is kept as a dynamic property on the edit itself.
    e->setProperty(ShownTextProperty, e->text());
}

bool EditChanged(const QLineEdit* e)
{
    const QVariant shown = e->property(ShownTextProperty);
    // An edit that was never marked always counts as changed.
    return !shown.isValid() || shown.toString() != e->text();
}
