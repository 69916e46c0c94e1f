#include "config/MesstaktFunc.h"

#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/TemplateFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <cstdlib>

int32_t BubblerPurgeInterval = 86400;

namespace {

constexpr int32_t Day = 86400;
constexpr int DailyItems = 11; // " ---", " 1 d" .. "10 d"

bool isRuv()
{
    return DeviceType27Flag && Subtype0271Flag;
}

QStringList dailyItems()
{
    QStringList items{QStringLiteral(" ---")};
    for (int d = 1; d < DailyItems; ++d)
        items << QString::number(d).rightJustified(2, u' ') + QStringLiteral(" d");
    return items;
}

void setCaption(const QByteArray& caption)
{
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(caption);
}

} // namespace

TMesstaktFunc::TMesstaktFunc() = default;

std::unique_ptr<TMesstaktFunc> TMesstaktFunc::CreateExt(int Mode)
{
    auto f = std::make_unique<TMesstaktFunc>();
    f->TypNr = 32;
    f->TaskID = 1;
    f->HelpCtx = 302;
    f->GrpBox = CoreGroupBoxes ? CoreGroupBoxes->GrpBoxTakt : nullptr;
    f->TypText = ToAnsi(DeviceType28Flag ? LangText(5731) : LangText(5730));
    f->Intervall = 3600;
    if (Mode == 1) {
        f->TypText = ToAnsi(LangText(5730)) + " Ruv " + ToAnsi(LangText(6454));
        f->Intervall = Day;
        BubblerPurgeInterval = Day;
    }
    f->PrePostTrigger = 0;
    f->Tagesoffset = 0;
    f->ExtraMode = Mode;
    return f;
}

void TMesstaktFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TMesstaktFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TMesstaktFunc*>(CloneObj.get())) {
        c->Intervall = Intervall;
        c->PrePostTrigger = PrePostTrigger;
        c->Tagesoffset = Tagesoffset;
        c->ExtraMode = ExtraMode;
    }
}

void TMesstaktFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    PageSaveParamsChanged();
    QComboBox* box = g.CmbBoxTaktIntervall;
    box->clear();
    if (ExtraMode == 1) {
        box->addItems(dailyItems());
        box->setCurrentIndex(std::clamp(BubblerPurgeInterval / Day, 0, DailyItems - 1));
    } else {
        for (const QByteArray& item : SplitTextLines(MeasuringIntervalList()))
            box->addItem(FromAnsi(item));
        int i = box->findText(FromAnsi(SecToTimeStr24(Intervall)));
        if (i < 0)
            i = Intervall != 0 ? box->count() - 1 : 0;
        box->setCurrentIndex(i);
    }
    // The trigger is a service setting of the Korvo loggers.
    const bool withTrigger = DeviceType28Flag && ServiceMode;
    g.GrpBoxTakt->resize(g.GrpBoxTakt->width(), withTrigger ? TaktGroupBoxHeightService : TaktGroupBoxHeight);
    g.LblTaktPrePostTrigger->setVisible(withTrigger);
    g.SpinEditTaktPrePostTrigger->setVisible(withTrigger);
    g.SpinEditTaktPrePostTrigger->setValue(PrePostTrigger);
    PageRestoreParamsChanged(false);
}

QByteArray TMesstaktFunc::QuickCaption() const
{
    return TypText + "  [" + SecToTimeStr24(Intervall) + "]";
}

int32_t TMesstaktFunc::LimitPrePostTrigger(int32_t trigger, int32_t intervall)
{
    if (intervall > 0 && std::abs(int64_t(trigger)) >= intervall)
        return trigger < 0 ? 1 - intervall : intervall - 1;
    return trigger;
}

void TMesstaktFunc::ReDispParams()
{
    if (TreeQuickReDisp || !CoreGroupBoxes) {
        setCaption(QuickCaption());
        return;
    }
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    const QByteArray item = ToAnsi(g.CmbBoxTaktIntervall->currentText());
    if (ExtraMode == 1) {
        Intervall = std::max(0, g.CmbBoxTaktIntervall->currentIndex()) * Day;
        BubblerPurgeInterval = Intervall;
    } else {
        Intervall = TimeStrToSec(item);
    }
    PrePostTrigger = LimitPrePostTrigger(g.SpinEditTaktPrePostTrigger->value(), Intervall);
    g.SpinEditTaktPrePostTrigger->setValue(PrePostTrigger);
    QByteArray trigger;
    if (PrePostTrigger != 0)
        trigger = ' ' + QByteArray(PrePostTrigger > 0 ? "+" : "") + QByteArray::number(PrePostTrigger) + 's';
    setCaption(TypText + "  [" + item + trigger + "]");
}

void TMesstaktFunc::WriteParams()
{
    WriteParam(2, 5, ParamVariant::fromInt32(Intervall));
    WriteParam(3, 2, ParamVariant::fromInt32(PrePostTrigger));
    if (isRuv()) {
        WriteParam(4, 5, ParamVariant::fromInt32(Tagesoffset));
        WriteParam(5, 3, ParamVariant::fromInt32(ExtraMode));
    }
}

void TMesstaktFunc::ReadParams()
{
    switch (ReadParamNr) {
    case 2:
        Intervall = ReadParamVariant.toInt32();
        break;
    case 3:
        PrePostTrigger = ReadParamVariant.toInt32();
        break;
    case 4:
        Tagesoffset = ReadParamVariant.toInt32();
        break;
    case 5:
        ExtraMode = ReadParamVariant.toInt32();
        if (ExtraMode == 1)
            BubblerPurgeInterval = Intervall;
        break;
    default:
        break;
    }
}

QByteArray TMesstaktFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 1, "", "", TypText);
    ParamPrintLine(s, 1, "", 2, SecToTimeStr24(Intervall), "", 5158);
    // The storing block of the channel writes the interval handed down here;
    // -1 marks a Korvo channel whose data go out as data-management XML.
    if (DeviceType28Flag && XMLStoreInterval == -1)
        XMLStoreInterval = 0;
    else
        XMLStoreInterval = Intervall;
    return s;
}

void TMesstaktFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam2(2, ParamVariant::fromInt32(Intervall), 3,
                              ParamVariant::fromInt32(PrePostTrigger));
    if (isRuv())
        TemplateFuncObj->WrParam2(4, ParamVariant::fromInt32(Tagesoffset), 5,
                                  ParamVariant::fromInt32(ExtraMode));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TMesstaktFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    Intervall = t.RdParam(2, ParamVariant::fromInt32(Intervall)).toInt32();
    PrePostTrigger = t.RdParam(3, ParamVariant::fromInt32(PrePostTrigger)).toInt32();
    Tagesoffset = t.RdParam(4, ParamVariant::fromInt32(Tagesoffset)).toInt32();
    ExtraMode = t.RdParam(5, ParamVariant::fromInt32(ExtraMode)).toInt32();
    if (ExtraMode == 1) {
        Intervall = Day;
        BubblerPurgeInterval = Day;
    }
}
