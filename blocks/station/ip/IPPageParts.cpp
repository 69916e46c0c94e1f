/*
 * Builds the layout the IP pages share using the MakeControl helpers. MakeIPPageBox names and
 * sizes a page and fills it with a group box, and TIPTabPage adds a tab widget inside that box.
 * The Make...Row functions put a language label at x 10 to the left of a control. FitIPPage moves
 * a built page into the system group box's place. The show and enable helpers find each control's
 * caption by its object name, so that name must follow the "Lbl" rule.
 */
#include "blocks/station/ip/IPPageParts.h"

#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

QGroupBox* MakeIPPageBox(TFuncFrame* page, const char* pageName, const char* boxName, int w, int h)
{
    page->setObjectName(pageName);
    page->resize(w, h);
    return MakeControl<QGroupBox>(page, boxName, 0, 0, w, h);
}

// Tabs is inset 8 pixels at each side and 20 at the top (w - 16 wide, h - 28 high). It is built
// from GrpBox, so GrpBox must stay declared before Tabs, because members are initialized in
// declaration order.
TIPTabPage::TIPTabPage(QWidget* owner, const char* pageName, const char* boxName, const char* tabsName, int w,
                       int h)
    : TFuncFrame(owner), GrpBox(MakeIPPageBox(this, pageName, boxName, w, h)),
      Tabs(MakeControl<QTabWidget>(GrpBox, tabsName, 8, 20, w - 16, h - 28))
{
}

void FitIPPage(TFuncFrame* page, QGroupBox* box, const char* titleEnd)
{
    // Without a system group box, the page keeps its geometry; the page keeps its own height in
    // both cases.
    if (SystemGroupBox)
        page->setGeometry(SystemGroupBox->x(), SystemGroupBox->y(), SystemGroupBox->width(), page->height());
    box->resize(page->width(), box->height());
    if (CurrentFuncObj)
        box->setTitle(FromAnsi(" " + CurrentFuncObj->TypText + titleEnd));
}

QLineEdit* MakeEditRow(QWidget* parent, const char* lblName, int textId, const QString& caption, int y,
                       const char* editName, int maxLength, int x, int w, QLabel** label)
{
    // The label runs from x 10 to x - 5: with x 200 it is 185 wide and ends 5 pixels before the
    // control, 2 pixels lower so the texts line up.
    QLabel* l = MakeLangLabel(parent, lblName, 10, y + 2, x - 15, textId, caption);
    if (label)
        *label = l;
    return MakeLineEdit(parent, editName, x, y, w, maxLength);
}

QSpinBox* MakeSpinRow(QWidget* parent, const char* lblName, int textId, const QString& caption, int y,
                      const char* spinName, int lo, int hi, int x)
{
    MakeLangLabel(parent, lblName, 10, y + 2, x - 15, textId, caption);
    return MakeRangeSpin(parent, spinName, x, y, lo, hi);
}

QComboBox* MakeComboRow(QWidget* parent, const char* lblName, int textId, const QString& caption, int y,
                        const char* comboName, int w, const QStringList& items, int x)
{
    MakeLangLabel(parent, lblName, 10, y + 2, x - 15, textId, caption);
    return MakeItemCombo(parent, comboName, x, y, w, items);
}

void SetTabShown(QWidget* tab, bool on)
{
    QTabWidget* tabs = LangTabWidgetOfPage(tab);
    // setTabVisible hides the tab without removing it, so the indexes of the other tabs stay the
    // same.
    tabs->setTabVisible(tabs->indexOf(tab), on);
}

bool TabShown(QWidget* tab)
{
    QTabWidget* tabs = LangTabWidgetOfPage(tab);
    return tabs->isTabVisible(tabs->indexOf(tab));
}

void SetSteppedOnly(QSpinBox* spin)
{
    // Only the spin's inner line edit is made read-only, so the arrows and arrow keys still step
    // the value while typing is blocked.
    if (auto* e = spin->findChild<QLineEdit*>())
        e->setReadOnly(true);
}

namespace {

QLabel* captionOf(const QWidget* control)
{
    QString name = control->objectName();
    // "CmbBoxServer1" becomes "LblServer1" and "SpinEditIPTIndexNr" becomes "LblIPTIndexNr"; a
    // name with none of these prefixes, such as "ChkBoxDataStream", is searched for unchanged.
    for (const char* prefix : {"SpinEdit", "Edit", "CmbBox", "ChkLstBox"})
        if (name.startsWith(QLatin1String(prefix))) {
            name.replace(0, int(qstrlen(prefix)), QLatin1String("Lbl"));
            break;
        }
    // findChild searches all descendants of the parent, not only its direct children.
    return control->parentWidget() ? control->parentWidget()->findChild<QLabel*>(name) : nullptr;
}

} // namespace

void SetEnabledWithCaptions(std::initializer_list<QWidget*> controls, bool on)
{
    // A control with no matching label only changes itself.
    for (QWidget* w : controls) {
        w->setEnabled(on);
        if (QLabel* l = captionOf(w))
            l->setEnabled(on);
    }
}

void SetShownWithCaptions(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* w : controls) {
        w->setVisible(on);
        if (QLabel* l = captionOf(w))
            l->setVisible(on);
    }
}
