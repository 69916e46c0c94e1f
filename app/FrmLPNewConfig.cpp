// File > New configuration: a small working default tree for the selected
// logger family.
#include "app/FrmLPBase.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CheckParams.h"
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

constexpr int TypInstantValue = 17;
constexpr int TypSDIMaster = 99;
constexpr int TypLimitValue = 169;
constexpr int TypU10V = 48;

std::unique_ptr<TFuncObj> cycle(int mode, int interval)
{
    auto c = TMesstaktFunc::CreateExt(mode);
    c->Intervall = interval;
    return c;
}

std::unique_ptr<TFuncObj> mean(int interval)
{
    std::unique_ptr<TFuncObj> m = CreateFuncObj(TypMean, false, 0);
    SetBlockParamInt(m.get(), 2, 3, interval); // the averaging interval
    return m;
}

std::unique_ptr<TFuncObj> scaling(float a, float b)
{
    auto s = std::make_unique<TSkalierAXBFunc>();
    s->FaktorA = a;
    s->OffsetB = b;
    return s;
}

} // namespace

void TFrmLPBase::MnuNeueKonfigClick()
{
    const bool ipFamily = DeviceType28Flag;
    const bool ruv = isRuvSelected();
    const bool brixomat = !DeviceType27Flag && !DeviceType28Flag;
    if (ipFamily)
        ResetSysDispHandwertGlobals();
    for (const char* name :
         {"LblSysVersionWert", "LblSysMACAdrWert", "LblSysLastParWert", "LblSysLastCfgWert"})
        setCaptionByName(name, "---");
    if ((BrixConfigChanged || BrixParamsChanged) &&
        MessageDlgLang(LangText(5840), mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetTreeOnlyShow(true);
    PageControlFunctions->setVisible(!DisplayOnlyMode);
    PageControlFunctions->setEnabled(true);
    ClearConfiguration(false);

    TTreeNodes& t = FuncTreeNodes;
    auto top = [&t](std::unique_ptr<TFuncObj> b) {
        const QByteArray text = b->TypText;
        return t.AddObject(nullptr, text, std::move(b));
    };
    auto child = [&t](TTreeNode* parent, std::unique_ptr<TFuncObj> b) {
        const QByteArray text = b->TypText;
        return t.AddChildObject(parent, text, std::move(b));
    };
    auto newChannel = [&](const QByteArray& nr, const QByteArray& name) {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        if (!name.isEmpty())
            k->Name = name;
        TKanalFunc* kanal = k.get();
        TTreeNode* node = top(std::move(k));
        return std::make_pair(node, kanal);
    };

    t.SetSelected(top(CreateFuncObj(TypStation, false, 0)));
    if (!ipFamily) {
        auto com1 = CreateFuncObj(TypSerialPort, false, 1);
        com1->Instanz = 1;
        top(std::move(com1));
        if (brixomat) {
            auto com2 = CreateFuncObj(TypSerialPort, false, 2);
            com2->Instanz = 2;
            top(std::move(com2));
        }
    } else {
        TTreeNode* interfaces = top(CreateFuncObj(TypLister, false, TypIPInterface));
        // Korvo 500: COM1 only; Korvo 1000 also COM2 and ETH.
        const int count = Subtype02801Flag ? 1 : 3;
        for (int i = 1; i <= count; ++i) {
            auto ipi = CreateFuncObj(TypIPInterface, false, 0);
            ipi->IndexNr = i;
            ipi->Instanz = i;
            child(interfaces, std::move(ipi));
        }
        for (int kind : {TypIPDevice, TypIPConnection, TypIPServer, TypIPTransmission, TypMaintenanceWindow,
                         TypExternalIPDevice})
            top(CreateFuncObj(TypLister, false, kind));
        top(CreateFuncObj(TypTimeSync, false, 0));
    }
    top(CreateFuncObj(TypAlarm, false, 0));
    top(CreateFuncObj(TypDisplay, false, 0));

    if (ruv) {
        auto [c1, k1] = newChannel("0010", ToAnsi(LangText(6503)));
        Q_UNUSED(k1);
        child(c1, cycle(0, 300));
        child(c1, CreateFuncObj(TypSDIMaster, false, 0));
        child(c1, scaling(1, 0));
        child(c1, CreateFuncObj(TypInstantValue, false, 0));
        child(c1, CreateFuncObj(TypLimitValue, false, 0));
        child(c1, CreateFuncObj(TypExtrema, false, 0));
        child(c1, mean(900));
        child(c1, CreateFuncObj(TypStore, false, 0));

        auto [c2, k2] = newChannel("0260", LanguageOffset == 0 ? "Vek Sp\xfclkommando" : "Vek Command Purge");
        Q_UNUSED(k2);
        child(c2, cycle(1, 86400));
        child(c2, CreateFuncObj(TypSDIMaster, false, 0));
        child(c2, scaling(0, 1));
        child(c2, CreateFuncObj(TypStore, false, 0));

        auto [c3, k3] = newChannel("0250", ToAnsi(LangText(5741)));
        k3->Dimension = "V";
        child(c3, cycle(0, 43200));
        child(c3, TSsUSupplyFunc::CreateExt(0));
        child(c3, CreateFuncObj(TypInstantValue, false, 0));
        child(c3, CreateFuncObj(TypStore, false, 0));
    } else {
        auto [c1, k1] = ipFamily ? newChannel("0810", ToAnsi(LangText(5741))) : newChannel("0001", {});
        if (ipFamily) {
            k1->Dimension = "V";
            k1->Nachkommas = 1;
        }
        child(c1, cycle(0, 300));
        if (brixomat)
            child(c1, CreateFuncObj(TypU10V, false, 0));
        else
            child(c1, TSsUSupplyFunc::CreateExt(0));
        if (!ipFamily)
            child(c1, scaling(1, 0));
        child(c1, CreateFuncObj(TypInstantValue, false, 0));
        if (ipFamily) {
            child(c1, mean(3600));
        } else {
            child(c1, CreateFuncObj(TypExtrema, false, 0));
            child(c1, mean(900));
        }
        child(c1, CreateFuncObj(TypStore, false, 0));
    }

    t.FullExpand();
    if (AdvancedOp == 1) {
        t.SetSelected(t.GetFirstNode());
        SetTreeOnlyShow(false);
        // Every page is built and shown once.
        for (TTreeNode* n = t.GetFirstNode(); n; n = n->GetNext())
            t.SetSelected(n);
        if (ipFamily)
            SelectIPCommunicationNodes();
    } else {
        SetTreeOnlyShow(false);
    }
    FocusFuncTree();
    t.SetSelected(t.GetFirstNode());
    QApplication::restoreOverrideCursor();
    BrixConfigChanged = true;
    BrixParamsChanged = true;
    SetProgramSaveEnabled(true);
    SetDeviceGUI(true);
}
