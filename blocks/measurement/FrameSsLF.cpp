/*
 * Builds the conductivity page and moves its two numeric settings between the block and the page.
 * The page has a terminal list, a cell constant edit, a virtual sensor for temperature
 * compensation, a temperature coefficient edit and a reference temperature list. ShowMore writes
 * the stored cell constant and coefficient as text and marks the edits as shown. TakeMore parses
 * only the edits that changed since then, and then shows the stored numbers again.
 */
#include "blocks/measurement/FrameSsLF.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsLFFunc.h"
#include "common/ControlUtils.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

const TFrameClassInfo FrameSsLFClass = {"TFrameSsLF", &NewPage<TFrameSsLF>};

TFrameSsLF::TFrameSsLF(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsLF");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsLF", 0, 0, 600, 150);
    MakeLangLabel(b, "LblLFKlemme", 10, 22, 330, 5739, "Terminal block");
    QComboBox* klemme = MakeListBox(b, "CmbBoxSsLFKlemme", 350, 20, 50);
    MakeLangLabel(b, "LblLFZellkonstante", 10, 47, 330, 5747, "Cell constant (cell factor) [1/cm]");
    MakeLineEdit(b, "EditSsLFZellkonstante", 350, 45, 80, 10);
    MakeLangLabel(b, "LblLFVirtSsTemperatur", 10, 72, 330, 5749,
                  QString::fromUtf8("Virtual Sensor for temperature compensation [°C]"));
    QComboBox* sensor = MakeListBox(b, "CmbBoxSsLFVirtSsTemperatur", 350, 70, 60);
    MakeLangLabel(b, "LblLFLinTempKoeff", 10, 97, 330, 5748, "Temperature coefficient (compensation) [%/K]");
    MakeLineEdit(b, "EditSsLFLinTempKoeff", 350, 95, 80, 10);
    MakeLangLabel(b, "LblLFRefTemperatur", 10, 122, 330, 5751, "Reference temperature");
    QComboBox* refTemp = MakeListBox(b, "CmbBoxSsLFRefTemperatur", 350, 120, 70);
    InitBlockPage(this, b);
    FillTerminalLetters(klemme);
    FillVirtualList(sensor, false);
    FillListLines(refTemp, SsLFRefTempLines());
}

// ---- the conductivity input on this page ----

void TSsLFFunc::ShowMore(TFuncFrame& page)
{
    auto* cell = FindControl<QLineEdit>(&page, "EditSsLFZellkonstante");
    auto* coeff = FindControl<QLineEdit>(&page, "EditSsLFLinTempKoeff");
    cell->setText(FromAnsi(SsLFZellkonstanteText(LFZellkonstante)));
    coeff->setText(FromAnsi(SsLFTempKoeffText(LFTempKoeff)));
    // Marking the edits as shown pairs with the EditChanged tests in TakeMore.
    MarkEditShown(cell);
    MarkEditShown(coeff);
}

void TSsLFFunc::TakeMore(TFuncFrame& page)
{
    auto* cell = FindControl<QLineEdit>(&page, "EditSsLFZellkonstante");
    auto* coeff = FindControl<QLineEdit>(&page, "EditSsLFLinTempKoeff");
    // An edit left unchanged keeps the stored number as it is, rather than re-parsing its text.
    if (EditChanged(cell))
        LFZellkonstante = SsLFZellkonstanteFromText(ToAnsi(cell->text()));
    if (EditChanged(coeff))
        LFTempKoeff = SsLFTempKoeffFromText(ToAnsi(coeff->text()));
    // The page shows the numbers as stored.
    PageSaveParamsChanged();
    ShowMore(page);
    PageRestoreParamsChanged(false);
}
