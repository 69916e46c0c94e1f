#include "blocks/station/ip/FrameSysIPI.h"

#include "blocks/station/shared/IPListPage.h"
#include "comm/FrmTerminalMdm.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

TFuncFrame* createFrameSysIPI(QWidget* owner)
{
    return new TFrameSysIPI(owner);
}

constexpr int Width = 560;
constexpr int BaudTop = 80;

} // namespace

const TFrameClassInfo FrameSysIPIClass = {"TFrameSysIPI", &createFrameSysIPI};

TFrameSysIPI::TFrameSysIPI(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysIPI");
    GrpBoxSysIPI = MakeControl<QGroupBox>(this, "GrpBoxSysIPI", 0, 0, Width, 190);
    QWidget* g = GrpBoxSysIPI;
    MakeLangLabel(g, "LblInterfaceTyp", 10, 25, 150, 5772, LangText(5772));
    LblInterfaceTypText = MakeLangLabel(g, "LblInterfaceTypText", 170, 25, 200, 0, QString());
    MakeLangLabel(g, "LblIPIIndexNr", 10, 50, 150, 2031, LangText(2031));
    LblIPIIndexNrText = MakeLangLabel(g, "LblIPIIndexNrText", 170, 50, 100, 0, QString());
    // The frame is fixed: the label says so.
    LblBaudrate =
        MakeLangLabel(g, "LblBaudrate", 10, BaudTop + 2, 150, 0, LangText(444) + QStringLiteral("  (8N1)"));
    QStringList rates;
    for (int r : IPInterfaceBaudRates)
        rates << QString::number(r);
    CmbBoxBaudrate = MakeItemCombo(g, "CmbBoxBaudrate", 170, BaudTop, 100, rates);
    LblDatenbits = MakeLangLabel(g, "LblDatenbits", 10, BaudTop + 32, 150, 445, QStringLiteral("Data bits"));
    CmbBoxDatenbits = MakeItemCombo(g, "CmbBoxDatenbits", 170, BaudTop + 30, 100, {"7", "8"});
    LblParity = MakeLangLabel(g, "LblParity", 290, BaudTop + 2, 80, 446, QStringLiteral("Parity"));
    CmbBoxParity = MakeItemCombo(g, "CmbBoxParity", 380, BaudTop, 100, {"none", "even", "odd"});
    LblStopbits = MakeLangLabel(g, "LblStopbits", 290, BaudTop + 32, 80, 447, QStringLiteral("Stop bits"));
    CmbBoxStopbits = MakeItemCombo(g, "CmbBoxStopbits", 380, BaudTop + 30, 100, {"1", "2"});
    for (QWidget* w : std::initializer_list<QWidget*>{LblDatenbits, CmbBoxDatenbits, LblParity, CmbBoxParity,
                                                      LblStopbits, CmbBoxStopbits})
        w->hide();
    ButTerminalMdm = MakeControl<QPushButton>(g, "ButTerminalMdm", 170, BaudTop + 40, 220, 25);
    ButTerminalMdm->setText(QStringLiteral("Terminal mode  Modem ..."));
    connect(ButTerminalMdm, &QPushButton::clicked, this, [this] { ButTerminalMdmClick(); });
    resize(Width, 190);
    HeightMerk = height();
}

void TFrameSysIPI::SetPageHeight(int h)
{
    resize(Width, h);
    GrpBoxSysIPI->resize(Width, h);
}

void TFrameSysIPI::ButTerminalMdmClick()
{
    // The terminal's baud list begins with 1200, one place before ours.
    PresetTerminalMdm(TypIdx, Baudrate + 1);
    PageStartModemTerminal();
}

void TSystemIPIFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPI&>(page);
    f.GrpBoxSysIPI->setTitle(u' ' + FromAnsi(TypText) + u' ');
    Name = IPInterfaceTypeName(TypIdx);
    f.TypIdx = TypIdx;
    f.Baudrate = Baudrate;
    const bool com3 = TypIdx == IPInterfaceCOM3;
    f.CmbBoxBaudrate->setEnabled(!com3);
    if (!com3) {
        SelectListItem(f.CmbBoxDatenbits, Datenbits - 7);
        SelectListItem(f.CmbBoxParity, Parity);
        SelectListItem(f.CmbBoxStopbits, Stopbits - 1);
    }
    f.LblInterfaceTypText->setText(FromAnsi(Name));
    f.LblIPIIndexNrText->setText(QString::number(IndexNr));
    SelectListItem(f.CmbBoxBaudrate, Baudrate);
    // The Ethernet port of the Korvo 1000 has no baud rate.
    const bool noBaud = !Subtype02801Flag && TypIdx <= IPInterfaceETH;
    f.LblBaudrate->setVisible(!noBaud);
    f.CmbBoxBaudrate->setVisible(!noBaud);
    f.SetPageHeight(noBaud ? f.LblBaudrate->y() + 5 : f.HeightMerk);
    f.ButTerminalMdm->setVisible(TypIdx > IPInterfaceETH && ServiceMode);
}

void TSystemIPIFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPI&>(page);
    // COM3 runs at the rate the device block set: its combos show, not choose.
    if (TypIdx != IPInterfaceCOM3) {
        Baudrate = SelectedListItem(f.CmbBoxBaudrate, Baudrate);
        Datenbits = SelectedListItem(f.CmbBoxDatenbits, Datenbits - 7) + 7;
        Parity = SelectedListItem(f.CmbBoxParity, Parity);
        Stopbits = SelectedListItem(f.CmbBoxStopbits, Stopbits - 1) + 1;
    }
}

void TSystemIPIFunc::SetCaption()
{
    if (Frame && CurrentFuncNode && CurrentFuncNode->Data() == this)
        CurrentFuncNode->SetText("[" + QByteArray::number(IndexNr) + "]  " + Name);
}
