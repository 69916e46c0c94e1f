// File > New configuration: a small working default tree for the selected
// logger family.
#include "app/FrmLPBase.h"
#include "app/MainHelpers.h"
#include "app/OnlineServices.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CheckParams.h"
#include "config/ConfigBin.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/StationServices.h"

#include <QApplication>
#include <QTabWidget>

namespace {

// A measurement-cycle block of the given mode. Intervall is in seconds, since the channel list
// formats it with SecToTimeStr24, so 300 means five minutes.
std::unique_ptr<TFuncObj> cycle(int mode, int interval)
{
    auto c = TMesstaktFunc::CreateExt(mode);
    c->Intervall = interval;
    return c;
}

// A mean block; parameter 2 is also where the channel list reads a mean's interval.
std::unique_ptr<TFuncObj> mean(int interval)
{
    std::unique_ptr<TFuncObj> m = CreateFuncObj(TypMean, false, 0);
    SetBlockParamInt(m.get(), 2, ConfigBin::TagUInt32, interval); // the averaging interval
    return m;
}

std::unique_ptr<TFuncObj> scaling(float a, float b)
{
    // A new scaling block with FaktorA and OffsetB set; the trees below use (1, 0) and (0, 1).
    auto s = std::make_unique<TSkalierAXBFunc>();
    s->FaktorA = a;
    s->OffsetB = b;
    return s;
}

// Appends the blocks of a default tree.
struct TDefaultTreeBuilder
{
    // The builder only refers to the tree, so it must not outlive it.
    TTreeNodes& t;
    explicit TDefaultTreeBuilder(TTreeNodes& tree) : t(tree) {}
    TTreeNode* top(std::unique_ptr<TFuncObj> b)
    {
        // The caption is copied into a local first, because reading b->TypText in the same call as
        // std::move(b) would depend on the order in which the arguments are evaluated.
        const QByteArray text = b->TypText;
        return t.AddObject(nullptr, text, std::move(b));
    }
    TTreeNode* child(TTreeNode* parent, std::unique_ptr<TFuncObj> b)
    {
        const QByteArray text = b->TypText;
        return t.AddChildObject(parent, text, std::move(b));
    }
    // A channel; an empty number or name keeps the channel's default.
    std::pair<TTreeNode*, TKanalFunc*> channel(const QByteArray& nr, const QByteArray& name)
    {
        auto k = std::make_unique<TKanalFunc>();
        if (!nr.isEmpty())
            k->Nr = nr;
        if (!name.isEmpty())
            k->Name = name;
        // The raw pointer is taken before ownership moves into the tree, so callers can still set
        // the channel's fields; it stays valid while the tree holds the block.
        TKanalFunc* kanal = k.get();
        return {top(std::move(k)), kanal};
    }
    // COM1, and on Brixomat COM2 (nullptr otherwise).
    std::pair<TSysKomPort*, TSysKomPort*> serialPorts(bool withCom2)
    {
        std::pair<TSysKomPort*, TSysKomPort*> ports{nullptr, nullptr};
        // One pass makes COM1 and a second pass makes COM2; each port carries its instance number,
        // 1 or 2.
        for (int instance = 1; instance <= (withCom2 ? 2 : 1); ++instance) {
            std::unique_ptr<TFuncObj> port = CreateFuncObj(TypSerialPort, false, instance);
            port->Instanz = instance;
            (instance == 1 ? ports.first : ports.second) = dynamic_cast<TSysKomPort*>(port.get());
            top(std::move(port));
        }
        return ports;
    }
};

} // namespace

