/*
 * Builds the settings page of the smart-sensor protocol input and moves part of the block's data
 * between block and page. One group box holds the serial line lists on the left and, on the right,
 * the sensor number, the address, a fixed protocol type, a preset list and the instantaneous-value
 * box; lag time, time sync and timeout rows sit below, and a trials row and a pause row exist but
 * stay hidden. Only two user choices are wired: the interface list updates the picture number of
 * the block on the current tree node, and the preset list rewrites the page's settings without
 * touching the block. ShowMore and TakeMore cast the page to this class, so they must only be
 * given a TFrameSsZavProt.
 */
#include "blocks/measurement/FrameSsZavProt.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SsZavProtFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

// Links the class name to NewPage<TFrameSsZavProt>, so a page of this type can be created from
// that name.
const TFrameClassInfo FrameSsZavProtClass = {"TFrameSsZavProt", &NewPage<TFrameSsZavProt>};

TFrameSsZavProt::TFrameSsZavProt(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsZavProt");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxSsZavProt", 0, 0, 600, 250);
    SetLangTag(g, 5771);
    // Puts the label 2 pixels below the row's y and makes it 130 wide; it returns the label so
    // that rows made with it can be hidden later.
    auto row = [&](const char* label, int textId, const char* english, int x, int y) {
        return MakeLangLabel(g, label, x, y + 2, 130, textId, english);
    };
    constexpr TRowColumns left{10, 130, 150};
    // The right columns match the rows placed by hand on that side: labels at x 330 with width
    // 130, and controls at x 470.
    constexpr TRowColumns right{330, 130, 470};
    // The terminal list keeps no member: it is filled once here and can only be reached by its
    // name.
    FillSerialTerminalList(
        MakeLabelledList(g, "LblSsOP1Klemme", "CmbBoxSsOP1Klemme", 20, 5739, "Terminal block", 50, {}, left));
    CmbBoxSsOP1Schnittstelle = MakeLabelledList(g, "LblSsOP1Schnittstelle", "CmbBoxSsOP1Schnittstelle", 45,
                                                5772, "Interface type", 170, ZavProtInterfaceLines(), left);
    CmbBoxSsOP1Baudrate = MakeLabelledList(g, "LblSsOP1Baudrate", "CmbBoxSsOP1Baudrate", 70, 444, "Baudrate",
                                           70, SerialBaudLines(), left);
    CmbBoxSsOP1Datenbits = MakeLabelledList(g, "LblSsOP1Datenbits", "CmbBoxSsOP1Datenbits", 95, 445,
                                            "Databits", 50, {"7", "8"}, left);
    CmbBoxSsOP1Parity = MakeLabelledList(g, "LblSsOP1Parity", "CmbBoxSsOP1Parity", 120, 446, "Parity", 70,
                                         SerialParityLines(), left);
    CmbBoxSsOP1Stopbits = MakeLabelledList(g, "LblSsOP1Stopbits", "CmbBoxSsOP1Stopbits", 145, 447, "Stopbits",
                                           50, {"1", "2"}, left);
    row("LblSsOP1GeberNr", 532, "Sensor number", 330, 20);
    EditSsOP1GeberNr = MakeLineEdit(g, "EditSsOP1GeberNr", 470, 20, 60, 4);
    row("LblSsOP1GeraetAdresse", 436, "Address no.", 330, 45);
    EditSsOP1GeraetAdresse = MakeLineEdit(g, "EditSsOP1GeraetAdresse", 470, 45, 60, 4);
    CmbBoxSsOP1ProtTyp = MakeLabelledList(g, "LblSsOP1ProtTyp", "CmbBoxSsOP1ProtTyp", 70, 439,
                                          "Protocol type", 120, {"ZAV protocol"}, right);
    // There is only one protocol type, so the list is disabled; the preset handler still selects
    // its single entry.
    CmbBoxSsOP1ProtTyp->setEnabled(false);
    // The preset handler compares these entries by their text, so renaming one here changes which
    // settings it writes.
    CmbBoxSsOP1Preset = MakeLabelledList(g, "LblSsOP1Preset", "CmbBoxSsOP1Preset", 95, 5717, "Preset for",
                                         120, {"Standard", "OSKEL", "Ombrel 4800Bd", "QRT16"}, right);
    ChkBoxSsOP1MomWert =
        MakeLangCheckBox(g, "ChkBoxSsOP1MomWert", 330, 120, 250, 5572, "Instantaneous value");
    // The last two rows have the width of the page for their labels.
    row("LblSsOP1LagTime", 5742, "Sensor lag time [s]", 10, 170);
    MakeSpinEdit(g, "SpinEditSsOP1LagTime", 250, 170, 0, 99);
    MakeLangCheckBox(g, "ChkBoxSsOP1SyncTime", 330, 145, 250, 5769, "Synchronize device time");
    MakeLangLabel(g, "LblOP1KomTiming", 10, 197, 236, 7333, "Timeout of communication");
    FillListLines(MakeListBox(g, "CmbBoxOP1KomTiming", 250, 195, 60), ZavProtTimeoutLines());
    QLabel* trialsLabel = row("LblSsOP1AnzVersuche", 5773, "No. of trials", 330, 170);
    QSpinBox* trials = MakeSpinEdit(g, "SpinEditSsOP1AnzVersuche", 470, 170, 1, 9);
    QLabel* pauseLabel = row("LblSsOP1RepeatPause", 5774, "Repeat after [s]", 330, 195);
    QSpinBox* pause = MakeSpinEdit(g, "SpinEditSsOP1RepeatPause", 470, 195, 1, 20);
    // The trials and pause controls are built with their names but are hidden and disabled.
    SetShown({trialsLabel, trials, pauseLabel, pause}, false);
    SetEnabled({trials, pause}, false);
    InitBlockPage(this, g);

    // QComboBox::activated is emitted only for a user's choice, so setCurrentIndex calls, such as
    // the one in ShowMore that clears the preset, do not run these handlers.
    connect(CmbBoxSsOP1Schnittstelle, &QComboBox::activated, this,
            [this] { CmbBoxSsOP1SchnittstelleChange(CmbBoxSsOP1Schnittstelle); });
    connect(CmbBoxSsOP1Preset, &QComboBox::activated, this,
            [this] { CmbBoxSsOP1PresetChange(CmbBoxSsOP1Preset); });
}

