// What the tables of the processing and storing blocks of
// config/CoreProcessingFuncs.h cannot fill and take back on their group
// boxes of the main window (GrpBox): the numbers as texts of five decimals,
// the storage time offset and the boxes' service-mode lines.
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimeEdit>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// The edits of a box by name, all or none.
template <size_t N> std::array<QLineEdit*, N> edits(const QGroupBox& box, const char* const (&names)[N])
{
    std::array<QLineEdit*, N> e{};
    for (size_t i = 0; i < N; ++i)
        if (!(e[i] = FindControl<QLineEdit>(&box, names[i])))
            return {};
    return e;
}

void show(QLineEdit* e, float v)
{
    e->setText(FromAnsi(FloatToStrDec(5, v)));
}

QByteArray text(const QLineEdit* e)
{
    return ToAnsi(e->text());
}

// On the Korvo loggers the positive-only box is a service setting: the
// group box shows it in service mode or while it is ticked.
void fitScalingBox(QGroupBox& grp, const char* check, bool ticked)
{
    QCheckBox* chk = FindControl<QCheckBox>(&grp, check);
    if (!chk)
        return;
    const int top = chk->y();
    const bool show = !DeviceType28Flag || ServiceMode || ticked;
    grp.resize(grp.width(), show ? top + 25 : top - 1);
    // Out of view is hidden, so that nothing counts it as shown.
    chk->setVisible(show);
}

const char* const AXBEdits[] = {"EditSkalAXB_A", "EditSkalAXB_B"};
const char* const TwoPointEdits[] = {"EditSkal2PktX1", "EditSkal2PktY1", "EditSkal2PktX2", "EditSkal2PktY2"};

} // namespace

// ---- y = a x + b ----

void TSkalierAXBFunc::ShowBox(QGroupBox& box)
{
    if (const auto e = edits(box, AXBEdits); e[0]) {
        show(e[0], FaktorA);
        show(e[1], OffsetB);
    }
    fitScalingBox(box, "ChkBoxSkalNurPositiv", SkalNurPositiv == 1);
}

void TSkalierAXBFunc::TakeBox(QGroupBox& box)
{
    if (const auto e = edits(box, AXBEdits); e[0]) {
        FaktorA = float(StrToFloatTolDef(text(e[0]), 1.0));
        OffsetB = float(StrToFloatTolDef(text(e[1]), 0.0));
    }
    DispParams();
}

// ---- two-point scaling ----

void TSkalier2PktFunc::ShowBox(QGroupBox& box)
{
    if (const auto e = edits(box, TwoPointEdits); e[0]) {
        show(e[0], SkalWertX1);
        show(e[1], SkalWertY1);
        show(e[2], SkalWertX2);
        show(e[3], SkalWertY2);
    }
    fitScalingBox(box, "ChkBoxSkal2PktNurPositiv", SkalNurPositiv == 1);
}

void TSkalier2PktFunc::TakeBox(QGroupBox& box)
{
    if (const auto e = edits(box, TwoPointEdits); e[0]) {
        SkalWertX1 = float(StrToFloatTolDef(text(e[0]), 0.0));
        SkalWertY1 = float(StrToFloatTolDef(text(e[1]), 0.0));
        SkalWertX2 = float(StrToFloatTolDef(text(e[2]), 100.0));
        SkalWertY2 = float(StrToFloatTolDef(text(e[3]), 100.0));
        // Two equal points give no line.
        if (SkalWertX2 == SkalWertX1)
            SkalWertX2 = SkalWertX2 + 1;
        if (SkalWertY2 == SkalWertY1)
            SkalWertY2 = SkalWertY2 + 1;
    }
    DispParams();
}

// ---- store ----

void TSpeichernFunc::ShowBox(QGroupBox& box)
{
    auto* label = FindControl<QLabel>(&box, "LblSpeichernTimeOffset");
    auto* sign = FindControl<QComboBox>(&box, "CmbBoxSpeichernTimeOffsetSign");
    auto* offset = FindControl<QTimeEdit>(&box, "DateTimePickerSpeichernTimeOffset");
    if (!label || !sign || !offset)
        return;
    // The storage offset is a service setting.
    label->setVisible(ServiceMode);
    sign->setVisible(ServiceMode);
    offset->setVisible(ServiceMode);
    label->setText(SpeichernTimeOffsetCaption());
    sign->setCurrentIndex(TimeOffsetStorage < 0 ? 1 : 0);
    // The picker holds a time of day.
    const int seconds = int(std::abs(int64_t(TimeOffsetStorage)) % 86400);
    offset->setTime(QTime(0, 0).addSecs(seconds));
}

void TSpeichernFunc::TakeBox(QGroupBox& box)
{
    auto* sign = FindControl<QComboBox>(&box, "CmbBoxSpeichernTimeOffsetSign");
    auto* offset = FindControl<QTimeEdit>(&box, "DateTimePickerSpeichernTimeOffset");
    // The hidden picker holds the offset only modulo a day: outside service
    // mode it cannot have been edited, so the stored offset stays as read.
    if (!ServiceMode || !sign || !offset)
        return;
    // Whole seconds as shown; a day fraction times 86400 may fall just below them.
    const QTime t = offset->time();
    TimeOffsetStorage = t.hour() * 3600 + t.minute() * 60 + t.second();
    if (sign->currentIndex() == 1)
        TimeOffsetStorage = -TimeOffsetStorage;
}

// ---- storage delta ----

void TSpeicherDeltaFunc::ShowBox(QGroupBox& box)
{
    if (auto* wert = FindControl<QLineEdit>(&box, "EditSpDeltaWert"))
        show(wert, DeltaWert);
    ChkBoxSpDelta0NichtSpeichernClick(nullptr);
}

void TSpeicherDeltaFunc::TakeBox(QGroupBox& box)
{
    if (auto* wert = FindControl<QLineEdit>(&box, "EditSpDeltaWert"))
        DeltaWert = float(std::fabs(TextToFloatLimited(text(wert), 5, 0.001)));
}

// ---- virtual terminal ----

void TVirtKlemmeFunc::ShowBox(QGroupBox& box)
{
    if (auto* preset = FindControl<QLineEdit>(&box, "EditVirtKlemmePreset"))
        preset->setText(PresetWert == NoPreset ? QString() : FromAnsi(FloatToStrDec(5, PresetWert)));
}

void TVirtKlemmeFunc::TakeBox(QGroupBox& box)
{
    if (auto* preset = FindControl<QLineEdit>(&box, "EditVirtKlemmePreset")) {
        const QByteArray text = TrimBytes(ToAnsi(preset->text()));
        PresetWert = text.isEmpty() ? NoPreset : float(TextToFloatLimited(text, 5, 1.0));
    }
}

void TVirtKlemmeFunc::SetCaption()
{
    TreeNodeSetVirtTerminalList(TypText, {KlemmeNr});
}
