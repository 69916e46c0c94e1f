#pragma once
// The page of the SPI input (blocks/measurement/SPIFuncs.h).
#include "config/FuncFrame.h"

class QComboBox;

class TFrameSsSPIIn : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsSPIIn(QWidget* owner = nullptr);
};

// The terminal, relay and value-number rows both SPI pages share.
struct TSPIRows
{
    QComboBox* Klemme = nullptr;
    QComboBox* Relay = nullptr;
    QComboBox* ValueNo = nullptr;
};
struct TSPIRowNames
{
    const char* KlemmeLabel;
    const char* Klemme;
    const char* RelayLabel;
    const char* Relay;
    const char* ValueNoLabel;
    const char* ValueNo;
};
TSPIRows MakeSPIRows(QWidget* box, const TSPIRowNames& names);
void ShowSPIRows(const TSPIRows& rows, int klemme, int relaisNr, int steckplatz);
// Takes the three back; values the lists lack stay as they were.
void TakeSPIRows(const TSPIRows& rows, int32_t& klemme, int32_t& relaisNr, int32_t& steckplatz);
