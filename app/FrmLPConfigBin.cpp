// The main window's part of the configuration file: it forwards to the
// window-free configuration object and does what concerns the window itself.
#include "app/FrmLP.h"

#include "app/FuncTreeModel.h"
#include "common/DeviceFamily.h"
#include "common/FileVersionInfo.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/ConfigWriter.h"
#include "config/SatVolumeCheck.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTreeView>

// Hands the parameter to the window-free configuration object in Config. This method and the two
// below add nothing of their own, so callers that hold only the window still reach Config.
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

// Searches the window's function tree for the node with this type and instance number by calling
// the free function of the same name on FuncTreeNodes.
TTreeNode* TFrmLP::SuchNodeTyp(int32_t TypNr, int32_t InstanzNr)
{
    return ::SuchNodeTyp(FuncTreeNodes, TypNr, InstanzNr);
}

namespace {

// The window's part of reading the configuration file.
class TReadView : public TConfigReadView
{
public:
    explicit TReadView(TFrmLP& w) : w_(w) {}
    // Set by AfterWalk. ReadConfigBin reads it afterwards: if the reader never called AfterWalk,
    // the window resets its device controls itself.
    bool Walked = false;

    void SetTreeOnlyShow(bool on) override { w_.SetTreeOnlyShow(on); }
    void SetTreeQuickReDisp(bool on) override { w_.SetTreeQuickReDisp(on); }
    // The stored times change only when the file's header was read, so a file without one leaves
    // the window's last times as they were. The VRQ menu entry is hidden for device types 27 and
    // 28. SetDeviceGUI(false) runs on every call.
    void AfterWalk(const TConfigReadResult& r) override
    {
        Walked = true;
        if (r.headerRead) {
            w_.ZeitLastConfig = r.ZeitLastConfig;
            w_.ZeitLastParam = r.ZeitLastParam;
        }
        if (r.vrqRead) {
            w_.UpdateGUI();
            if (auto* vrq = w_.findChild<QAction*>(QStringLiteral("MnuNeueKonfigVRQ")))
                vrq->setVisible(!DeviceType27Flag && !DeviceType28Flag);
        }
        w_.SetDeviceGUI(false);
    }
    // Pages are shown during reading only in advanced operation (AdvancedOp equal to 1).
    bool PagesShown() override { return AdvancedOp == 1; }

private:
    TFrmLP& w_;
};

} // namespace

