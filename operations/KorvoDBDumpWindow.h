#pragma once
// The IP logger's database dump window (operation 31): fetches the dump
// over the open link or opens a saved one, shows the analysis, a hex view
// of the file and a converter between logger seconds and calendar time.
// Its texts are German literals.
#include "app/OnlineServices.h"
#include "operations/KorvoDBAnalysis.h"

#include <QAbstractListModel>
#include <QByteArrayList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
class QTimeEdit;

// The hex lines of the dump: a full dump has 155,648 of them.
class THexLinesModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void SetLines(QByteArrayList lines);
    const QByteArrayList& Lines() const { return lines_; }

private:
    QByteArrayList lines_;
};

class TKorvoDBDumpWindow : public TFrmKorvoDBDump, public TKorvoDBAnalysis
{
    Q_OBJECT
public:
    explicit TKorvoDBDumpWindow(QWidget* owner);
    ~TKorvoDBDumpWindow() override;

    // The work file a dump read from the logger goes to.
    static QString WorkFileName();

    QListWidget* ListBoxChannels = nullptr;
    QListWidget* ListBoxErrors = nullptr;
    QListWidget* ListBoxChannelData = nullptr;
    QListWidget* ListBoxInfoData = nullptr;
    QListView* ListBoxHexDump = nullptr;
    THexLinesModel* HexLines = nullptr;
    QLabel* LblDBfromTo = nullptr;
    QLabel* LblHexDumpAdr = nullptr;
    QLineEdit* EditDateTime2000 = nullptr;
    QDateEdit* DateTimePickerDate2000 = nullptr;
    QTimeEdit* DateTimePickerTime2000 = nullptr;
    QPushButton* ButReadFile = nullptr;
    QPushButton* ButReadLogger = nullptr;
    QPushButton* ButStoreDump = nullptr;
    QPushButton* ButEnde = nullptr;
    QPushButton* ButMakeHexDump = nullptr;
    QStatusBar* StatusBar = nullptr;
    bool BreakHexDump = false;

    void DisableButtons();
    void EnableButtons();
    void ButReadLoggerClick();
    void ButReadFileClick();
    void ButStoreDumpClick();
    void ButMakeHexDumpClick();
    // Walks the channel of a line of ListBoxChannels.
    void ListBoxChannelsDblClick(int row);
    void ShowHexAt(quint32 offset);
    void EditDateTime2000Enter();
    void DateTimePickerChange();

protected:
    void done(int result) override;
    void reject() override;

private:
    // Puts the analysis' lines into the lists.
    void ShowAnalysis();
    void ShowLines(QListWidget* list, const QList<TDumpLine>& lines);
    void AnalyseAndShow();
    void ListClicked(QListWidgetItem* item);
    bool busy_ = false;
};
