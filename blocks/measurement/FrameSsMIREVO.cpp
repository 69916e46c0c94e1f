/*
 * Builds the radar sensor page and moves its settings between the block and the page: mode, height
 * above the level reference point, minimum signal level, instantaneous value flag and suppression.
 * The mode list drives the layout. Its handler enables either the height or the angle, refills the
 * unit list for the mode and keeps the unit's position. On a user's change it also sets a default
 * minimum signal level. ShowMore selects the stored mode with signals blocked and then calls the
 * handler with a null sender, so the layout follows without overwriting the stored level. TakeMore
 * parses only the edits that changed and writes the normalised text back.
 */
#include "blocks/measurement/FrameSsMIREVO.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SsMirevoFunc.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "config/ParamTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

const TFrameClassInfo FrameSsMIREVOClass = {"TFrameSsMIREVO", &NewPage<TFrameSsMIREVO>};

TFrameSsMIREVO::TFrameSsMIREVO(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsMIREVO");
    auto* g = GrpBoxSsMirevo = MakeControl<QGroupBox>(this, "GrpBoxSsMirevo", 0, 0, 600, 250);
    // The value column leaves the labels room for their longest language.
    MakeLangLabel(g, "LblMirevoKlemme", 10, 22, 225, 5739, "Terminal block");
    CmbBoxSsMirevoKlemme = MakeListBox(g, "CmbBoxSsMirevoKlemme", 240, 20, 50);
    // Created empty; the interface text is set once InitBlockPage has run.
    LblMirevoSchnittstelle = MakeLangLabel(g, "LblMirevoSchnittstelle", 300, 22, 295, 0, "");
    MakeLangLabel(g, "LblMirevoModus", 10, 47, 225, 5161, "Measuring mode");
    CmbBoxSsMirevoModus = MakeListBox(g, "CmbBoxSsMirevoModus", 240, 45, 150);
    MakeLangLabel(g, "LblMirevoDimension", 10, 72, 225, 5157, "Unit");
    CmbBoxSsMirevoDimension = MakeListBox(g, "CmbBoxSsMirevoDimension", 240, 70, 150);
    LblMirevoHoehePNP =
        MakeLangLabel(g, "LblMirevoHoehePNP", 10, 97, 225, 5776, "Distance over Level reference point");
    EditSsMirevoHoehePNP = MakeLineEdit(g, "EditSsMirevoHoehePNP", 240, 95, 100, 10);
    LblMirevoGeschwWinkel = MakeLangLabel(g, "LblMirevoGeschwWinkel", 10, 122, 225, 5777, "Angle [\u00b0]");
    SpinEditSsMirevoGeschwWinkel = MakeSpinEdit(g, "SpinEditSsMirevoGeschwWinkel", 240, 120, 1, 89);
    QLabel* suppression =
        MakeLangLabel(g, "LblMirevoDoppellaufzeit", 10, 147, 225, 5778, "Double run time suppression [%]");
    // Ranges 0..89 but is both hidden and disabled, so the user cannot change it here.
    SpinEditSsMirevoDoppellaufzeit = MakeSpinEdit(g, "SpinEditSsMirevoDoppellaufzeit", 240, 145, 0, 89);
    // The logger does not offer the suppression yet.
    SetShown({suppression, SpinEditSsMirevoDoppellaufzeit}, false);
    SpinEditSsMirevoDoppellaufzeit->setEnabled(false);
    MakeLangLabel(g, "LblMirevoVirtKlemmeNrSignalPegel", 10, 172, 225, 5779,
                  "Virtual Terminal ID of signal level");
    QComboBox* signalLevel = MakeListBox(g, "CmbBoxSsMirevoVirtKlemmeNrSignalPegel", 240, 170, 70);
    MakeLangLabel(g, "LblDravexVMinSignalLevel", 10, 197, 225, 5815, "Min. signal level [dB]");
    EditSsMirevoMinSignalLevel = MakeLineEdit(g, "EditSsMirevoMinSignalLevel", 240, 195, 60, 10);
    ChkBoxSsMomWert = MakeLangCheckBox(g, "ChkBoxSsMomWert", 10, 222, 300, 5572, "Instantaneous value");
    InitBlockPage(this, GrpBoxSsMirevo);
    // The suffix is appended once InitBlockPage has run, after whatever text the check box has by
    // then.
    ChkBoxSsMomWert->setText(ChkBoxSsMomWert->text() + " (MIREVO)");
    LblMirevoSchnittstelle->setText(QString::fromLatin1(MirevoInterfaceText()));

    FillSerialTerminalList(CmbBoxSsMirevoKlemme);
    FillVirtualList(signalLevel, true);
    AttachVirtTerminalSearch(signalLevel);
    FillListLines(CmbBoxSsMirevoModus, MirevoModeLines());
    // Unit set 0 matches mode index 0; the mode handler refills the list with set 1 for any other
    // mode.
    FillListLines(CmbBoxSsMirevoDimension, MirevoUnitLines(0));
    connect(CmbBoxSsMirevoModus, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxSsMirevoModusChange(CmbBoxSsMirevoModus); });
    connect(EditSsMirevoMinSignalLevel, &QLineEdit::editingFinished, this,
            [this] { EditSsMirevoMinSignalLevelExit(EditSsMirevoMinSignalLevel); });
}

