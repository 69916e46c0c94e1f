#pragma once
// Stands in for the main window under the communication object: keeps the
// status panels and the states of the end button, the connection controls,
// the BIOS items and the gauge.
#include "comm/KomObj.h"

#include <QMap>
#include <QString>

class TFakeKomWindow : public TKomWindow
{
public:
    QByteArray Panels[3];
    bool EndButtonEnabled = false;
    QString EndButtonText;
    bool ConnectionControlsEnabled = false;
    bool BiosItemsEnabled = false;
    bool GaugeShown = false;
    int GaugePosition = 0;
    int DataProgress = -1; // the read-out window's data progress bar
    // Every status text written to panel 0, in order.
    QList<QByteArray> StatusHistory;

    // The connection controls the operations read.
    int ConnectionTypeIndex = 0, ComIndex = 0, BaudIndex = 0;
    QByteArrayList AddressLines;
    bool DialAccepted = true;
    int DialDialogs = 0;
    // Operations whose window was shown, in order.
    QList<int> OperationWindows;
    QMap<TKomDeviceInfo, QByteArray> DeviceInfo;

    int KomConnectionTypeIndex() const override { return ConnectionTypeIndex; }
    int KomComIndex() const override { return ComIndex; }
    int KomBaudIndex() const override { return BaudIndex; }
    QByteArrayList KomAddressLines() const override { return AddressLines; }
    void SetKomAddressFirstLine(const QByteArray& line) override
    {
        if (AddressLines.isEmpty())
            AddressLines.append(line);
        else
            AddressLines[0] = line;
    }
    bool KomDialDialog(TKomObj&) override
    {
        ++DialDialogs;
        return DialAccepted;
    }
    void KomOperationWindow(int aktion, bool) override { OperationWindows.append(aktion); }
    void SetKomDeviceInfo(TKomDeviceInfo which, const QByteArray& value) override
    {
        DeviceInfo[which] = value;
    }

    QByteArray KomStatusText(int panel) const override { return Panels[panel]; }
    void SetKomStatusText(int panel, const QByteArray& text) override
    {
        Panels[panel] = text;
        if (panel == 0)
            StatusHistory.append(text);
    }
    bool KomEndButtonEnabled() const override { return EndButtonEnabled; }
    void SetKomEndButtonEnabled(bool on) override { EndButtonEnabled = on; }
    void SetKomEndButtonText(const QString& text) override { EndButtonText = text; }
    void SetKomConnectionControlsEnabled(bool on) override { ConnectionControlsEnabled = on; }
    void SetKomBiosItemsEnabled(bool on) override { BiosItemsEnabled = on; }
    void KomEnableProgressBar(bool on) override { GaugeShown = on; }
    void KomSetProgressBar(int position) override { GaugePosition = position; }
    void KomSetDataProgressBar(int position) override { DataProgress = position; }
};
