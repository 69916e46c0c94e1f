// What the tables of the sensor blocks of config/CoreSensorFuncs.h cannot
// fill and take back on their group boxes of the main window (GrpBox), and
// their tree captions.
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

bool isType25()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

void setCaption(const QByteArray& caption)
{
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(caption);
}

} // namespace

// ---- supply voltage (no controls) ----

void TSsUSupplyFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    if (DeviceType27Flag)
        setCaption((Subtype0271Flag ? "[A 1/4]  " : "[L]  ") + TypText);
    else if (DeviceType28Flag)
        setCaption((ModeKX1000 == 0 ? "[N]  " : "[]  ") + TypText);
}

// ---- pulse input ----

void TSsImpulseingangFunc::ShowBox(QGroupBox& box)
{
    auto* klemme = FindControl<QComboBox>(&box, "CmbBoxImpulseingangKlemme");
    auto* faktor = FindControl<QLineEdit>(&box, "EditSsImpulsfaktor");
    auto* label = FindControl<QLabel>(&box, "LblImpulseingangEntprellung");
    auto* entprellung = FindControl<QSpinBox>(&box, "SpinEditSsImpulsEntprellung");
    if (!klemme || !faktor || !label || !entprellung)
        return;
    SelectListItem(klemme, isType25() ? Klemme - 6 : Klemme);
    faktor->setText(FromAnsi(FloatToStrDec(5, Impulsfaktor)));
    // The debounce delay exists on the Korvo loggers only; elsewhere the
    // box ends above its line.
    const int labelTop = label->y();
    entprellung->setVisible(DeviceType28Flag);
    label->setVisible(DeviceType28Flag);
    box.resize(box.width(), DeviceType28Flag ? labelTop + 25 : labelTop - 1);
}

void TSsImpulseingangFunc::TakeBox(QGroupBox& box)
{
    auto* klemme = FindControl<QComboBox>(&box, "CmbBoxImpulseingangKlemme");
    auto* faktor = FindControl<QLineEdit>(&box, "EditSsImpulsfaktor");
    if (!klemme || !faktor)
        return;
    const int i = SelectedListItem(klemme, isType25() ? Klemme - 6 : Klemme);
    Klemme = isType25() ? i + 6 : i;
    Impulsfaktor = float(TextToFloatLimited(ToAnsi(faktor->text()), 5, 1.0));
}

void TSsImpulseingangFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    if (!isType25())
        TreeNodeAddTerminalTag(-1, KlemmeName(), false);
}

// ---- manual sensor ----

void TSsManualInFunc::ShowBox(QGroupBox& box)
{
    box.setTitle(box.title() + u'(' + LangText(5981) + u')');
}
