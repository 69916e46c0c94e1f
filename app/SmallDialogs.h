#pragma once
// Two small windows of the main window: the list of virtual terminals and
// virtual sensors, and the yes/no confirmation with an optional start time.
#include "common/AnsiStrings.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTreeWidget;

// Which channels use each virtual terminal and virtual sensor.
class TFrmPrtVirtTermSs : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPrtVirtTermSs(QWidget* owner);

    // Pairs of lines (owned by the caller): line 2k lists the channels
    // writing virtual terminal k + 1, line 2k + 1 those reading virtual
    // sensor k + 1, each entry followed by " / ".
    const TAnsiStringList* ViTermSsResultLst = nullptr;

    QTreeWidget* ListViewVirtTermSs = nullptr;
    QPushButton* ButServiceSaveToFile = nullptr;

    // Fills the list from ViTermSsResultLst (the show handler calls it).
    void FillList();
    // Puts the table on the clipboard, tab-separated, one row a line.
    void ButServiceSaveToFileClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// Yes/No question with an optional later start; created once at start and
// reused, so the check box keeps its state between uses.
class TConfirmCommandForm : public QDialog
{
    Q_OBJECT
public:
    explicit TConfirmCommandForm(QWidget* owner);

    QLabel* Label1 = nullptr;
    QPushButton* YesButton = nullptr;
    QPushButton* NoButton = nullptr;
    QCheckBox* StartDateCheckBox = nullptr;
    QDateEdit* DatePicker = nullptr;
    QTimeEdit* TimePicker = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The program's one confirmation dialog while the main window lives.
extern TConfirmCommandForm* ConfirmCommandForm;