// The wait cursor is set before reading and restored before the single return, so each set has a
// matching restore.
bool TFrmLP::ReadConfigBin()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Nothing of the logger shown before stays on the station page.
    for (const char* name :
         {"LblSysVersionWert", "LblSysMACAdrWert", "LblSysLastParWert", "LblSysLastCfgWert"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(QStringLiteral("---"));
    // The view lives only for this call, and the reader gets it by pointer, so the reader must not
    // keep it past ReadConfigBin.
    TReadView view(*this);
    const TConfigReadResult r = Config.ReadConfigBin(
        FuncTreeNodes, DataDir + QString::fromLatin1(ConfigBinFileName()), AdvancedOp == 1, &view);
    // Together with AfterWalk, this makes SetDeviceGUI(false) run exactly once per read, whether
    // or not the walk took place.
    if (!view.Walked)
        SetDeviceGUI(false);
    QGuiApplication::restoreOverrideCursor();
    return r.ok;
}

namespace {

// What the configuration writer and the satellite check ask of the window.
class TFrmLPWriterHost final : public TConfigWriterHost
{
public:
    // Each override forwards to the window, to its tree or to the program's globals. The host
    // keeps no state of its own beyond the window reference.
    explicit TFrmLPWriterHost(TFrmLP& w) : w_(w) {}

    TTreeNodes& ConfigTree() override { return w_.FuncTreeNodes; }
    bool ConfigChanged() const override { return w_.BrixConfigChanged; }
    bool ParamsChanged() const override { return w_.BrixParamsChanged; }
    // Returns a reference, so the writer sets or clears the window's flag directly.
    bool& CnfBinFileIsOK() override { return w_.BrixCnfBinFileIsOK; }
    // Qt stacks override cursors, so every SetBusyCursor(true) needs a later SetBusyCursor(false).
    void SetBusyCursor(bool on) override
    {
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
    void SetTreeOnlyShow(bool on) override { w_.SetTreeOnlyShow(on); }
    void SelectNode(TTreeNode* node) override
    {
        if (!node)
            return;
        // Show-only mode took the page away; selecting the node it stood on
        // again changes nothing in the tree, so the page is shown directly.
        if (w_.FuncTreeNodes.Selected() == node && !TreeOnlyShow && !CurrentFuncObj)
            w_.FuncTreeChange(node);
        else
            w_.FuncTreeNodes.SetSelected(node);
    }
    // The tree is fully expanded while TreeOnlyShow is forced on, and the caller's value is put
    // back afterwards. The view scrolls to the selected node only when both the view and its model
    // exist.
    void ShowSelectedNodeExpanded() override
    {
        const bool onlyShow = TreeOnlyShow;
        TreeOnlyShow = true;
        w_.FuncTreeNodes.FullExpand();
        TreeOnlyShow = onlyShow;
        if (TTreeNode* sel = w_.FuncTreeNodes.Selected()) {
            sel->MakeVisible();
            if (w_.FuncTree && w_.FuncTreeModel)
                w_.FuncTree->scrollTo(w_.FuncTreeModel->indexOf(sel));
        }
    }
    void Beep() override { QApplication::beep(); }
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    void CheckConfiguration(QByteArray& ResultText) override { w_.CheckConfiguration(ResultText); }
    void ShowCheckErrorMarks(bool on) override { w_.ShowCheckErrorMarks(on); }
    void CheckErrorLst_Add(int pctTyp, const QByteArray& CompName, const QByteArray& ErrText,
                           TTreeNode* ErrNode) override
    {
        w_.CheckErrorLst_Add(pctTyp, CompName, ErrText, ErrNode);
    }
    // Line numbers outside the error list are ignored.
    void ShowBlockingFinding(int line) override
    {
        if (line < 0 || line >= PCheckErrorLst.Count())
            return;
        if (const TFuncObj* shown = CurrentFuncObj) {
            const int own = shown->CheckErrorListIdx;
            if (own >= 0 && own < PCheckErrorLst.Count() &&
                CheckErrorLineSeverity(PCheckErrorLst.Strings(own)) == 1)
                return; // the page's marker and the status text name it already
        }
        w_.SetStatusText(0, CheckErrorLineText(PCheckErrorLst.Strings(line)));
    }

private:
    TFrmLP& w_;
};

} // namespace

// The stored times go in as int32_t and are read back after the write whether or not it succeeded.
// The same applies to the logger-time copies and KX1kOptionsUsed.
bool TFrmLP::WriteConfigBin(bool SkipWarningQuestion, bool)
{
    TFrmLPWriterHost host(*this);
    TConfigWriter writer(Config, host);
    writer.FilePath = DataDir + QString::fromLatin1(ConfigBinFileName());
    writer.ProgVersion = ProgramVersionText;
    writer.Times.ZeitLastConfig = int32_t(ZeitLastConfig);
    writer.Times.ZeitLastParam = int32_t(ZeitLastParam);
    const bool ok = writer.WriteConfigBin(SkipWarningQuestion);
    ZeitLastConfig = writer.Times.ZeitLastConfig;
    ZeitLastParam = writer.Times.ZeitLastParam;
    ZeitLastConfigAufLoggerZeit = writer.Times.ZeitLastConfigAufLoggerZeit;
    ZeitLastParamAufLoggerZeit = writer.Times.ZeitLastParamAufLoggerZeit;
    KX1kOptionsUsed = writer.KX1kOptionsUsed;
    return ok;
}

// Uses a host of its own for the duration of the call. MinIntervallX is passed through by
// reference to the free check.
bool TFrmLP::CheckMeteosatGoesTransmissionVolume(int Modus, int& MinIntervallX)
{
    TFrmLPWriterHost host(*this);
    return ::CheckMeteosatGoesTransmissionVolume(host, Modus, MinIntervallX);
}
