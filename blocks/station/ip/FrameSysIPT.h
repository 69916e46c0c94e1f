/*
 * Declares the settings page of one IP transmission block as a TIPTabPage, so its group box, tab
 * widget and IndexNrOld2 come from the base. It has one tab sheet for each area (general, data,
 * custom-built, XML, CSV) and public pointers to the controls on those sheets, all nullptr until
 * the constructor builds them. The Change and Click handlers are told apart from the block's own
 * filling of the page by a nullptr sender. eventFilter lets the page see the events of watched
 * widgets before they arrive.
 */
#pragma once
// Settings page of the IP transmission block: connection and servers,
// cycles, channels and the options of the data formats.
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPTFunc.h"

class TFrameSysIPT : public TIPTabPage
{
    Q_OBJECT
public:
    // explicit stops a bare QWidget* from converting into a page; the default owner leaves the
    // page without a Qt parent.
    explicit TFrameSysIPT(QWidget* owner = nullptr);

    // The block shown (set by DispParams).
    TSystemIPTFunc* Block = nullptr;

    // Tab sheets held by the base's Tabs; SetTabShown and TabShown take these pointers to hide a
    // sheet or test whether it is shown.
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
    QComboBox* CmbBoxServer1 = nullptr;
    QComboBox* CmbBoxServer2 = nullptr;
    QCheckBox* ChkBoxServersMirroring = nullptr;
    QLineEdit* EditSMTPReceiverAdrEmail = nullptr;

    // Data transmission
    QComboBox* CmbBoxDataFormat = nullptr;
    QComboBox* CmbBoxUUIDIndexSN = nullptr;
    QCheckBox* ChkBoxDataInfodata = nullptr;
    QListWidget* ChkLstBoxDataChanToSend = nullptr;
    QListWidget* ChkLstBoxDataChanToSendZMLxchID = nullptr;
    QPushButton* ButDataChanToSendAll = nullptr;
    QComboBox* CmbBoxDataCycle = nullptr;
    // Five combos, one for each slot; the empty braces set all five pointers to nullptr, as the
    // single pointers are set.
    QComboBox* CmbBoxDataCycleLimitLvl[5] = {};
    QTimeEdit* DTPickerDataCycleOffset = nullptr;
    QComboBox* CmbBoxDataCompression = nullptr;
    QCheckBox* ChkBoxDataStream = nullptr;

    // Custom-built
    QPlainTextEdit* MemoIPTDataCustom = nullptr;

    // CSV
    QComboBox* CmbBoxDataCSVFieldSep = nullptr;
    QComboBox* CmbBoxDataCSVDecSep = nullptr;
    QComboBox* CmbBoxDataCSVDateFormat = nullptr;
    QLineEdit* EditDataCSVDateFormat = nullptr;
    QComboBox* CmbBoxDataCSVTimeFormat = nullptr;
    QLineEdit* EditDataCSVTimeFormat = nullptr;
    QComboBox* CmbBoxDataCSVOptColumn = nullptr;
    QLineEdit* EditDataCSVOptColumn = nullptr;
    QCheckBox* ChkBoxDataCSVOptColumnAsLast = nullptr;
    QCheckBox* ChkBoxDataCSVColHeader = nullptr;
    QCheckBox* ChkBoxDataCSVColHeaderChName = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void CmbBoxServerChange(QObject* sender);
    void CmbBoxDataFormatChange(QObject* sender);
    void CmbBoxDataCSVDateFormatChange(QObject* sender);
    void CmbBoxDataCSVTimeFormatChange(QObject* sender);
    void CmbBoxDataCSVOptColumnChange(QObject* sender);
    void ChkBoxDataCSVColHeaderClick(QObject* sender);
    void ButDataChanToSendAllClick();
    void ButDataCustomLoadClick();
    // The help context of the tab shown.
    int TabHelpCtx() const;

protected:
    // Qt calls this for each object the page is installed on as a filter; returning true consumes
    // the event, and false lets it reach watched.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* shownTab_ = nullptr;
};