void TFrameSsMIREVO::CmbBoxSsMirevoModusChange(QObject* sender)
{
    // A user's change is reported by the page protocol the main window connects.
    const bool velocity = CmbBoxSsMirevoModus->currentIndex() != 0;
    // The unit index is read before the refill, so the same position can be selected again
    // afterwards.
    const int unit = CmbBoxSsMirevoDimension->currentIndex();
    LblMirevoHoehePNP->setEnabled(!velocity);
    EditSsMirevoHoehePNP->setEnabled(!velocity);
    if (velocity)
        EditSsMirevoHoehePNP->setText("0");
    LblMirevoGeschwWinkel->setEnabled(velocity);
    SpinEditSsMirevoGeschwWinkel->setEnabled(velocity);
    {
        // Refilling is no change of the unit.
        const QSignalBlocker block(CmbBoxSsMirevoDimension);
        FillListLines(CmbBoxSsMirevoDimension, MirevoUnitLines(velocity ? 1 : 0));
        SelectListItem(CmbBoxSsMirevoDimension, unit);
    }
    // The sender is null only when ShowMore calls this, which keeps the stored level. A user's
    // change sets 50 for velocity or 70 for level.
    if (sender)
        EditSsMirevoMinSignalLevel->setText(velocity ? "50" : "70");
}

// Normalises whatever was typed through MirevoMinSignalLevel and shows the resulting number.
void TFrameSsMIREVO::EditSsMirevoMinSignalLevelExit(QObject*)
{
    // The page protocol has already committed the page on leaving the edit.
    EditSsMirevoMinSignalLevel->setText(
        QString::number(MirevoMinSignalLevel(ToAnsi(EditSsMirevoMinSignalLevel->text()))));
}

// ---- the radar sensor on this page ----

void TSsMirevoFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsMIREVO&>(page);
    // Outside the Brixomat family the terminal list is hidden and the interface label takes its x.
    if (!IsBrixomatFamily()) {
        f.CmbBoxSsMirevoKlemme->hide();
        f.LblMirevoSchnittstelle->move(f.CmbBoxSsMirevoKlemme->x(), f.LblMirevoSchnittstelle->y());
    }
    {
        // Showing the stored mode is no choice of the user.
        const QSignalBlocker block(f.CmbBoxSsMirevoModus);
        SelectListItem(f.CmbBoxSsMirevoModus, BetriebsMode);
    }
    f.EditSsMirevoHoehePNP->setText(FromAnsi(FloatToStrDec(5, HoeheUeberPNP)));
    f.EditSsMirevoMinSignalLevel->setText(QString::number(MinSignalPegel));
    // The check box shows the inverse of Momentanwert: a stored 0 checks it. TakeMore inverts it
    // back the same way.
    ShowFlag(f.ChkBoxSsMomWert, 1 - Momentanwert);
    // Off family 28 the box loses 25 px, one row, which is the check box row at y 222.
    if (!OnFamily28())
        f.GrpBoxSsMirevo->resize(f.GrpBoxSsMirevo->width(), f.GrpBoxSsMirevo->height() - 25);
    // The instantaneous value is the IP family's; the shorter box leaves it out.
    f.ChkBoxSsMomWert->setVisible(OnFamily28());
    // The handler runs after the height text is set, so in velocity mode it replaces that text
    // with "0". The marks that follow count that "0" as shown text.
    f.CmbBoxSsMirevoModusChange(nullptr);
    MarkEditShown(f.EditSsMirevoHoehePNP);
    MarkEditShown(f.EditSsMirevoMinSignalLevel);
}

void TSsMirevoFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsMIREVO&>(page);
    BetriebsMode = SelectedListItem(f.CmbBoxSsMirevoModus, BetriebsMode);
    if (EditChanged(f.EditSsMirevoHoehePNP)) {
        // Text that does not parse falls back to 10.0. The stored float is written back in its
        // formatted form and marked as shown again.
        HoeheUeberPNP = float(StrToFloatTolDef(ToAnsi(f.EditSsMirevoHoehePNP->text()), 10.0));
        f.EditSsMirevoHoehePNP->setText(FromAnsi(FloatToStrDec(5, HoeheUeberPNP)));
        MarkEditShown(f.EditSsMirevoHoehePNP);
    }
    if (EditChanged(f.EditSsMirevoMinSignalLevel)) {
        MinSignalPegel = MirevoMinSignalLevel(ToAnsi(f.EditSsMirevoMinSignalLevel->text()));
        f.EditSsMirevoMinSignalLevel->setText(QString::number(MinSignalPegel));
        MarkEditShown(f.EditSsMirevoMinSignalLevel);
    }
    Momentanwert = 1 - ShownFlag(f.ChkBoxSsMomWert, 1 - Momentanwert);
    // A suppression below 50 is reset to 0 in both the block and the hidden spin; values from 50
    // up are kept.
    if (DoppellaufzeitUnterdrueckung < 50) {
        DoppellaufzeitUnterdrueckung = 0;
        f.SpinEditSsMirevoDoppellaufzeit->setValue(0);
    }
}
