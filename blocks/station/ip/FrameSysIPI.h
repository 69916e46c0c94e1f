#pragma once
// Page of the logger interface block: the interface's name and number and
// its baud rate. The logger fixes the frame to 8N1, so the data-bit, parity
// and stop-bit choices stay hidden; the internal port COM3 runs at the rate
// the device block sets, and the Ethernet port of the Korvo 1000 has none.
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPIFunc.h"

extern const TFrameClassInfo FrameSysIPIClass;

class TFrameSysIPI : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysIPI(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSysIPI = nullptr;
    QLabel* LblInterfaceTypText = nullptr;
    QLabel* LblIPIIndexNrText = nullptr;
    QLabel* LblBaudrate = nullptr;
    QComboBox* CmbBoxBaudrate = nullptr;
    QComboBox* CmbBoxParity = nullptr;
    QComboBox* CmbBoxDatenbits = nullptr;
    QComboBox* CmbBoxStopbits = nullptr;
    QPushButton* ButTerminalMdm = nullptr;
    int HeightMerk = 0; // the page's height as made

    // Service mode: opens the modem terminal on this interface's port and rate.
    void ButTerminalMdmClick();
    // The page and group box to height h.
    void SetPageHeight(int h);

    int32_t TypIdx = 0;
    int32_t Baudrate = 0;
};