void TFrameSsZavProt::CmbBoxSsOP1SchnittstelleChange(QObject* sender)
{
    // A user's change is reported by the page protocol the main window connects.
    Q_UNUSED(sender);
    // Without a current tree node there is no block to update; a node that holds another block
    // type is skipped by the cast.
    if (!CurrentFuncNode)
        return;
    if (auto* f = dynamic_cast<TSsZavProtFunc*>(CurrentFuncNode->Data()))
        f->ImageNr = TSsZavProtFunc::InterfaceImageNr(CmbBoxSsOP1Schnittstelle->currentIndex());
}

void TFrameSsZavProt::CmbBoxSsOP1PresetChange(QObject* sender)
{
    Q_UNUSED(sender);
    // Every preset starts from the standard settings, and only its differences are applied
    // afterwards: protocol entry 0, 19200 baud, no parity, 8 data bits, 1 stop bit, sensor 0001,
    // address 0000 and the instantaneous value checked.
    CmbBoxSsOP1ProtTyp->setCurrentIndex(0);
    CmbBoxSsOP1Baudrate->setCurrentText("19200");
    CmbBoxSsOP1Parity->setCurrentText("None");
    CmbBoxSsOP1Datenbits->setCurrentText("8");
    CmbBoxSsOP1Stopbits->setCurrentText("1");
    EditSsOP1GeberNr->setText("0001");
    EditSsOP1GeraetAdresse->setText("0000");
    ChkBoxSsOP1MomWert->setChecked(true);
    // With no preset selected the text is empty and the standard settings stay. For example, QRT16
    // ends with sensor 0010, 4800 baud, 7 data bits and 2 stop bits; OSKEL keeps the standard line
    // settings and only unchecks the box.
    const QString preset = CmbBoxSsOP1Preset->currentText();
    if (preset == "OSKEL") {
        ChkBoxSsOP1MomWert->setChecked(false);
    } else if (preset == "Ombrel 4800Bd" || preset == "QRT16") {
        if (preset == "QRT16")
            EditSsOP1GeberNr->setText("0010");
        CmbBoxSsOP1Baudrate->setCurrentText("4800");
        CmbBoxSsOP1Datenbits->setCurrentText("7");
        CmbBoxSsOP1Stopbits->setCurrentText("2");
    }
}

// ---- the smart-sensor input on this page ----

void TSsZavProtFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsZavProt&>(page);
    // The box is given 1 - Momentanwert, so a stored 0 is shown as 1 and a stored 1 as 0.
    ShowFlag(f.ChkBoxSsOP1MomWert, 1 - Momentanwert);
    // The preset chosen last is no setting of the block.
    f.CmbBoxSsOP1Preset->setCurrentIndex(-1);
}

void TSsZavProtFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsZavProt&>(page);
    // Reads the box back through the same inversion and passes the current value inverted as well,
    // so a shown 1 gives Momentanwert 0.
    Momentanwert = 1 - ShownFlag(f.ChkBoxSsOP1MomWert, 1 - Momentanwert);
    if (GeberNr == "0000")
        GeberNr = "0001";
    // The edits are set from the block's sensor number and address, converted from Latin-1, so
    // after a take the page shows what the block holds.
    f.EditSsOP1GeberNr->setText(QString::fromLatin1(GeberNr));
    f.EditSsOP1GeraetAdresse->setText(QString::fromLatin1(GeraetAdresse));
}
