// The main window's part of the configuration file: it forwards to the
// window-free configuration object and does what concerns the window itself.
#include "app/FrmLP.h"

#include "common/DeviceFamily.h"
#include "common/ProgramState.h"

#include <QAction>
#include <QGuiApplication>

void TFrmLP::WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam)
{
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
    return FuncTreeItems ? ::SuchNodeTyp(*FuncTreeItems, TypNr, InstanzNr) : nullptr;
}

bool TFrmLP::ReadConfigBin()
{
    if (!FuncTreeItems)
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Pages are walked once the function tree is on screen.
    const TConfigReadResult r =
        Config.ReadConfigBin(*FuncTreeItems, DataDir + QString::fromLatin1(ConfigBinFileName()), false);
    if (r.vrqRead) {
        UpdateGUI();
        if (auto* vrq = findChild<QAction*>(QStringLiteral("MnuNeueKonfigVRQ")))
            vrq->setVisible(!DeviceType27Flag && !DeviceType28Flag);
    }
    SetDeviceGUI(false);
    QGuiApplication::restoreOverrideCursor();
    return r.ok;
}
