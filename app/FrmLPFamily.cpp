// The main window's set-up for the selected logger family: the Device
// menu, the visible items and lists of each family, the composed window
// texts and caption, the model change between the Korvo loggers, the
// family found in the local configuration file, the gauge and the end button.
#include "app/FrmLPBase.h"
#include "app/FuncTreeModel.h"
#include "app/OnlineServices.h"
#include "app/ProgramStart.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CheckParams.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtEndian>

namespace {

// Type 25 is the case where neither family flag 27 nor 28 is set.
bool isType25()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

// Family name of the window caption: the one the Device menu shows ticked.
QString captionFamilyName()
{
    // With flag 27 the caption name depends on the subtype alone; every other family takes its
    // name from DeviceFamilyName.
    if (DeviceType27Flag)
        return Subtype0271Flag ? "Ruv" : "Zelvane";
    return FromAnsi(DeviceFamilyName(false));
}

// Splits on LF, cuts one CR from each piece, and leaves out empty lines.
QStringList lines(const QByteArray& text)
{
    QStringList result;
    for (const QByteArray& l : text.split('\n')) {
        const QByteArray t = l.endsWith('\r') ? l.chopped(1) : l;
        if (!t.isEmpty())
            result.append(FromAnsi(t));
    }
    return result;
}

// The box layout below `layout` that holds `w` directly.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* w)
{
    // Depth-first search. When w is found directly in a layout that is not a QBoxLayout, the cast
    // gives null and the search ends there with null.
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return qobject_cast<QBoxLayout*>(layout);
        if (QBoxLayout* inner = layoutHolding(item->layout(), w))
            return inner;
    }
    return nullptr;
}

void refill(QComboBox* box, const QStringList& items)
{
    // Signals are blocked so clearing and filling do not run change handlers. Callers set the
    // index afterwards.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
}

} // namespace

bool TFrmLPBase::isRuvSelected() const
{
    return DeviceType27Flag && Subtype0271Flag;
}

// All five flags are set together, so no subtype of an earlier family is left behind.
void TFrmLPBase::selectFamily(bool t27, bool t28, bool s0252, bool s0271, bool s02801)
{
    DeviceType27Flag = t27;
    DeviceType28Flag = t28;
    Subtype0252Flag = s0252;
    Subtype0271Flag = s0271;
    Subtype02801Flag = s02801;
}

bool TFrmLPBase::confirmLeaveFamily()
{
    if (!ConfirmDiscardConfig())
        return false;
    // The bubbler mode ends on every way out of Ruv.
    if (isRuvSelected())
        LeaveRuvMode();
    return true;
}

// ---- Device menu ----

void TFrmLPBase::MnuBrixomat1Click()
{
    refreshModemTimer();
    // Choosing the variant already shown does nothing. Switching between the two type 25 variants
    // skips confirmLeaveFamily and keeps the configuration for SetDeviceGUI to adapt.
    if (isType25() && !Subtype0252Flag)
        return;
    if (!isType25() && !confirmLeaveFamily())
        return;
    selectFamily(false, false, false, false, false);
    SetDeviceGUI(false);
}

void TFrmLPBase::MnuBrixomat2Click()
{
    refreshModemTimer();
    if (isType25() && Subtype0252Flag)
        return;
    if (!isType25() && !confirmLeaveFamily())
        return;
    selectFamily(false, false, true, false, false);
    SetDeviceGUI(false);
}

void TFrmLPBase::MnuZelvaneClick()
{
    refreshModemTimer();
    // Coming from the 0271 subtype goes through confirmLeaveFamily, which discards the
    // configuration and ends that mode.
    if (DeviceType27Flag && !Subtype0271Flag)
        return;
    if (!confirmLeaveFamily())
        return;
    selectFamily(true, false, false, false, false);
    SetDeviceGUI(false);
}

void TFrmLPBase::MnuZelvaneRUVClick()
{
    refreshModemTimer();
    if (isRuvSelected())
        return;
    // The 0271 subtype is not selected at this point, so only the discard prompt is needed and no
    // mode has to be left.
    if (!ConfirmDiscardConfig())
        return;
    selectFamily(true, false, false, true, false);
    SetDeviceGUI(false);
}

void TFrmLPBase::MnuKX1000Click()
{
    refreshModemTimer();
    // Choosing the current model does nothing.
    if (DeviceType28Flag && !Subtype02801Flag)
        return;
    if (DeviceType28Flag) {
        // Within the family the configuration stays and is adapted.
        Subtype02801Flag = false;
        SetDeviceGUI(false);
        AdaptConfigToKorvoModel();
        return;
    }
    if (!confirmLeaveFamily())
        return;
    selectFamily(false, true, false, false, false);
    SetDeviceGUI(false);
}

void TFrmLPBase::MnuRA500Click()
{
    refreshModemTimer();
    if (DeviceType28Flag && Subtype02801Flag)
        return;
    if (DeviceType28Flag) {
        // Only this direction warns, and only when a configuration exists. The reverse change in
        // MnuKX1000Click adapts without asking.
        if (FuncTreeNodes.GetFirstNode()) {
            const QString text = LangText(6926) + "\r\n" + LangText(6927);
            if (MessageDlgLang(text, mtWarning, mbYes | mbCancel, 0) != mrYes)
                return;
        }
        Subtype02801Flag = true;
        SetDeviceGUI(false);
        AdaptConfigToKorvoModel();
        return;
    }
    if (!confirmLeaveFamily())
        return;
    selectFamily(false, true, false, false, true);
    SetDeviceGUI(false);
}

