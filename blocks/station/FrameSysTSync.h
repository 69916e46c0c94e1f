#pragma once
// Settings page of the time-synchronisation block: SNTP on or off, three
// server addresses, and a pick list of public time servers that a "?"
// button beside each address opens below the page.
#include "blocks/station/SystemTSyncFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

class TFrameSysTSync : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysTSync(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSysTSync = nullptr;
    QCheckBox* ChkBoxNTPAktiv = nullptr;
    QLabel* LblNTPServer[3] = {};
    QLineEdit* EditNTPServerAdr[3] = {};
    QLabel* LblNTPPort[3] = {};
    QPushButton* ButNTPServer[3] = {};
    QLabel* LblNTPHint = nullptr;
    QListWidget* ListBoxNTPServers = nullptr;
    QLabel* LblNTPPoolLink = nullptr;

    // The "?" button that opened the pick list last; none after the page
    // closed the list itself.
    QPushButton* ButMerker = nullptr;

    // The SNTP box's rule: server controls enabled and "?" shown while it
    // is checked; unchecked, the pick list closes.
    void ApplyNTPRule();
    // The hint shows while SNTP is on and any address holds text.
    void ApplyHintRule();
    void ButNTPServerClick(int index);
    void ListBoxNTPServersDblClick(int row);
    bool PickListShown() const;
    void ClosePickList();

private:
    int shortHeight_ = 0;
};
