// The main window's part of the configuration file: it forwards to the
// window-free configuration object and does what concerns the window itself.
#include "app/FrmLP.h"

#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/TemplateFunc.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>

void TFrmLP::WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam)
{
    // A block being stored as a raw template writes template lines, not file records.
    if (TemplateFuncObj && TemplateFuncObj->RawMode) {
        TemplateFuncObj->WrParamRaw(ParamNr, Datentyp, VParam);
        return;
    }
    Config.WriteParam(ParamNr, Datentyp, VParam);
}

bool TFrmLP::AddParamList(uint16_t Datentyp, const ParamVariant& Value)
{
    return Config.AddParamList(Datentyp, Value);
}

void TFrmLP::AddLinkList(const TADDRINFO& info)
{
    Config.AddLinkList(info);
}

TTreeNode* TFrmLP::SuchNodeTyp(int32_t TypNr, int32_t InstanzNr)
{
    return ::SuchNodeTyp(FuncTreeNodes, TypNr, InstanzNr);
}

bool TFrmLP::ReadConfigBin()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Nothing of the logger shown before stays on the station page.
    for (const char* name :
         {"LblSysVersionWert", "LblSysMACAdrWert", "LblSysLastParWert", "LblSysLastCfgWert"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(QStringLiteral("---"));
    TConfigReadView view;
    view.SetTreeOnlyShow = [this](bool on) { SetTreeOnlyShow(on); };
    view.SetTreeQuickReDisp = [this](bool on) { SetTreeQuickReDisp(on); };
    bool walked = false;
    view.AfterWalk = [this, &walked](const TConfigReadResult& r) {
        walked = true;
        if (r.headerRead) {
            ZeitLastConfig = r.ZeitLastConfig;
            ZeitLastParam = r.ZeitLastParam;
        }
        if (r.vrqRead) {
            UpdateGUI();
            if (auto* vrq = findChild<QAction*>(QStringLiteral("MnuNeueKonfigVRQ")))
                vrq->setVisible(!DeviceType27Flag && !DeviceType28Flag);
        }
        SetDeviceGUI(false);
    };
    view.PagesShown = [] { return AdvancedOp == 1; };
    const TConfigReadResult r = Config.ReadConfigBin(
        FuncTreeNodes, DataDir + QString::fromLatin1(ConfigBinFileName()), AdvancedOp == 1, &view);
    if (!walked)
        SetDeviceGUI(false);
    QGuiApplication::restoreOverrideCursor();
    return r.ok;
}