bool TFrmLPBase::ConfirmDiscardConfig()
{
    // An empty tree has nothing to discard, so this returns true without a prompt and clears
    // nothing.
    if (!FuncTreeNodes.GetFirstNode())
        return true;
    // The question comes only with unsaved changes. After a yes, or with no changes, the
    // configuration is cleared and saving is disabled until something new is loaded.
    if (BrixConfigChanged || BrixParamsChanged) {
        if (MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes)
            return false;
    }
    PageControlFunctions->setVisible(!DisplayOnlyMode);
    PageControlFunctions->setEnabled(true);
    SetProgramSaveEnabled(false);
    ClearConfiguration(false);
    BrixConfigChanged = false;
    BrixParamsChanged = false;
    return true;
}

void TFrmLPBase::SetProgramSaveEnabled(bool on)
{
    // In display-only mode the four controls stay disabled whatever on says.
    const bool enabled = on && !DisplayOnlyMode;
    for (const char* name : {"ButParametrieren", "MnuParamentrieren", "ButSpeichern", "MnuSpeichern"}) {
        // A name may be an action or a widget. A name that is neither is skipped.
        QObject* o = Control(name);
        if (auto* a = qobject_cast<QAction*>(o))
            a->setEnabled(enabled);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setEnabled(enabled);
    }
}

// ---- window set-up ----

