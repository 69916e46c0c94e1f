#pragma once
// What the pages of the IP blocks build alike: the group box (with its tabs)
// in the place of the system group box, the caption-and-edit rows, and the
// index rule of a listed block's index spin.
#include "blocks/station/shared/IPListPage.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

#include <QObject>
#include <QSpinBox>
#include <QString>
#include <initializer_list>

// The page w by h named pageName and its group box boxName filling it.
QGroupBox* MakeIPPageBox(TFuncFrame* page, const char* pageName, const char* boxName, int w, int h);

// A page of tabs filling its group box below the title, and the last index
// its block's index rule accepted.
class TIPTabPage : public TFuncFrame
{
public:
    TIPTabPage(QWidget* owner, const char* pageName, const char* boxName, const char* tabsName, int w, int h);

    QGroupBox* GrpBox = nullptr;
    QTabWidget* Tabs = nullptr;
    int IndexNrOld2 = 0;
};
// After the translation: the page takes the system group box's place and
// width, the group box the page's width and the shown block's type as title
// ("<space>type" + titleEnd).
void FitIPPage(TFuncFrame* page, QGroupBox* box, const char* titleEnd = " ");
// A caption at 10 (x - 15 wide, 2 below y) and its control at x, y in one
// row: an edit (with the caption in *label when asked), a spin box, a list.
QLineEdit* MakeEditRow(QWidget* parent, const char* lblName, int textId, const QString& caption, int y,
                       const char* editName, int maxLength, int x = 200, int w = 300,
                       QLabel** label = nullptr);
QSpinBox* MakeSpinRow(QWidget* parent, const char* lblName, int textId, const QString& caption, int y,
                      const char* spinName, int lo, int hi, int x = 200);
QComboBox* MakeComboRow(QWidget* parent, const char* lblName, int textId, const QString& caption, int y,
                        const char* comboName, int w, const QStringList& items = {}, int x = 200);
// A tab sheet shown or hidden on its tabs, and whether it is shown.
void SetTabShown(QWidget* tab, bool on);
bool TabShown(QWidget* tab);
// An index spin only stepped, never typed into.
void SetSteppedOnly(QSpinBox* spin);
// Enables or shows the controls and their captions: the labels named "Lbl"
// where a control is named "Edit", "SpinEdit", "CmbBox" or "ChkLstBox".
void SetEnabledWithCaptions(std::initializer_list<QWidget*> controls, bool on);
void SetShownWithCaptions(std::initializer_list<QWidget*> controls, bool on);

// The index rule on a page P's index spin, with the page's Block and IndexNrOld2.
template <class P> void ConnectIPIndexRule(P* page, QSpinBox* spin, const QByteArray& indexNrs, int maxNr)
{
    QObject::connect(spin, &QSpinBox::valueChanged, page, [page, spin, &indexNrs, maxNr] {
        IPListIndexRule(spin, page->IndexNrOld2, page->Block ? page->Block->IndexNrOld : 0, indexNrs, maxNr);
    });
}
