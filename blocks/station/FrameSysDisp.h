#pragma once
// Settings page of the display and observer block: the general settings and
// the observer texts, edited in a grid and imported from and exported to a
// TAB-separated text file.
#include "blocks/station/SystemDispFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

class TFrameSysDisp : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysDisp(QWidget* owner = nullptr);

    // The block shown (set by DispParams).
    TSystemDispFunc* Block = nullptr;

    QTabWidget* PageControlSysDisp = nullptr;
    QWidget* TabSheetSysDispTexte = nullptr;

    QCheckBox* ChkBoxHandwert = nullptr;
    QCheckBox* ChkBoxHandwertCalc = nullptr;
    QCheckBox* ChkBoxHandMomNichtAnzeigen = nullptr;
    QCheckBox* ChkBoxErweiterterBeob = nullptr;
    QCheckBox* ChkBoxErwBeobVolltextTrans = nullptr;

    // Column 0 the running number, 1 the code, 2 the text; the last row is
    // an empty placeholder (the grid's header row is the view's header).
    QTableWidget* GridBeobTexte = nullptr;
    QPushButton* ButBeobInsert = nullptr;
    QPushButton* ButBeobDelete = nullptr;
    QPushButton* ButBeobLoad = nullptr;
    QPushButton* ButBeobSave = nullptr;

    // Entries in the grid (rows without the placeholder).
    int EntryCount() const;
    // Adds an entry before the placeholder.
    void AppendEntry(const TObserverText& e);
    // Every row above the placeholder, as shown.
    QList<TObserverText> Rows() const;
    // Back to no entries: the placeholder row only.
    void ClearEntries();

    void ButBeobInsertClick();
    void ButBeobDeleteClick();
    void ButBeobLoadClick();
    void ButBeobSaveClick();
    // The enabling rules of the manual input and of the extended observer.
    void ApplyEnablingRules();
    int TabHelpCtx() const;

private:
    void renumberFrom(int row);
    void setRow(int row, const QByteArray& code, const QByteArray& text);
    void cellChanged(int row, int column);
    bool filling_ = false;
};
