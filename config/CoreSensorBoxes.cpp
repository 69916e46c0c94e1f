// The sensor blocks of config/CoreSensorFuncs.h on their group boxes of the
// main window: each block's binder finds the controls of its box (GrpBox) by
// name, DispParams fills them, ReDispParams takes them back.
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

// A box with one terminal list (Pt100, virtual sensor).
struct TerminalBox
{
    QComboBox* Klemme;
    TerminalBox(const QWidget* box, const char* list) : Klemme(FindControl<QComboBox>(box, list)) {}
    explicit operator bool() const { return Klemme; }
};

struct NTCBox
{
    QComboBox* Klemme;
    QComboBox* Typ;
    explicit NTCBox(const QWidget* box)
        : Klemme(FindControl<QComboBox>(box, "CmbBoxSsNTC6kKlemme")),
          Typ(FindControl<QComboBox>(box, "CmbBoxSsNTC6kTyp"))
    {
    }
    explicit operator bool() const { return Klemme && Typ; }
};

struct ImpulseingangBox
{
    QGroupBox* Box;
    QComboBox* Klemme;
    QLineEdit* Faktor;
    QLabel* EntprellungLabel;
    QSpinBox* Entprellung;
    explicit ImpulseingangBox(QGroupBox* box)
        : Box(box), Klemme(FindControl<QComboBox>(box, "CmbBoxImpulseingangKlemme")),
          Faktor(FindControl<QLineEdit>(box, "EditSsImpulsfaktor")),
          EntprellungLabel(FindControl<QLabel>(box, "LblImpulseingangEntprellung")),
          Entprellung(FindControl<QSpinBox>(box, "SpinEditSsImpulsEntprellung"))
    {
    }
    explicit operator bool() const { return Klemme && Faktor && EntprellungLabel && Entprellung; }
};

} // namespace

// ---- Pt100 ----

void TSsPt100Func::DispParams()
{
    const TerminalBox b(GrpBox, "CmbBoxSsPt100Klemme");
    if (!b)
        return;
    PageSaveParamsChanged();
    SelectListItem(b.Klemme, Klemme);
    PageRestoreParamsChanged(false);
}

void TSsPt100Func::ReDispParams()
{
    // The caption shows the terminal as it was before this edit.
    TSensorFunc::ReDispParams();
    const TerminalBox b(GrpBox, "CmbBoxSsPt100Klemme");
    if (TreeQuickReDisp || !b)
        return;
    Klemme = SelectedListItem(b.Klemme, Klemme);
}

// ---- NTC ----

void TSsNTC6kFunc::DispParams()
{
    const NTCBox b(GrpBox);
    if (!b)
        return;
    PageSaveParamsChanged();
    SelectListItem(b.Klemme, Klemme);
    SelectListItem(b.Typ, NTCTyp);
    PageRestoreParamsChanged(false);
}

void TSsNTC6kFunc::ReDispParams()
{
    TSensorFunc::ReDispParams();
    const NTCBox b(GrpBox);
    if (TreeQuickReDisp || !b)
        return;
    Klemme = SelectedListItem(b.Klemme, Klemme);
    NTCTyp = SelectedListItem(b.Typ, NTCTyp);
}

// ---- supply voltage (no controls) ----

void TSsUSupplyFunc::ReDispParams()
{
    TSensorFunc::ReDispParams();
    if (DeviceType27Flag)
        setCaption((Subtype0271Flag ? "[A 1/4]  " : "[L]  ") + TypText);
    else if (DeviceType28Flag)
        setCaption((ModeKX1000 == 0 ? "[N]  " : "[]  ") + TypText);
}

// ---- pulse input ----

void TSsImpulseingangFunc::DispParams()
{
    const ImpulseingangBox b(GrpBox);
    if (!b)
        return;
    PageSaveParamsChanged();
    SelectListItem(b.Klemme, isType25() ? Klemme - 6 : Klemme);
    b.Faktor->setText(FromAnsi(FloatToStrDec(5, Impulsfaktor)));
    b.Entprellung->setValue(ImpulsEntprellung);
    // The debounce delay exists on the Korvo loggers only; elsewhere the
    // box ends above its line.
    const int labelTop = b.EntprellungLabel->y();
    b.Entprellung->setVisible(DeviceType28Flag);
    b.EntprellungLabel->setVisible(DeviceType28Flag);
    b.Box->resize(b.Box->width(), DeviceType28Flag ? labelTop + 25 : labelTop - 1);
    PageRestoreParamsChanged(false);
}

void TSsImpulseingangFunc::ReDispParams()
{
    const ImpulseingangBox b(GrpBox);
    const bool fromPage = !TreeQuickReDisp && b;
    if (fromPage) {
        const int i = SelectedListItem(b.Klemme, isType25() ? Klemme - 6 : Klemme);
        Klemme = isType25() ? i + 6 : i;
    }
    TSensorFunc::ReDispParams();
    if (!isType25())
        TreeNodeAddTerminalTag(-1, KlemmeName(), false);
    if (!fromPage)
        return;
    Impulsfaktor = float(TextToFloatLimited(ToAnsi(b.Faktor->text()), 5, 1.0));
    ImpulsEntprellung = b.Entprellung->value();
}

// ---- virtual sensor ----

void TSsVirtualFunc::DispParams()
{
    const TerminalBox b(GrpBox, "CmbBoxSsVirtSsVirtKlNr");
    if (!b)
        return;
    PageSaveParamsChanged();
    SelectListItem(b.Klemme, Klemme - 1);
    PageRestoreParamsChanged(false);
}

void TSsVirtualFunc::ReDispParams()
{
    TSensorFunc::ReDispParams();
    const TerminalBox b(GrpBox, "CmbBoxSsVirtSsVirtKlNr");
    if (TreeQuickReDisp || !b)
        return;
    Klemme = SelectedListItem(b.Klemme, Klemme - 1) + 1;
}

// ---- manual sensor ----

void TSsManualInFunc::DispParams()
{
    if (GrpBox)
        GrpBox->setTitle(GrpBox->title() + u'(' + LangText(5981) + u')');
}
