#include "blocks/measurement/IntervalScheme.h"

#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/TemplateFunc.h"

#include <algorithm>

#include <QComboBox>
#include <QTime>
#include <QTimeEdit>

QList<QByteArray> IntervalLines()
{
    QList<QByteArray> lines;
    for (const QByteArray& l : MeasuringIntervalList().split('\n')) {
        const QByteArray t = l.trimmed();
        if (!t.isEmpty())
            lines.append(t);
    }
    return lines;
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

void FillIntervalList(QComboBox* c)
{
    c->clear();
    for (const QByteArray& l : IntervalLines())
        c->addItem(QString::fromLatin1(l));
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
