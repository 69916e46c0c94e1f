#include "blocks/measurement/IntervalScheme.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/TemplateFunc.h"

#include <algorithm>

#include <QComboBox>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>

QList<QByteArray> IntervalLines()
{
    return SplitTextLines(MeasuringIntervalList());
}

int32_t ClampAnzGutWerte(int32_t anzGutWerte, int32_t intervall)
{
    return std::min(anzGutWerte, intervall / 5);
}

QByteArray IntervalCaption(const QByteArray& typText, int32_t intervall)
{
    return typText + "  [" + SecToTimeStr24(intervall) + "]";
}

void RaiseStoreInterval(int32_t intervall)
{
    if (XMLStoreInterval > 0 && XMLStoreInterval < intervall)
        XMLStoreInterval = intervall;
}

void ApplyMeanStoreInterval(int32_t intervall, bool offsetOrCentre)
{
    if (offsetOrCentre)
        XMLStoreInterval = 0;
    RaiseStoreInterval(intervall);
}

int32_t ReadTemplateFlag(TTemplateFunc& t, int parTextNr, int32_t field)
{
    return t.RdParam(parTextNr, ParamVariant::fromBool(false)).toBool() ? 1 : field;
}

void PrintMeanSettings(QByteArray& s, int intervalLabel, const TMeanSettings& m)
{
    PrintSettingLine(s, intervalLabel, SecToTimeStr24(m.Intervall));
    PrintSettingLine(s, 5804, QByteArray::number(m.AnzGutWerte));
    PrintSettingLine(s, 5569, SecToTimeStr24(m.IntervallOffset));
    PrintSettingLine(s, 5807, YesNoText(m.UhrzeitIntervallMitte == 1));
}

void WriteMeanTemplate(TTemplateFunc& t, const TMeanSettings& m)
{
    t.WrParam3(2, ParamVariant::fromInt32(m.Intervall), 3, ParamVariant::fromInt32(m.AnzGutWerte), 4,
               ParamVariant::fromInt32(m.IntervallOffset));
    t.WrParam1(5, ParamVariant::fromBool(m.UhrzeitIntervallMitte == 1));
}

void ReadMeanTemplate(TTemplateFunc& t, const TMeanSettings& m)
{
    m.Intervall = t.RdParam(2, ParamVariant::fromInt32(m.Intervall)).toInt32();
    m.AnzGutWerte = t.RdParam(3, ParamVariant::fromInt32(m.AnzGutWerte)).toInt32();
    m.IntervallOffset = t.RdParam(4, ParamVariant::fromInt32(m.IntervallOffset)).toInt32();
    m.UhrzeitIntervallMitte = ReadTemplateFlag(t, 5, m.UhrzeitIntervallMitte);
}

void FillIntervalList(QComboBox* c)
{
    FillListLines(c, IntervalLines());
}

void SelectInterval(QComboBox* c, int32_t seconds)
{
    c->setCurrentIndex(c->findText(QString::fromLatin1(SecToTimeStr24(seconds))));
}

int32_t SelectedIntervalSeconds(const QComboBox* c)
{
    return c->currentIndex() < 0 ? 0 : TimeStrToSec(c->currentText().toLatin1());
}

int32_t TakeInterval(const QComboBox* c, int32_t keep)
{
    return c->currentIndex() < 0 ? keep : SelectedIntervalSeconds(c);
}

void TakeIntervalAndValidValues(const QComboBox* interval, QSpinBox* anz, int32_t& intervall,
                                int32_t& anzGutWerte)
{
    const int32_t shownIntervall = intervall;
    intervall = TakeInterval(interval, intervall);
    const int32_t count = ShownSpinValue(anz, anzGutWerte);
    // A count read from a file stays until the count or the interval is changed.
    if (count == anzGutWerte && intervall == shownIntervall)
        return;
    anzGutWerte = ClampAnzGutWerte(count, intervall);
    if (anzGutWerte != anz->value())
        anz->setValue(anzGutWerte);
}

namespace {

// What the picker shows of a stored offset.
int32_t shownOffset(int32_t seconds)
{
    return ((seconds % 86400) + 86400) % 86400;
}

} // namespace

QTimeEdit* MakeOffsetPicker(QWidget* parent, const char* name, int x, int y)
{
    auto* t = MakeControl<QTimeEdit>(parent, name, x, y, 90, 22);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    t->setToolTip(QStringLiteral("hh:mm:ss"));
    return t;
}

void ShowOffset(QTimeEdit* t, int32_t seconds)
{
    t->setTime(QTime(0, 0).addSecs(shownOffset(seconds)));
}

int32_t OffsetSeconds(const QTimeEdit* t)
{
    return (t->time().msecsSinceStartOfDay() + 500) / 1000;
}

int32_t TakeOffset(const QTimeEdit* t, int32_t stored)
{
    const int32_t s = OffsetSeconds(t);
    return s == shownOffset(stored) ? stored : s;
}

void TakeMeanSettings(const QComboBox* interval, QSpinBox* anz, const QTimeEdit* offset,
                      const TMeanSettings& m)
{
    TakeIntervalAndValidValues(interval, anz, m.Intervall, m.AnzGutWerte);
    m.IntervallOffset = TakeOffset(offset, m.IntervallOffset);
}

void ShowMeanSettings(QComboBox* interval, QSpinBox* anz, QTimeEdit* offset, const TMeanSettings& m)
{
    SelectInterval(interval, m.Intervall);
    ShowSpinValue(anz, m.AnzGutWerte);
    ShowOffset(offset, m.IntervallOffset);
}

void RuvIntervalFloor(QComboBox* c)
{
    if (Subtype0271Flag && SelectedIntervalSeconds(c) < 60)
        SelectInterval(c, 60);
}

void ClampOffsetBelowInterval(const QComboBox* c, QTimeEdit* t)
{
    const int32_t interval = SelectedIntervalSeconds(c);
    if (OffsetSeconds(t) >= interval)
        ShowOffset(t, std::max(0, interval - 1));
}
