#pragma once
// Settings page of the IP transmission block: connection and servers,
// cycles, channels and the options of the data formats.
#include "blocks/station/ip/SystemIPTFunc.h"
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;

class TFrameSysIPT : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysIPT(QWidget* owner = nullptr);

    // The block shown (set by DispParams); the last accepted index.
    TSystemIPTFunc* Block = nullptr;
    int IndexNrOld2 = 0;

    QGroupBox* GrpBoxSysIPT = nullptr;
    QTabWidget* PageControlSysIPT = nullptr;
    QWidget* TabSheetIPTGeneral = nullptr;
    QWidget* TabSheetIPTData = nullptr;
    QWidget* TabSheetIPTDataCustom = nullptr;
    QWidget* TabSheetIPTDataXML = nullptr;
    QWidget* TabSheetIPTDataCSV = nullptr;

    // General
    QLineEdit* EditIPTName = nullptr;
    QSpinBox* SpinEditIPTIndexNr = nullptr;
    QComboBox* CmbBoxConnection1 = nullptr;
    QComboBox* CmbBoxConnection2 = nullptr;
    QSpinBox* SpinEditConnectionRetries = nullptr;
    QComboBox* CmbBoxServer1 = nullptr;
    QLabel* LblServer2 = nullptr;
    QComboBox* CmbBoxServer2 = nullptr;
    QComboBox* CmbBoxServer3 = nullptr;
    QComboBox* CmbBoxServer4 = nullptr;
    QSpinBox* SpinEditServerRetries = nullptr;
    QCheckBox* ChkBoxServersMirroring = nullptr;
    QLabel* LblSMTPReceiverAdrEmail = nullptr;
    QLineEdit* EditSMTPReceiverAdrEmail = nullptr;

    // Data transmission
    QComboBox* CmbBoxDataFormat = nullptr;
    QLabel* LblUUIDIndexSN = nullptr;
    QComboBox* CmbBoxUUIDIndexSN = nullptr;
    QCheckBox* ChkBoxDataInfodata = nullptr;
    QLabel* LblDataChanToSend = nullptr;
    QListWidget* ChkLstBoxDataChanToSend = nullptr;
    QListWidget* ChkLstBoxDataChanToSendZMLxchID = nullptr;
    QPushButton* ButDataChanToSendAll = nullptr;
    QComboBox* CmbBoxDataCycle = nullptr;
    QComboBox* CmbBoxDataCycleLimitLvl[5] = {};
    QTimeEdit* DTPickerDataCycleOffset = nullptr;
    QCheckBox* ChkBoxDataCycleRandomOffset = nullptr;
    QLabel* LblDataCompression = nullptr;
    QComboBox* CmbBoxDataCompression = nullptr;
    QCheckBox* ChkBoxDataStream = nullptr;

    // Custom-built
    QPushButton* ButDataCustomLoad = nullptr;
    QPlainTextEdit* MemoIPTDataCustom = nullptr;

    // ZAV-ML
    QCheckBox* ChkBoxDataXMLChanEvErrors = nullptr;
    QCheckBox* ChkBoxDataXMLChanEvWarnings = nullptr;
    QCheckBox* ChkBoxDataXMLChanEvInfos = nullptr;
    QCheckBox* ChkBoxDataXMLChanStatistics = nullptr;
    QCheckBox* ChkBoxDataXMLStationEvErrors = nullptr;
    QCheckBox* ChkBoxDataXMLStationEvWarnings = nullptr;
    QCheckBox* ChkBoxDataXMLStationEvInfos = nullptr;
    QCheckBox* ChkBoxDataXMLStationStatusInfo = nullptr;

    // CSV
    QComboBox* CmbBoxDataCSVFieldSep = nullptr;
    QComboBox* CmbBoxDataCSVDecSep = nullptr;
    QComboBox* CmbBoxDataCSVDateFormat = nullptr;
    QLineEdit* EditDataCSVDateFormat = nullptr;
    QComboBox* CmbBoxDataCSVTimeFormat = nullptr;
    QLineEdit* EditDataCSVTimeFormat = nullptr;
    QCheckBox* ChkBoxDataCSVTimeOwnColumn = nullptr;
    QComboBox* CmbBoxDataCSVOptColumn = nullptr;
    QLineEdit* EditDataCSVOptColumn = nullptr;
    QCheckBox* ChkBoxDataCSVOptColumnAsLast = nullptr;
    QCheckBox* ChkBoxDataCSVColHeader = nullptr;
    QCheckBox* ChkBoxDataCSVColHeaderChName = nullptr;
    QCheckBox* ChkBoxDataCSVColValueQuotes = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void SpinEditIPTIndexNrChange(QObject* sender);
    void CmbBoxServerChange(QObject* sender);
    void CmbBoxDataFormatChange(QObject* sender);
    void CmbBoxDataCSVDateFormatChange(QObject* sender);
    void CmbBoxDataCSVTimeFormatChange(QObject* sender);
    void CmbBoxDataCSVOptColumnChange(QObject* sender);
    void ChkBoxDataCSVColHeaderClick(QObject* sender);
    void ButDataChanToSendAllClick();
    void ButDataCustomLoadClick();
    void PageControlSysIPTChange();
    // The help context of the tab shown.
    int TabHelpCtx() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTabVisible(QWidget* tab, bool visible);
    QWidget* shownTab_ = nullptr;
};