void TFrmLPBase::SetDeviceGUI(bool keepIndexes)
{
    const bool ruv = isRuvSelected();
    const bool t28 = DeviceType28Flag;
    const bool t27 = DeviceType27Flag;
    const bool brix2 = isType25() && Subtype0252Flag;

    // keepIndexes false marks a family change, so an open basic operation page is left first.
    if (!keepIndexes && ruv)
        LeaveRuvMode();

    // Both item sets are hidden first, then the chosen one is shown. Both setters touch shared
    // names such as MnuN1, so the later true call decides those. Type 25 keeps only the names
    // shown for false.
    SetZelvaneItemsVisible(false);
    SetKorvoItemsVisible(false);
    if (t27)
        SetZelvaneItemsVisible(true);
    if (t28)
        SetKorvoItemsVisible(true);
    else
        ClearIPNameLists();

    setVisibleByName("MnuPrintKlemmenplan", !ruv);

    for (QAction* a : {MnuBrixomat1, MnuBrixomat2, MnuZelvane, MnuZelvaneRUV, MnuKX1000, MnuRA500})
        a->setChecked(false);
    QAction* checked = MnuBrixomat1;
    QString name = "Brixomat";
    if (ruv) {
        // The order of checks matters: the 0271 subtype is checked before the rest of type 27, and
        // subtype 02801 before the rest of type 28.
        checked = MnuZelvaneRUV, name = "Ruv", SelDeviceNo = "0271";
    } else if (t27) {
        checked = MnuZelvane, name = "Zelvane", SelDeviceNo = "027";
    } else if (t28 && Subtype02801Flag) {
        checked = MnuRA500, name = "Korvo 500", SelDeviceNo = "02801";
    } else if (t28) {
        checked = MnuKX1000, name = "Korvo 1000", SelDeviceNo = "02800";
    } else if (brix2) {
        checked = MnuBrixomat2, name = "Brixomat 2", SelDeviceNo = "0252";
    } else {
        SelDeviceNo = "025";
    }
    checked->setChecked(true);
    MnuDevicename->setText(name);
    // The bubbler sensor's window belongs to the Ruv alone.
    setVisibleByName("MnuRUVVEKSDI12Cmd", ruv && RuvServiceItemsFlag);
    if (ruv) {
        // Once per choice of the variant: loading or reading a bubbler
        // configuration sets the window up again without a new warning.
        if (!ruvReleaseWarned_)
            MessageDlgLang("This program version is not an official release for Ruv!\r\n"
                           "Please use a newer version for Ruv operation!",
                           mtWarning, mbOK, 0);
        ruvReleaseWarned_ = true;
    } else {
        ruvReleaseWarned_ = false;
    }

    SetWindowCaption(QByteArray());
    UpdateGUI();

    setVisibleByName("MnuVoice", (brix2 || t28) && !DisplayOnlyMode);
    if (auto* item = Ctl<QAction>("MnuBiosTestDownloadBIOS")) {
        SetLangTag(item, t28 ? 7272 : 5706);
        item->setText(LangText(t28 ? 7272 : 5706));
        // Shown only as the new family's hot keys show it: the service mode
        // on the Brixomat loggers, the bootloader key on the Korvo.
        item->setVisible(t28 ? BootloaderItemFlag : (!t27 && ServiceMode));
    }
    setVisibleByName("ChkBoxSysDSTActive", brix2 || t28);
    if (auto* b = Ctl<QToolButton>("ToolButtonU50mV"))
        b->setEnabled(brix2);
    setVisibleByName("ToolButtonMesstaktVEKPurge", ruv);

    const QString boxTitle = " " + FromAnsi(DeviceFamilyName(false)) + " ";
    GrpBoxBedienKom->setTitle(boxTitle);
    GrpBoxSystem->setTitle(boxTitle);

    if (auto* c = Ctl<QComboBox>("CmbBoxImpulseingangKlemme")) {
        if (t27)
            refill(c, {"B 1-2", "B 3-4"});
        else if (t28 && Subtype02801Flag)
            refill(c, {"D 1-2", "D 3-4"});
        else if (t28)
            refill(c, {"D 1-2", "D 3-4", "E 1-2", "E 3-4"});
        else
            refill(c, {"G", "H"});
    }
    setCaptionByName("LblTaktIntervallWarnung", LangText(306) + " < 1min !");
    // Both terminal combos are filled from the same name list; only the first gets a leading "---"
    // entry.
    const QStringList virtualTerminals = lines(VirtualTerminalNameList());
    if (auto* c = Ctl<QComboBox>("CmbBoxVirtKlemmeNr"))
        refill(c, QStringList{"---"} + virtualTerminals);
    if (auto* c = Ctl<QComboBox>("CmbBoxSsVirtSsVirtKlNr"))
        refill(c, virtualTerminals);

    // Connection types: the modem and ISDN entries follow each other
    // between the two layouts; the others fall back to the first entry.
    int i = CmbBoxPCKomTyp->currentIndex();
    if (t28)
        refill(CmbBoxPCKomTyp, {"RS232C / V.24", "AT-Modem/Adapter", "ISDN CAPI 2.0", "IP (HTTP)", "USB",
                                "Secure IP (HTTPS)"});
    else
        refill(CmbBoxPCKomTyp,
               {"RS232C / V.24", "IrDA - ZAV ZelLink", "IrDA - ZAV IrDA-Plon", "IrDA - Trevit Adapter",
                "IrDA - Built-in", "AT-Modem/Adapter", "ISDN CAPI 2.0"});
    // The modem and ISDN entries sit at 1 and 2 in the type 28 list and at 5 and 6 in the other
    // list. So modem 5 becomes 1, and 1 becomes 5 on the way back. The other entries fall out of
    // range and go to 0. For example, IrDA 2 becomes -2, and USB 4 becomes 8 in a list of seven.
    // Index 0 never moves.
    if (!keepIndexes && t28 != PrevDeviceType28Flag && i > 0)
        i = t28 ? i - 4 : i + 4;
    if (i < 0 || i >= CmbBoxPCKomTyp->count())
        i = 0;
    CmbBoxPCKomTyp->setCurrentIndex(i);

    // Baud rates: the same rate stays selected.
    int b = CmbBoxPCBaudrate->currentIndex();
    const bool newer = t27 || t28;
    if (newer)
        refill(CmbBoxPCBaudrate, {"auto", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    else
        refill(CmbBoxPCBaudrate,
               {"auto", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    // The newer list has no 1200, so each rate moves by one. For example, 9600 at 4 becomes 3.
    // Going back, 3 becomes 4. 1200 at 1 becomes 0, which is "auto".
    if (!keepIndexes && newer != (PrevDeviceType27Flag || PrevDeviceType28Flag) && b > 0)
        b = newer ? b - 1 : b + 1;
    if (b < 0 || b >= CmbBoxPCBaudrate->count())
        b = 0;
    CmbBoxPCBaudrate->setCurrentIndex(b);

    // The refills ran with signals blocked, so the connection-type handler is called once here.
    CmbBoxPCKomTypChange(nullptr);

    PanelTemplate->setVisible(t28);
    SplitterTreeTemplate->setVisible(t28);
    // A panel the splitter has not shown before gets no height of its own.
    if (auto* split = qobject_cast<QSplitter*>(PanelTemplate->parentWidget());
        split && t28 && split->sizes().value(1) == 0) {
        // For a splitter 400 high, each pane gets 200. The minimum of 1 keeps a zero height from
        // giving two empty panes.
        const int half = std::max(1, split->height() / 2);
        split->setSizes({half, half});
    }

    setVisibleByName("MnuNeueKonfigVRQ", LanguageOffset == 20000 && isType25());

    // The previous flags are stored only after the index shifts, so the next call compares with
    // this family.
    PrevDeviceType27Flag = DeviceType27Flag;
    PrevDeviceType28Flag = DeviceType28Flag;
    PrevSubtype02801Flag = Subtype02801Flag;
    SelectHelpFile();

    // The operation button and the gauge sit in the layout below the tree
    // panel: showing one of them shortens the panel by its own height.
    if (ruv) {
        // A hidden button means the basic page is not open yet. Setting AdvancedOp to 1 makes
        // ButOpModeClick open it, so choosing this variant starts on the basic page.
        if (ButOpMode->isHidden()) {
            ButOpMode->setVisible(RuvServiceItemsFlag || ServiceMode);
            AdvancedOp = 1;
            ButOpModeClick(nullptr);
        }
    }

    if (TTreeNode* root = FuncTreeNodes.GetFirstNode()) {
        if (t28) {
            const QByteArray family = DeviceFamilyName(false).trimmed();
            root->SetText(family);
            if (root->Data())
                root->Data()->TypText = family;
        } else if (isType25()) {
            FuncTreeNodes.SetSelected(root);
            TTreeNode* com1 = nullptr;
            // Every node is walked to find serial port instance 1, not only the top level.
            for (TTreeNode* n = root; n; n = n->GetNext())
                if (n->Data() && n->Data()->TypNr == TypSerialPort && n->Data()->Instanz == 1) {
                    com1 = n;
                    break;
                }
            if (com1) {
                // SysBaudrate above 4 is set to 4 when the family is not the 0252 variant.
                if (auto* port = dynamic_cast<TSysKomPort*>(com1->Data());
                    port && !brix2 && port->SysBaudrate > 4)
                    port->SysBaudrate = 4;
                if (TTreeNode* com2 = com1->getNextSibling()) {
                    // The node after COM1 shows its own type text on the 0252 variant, and the
                    // separator caption otherwise.
                    if (brix2)
                        com2->SetText(com2->Data() ? com2->Data()->TypText : QByteArray());
                    else
                        com2->SetText(SeparatorCaption);
                }
            }
            FuncTree->viewport()->update();
        }
    }
    FitFormToControls();
}

void TFrmLPBase::SetKorvoItemsVisible(bool v)
{
    setVisibleByName("MnuN1", !v);
    // ServiceMode adds items to the set. ToolButtonSsIntConst is hidden whatever v is.
    setVisibleByName("MnuExportKonfigTextfile", !v || ServiceMode);
    setVisibleByName("MnuExportUSBdrive", v);
    setVisibleByName("MnuExportKonfigExcelCSV", v && ServiceMode);
    setVisibleByName("MnuTerminalModusModem", v && ServiceMode);
    for (const char* n : {"MnuProgramDownloadBIOS", "MnuTemplates", "MnuPrintDeviceView", "MnuVoiceOnOff"})
        setVisibleByName(n, v);
    setVisibleByName("MnuWizards", v && !DisplayOnlyMode);
    setVisibleByName("MnuIPAddressGet", v && ServiceMode);
    setVisibleByName("MnuBeobachtung", v && (ServiceMode || CustomerMode == 1));
    setVisibleByName("MnuKorvoDataReadStorage", v && (ServiceMode || CustomerMode == 1));
    setVisibleByName("MnuKorvoDiagnosis", v);
    setVisibleByName("MnuKorvoDataReadFendral", v);
    setVisibleByName("MnuKorvoDBDump", v && BootloaderItemFlag);
    setVisibleByName("ToolButtonMesstaktExtern", v);
    for (const char* n : {"ToolButtonU10V", "ToolButtonU5V", "ToolButtonU50mV", "ToolButtonI020mA",
                          "ToolButtonI420mA", "ToolButtonPt100", "ToolButtonNTC6k"})
        setVisibleByName(n, !v);
    setVisibleByName("ToolButtonZelAnalog", v);
    setVisibleByName("ToolButtonZelAnalogGalv", v);
    setVisibleByName("ToolButtonKXIntTemp", v);
    setVisibleByName("ToolButtonKXUSDI12", v && ServiceMode);
    for (const char* n : {"ToolButtonLF", "ToolButtonFrequenz", "ToolButtonZavProt", "ToolButtonSPIIn"})
        setVisibleByName(n, !v);
    for (const char* n :
         {"ToolButtonMonitoringOutSwitch", "ToolButtonMonitoringOutStatus", "ToolButtonMonitoringOutI420mA"})
        setVisibleByName(n, v && ServiceMode);
    for (const char* n : {"ToolButtonOutIPforward", "ToolButtonSsModbus", "ToolButtonSsUNIGATE",
                          "ToolButtonFendralPWSSpectrum", "ToolButtonSsIPextern", "ToolButtonSsGSMSQRSSI",
                          "ToolButtonOutStatus"})
        setVisibleByName(n, v);
    setVisibleByName("ToolButtonZelSerialRS232", v);
    setVisibleByName("ToolButtonZelBaroRS485", v);
    setVisibleByName("ToolButtonSsIntConst", false);
    for (const char* n : {"ToolButtonOutSPI", "ToolButtonSsAnemo2DThies", "ToolButtonSsSerialRDI"})
        setVisibleByName(n, !v);
}

void TFrmLPBase::SetZelvaneItemsVisible(bool v)
{
    setVisibleByName("MnuN1", !v);
    setVisibleByName("TabSheetDravex", !v);
    for (const char* n : {"ToolButtonU10V", "ToolButtonU5V", "ToolButtonU50mV", "ToolButtonI020mA",
                          "ToolButtonI420mA", "ToolButtonPt100", "ToolButtonNTC6k"})
        setVisibleByName(n, !v);
    setVisibleByName("ToolButtonZelAnalog", v);
    setVisibleByName("ToolButtonZelAnalogGalv", v && ServiceMode);
    for (const char* n : {"ToolButtonLF", "ToolButtonFrequenz", "ToolButtonZavProt", "ToolButtonSPIIn"})
        setVisibleByName(n, !v);
    setVisibleByName("ToolButtonZelSerialRS232", v);
    setVisibleByName("ToolButtonZelBaroRS485", v);
    for (const char* n : {"ToolButtonTendenz", "ToolButtonTerminwerte", "ToolButtonMittelWind",
                          "ToolButtonTaupunkt", "ToolButtonOutI420mA"})
        setVisibleByName(n, !v);
    for (const char* n : {"ToolButtonOutSPI", "ToolButtonSsAnemo2DThies", "ToolButtonSsSerialRDI"})
        setVisibleByName(n, !v);
}

void TFrmLPBase::UpdateGUI()
{
    // The form is retranslated only while no modem connection is active. The caption is set anew
    // either way.
    if (!(KomObj && KomObj->ModemVerbindungAktiv))
        LangTranslateForm(this);
    SetWindowCaption(QByteArray());

    const bool t28 = DeviceType28Flag;
    setCaptionByName("MnuExportKonfigJx3XML", LangText(180) + " Solvyn 3 (XML)");
    setCaptionByName("MnuExportKonfigTPX0", LangText(180) + " ZAV Com. Manager");
    setCaptionByName("MnuExportKonfigExcelCSV",
                     LangText(180) + (ExcelExists ? " Excel (XLS)" : " Excel (CSV)"));
    setCaptionByName("MnuPrintKlemmenplan", LangText(81) + " " + LangText(5703));
    // The suffixes go on once, also when the caption was not translated anew.
    if (!captionByName("MnuTerminalModusModem").endsWith(" - Modem"))
        setCaptionByName("MnuTerminalModusModem", captionByName("MnuTerminalModusModem") + " - Modem");
    setCaptionByName("MnuProgramDownloadBIOS", LangText(5705) + " (BIOS)");
    setCaptionByName("MnuVoiceOnOff", LangText(6300) + " " + LangText(5953) + "/" + LangText(5952));
    setCaptionByName("MnuWizardIPConnectionDevice", "IP  &" + LangText(6804) + " && " + LangText(6802));
    setCaptionByName("MnuWizardIPTransmissionServer", "IP  &" + LangText(6808) + " && " + LangText(6806));
    setCaptionByName("MnuJUV1200Operation", "ZAV Juv (Astrevo)  " + LangText(5020));
    setCaptionByName("MnuKorvoDataReadStorage", LangText(5015) + " Storage (NAND)");
    setCaptionByName("MnuKorvoDataReadFendral", LangText(5015) + " FENDRAL (NAND)");
    setCaptionByName("LblSysUTC1", LangText(845) + " (" + LangText(131) + ")");
    setCaptionByName("LblSystemGeraetAdresse", LangText(436) + " / PIN");
    setCaptionByName("LblSysLongitude", LangText(6463) + QString::fromUtf8("  [ ° ]"));
    setCaptionByName("LblSysLatitude", LangText(6460) + QString::fromUtf8("  [ ° ]"));
    setCaptionByName("LblSystemModemThreshold", LangText(5930) + "  \"" + LangText(5718) + "\"");
    setCaptionByName("ChkBoxSystemWebUIdeactivate", "Web UI " + LangText(1082));
    setCaptionByName("LblSysZMLxchID", LangText(7292) + " - " + LangText(6802));
    setCaptionByName("LblSysZMLxchIDTree", LangText(7292) + "\r\n- " + LangText(5721));
    setCaptionByName("ChkBoxSysZAVML", LangText(7291) + "  ( ZAV-ML )");
    setCaptionByName("LblImpulseingangEntprellung", LangText(5763) + "  [ms]");
    setCaptionByName("LblSkal2Pkt1", LangText(746) + " 1");
    setCaptionByName("LblSkal2Pkt2", LangText(746) + " 2");
    if (t28) {
        const QString onlyZavProtocol = "  " + LangText(7294);
        // Type 28 appends the note once to both scaling check boxes. Other families do not add it.
        for (const char* n : {"ChkBoxSkalNurPositiv", "ChkBoxSkal2PktNurPositiv"})
            if (!captionByName(n).endsWith(onlyZavProtocol))
                setCaptionByName(n, captionByName(n) + onlyZavProtocol);
    }
    setCaptionByName("ToolButtonMesstakt", t28 ? LangText(5731) : LangText(5730));
    if (t28) {
        setCaptionByName("ChkBoxSpeichernMitUz", LangText(5797) + " (" + LangText(6012) + ")");
        setCaptionByName("ToolButtonLimitStatus", LangText(6163));
    }
    setCaptionByName("ToolButtonDravexQCalcISO", LangText(5825) + " ISO 6416");
    setCaptionByName("ToolButtonMesstaktVEKPurge", LangText(5730) + " Ruv " + LangText(6454));
    setCaptionByName("ToolButtonSsUNIGATE", "UNIGATE " + LangText(132));
    setCaptionByName("ToolButtonSsIPextern", "IP " + LangText(132));
    setCaptionByName("ToolButtonSsGSMSQRSSI", LangText(6601) + " (RSSI)");

    QByteArray manualCaption;
    // The manual input item appears only outside type 28 and when ReadManualSensorCaption
    // succeeds. A non-empty caption read with it replaces the item's text.
    const bool manualFile = ReadManualSensorCaption(manualCaption);
    setVisibleByName("MnuManualInput", !t28 && manualFile);
    if (manualFile && !manualCaption.isEmpty())
        setCaptionByName("MnuManualInput", FromAnsi(manualCaption));

    ExchangeIDKindStored = ToAnsi(LangText(6318));
    ExchangeIDKindInstant = ToAnsi(LangText(6317));
    ExchangeIDKindObserver = ToAnsi(LangText(595));

    // The monitoring captions are built once from the ordinary buttons' captions. The "Monitor"
    // check keeps later calls from adding the suffix again.
    if (!captionByName("ToolButtonMonitoringOutSwitch").contains("Monitor")) {
        setCaptionByName("ToolButtonMonitoringOutSwitch",
                         captionByName("ToolButtonOutSwitch") + " Monitoring");
        setCaptionByName("ToolButtonMonitoringOutStatus",
                         captionByName("ToolButtonOutStatus") + " Monitoring");
        setCaptionByName("ToolButtonMonitoringOutI420mA",
                         captionByName("ToolButtonOutI420mA") + " Monitoring");
    }

    // With the basic page open, its values are written out before it is retranslated and read back
    // after, and the button names the other page.
    if (AdvancedOp || !FrameRUVBasicOp) {
        ButOpMode->setText(LangText(6536));
    } else {
        FrameRUVBasicOp->BasicOpWrite();
        FrameRUVBasicOp->UpdateGUI();
        FrameRUVBasicOp->BasicOpRead();
        ButOpMode->setText(LangText(6535));
    }
    FitFormToControls();
}

void TFrmLPBase::SetWindowCaption(const QByteArray& extra)
{
    // The program's name as in every other title, in every language.
    QString c = QString::fromLatin1(ApplicationTitle);
    // The title is built in this order: title, multi-user text, family, extra text in parentheses,
    // customer tag (type 28 only), service text.
    if (MultiUserMode)
        c += " " + LangText(7274);
    c += " - " + captionFamilyName();
    if (!extra.isEmpty())
        c += "  (" + FromAnsi(extra) + ")";
    if (DeviceType28Flag && CustomerMode == 1)
        c += "  (VAV)";
    else if (DeviceType28Flag && CustomerMode == 2)
        c += "  (VEVORO)";
    if (ServiceMode)
        c += "   " + LangText(7275);
    setWindowTitle(c);
}

void TFrmLPBase::retainBelowPage(bool on)
{
    // With retain set, the layout keeps room for both widgets while they are hidden.
    for (QWidget* w : {static_cast<QWidget*>(ButOpMode), static_cast<QWidget*>(GaugeLP)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(on);
        w->setSizePolicy(p);
    }
}

void TFrmLPBase::ShowToolPagesAfterLoad()
{
    // The tool pages stay hidden in display-only mode and while the basic page is open.
    PageControlFunctionsVisible = !DisplayOnlyMode && !(AdvancedOp == 0 && FrameRUVBasicOp);
    PageControlFunctions->setVisible(PageControlFunctionsVisible);
    PageControlFunctions->setEnabled(!DisplayOnlyMode);
}

QRect TFrmLPBase::GeometryToKeep() const
{
    // While the basic page is open, this gives the current position with the size from before the
    // page opened.
    QRect g = geometry();
    if (sizeBeforeBasicOp_.isValid())
        g.setSize(sizeBeforeBasicOp_);
    return g;
}

void TFrmLPBase::LeaveRuvMode()
{
    // AdvancedOp 0 means the basic page is open. Closing it with a null sender does not write its
    // values back.
    if (AdvancedOp == 0)
        ButOpModeClick(nullptr);
    ButOpMode->hide(); // the tree panel takes the button's room again
    FocusFuncTree();
}

// Each call switches pages. A nonzero AdvancedOp opens the basic page; zero closes it. The flag
// flips only at the end, so both branches see the old value.
void TFrmLPBase::ButOpModeClick(QObject* sender)
{
    refreshModemTimer();
    // The title names the page shown after the switch; the button's caption
    // may still name the page of before when the family set-up enters it.
    SetWindowCaption(ToAnsi(LangText(AdvancedOp ? 6536 : 6535).remove('.')));
    if (AdvancedOp) {
        ButOpMode->setText(LangText(6535));
        if (TTreeNode* root = FuncTreeNodes.GetFirstNode()) {
            FuncTreeNodes.SetSelected(root);
            if (CurrentGrpBox)
                CurrentGrpBox->hide();
        }
        PanelTreeTemplate->hide();
        PageControlFunctions->hide();
        // Any earlier page is deleted before the new one is built.
        delete FrameRUVBasicOp;
        FrameRUVBasicOp = CreateFrameRUVBasicOp(PanelTreeTemplate->parentWidget());
        // The page takes the room of the tool pages and the tree, above the
        // operation button.
        if (QBoxLayout* column =
                layoutHolding(PanelTreeTemplate->parentWidget()->layout(), PageControlFunctions))
            column->insertWidget(column->indexOf(PageControlFunctions), FrameRUVBasicOp, 1);
        else
            FrameRUVBasicOp->setGeometry(PanelTreeTemplate->geometry());
        FrameRUVBasicOp->show();
        FrameRUVBasicOp->BasicOpRead();
        // The operation button and the gauge below the page come and go
        // with the lock and the transfers: their room stays, so the page
        // does not move.
        retainBelowPage(true);
        // The size is taken only on the first entry, so repeated entries keep the user's original
        // size.
        if (!sizeBeforeBasicOp_.isValid())
            sizeBeforeBasicOp_ = size();
        SetFormSizeable(false);
    } else {
        // Only a call with a sender writes the page's values back and refreshes the shown
        // parameters. Calls from code drop them.
        const bool commit = sender && FrameRUVBasicOp;
        if (commit)
            FrameRUVBasicOp->BasicOpWrite();
        ButOpMode->setText(LangText(6536));
        delete FrameRUVBasicOp;
        FrameRUVBasicOp = nullptr;
        if (commit)
            ActiveFunctionDispParams();
        retainBelowPage(false);
        PanelTreeTemplate->show();
        PageControlFunctions->setVisible(!DisplayOnlyMode);
        SetFormSizeable(true);
        // The page grew the window for itself: the tree gets the user's size back.
        if (sizeBeforeBasicOp_.isValid())
            resize(sizeBeforeBasicOp_.expandedTo(minimumSize()));
        sizeBeforeBasicOp_ = QSize();
    }
    AdvancedOp = AdvancedOp ? 0 : 1;
}

// ---- model change between Korvo 1000 and Korvo 500 ----

namespace {

// The terminal combos that a Korvo 500 has fewer entries for.
void limitCombo(QWidget* page, const char* name, int maxIndex, int fieldValue = -1)
{
    // The value checked is fieldValue when it is given, otherwise the combo's index. For example,
    // with maxIndex 1 and a block terminal of 3, the combo moves to 1. A missing combo, or a
    // maxIndex the combo cannot show, changes nothing.
    auto* c = page ? page->findChild<QComboBox*>(QString::fromLatin1(name)) : nullptr;
    if (!c)
        return;
    const int value = fieldValue >= 0 ? fieldValue : c->currentIndex();
    if (value > maxIndex && maxIndex < c->count())
        c->setCurrentIndex(maxIndex);
}

} // namespace

void TFrmLPBase::AdaptConfigToKorvoModel()
{
    TTreeNode* root = FuncTreeNodes.GetFirstNode();
    // The root is selected even when nothing is adapted.
    FuncTreeNodes.SetSelected(root);
    if (!DeviceType28Flag || !root)
        return;

    if (Subtype02801Flag) {
        // Each node is selected in turn so that CurrentFrame and CurrentFuncObj belong to it.
        // After a deletion, n may become null, and the loop ends.
        for (TTreeNode* n = root; n; n = n ? n->GetNext() : nullptr) {
            if (n->IsSeparator())
                continue;
            FuncTreeNodes.SetSelected(n);
            TFuncObj* block = n->Data();
            if (!block)
                continue;
            QWidget* page = CurrentFrame ? static_cast<QWidget*>(CurrentFrame) : static_cast<QWidget*>(this);
            const int klemme = [&] {
                // The terminal comes from the current function object when there is one, otherwise
                // from the block.
                auto* s = dynamic_cast<TSensorFunc*>(CurrentFuncObj ? CurrentFuncObj : block);
                return s ? s->Klemme : -1;
            }();
            switch (block->TypNr) {
            case 3:
                for (int i = 0; i < AlarmAdressArray.size(); ++i) {
                    AlarmAdressRec& r = AlarmAdressArray[i];
                    // Every alarm address with KomWeg 0 and KomArt above 9 is set to 9. Only the
                    // first one's combo on the page is moved, and it is tested with the value 10.
                    if (r.KomWeg == 0 && r.KomArt > 9) {
                        r.KomArt = 9;
                        if (i == 0)
                            limitCombo(page, "CmbBoxAlmMngActKomArt", 9, 10);
                    }
                }
                break;
            case 6:
            case 10:
            case 12:
                // Parameter 2 is the interface: the Korvo 500 has COM1 only.
                if (TBlockParams(block).Int(2) > 0)
                    SetBlockParamInt(block, 2, 3, 0);
                break;
            case 81:
                limitCombo(page, "CmbBoxImpulseingangKlemme", 1, klemme);
                break;
            case 83:
                limitCombo(page, "CmbBoxSsSttsKlemme", 1, klemme);
                for (const char* c : {"CmbBoxSsSttsOutKlemme1", "CmbBoxSsSttsOutKlemme2",
                                      "CmbBoxSsSttsOutKlemme3", "CmbBoxSsSttsOutKlemme4"})
                    limitCombo(page, c, 8);
                break;
            case 101:
                // The card's page tells its kind: each kind has its own terminal combo.
                limitCombo(page, "CmbBoxZelAnalogKlemme", 3, klemme);
                limitCombo(page, "CmbBoxZelSerialKlemme", 1, klemme);
                limitCombo(page, "CmbBoxZelBaroRS485Klemme", 1, klemme);
                limitCombo(page, "CmbBoxOutSwitchStatusKlemme", 7, klemme);
                limitCombo(page, "CmbBoxOutIKlemme", 3, klemme);
                break;
            case 226:
                // Interfaces with type index 0 or 2 are removed. The loop continues from the
                // previous node, so the node that followed the deleted one is visited next.
                if (const int typIdx = IPInterfaceTypIdx(block); typIdx == 0 || typIdx == 2) {
                    TTreeNode* prev = n->GetPrev();
                    FuncTreeNodes.SetSelected(prev);
                    FuncTreeNodes.Delete(n);
                    AnyParameterChange(nullptr);
                    n = prev;
                }
                break;
            default:
                break;
            }
        }
    } else {
        // When moving to the KX1000, the first interface with type index 1 gets two new interfaces
        // inserted right after it as siblings. The break means later ones are left alone.
        for (TTreeNode* n = root; n; n = n->GetNext()) {
            if (IPInterfaceTypIdx(n->Data()) != 1)
                continue;
            TTreeNode* next = n->getNextSibling();
            TTreeNode* parent = n->Parent();
            // The insertion point is the next sibling's index, otherwise the end of the parent's
            // children, otherwise the end of the top level.
            const int at = next ? next->Index() : (parent ? parent->Count() : FuncTreeNodes.TopCount());
            std::unique_ptr<TFuncObj> com2 = CreateIPInterface(2, 2);
            std::unique_ptr<TFuncObj> eth = CreateIPInterface(0, 3);
            // The texts are copied before the objects are moved into the tree.
            const QByteArray com2Text = com2->TypText;
            const QByteArray ethText = eth->TypText;
            FuncTreeNodes.InsertAt(parent, at, com2Text, std::move(com2));
            FuncTreeNodes.InsertAt(parent, at + 1, ethText, std::move(eth));
            AnyParameterChange(nullptr);
            break;
        }
    }
    SelectIPCommunicationNodes();
    FuncTreeNodes.SetSelected(FuncTreeNodes.GetFirstNode());
}

// ---- family of the local configuration file ----

bool TFrmLPBase::FamilyOfConfigFile(const QByteArray& file, TFamilyFlags& flags)
{
    // The flags are cleared first, so a false return leaves no family set in them.
    flags = TFamilyFlags();
    // A header too short to hold the fields counts as an unknown type.
    if (file.size() < 30)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(file.constData());
    // The header is read little-endian: a 32-bit field at offset 14, the type at 26 and the
    // subtype at 28. Type 25 with subtype 0 sets s0252. Types 27 and 28 with subtype 1 set their
    // subtype flag. Type 0xFFFF decides on type 27 by the field at 14 alone.
    const qint32 linkStart = qFromLittleEndian<qint32>(p + 14);
    const quint16 type = qFromLittleEndian<quint16>(p + 26);
    const quint16 subtype = qFromLittleEndian<quint16>(p + 28);
    if (type == 25)
        flags.s0252 = subtype == 0;
    else if (type == 27)
        flags.t27 = true, flags.s0271 = subtype == 1;
    else if (type == 28)
        flags.t28 = true, flags.s02801 = subtype == 1;
    else if (type == 0xFFFF)
        flags.t27 = linkStart < 0x800000;
    else
        return false;
    return true;
}

bool TFrmLPBase::DetectFamilyFromConfigFile()
{
    QFile f(DataDir + FromAnsi(ConfigBinFileName()));
    // A missing file returns false without touching the window.
    if (!f.exists())
        return false;
    QByteArray head;
    if (f.open(QIODevice::ReadOnly))
        head = f.read(30);

    TFamilyFlags flags;
    // An unreadable or short header is not recognised. The flags then stay as they are, but the
    // window is still set up for the current family.
    const bool recognised = FamilyOfConfigFile(head, flags);
    if (recognised)
        selectFamily(flags.t27, flags.t28, flags.s0252, flags.s0271, flags.s02801);
    SetDeviceGUI(false);
    return recognised;
}

// ---- lower edge ----

void TFrmLPBase::EnableProgressBar(bool on)
{
    // A finished operation leaves no bar behind; a second call in the same
    // state changes nothing else.
    GaugeLP->setValue(0);
    // If on matches the current visibility, only the value reset happens.
    if (on == !GaugeLP->isHidden())
        return;
    if (on) {
        GaugeLP->show();
        // The gauge takes the button's place, or shortens the tree panel
        // by its own height when there is no button.
        ButOpModeVisibleProgBar = !ButOpMode->isHidden();
        if (ButOpModeVisibleProgBar)
            ButOpMode->hide();
    } else {
        GaugeLP->hide();
        if (ButOpModeVisibleProgBar)
            ButOpMode->show();
    }
}

void TFrmLPBase::SetProgressBar(int position)
{
    GaugeLP->setValue(position);
}

void TFrmLPBase::ButBedienEndeClick()
{
    // In cancel mode, the button requests an abort of the running exchange and closes any manual
    // input page. It never closes the window.
    if (ButEndeModeCancel) {
        KomAbortFlag = true;
        if (FrameManualInput) {
            DTRefreshTimerEnabled = false;
            QWidget* page = FrameManualInput;
            // The pointer is cleared before the delete, so nothing reaches the page while it is
            // being destroyed.
            FrameManualInput = nullptr;
            delete page;
        }
        return;
    }
    // -1: no countdown runs, so no dial-up line is held open.
    if (KomObj && KomObj->ModemVerbindungsTimer >= 0) {
        // An open dial-up line is broken first. A later click, with no countdown running, closes
        // the window.
        KomObj->BreakModemVerbindung();
        return;
    }
    close();
}

void TFrmLPBase::MnuEndeClick()
{
    close();
}
