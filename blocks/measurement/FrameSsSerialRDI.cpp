#include "blocks/measurement/FrameSsSerialRDI.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SsSerialRDIFunc.h"
#include "common/ControlUtils.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>

namespace {

TFuncFrame* createFrameSsSerialRDI(QWidget* owner)
{
    return new TFrameSsSerialRDI(owner);
}

// A label and its list in one row of the page.
QComboBox* labelledList(QGroupBox* g, const char* label, const char* list, int y, int textId,
                        const char* text, int w)
{
    MakeLangLabel(g, label, 10, y + 2, 150, textId, text);
    return MakeListBox(g, list, 170, y, w);
}

} // namespace

const TFrameClassInfo FrameSsSerialRDIClass = {"TFrameSsSerialRDI", &createFrameSsSerialRDI};

TFrameSsSerialRDI::TFrameSsSerialRDI(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsSerialRDI");
    auto* g = GrpBoxSsSerialRDI = MakeControl<QGroupBox>(this, "GrpBoxSsSerialRDI", 0, 0, 600, 200);
    CmbBoxSsRDIKlemme =
        labelledList(g, "LblSsRDIKlemme", "CmbBoxSsRDIKlemme", 20, 5739, "Terminal block", 50);
    CmbBoxSsRDISchnittstelle =
        labelledList(g, "LblSsRDISchnittstelle", "CmbBoxSsRDISchnittstelle", 45, 5772, "Interface type", 150);
    CmbBoxSsRDIBaudrate = labelledList(g, "LblSsRDIBaudrate", "CmbBoxSsRDIBaudrate", 70, 444, "Baudrate", 80);
    CmbBoxSsRDIDatenbits =
        labelledList(g, "LblSsRDIDatenbits", "CmbBoxSsRDIDatenbits", 95, 445, "Databits", 50);
    CmbBoxSsRDIParity = labelledList(g, "LblSsRDIParity", "CmbBoxSsRDIParity", 120, 446, "Parity", 80);
    CmbBoxSsRDIStopbits =
        labelledList(g, "LblSsRDIStopbits", "CmbBoxSsRDIStopbits", 145, 447, "Stopbits", 50);
    CmbBoxSsRDIValueNo = labelledList(g, "LblSsRDIValueNo", "CmbBoxSsRDIValueNo", 170, 54, "Value", 180);
    CmbBoxSsRDIValueNo->setMaxVisibleItems(11);
    InitBlockPage(this, GrpBoxSsSerialRDI);
    FillSerialTerminalList(CmbBoxSsRDIKlemme);
    FillListLines(CmbBoxSsRDISchnittstelle, SerialRDIInterfaceLines());
    FillListLines(CmbBoxSsRDIBaudrate, SerialBaudLines());
    FillListLines(CmbBoxSsRDIDatenbits, SerialDataBitLines());
    FillListLines(CmbBoxSsRDIParity, SerialParityLines());
    FillListLines(CmbBoxSsRDIStopbits, SerialStopBitLines());
    FillListLines(CmbBoxSsRDIValueNo, SerialRDIValueLines());
    connect(CmbBoxSsRDISchnittstelle, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxSsRDISchnittstelleChange(CmbBoxSsRDISchnittstelle); });
}

void TFrameSsSerialRDI::CmbBoxSsRDISchnittstelleChange(QObject*)
{
    // A user's change is reported by the page protocol the main window connects.
    const int index = CmbBoxSsRDISchnittstelle->currentIndex();
    if (index < 0 || !CurrentFuncNode)
        return;
    if (auto* block = dynamic_cast<TSsSerialRDIFunc*>(CurrentFuncNode->Data()))
        block->ImageNr = TSsSerialRDIFunc::ImageNrOfInterface(index);
}

// ---- the current profiler on this page ----

void TSsSerialRDIFunc::DispParams()
{
    auto* f = PageOf<TFrameSsSerialRDI>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxSsRDIKlemme, Klemme);
    SelectListItem(f->CmbBoxSsRDISchnittstelle, Schnittstellentyp);
    SelectListItem(f->CmbBoxSsRDIBaudrate, Baudrate);
    SelectListItem(f->CmbBoxSsRDIParity, Parity);
    SelectListItem(f->CmbBoxSsRDIDatenbits, Datenbits - 7);
    SelectListItem(f->CmbBoxSsRDIStopbits, Stopbits - 1);
    SelectListItem(f->CmbBoxSsRDIValueNo, ValueNo - 1);
    PageRestoreParamsChanged(false);
}

void TSsSerialRDIFunc::ReDispParams()
{
    auto* f = PageOf<TFrameSsSerialRDI>(*this);
    if (!TreeQuickReDisp && f) {
        Klemme = SelectedListItem(f->CmbBoxSsRDIKlemme, Klemme);
        Schnittstellentyp = SelectedListItem(f->CmbBoxSsRDISchnittstelle, Schnittstellentyp);
        Baudrate = SelectedListItem(f->CmbBoxSsRDIBaudrate, Baudrate);
        Parity = SelectedListItem(f->CmbBoxSsRDIParity, Parity);
        Datenbits = SelectedListItem(f->CmbBoxSsRDIDatenbits, Datenbits - 7) + 7;
        Stopbits = SelectedListItem(f->CmbBoxSsRDIStopbits, Stopbits - 1) + 1;
        ValueNo = SelectedListItem(f->CmbBoxSsRDIValueNo, ValueNo - 1) + 1;
    }
    // Both caption paths: the picture follows the stored interface.
    ImageNr = ImageNrOfInterface(Schnittstellentyp);
    TSensorFunc::ReDispParams();
}
