#pragma once
// Which channels the station description includes: all, those one IP
// transmission sends, or a hand-picked set.
#include "app/DataServices.h"

#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QPushButton;

class TExportSelectorWindow : public TFrmExportSelector
{
    Q_OBJECT
public:
    explicit TExportSelectorWindow(QWidget* owner);

    QRadioButton* RadioButExportTransmission = nullptr;
    QListWidget* LstBoxExportTransmissions = nullptr;
    QRadioButton* RadioButExportSelective = nullptr;
    QListWidget* ChkLstBoxChanSelected = nullptr;
    QPushButton* ButAllChannnels = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButCancel = nullptr;
    // Every channel of the tree as number, " / " and trimmed name, in tree order.
    QStringList AllChannels;

    void RadioButExportAllClick();
    void RadioButExportTransmissionClick();
    void RadioButExportSelectiveClick();
    void LstBoxExportTransmissionsClick();
    void ChkLstBoxChanSelectedClickCheck();
    void ButAllChannnelsClick();
    void ButOKClick();

    // The channel numbers (first four characters) of the checked items.
    QStringList CheckedChannels() const;

private:
    void setAllChecks(bool on);
    // Programmatic check changes are not the user's clicks.
    bool settingChecks_ = false;
};
