/*
 * Builds the page of the total block: the shared mean-value rows, two time-stamp boxes, an
 * instantaneous-value box and, only with DeviceType28Flag set, a virtual terminal row.
 * CheckIntervallBoxes keeps the two stamp boxes from being checked together and allows the
 * interval-end date only with a 24-hour interval. ShowMore sets Filling while the rows are filled
 * so their change rule waits, and then applies the box rules once.
 */
#include "blocks/measurement/FrameSumme.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SummeFunc.h"
#include "common/LangText.h"
#include "common/ProgramState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>

const TFrameClassInfo FrameSummeClass = {"TFrameSumme", &NewPage<TFrameSumme>};

TFrameSumme::TFrameSumme(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSumme");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxSumme", 0, 0, 600, 200);
    Rows = MakeMeanRows(g, "Summe", 306, "Interval");
    ChkBoxSummeUhrzeitIntervallMitte = MakeLangCheckBox(g, "ChkBoxSummeUhrzeitIntervallMitte", 10, 97, 560,
                                                        5807, "Time of stored value is centre of interval");
    // The box is created without text; its caption is set after InitBlockPage from
    // TSummeFunc::DatumIntervallEndeCaption.
    ChkBoxSummeDatumIntervallEnde = MakeLangCheckBox(g, "ChkBoxSummeDatumIntervallEnde", 10, 120, 560, 0, "");
    MakeLangCheckBox(g, "ChkBoxSummeAktuellerWert", 10, 143, 560, 5808,
                     "Actual total of interval is output value for the instantaneous value");
    QLabel* terminalLabel = MakeLangLabel(g, "LblSummeVirtKlemmeNr", 10, 170, 250, 0, "");
    QComboBox* terminal = MakeListBox(g, "CmbBoxSummeVirtKlemmeNr", 270, 168, 70);
    InitBlockPage(this, g);
    FillIntervalList(Rows.Interval);
    Rows.OffsetLabel->setText(LangText(5569) + " (" + LangText(306) + ")");
    ChkBoxSummeDatumIntervallEnde->setText(QString::fromLatin1(TSummeFunc::DatumIntervallEndeCaption()));
    if (DeviceType28Flag) {
        terminalLabel->setText(LangText(5925));
        FillListLines(terminal, TSummeFunc::TerminalLines());
        AttachVirtTerminalSearch(terminal, owner);
    } else {
        terminalLabel->hide();
        terminal->hide();
        // Without the terminal row, the group box and the page end at a height of 170, which cuts
        // off the row placed at y 170.
        g->resize(g->width(), 170);
        resize(width(), 170);
    }
    // Outside filling, a change in the rows applies IntervalRule and then the day rule; nullptr
    // means that no box was clicked.
    Rows.OnChange(this, [this] {
        if (Filling)
            return;
        Rows.IntervalRule();
        CheckIntervallBoxes(nullptr);
    });
    // toggled is emitted for programmatic setChecked calls as well, so unchecking the other box
    // re-enters CheckIntervallBoxes once, with an unchecked box that changes nothing more.
    for (QCheckBox* c : {ChkBoxSummeUhrzeitIntervallMitte, ChkBoxSummeDatumIntervallEnde})
        connect(c, &QCheckBox::toggled, this, [this, c] { CheckIntervallBoxes(c); });
}

void TFrameSumme::CheckIntervallBoxes(QObject* clicked)
{
    if (clicked == ChkBoxSummeUhrzeitIntervallMitte && ChkBoxSummeUhrzeitIntervallMitte->isChecked())
        ChkBoxSummeDatumIntervallEnde->setChecked(false);
    if (clicked == ChkBoxSummeDatumIntervallEnde && ChkBoxSummeDatumIntervallEnde->isChecked())
        ChkBoxSummeUhrzeitIntervallMitte->setChecked(false);
    // For example, a 3600-second interval disables the end-date box and clears it; 86400 enables
    // the box again but leaves it unchecked.
    const bool daily = SelectedIntervalSeconds(Rows.Interval) == 86400;
    ChkBoxSummeDatumIntervallEnde->setEnabled(daily);
    if (!daily)
        ChkBoxSummeDatumIntervallEnde->setChecked(false);
}

// ---- the total block on this page ----

void TSummeFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSumme&>(page);
    f.Filling = true;
    f.Rows.Show(*this);
    f.Filling = false;
    // Each box runs its rule as it is set, as a click would.
    ShowFlag(f.ChkBoxSummeUhrzeitIntervallMitte, UhrzeitIntervallMitte);
    ShowFlag(f.ChkBoxSummeDatumIntervallEnde, DatumIntervallEnde);
    // Applies the day rule even when neither box changed, in which case no toggled signal ran.
    f.CheckIntervallBoxes(nullptr);
}

void TSummeFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSumme&>(page);
    f.Rows.Take(*this);
    UhrzeitIntervallMitte = ShownFlag(f.ChkBoxSummeUhrzeitIntervallMitte, UhrzeitIntervallMitte);
    DatumIntervallEnde = ShownFlag(f.ChkBoxSummeDatumIntervallEnde, DatumIntervallEnde);
}
