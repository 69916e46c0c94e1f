/*
 * Builds the page of the logger interface block and moves its values between the block and the
 * page. The constructor lays out the labels, a baud-rate combo filled from IPInterfaceBaudRates,
 * and the frame choices, which it hides. ShowMore fills the page from the block, hiding the baud
 * row and shrinking the page when there is no rate to set. TakeMore reads the rate back except for
 * COM3. SetCaption retitles the tree node only while the current node holds this block, and the
 * terminal button opens the modem terminal with the type and rate the page copied from the block.
 */
#include "blocks/station/ip/FrameSysIPI.h"

#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/IPResolve.h"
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

// Factory stored in FrameSysIPIClass, so the page can be created from its class name.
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
    // The group box spans the whole page width; SetPageHeight later resizes page and box together.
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
    MakeLangLabel(g, "LblDatenbits", 10, BaudTop + 32, 150, 445, QStringLiteral("Data bits"));
    CmbBoxDatenbits = MakeItemCombo(g, "CmbBoxDatenbits", 170, BaudTop + 30, 100, {"7", "8"});
    MakeLangLabel(g, "LblParity", 290, BaudTop + 2, 80, 446, QStringLiteral("Parity"));
    CmbBoxParity = MakeItemCombo(g, "CmbBoxParity", 380, BaudTop, 100, {"none", "even", "odd"});
    MakeLangLabel(g, "LblStopbits", 290, BaudTop + 32, 80, 447, QStringLiteral("Stop bits"));
    CmbBoxStopbits = MakeItemCombo(g, "CmbBoxStopbits", 380, BaudTop + 30, 100, {"1", "2"});
    // Hidden with their captions; neither ShowMore nor TakeMore touches these combos again.
    SetShownWithCaptions({CmbBoxDatenbits, CmbBoxParity, CmbBoxStopbits}, false);
    ButTerminalMdm = MakeControl<QPushButton>(g, "ButTerminalMdm", 170, BaudTop + 40, 220, 25);
    ButTerminalMdm->setText(QStringLiteral("Terminal mode  Modem ..."));
    connect(ButTerminalMdm, &QPushButton::clicked, this, [this] { ButTerminalMdmClick(); });
    resize(Width, 190);
    // Kept so ShowMore can restore the full height after shrinking the page for a port without a
    // baud rate.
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
    // The preset is made first, so the terminal page starts with this port and rate.
    PageStartModemTerminal();
}

void TSystemIPIFunc::ShowMore(TFuncFrame& page)
{
    // The static_cast relies on the page being the frame made by FrameSysIPIClass.
    auto& f = static_cast<TFrameSysIPI&>(page);
    f.GrpBoxSysIPI->setTitle(u' ' + FromAnsi(TypText) + u' ');
    // The name is derived from the type index on every show, replacing whatever Name held.
    Name = IPInterfaceTypeName(TypIdx);
    // The page keeps its own copies of type and rate because ButTerminalMdmClick has no access to
    // the block.
    f.TypIdx = TypIdx;
    f.Baudrate = Baudrate;
    f.CmbBoxBaudrate->setEnabled(TypIdx != IPInterfaceCOM3);
    SelectListItem(f.CmbBoxBaudrate, Baudrate);
    f.LblInterfaceTypText->setText(FromAnsi(Name));
    f.LblIPIIndexNrText->setText(QString::number(IndexNr));
    // The Ethernet port of the Korvo 1000 has no baud rate.
    const bool noBaud = !Subtype02801Flag && TypIdx <= IPInterfaceETH;
    f.LblBaudrate->setVisible(!noBaud);
    f.CmbBoxBaudrate->setVisible(!noBaud);
    // When shrunk, the height is the baud label's top plus 5: BaudTop + 2 = 82 gives a page 87
    // high, ending just below the index row.
    f.SetPageHeight(noBaud ? f.LblBaudrate->y() + 5 : f.HeightMerk);
    // Offered only for interfaces after IPInterfaceETH, and only in service mode.
    f.ButTerminalMdm->setVisible(TypIdx > IPInterfaceETH && ServiceMode);
}

void TSystemIPIFunc::TakeMore(TFuncFrame& page)
{
    // COM3 runs at the rate the device block set: its combo shows, not chooses.
    if (TypIdx != IPInterfaceCOM3)
        Baudrate = SelectedListItem(static_cast<TFrameSysIPI&>(page).CmbBoxBaudrate, Baudrate);
}

void TSystemIPIFunc::SetCaption()
{
    // Nothing is renamed unless a frame exists and the current tree node's data is this block.
    if (Frame && CurrentFuncNode && CurrentFuncNode->Data() == this)
        CurrentFuncNode->SetText(IPListCaption(IndexNr, Name));
}
