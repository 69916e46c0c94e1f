/*
 * Builds the page of the serial profiler input: a terminal list, an interface type, the serial
 * line settings and the value choice. Only the interface list has a behaviour of its own: each
 * change immediately sets the terminal picture number on the block of the current tree node.
 */
#include "blocks/measurement/FrameSsSerialRDI.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SsSerialRDIFunc.h"
#include "common/ControlUtils.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>

const TFrameClassInfo FrameSsSerialRDIClass = {"TFrameSsSerialRDI", &NewPage<TFrameSsSerialRDI>};

TFrameSsSerialRDI::TFrameSsSerialRDI(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsSerialRDI");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxSsSerialRDI", 0, 0, 600, 200);
    QComboBox* klemme =
        MakeLabelledList(g, "LblSsRDIKlemme", "CmbBoxSsRDIKlemme", 20, 5739, "Terminal block", 50);
    QComboBox* interface = MakeLabelledList(g, "LblSsRDISchnittstelle", "CmbBoxSsRDISchnittstelle", 45, 5772,
                                            "Interface type", 150, SerialRDIInterfaceLines());
    MakeLabelledList(g, "LblSsRDIBaudrate", "CmbBoxSsRDIBaudrate", 70, 444, "Baudrate", 80,
                     SerialBaudLines());
    MakeLabelledList(g, "LblSsRDIDatenbits", "CmbBoxSsRDIDatenbits", 95, 445, "Databits", 50,
                     SerialDataBitLines());
    MakeLabelledList(g, "LblSsRDIParity", "CmbBoxSsRDIParity", 120, 446, "Parity", 80, SerialParityLines());
    MakeLabelledList(g, "LblSsRDIStopbits", "CmbBoxSsRDIStopbits", 145, 447, "Stopbits", 50,
                     SerialStopBitLines());
    MakeLabelledList(g, "LblSsRDIValueNo", "CmbBoxSsRDIValueNo", 170, 54, "Value", 180, SerialRDIValueLines())
        ->setMaxVisibleItems(11);
    InitBlockPage(this, g);
    // The terminal list is filled after InitBlockPage, which receives the group as it was built.
    FillSerialTerminalList(klemme);
    // The terminal picture of the node's block follows the interface at once.
    connect(interface, &QComboBox::currentIndexChanged, this, [](int index) {
        // Index -1 comes from a cleared list; with no current node there is no block to update.
        if (index < 0 || !CurrentFuncNode)
            return;
        // The current node may hold another block type, in which case the cast gives null and
        // nothing changes.
        if (auto* block = dynamic_cast<TSsSerialRDIFunc*>(CurrentFuncNode->Data()))
            block->ImageNr = TSsSerialRDIFunc::ImageNrOfInterface(index);
    });
}