// If the configuration or the parameters have unsaved changes, asks with text 5840 before
// discarding them; declining returns false and changes nothing. Otherwise the function pages are
// enabled, and they are shown unless the program is in display-only mode.
bool TFrmLPBase::startNewConfiguration()
{
    if ((BrixConfigChanged || BrixParamsChanged) &&
        MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return false;
    PageControlFunctions->setVisible(!DisplayOnlyMode);
    PageControlFunctions->setEnabled(true);
    return true;
}

void TFrmLPBase::MnuNeueKonfigClick()
{
    // The family flags are read before anything is reset: DeviceType28Flag marks the IP family,
    // and Brixomat is neither type 27 nor type 28.
    const bool ipFamily = DeviceType28Flag;
    const bool ruv = isRuvSelected();
    const bool brixomat = !DeviceType27Flag && !DeviceType28Flag;
    // These resets and the "---" captions happen before the confirmation, so they remain even when
    // the user declines.
    ResetBubblerParams();
    if (ipFamily)
        ResetSysDispHandwertGlobals();
    for (const char* name :
         {"LblSysVersionWert", "LblSysMACAdrWert", "LblSysLastParWert", "LblSysLastCfgWert"})
        setCaptionByName(name, "---");
    if (!startNewConfiguration())
        return;

    // No return follows, so the wait cursor is always restored at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetTreeOnlyShow(true);
    // The visibility is recorded after startNewConfiguration has set it.
    PageControlFunctionsVisible = !PageControlFunctions->isHidden();
    ClearConfiguration(false);

    TTreeNodes& t = FuncTreeNodes;
    TDefaultTreeBuilder b(t);
    // The station block becomes the first root node and starts out selected.
    t.SetSelected(b.top(CreateFuncObj(TypStation, false, 0)));
    if (!ipFamily) {
        b.serialPorts(brixomat);
    } else {
        TTreeNode* interfaces = b.top(CreateFuncObj(TypLister, false, TypIPInterface));
        // Korvo 500: COM1 only; Korvo 1000 also COM2 and ETH.
        const int typIdx[] = {1, 2, 0};
        // With three interfaces, i = 1, 2 and 3 take type indexes 1, 2 and 0; with
        // Subtype02801Flag only i = 1 is made, with index 1.
        const int count = Subtype02801Flag ? 1 : 3;
        for (int i = 1; i <= count; ++i)
            b.child(interfaces, CreateIPInterface(typIdx[i - 1], i));
        for (int kind : {TypIPDevice, TypIPConnection, TypIPServer, TypIPTransmission, TypMaintenanceWindow,
                         TypExternalIPDevice})
            b.top(CreateFuncObj(TypLister, false, kind));
        b.top(CreateFuncObj(TypTimeSync, false, 0));
    }
    b.top(CreateFuncObj(TypAlarm, false, 0));
    b.top(CreateFuncObj(TypDisplay, false, 0));

    // Three channels are built: 0010 is cycled every 300 s and averaged over 900 s, 0260 runs once
    // a day (86400 s), and 0250 runs every 43200 s with its unit set to V.
    if (ruv) {
        auto [c1, k1] = b.channel("0010", ToAnsi(LangText(6503)));
        Q_UNUSED(k1);
        b.child(c1, cycle(0, 300));
        b.child(c1, CreateSDIMasterFunc(1));
        b.child(c1, scaling(1, 0));
        b.child(c1, CreateFuncObj(TypInstantValue, false, 0));
        b.child(c1, CreateFuncObj(TypLimitValue, false, 0));
        b.child(c1, CreateFuncObj(TypExtrema, false, 0));
        b.child(c1, mean(900));
        b.child(c1, CreateFuncObj(TypStore, false, 0));

        // The name is chosen by LanguageOffset, where 0 takes the first text.
        auto [c2, k2] = b.channel("0260", LanguageOffset == 0 ? "Vek Sp\xfclkommando" : "Vek Command Purge");
        Q_UNUSED(k2);
        b.child(c2, cycle(1, 86400));
        std::unique_ptr<TFuncObj> purge = CreateSDIMasterFunc(1);
        SetBlockParamInt(purge.get(), 4, 3, 10); // MeasurementMode: the bubbler's purge command
        b.child(c2, std::move(purge));
        b.child(c2, scaling(0, 1));
        b.child(c2, CreateFuncObj(TypStore, false, 0));

        auto [c3, k3] = b.channel("0250", ToAnsi(LangText(5741)));
        k3->Dimension = "V";
        b.child(c3, cycle(0, 43200));
        b.child(c3, TSsUSupplyFunc::CreateExt(0));
        b.child(c3, CreateFuncObj(TypInstantValue, false, 0));
        b.child(c3, CreateFuncObj(TypStore, false, 0));
    } else {
        // The IP family gets channel 0810 with unit V and one decimal; the other families get 0001
        // with the default name.
        auto [c1, k1] = ipFamily ? b.channel("0810", ToAnsi(LangText(5741))) : b.channel("0001", {});
        if (ipFamily) {
            k1->Dimension = "V";
            k1->Nachkommas = 1;
        }
        b.child(c1, cycle(0, 300));
        // Brixomat reads a TypU10V input and the other families read the supply block; only non-IP
        // channels get scaling(1, 0).
        if (brixomat)
            b.child(c1, CreateFuncObj(TypU10V, false, 0));
        else
            b.child(c1, TSsUSupplyFunc::CreateExt(0));
        if (!ipFamily)
            b.child(c1, scaling(1, 0));
        b.child(c1, CreateFuncObj(TypInstantValue, false, 0));
        // IP channels average over 3600 s; the others also get an extrema block and average over
        // 900 s.
        if (ipFamily) {
            b.child(c1, mean(3600));
        } else {
            b.child(c1, CreateFuncObj(TypExtrema, false, 0));
            b.child(c1, mean(900));
        }
        b.child(c1, CreateFuncObj(TypStore, false, 0));
    }

    t.FullExpand();
    if (AdvancedOp == 1) {
        // In advanced mode, the first node is selected while the pages are still off. Then every
        // node is selected once with the pages on, and for the IP family the IP communication
        // nodes are selected last.
        t.SetSelected(t.GetFirstNode());
        SetTreeOnlyShow(false);
        // Every page is built and shown once.
        for (TTreeNode* n = t.GetFirstNode(); n; n = n->GetNext())
            t.SetSelected(n);
        if (ipFamily)
            SelectIPCommunicationNodes();
    } else {
        SetTreeOnlyShow(false);
        // In basic mode, the basic-operation frame runs its read, if the frame exists.
        if (FrameRUVBasicOp)
            FrameRUVBasicOp->BasicOpRead();
    }
    FocusFuncTree();
    t.SetSelected(t.GetFirstNode());
    QApplication::restoreOverrideCursor();
    // Both flags are set so that the next new configuration asks before discarding this one, since
    // startNewConfiguration checks them.
    BrixConfigChanged = true;
    BrixParamsChanged = true;
    SetProgramSaveEnabled(true);
    SetDeviceGUI(true);
}

// Builds the fixed VRQ default: the station, the serial ports, the alarm, the display and two
// channels. Unlike MnuNeueKonfigClick, it shows no wait cursor and resets no bubbler or display
// values.
void TFrmLPBase::MnuNeueKonfigVRQClick()
{
    if (!startNewConfiguration())
        return;
    ClearConfiguration(false);
    BrixConfigChanged = true;
    BrixParamsChanged = true;

    TTreeNodes& t = FuncTreeNodes;
    TDefaultTreeBuilder b(t);
    t.SetSelected(b.top(CreateFuncObj(TypStation, false, 0)));
    const bool brixomat = !DeviceType27Flag && !DeviceType28Flag;
    auto [com1, com2] = b.serialPorts(brixomat);
    b.top(CreateFuncObj(TypAlarm, false, 0));
    b.top(CreateFuncObj(TypDisplay, false, 0));

    // The empty number keeps the channel's default number; the decimals are set to 0.
    auto [c1, k1] = b.channel({}, "Octet status (manque secteur)");
    k1->Nachkommas = 0;
    b.child(c1, cycle(0, 360));
    b.child(c1, CreateFuncObj(TypStatusInput, false, 0));
    b.child(c1, CreateFuncObj(TypStore, false, 0));
    auto [c2, k2] = b.channel("0002", {});
    Q_UNUSED(k2);
    b.child(c2, cycle(0, 360));
    std::unique_ptr<TFuncObj> input = CreateFuncObj(TypI020mA, false, 0);
    SetBlockParamInt(input.get(), 2, 3, 1); // Klemme
    b.child(c2, std::move(input));
    b.child(c2, scaling(1, 0));
    b.child(c2, CreateFuncObj(TypInstantValue, false, 0));
    b.child(c2, CreateFuncObj(TypStore, false, 0));

    // Both ports report channel 0001 as a status octet (type byte 0) and
    // channel 0002 as a measured value (type byte 32); COM1 sends.
    for (TSysKomPort* port : {com1, com2}) {
        // COM2 is null outside Brixomat, and so is any port that failed its cast; both are
        // skipped.
        if (!port)
            continue;
        // The first ten bytes of the port's list are overwritten. The length 10 is given
        // explicitly because the literal starts with a NUL byte, which would otherwise make it
        // empty; the ten bytes are 1 + 4 + 1 + 4.
        port->VRQKanalTypNo.replace(0, 10,
                                    QByteArray("\0"
                                               "0001"
                                               "\x20"
                                               "0002",
                                               10));
    }
    // Only COM1 is made active.
    if (com1)
        com1->VRQAktiv = true;

    t.FullExpand();
    FocusFuncTree();
    SetProgramSaveEnabled(true);
    SetDeviceGUI(true);
}
