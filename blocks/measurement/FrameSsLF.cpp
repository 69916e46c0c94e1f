#include "blocks/measurement/FrameSsLF.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsLFFunc.h"
#include "common/ControlUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

TFuncFrame* createFrameSsLF(QWidget* owner)
{
    return new TFrameSsLF(owner);
}

} // namespace

const TFrameClassInfo FrameSsLFClass = {"TFrameSsLF", &createFrameSsLF};

TFrameSsLF::TFrameSsLF(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsLF");
    GrpBoxSsLF = MakeControl<QGroupBox>(this, "GrpBoxSsLF", 0, 0, 600, 150);
    QGroupBox* b = GrpBoxSsLF;
    LblLFKlemme = MakeLangLabel(b, "LblLFKlemme", 10, 22, 330, 5739, "Terminal block");
    CmbBoxSsLFKlemme = MakeListBox(b, "CmbBoxSsLFKlemme", 350, 20, 50);
    LblLFZellkonstante =
        MakeLangLabel(b, "LblLFZellkonstante", 10, 47, 330, 5747, "Cell constant (cell factor) [1/cm]");
    EditSsLFZellkonstante = MakeLineEdit(b, "EditSsLFZellkonstante", 350, 45, 80, 10);
    LblLFVirtSsTemperatur =
        MakeLangLabel(b, "LblLFVirtSsTemperatur", 10, 72, 330, 5749,
                      QString::fromUtf8("Virtual Sensor for temperature compensation [°C]"));
    CmbBoxSsLFVirtSsTemperatur = MakeListBox(b, "CmbBoxSsLFVirtSsTemperatur", 350, 70, 60);
    LblLFLinTempKoeff = MakeLangLabel(b, "LblLFLinTempKoeff", 10, 97, 330, 5748,
                                      "Temperature coefficient (compensation) [%/K]");
    EditSsLFLinTempKoeff = MakeLineEdit(b, "EditSsLFLinTempKoeff", 350, 95, 80, 10);
    LblLFRefTemperatur = MakeLangLabel(b, "LblLFRefTemperatur", 10, 122, 330, 5751, "Reference temperature");
    CmbBoxSsLFRefTemperatur = MakeListBox(b, "CmbBoxSsLFRefTemperatur", 350, 120, 70);
    InitBlockPage(this, GrpBoxSsLF);
    FillTerminalLetters(CmbBoxSsLFKlemme);
    FillVirtualList(CmbBoxSsLFVirtSsTemperatur, false);
    FillListLines(CmbBoxSsLFRefTemperatur, SsLFRefTempLines());
}

// ---- the conductivity input on this page ----

void TSsLFFunc::DispParams()
{
    auto* f = PageOf<TFrameSsLF>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxSsLFKlemme, Klemme);
    SelectListItem(f->CmbBoxSsLFRefTemperatur, LFRefTemp);
    SelectListItem(f->CmbBoxSsLFVirtSsTemperatur, VirtualListIndex(VirtSsNrTemp, false));
    f->EditSsLFZellkonstante->setText(FromAnsi(SsLFZellkonstanteText(LFZellkonstante)));
    f->EditSsLFLinTempKoeff->setText(FromAnsi(SsLFTempKoeffText(LFTempKoeff)));
    PageRestoreParamsChanged(false);
}

void TSsLFFunc::ReDispParams()
{
    auto* f = PageOf<TFrameSsLF>(*this);
    if (TreeQuickReDisp || !f) {
        SetCaption();
        return;
    }
    Klemme = SelectedListItem(f->CmbBoxSsLFKlemme, Klemme);
    LFRefTemp = SelectedListItem(f->CmbBoxSsLFRefTemperatur, LFRefTemp);
    // No "none" line: a sensor the list lacks stays as it was read.
    const int sensor = f->CmbBoxSsLFVirtSsTemperatur->currentIndex();
    if (sensor >= 0)
        VirtSsNrTemp = VirtualFromListIndex(sensor, false);
    SetCaption();
    LFZellkonstante = SsLFZellkonstanteFromText(ToAnsi(f->EditSsLFZellkonstante->text()));
    LFTempKoeff = SsLFTempKoeffFromText(ToAnsi(f->EditSsLFLinTempKoeff->text()));
    // The page shows the numbers as stored.
    PageSaveParamsChanged();
    f->EditSsLFZellkonstante->setText(FromAnsi(SsLFZellkonstanteText(LFZellkonstante)));
    f->EditSsLFLinTempKoeff->setText(FromAnsi(SsLFTempKoeffText(LFTempKoeff)));
    PageRestoreParamsChanged(false);
}
