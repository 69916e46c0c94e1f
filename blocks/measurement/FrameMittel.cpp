/*
 * Builds the mean block's page from the shared mean rows (interval, offset and their interval
 * rule) plus a check box for a centre-of-interval time stamp. The block's values go in through
 * Rows.Show and come back through Rows.Take. The Filling flag is raised only while ShowMore fills
 * the rows, so the interval rule runs on the user's changes and not on values the block itself
 * puts there.
 */
#include "blocks/measurement/FrameMittel.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/LangText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>

const TFrameClassInfo FrameMittelClass = {"TFrameMittel", &NewPage<TFrameMittel>};

TFrameMittel::TFrameMittel(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameMittel");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxMittelung", 0, 0, 600, 125);
    Rows = MakeMeanRows(g, "Mittel", 5803, "Mean interval");
    MakeLangCheckBox(g, "ChkBoxMittelUhrzeitIntervallMitte", 10, 97, 500, 5807,
                     "Time of stored value is centre of interval");
    InitBlockPage(this, g);
    FillIntervalList(Rows.Interval);
    Rows.OffsetLabel->setText(LangText(5569) + " (" + LangText(5803) + ")");
    // The user's change itself is reported by the page protocol.
    Rows.OnChange(this, [this] {
        if (!Filling)
            Rows.IntervalRule();
    });
}

// ---- the mean block on this page ----

void TMittelungFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameMittel&>(page);
    // Raised before Show so that every control change Show causes skips the interval rule in the
    // constructor's handler, and lowered afterwards so the user's own edits run the rule again.
    f.Filling = true;
    f.Rows.Show(*this);
    f.Filling = false;
}

void TMittelungFunc::TakeMore(TFuncFrame& page)
{
    static_cast<TFrameMittel&>(page).Rows.Take(*this);
}
