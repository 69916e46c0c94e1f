/*
 * Builds the signal-strength input's page, which has a single device list, and moves the device
 * choice between that page and the block. ShowMore offers only GSM modem devices, giving each item
 * its 1-based position among all device blocks as data. It then selects by the stored name or,
 * when there is no name, by that number. TakeMore writes the choice back unless KeepsUnshownChoice
 * says to keep it. SetCaption sets the tree node's text from the stored or the shown device.
 */
#include "blocks/station/devices/FrameSsGSMSQRSSI.h"

#include "blocks/station/devices/DevicePage.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/IPListRows.h"
#include "common/ControlUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>

// The class name and creator by which the page is registered; CreatePage simply constructs it.
const TFrameClassInfo FrameSsGSMSQRSSIClass = {"TFrameSsGSMSQRSSI", &CreatePage<TFrameSsGSMSQRSSI>};

TFrameSsGSMSQRSSI::TFrameSsGSMSQRSSI(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsGSMSQRSSI");
    resize(560, 70);
    GrpBoxSsGSMSQRSSI = MakeControl<QGroupBox>(this, "GrpBoxSsGSMSQRSSI", 0, 0, 560, 70);
    QWidget* g = GrpBoxSsGSMSQRSSI;
    MakeLangLabel(g, "LblDevice", 10, 27, 150, 6802, "Device");
    CmbBoxDevice = MakeItemCombo(g, "CmbBoxDevice", 165, 25, 250);

    // Placed after every control exists, so the translation pass covers them all.
    PlaceDevicePage(this, GrpBoxSsGSMSQRSSI);
}

// ---- the signal-strength input on this page ----

void TSsGSMSQRSSIFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsGSMSQRSSI&>(page);
    f.GrpBoxSsGSMSQRSSI->setTitle(FromAnsi(" " + TypText + " "));
    // Blocks the list's signals while it is cleared and refilled, until the end of the function.
    const QSignalBlocker quiet(f.CmbBoxDevice);
    f.CmbBoxDevice->clear();
    // Only the GSM modems are offered, each with its number among all devices.
    const QVector<TFuncObj*> devices = IPBlocksOfType(TypIPDevice);
    for (int i = 0; i < devices.size(); ++i) {
        const auto* d = dynamic_cast<const TSystemIPDFunc*>(devices[i]);
        if (d && (d->DeviceTyp == IPDeviceModemExternal || d->DeviceTyp == IPDeviceModemInternal))
            f.CmbBoxDevice->addItem(FromAnsi(d->Name), i + 1);
    }
    // When no item matches, both find calls give -1, which leaves the list with no selection.
    f.CmbBoxDevice->setCurrentIndex(DeviceName.isEmpty() ? f.CmbBoxDevice->findData(DeviceInstanzNr)
                                                         : f.CmbBoxDevice->findText(FromAnsi(DeviceName)));
    MarkShown({f.CmbBoxDevice});
}

void TSsGSMSQRSSIFunc::TakeMore(TFuncFrame& page)
{
    const QComboBox* c = static_cast<TFrameSsGSMSQRSSI&>(page).CmbBoxDevice;
    // A device none of the modems' (or gone) stays until one is chosen.
    if (KeepsUnshownChoice(c))
        return;
    // With nothing selected the number becomes 0 and the name is left as it was.
    DeviceInstanzNr = c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
    if (c->currentIndex() >= 0)
        DeviceName = ToAnsi(c->currentText());
}

void TSsGSMSQRSSIFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    const bool onNode = CurrentFuncNode && CurrentFuncNode->Data() == this;
    if (TreeQuickReDisp) {
        // A quick redisplay reads the name from IPDeviceNames at line DeviceInstanzNr - 1; number
        // 0 gives the caption an empty name.
        if (DeviceInstanzNr > 0)
            DeviceName = GetTextLine(IPDeviceNames, DeviceInstanzNr - 1);
        if (onNode)
            CurrentFuncNode->SetText(Caption(DeviceInstanzNr > 0 ? DeviceName : QByteArray()));
    } else if (auto* f = PageOf<TFrameSsGSMSQRSSI>(*this); f && onNode) {
        // Otherwise the caption follows the page's shown device text, trimmed.
        CurrentFuncNode->SetText(Caption(TrimBytes(ToAnsi(f->CmbBoxDevice->currentText()))));
    }
}
