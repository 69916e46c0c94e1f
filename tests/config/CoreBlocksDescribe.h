/*
 * Builds one line of text from a core channel block so that tests can compare whole blocks with a
 * single string check. The line always starts with the fields every block has. Then, for each
 * block kind the object turns out to be by dynamic_cast, that kind's own fields are added. Float
 * fields go through num so that equal singles give equal text. The cycle's purge value is the
 * global BubblerPurgeInterval, not a block field, so a cycle's line also shows that global's value
 * at the moment of the call.
 */
#pragma once
// Test helper: every field a core channel block keeps, as one line, so that
// tests compare whole blocks (read back, cloned, taken from a template).
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/MesstaktFunc.h"

#include <QString>

namespace coretest {

// Nine significant digits in 'g' format are enough to tell any two singles apart, and 'g' drops
// trailing zeros, so 2.5f prints as "2.5" and 1.0f as "1".
inline QString num(float v)
{
    return QString::number(double(v), 'g', 9);
}

// Every field a block keeps, as one line.
inline QString describe(const TFuncObj& f)
{
    QString s = QString("%1 '%2' task %3 help %4")
                    .arg(f.TypNr)
                    .arg(QString::fromLatin1(f.TypText))
                    .arg(f.TaskID)
                    .arg(f.HelpCtx);
    // These are separate ifs, not else-ifs, so a block gets the text of every kind it matches. A
    // pulse input, for example, adds "klemme … image …" as a sensor and then "factor … debounce …"
    // as itself.
    if (auto* x = dynamic_cast<const TSensorFunc*>(&f))
        s += QString(" klemme %1 image %2").arg(x->Klemme).arg(x->ImageNr);
    if (auto* x = dynamic_cast<const TMesstaktFunc*>(&f))
        s += QString(" int %1 trig %2 day %3 extra %4 purge %5")
                 .arg(x->Intervall)
                 .arg(x->PrePostTrigger)
                 .arg(x->Tagesoffset)
                 .arg(x->ExtraMode)
                 .arg(BubblerPurgeInterval);
    if (auto* x = dynamic_cast<const TSsNTC6kFunc*>(&f))
        s += QString(" ntc %1").arg(x->NTCTyp);
    if (auto* x = dynamic_cast<const TSsUSupplyFunc*>(&f))
        s += QString(" mode %1").arg(x->ModeKX1000);
    if (auto* x = dynamic_cast<const TSsImpulseingangFunc*>(&f))
        s += QString(" factor %1 debounce %2").arg(num(x->Impulsfaktor)).arg(x->ImpulsEntprellung);
    if (auto* x = dynamic_cast<const TSkalierAXBFunc*>(&f))
        s += QString(" a %1 b %2 pos %3").arg(num(x->FaktorA), num(x->OffsetB)).arg(x->SkalNurPositiv);
    if (auto* x = dynamic_cast<const TSkalier2PktFunc*>(&f))
        s += QString(" p1 %1;%2 p2 %3;%4 pos %5")
                 .arg(num(x->SkalWertX1), num(x->SkalWertY1), num(x->SkalWertX2), num(x->SkalWertY2))
                 .arg(x->SkalNurPositiv);
    if (auto* x = dynamic_cast<const TSpeichernFunc*>(&f))
        s += QString(" time %1 offset %2").arg(x->MitUhrzeit).arg(x->TimeOffsetStorage);
    if (auto* x = dynamic_cast<const TSpeicherDeltaFunc*>(&f))
        s += QString(" zero %1 delta %2").arg(x->Mode0NichtSpeichern).arg(num(x->DeltaWert));
    if (auto* x = dynamic_cast<const TVirtKlemmeFunc*>(&f))
        s += QString(" vk %1 preset %2").arg(x->KlemmeNr).arg(num(x->PresetWert));
    return s;
}

} // namespace coretest
