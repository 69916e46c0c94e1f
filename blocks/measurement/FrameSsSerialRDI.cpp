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
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxSsSerialRDI", 0, 0, 600, 200);
    QComboBox* klemme =
        labelledList(g, "LblSsRDIKlemme", "CmbBoxSsRDIKlemme", 20, 5739, "Terminal block", 50);
    QComboBox* interface =
        labelledList(g, "LblSsRDISchnittstelle", "CmbBoxSsRDISchnittstelle", 45, 5772, "Interface type", 150);
    QComboBox* baud = labelledList(g, "LblSsRDIBaudrate", "CmbBoxSsRDIBaudrate", 70, 444, "Baudrate", 80);
    QComboBox* dataBits =
        labelledList(g, "LblSsRDIDatenbits", "CmbBoxSsRDIDatenbits", 95, 445, "Databits", 50);
    QComboBox* parity = labelledList(g, "LblSsRDIParity", "CmbBoxSsRDIParity", 120, 446, "Parity", 80);
    QComboBox* stopBits =
        labelledList(g, "LblSsRDIStopbits", "CmbBoxSsRDIStopbits", 145, 447, "Stopbits", 50);
    QComboBox* value = labelledList(g, "LblSsRDIValueNo", "CmbBoxSsRDIValueNo", 170, 54, "Value", 180);
    value->setMaxVisibleItems(11);
    InitBlockPage(this, g);
    FillSerialTerminalList(klemme);
    FillListLines(interface, SerialRDIInterfaceLines());
    FillListLines(baud, SerialBaudLines());
    FillListLines(dataBits, SerialDataBitLines());
    FillListLines(parity, SerialParityLines());
    FillListLines(stopBits, SerialStopBitLines());
    FillListLines(value, SerialRDIValueLines());
    // The terminal picture of the node's block follows the interface at once.
    connect(interface, &QComboBox::currentIndexChanged, this, [](int index) {
        if (index < 0 || !CurrentFuncNode)
            return;
        if (auto* block = dynamic_cast<TSsSerialRDIFunc*>(CurrentFuncNode->Data()))
            block->ImageNr = TSsSerialRDIFunc::ImageNrOfInterface(index);
    });
}
