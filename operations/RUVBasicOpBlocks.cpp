/*
 * Collects, in one forward walk over the configuration tree, the block pointers the
 * basic-operation page edits. The channel and cycle last met are carried along, and a recorder
 * copies them when found, so its channel is the channel block before it. A mean, extreme or
 * scaling block counts only while recorderSeen is set, which each new channel clears.
 */
#include "operations/RUVBasicOpBlocks.h"

#include "blocks/measurement/ExtremaFunc.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/SystemFunc.h"

TRUVBlocks FindRUVBlocks(TTreeNode* first)
{
    TRUVBlocks b;
    TKanalFunc* channel = nullptr;
    TMesstaktFunc* cycle = nullptr;
    bool recorderSeen = false; // in the current channel
    for (TTreeNode* node = first; node; node = node->GetNext()) {
        TFuncObj* f = node->Data();
        if (!f)
            continue;
        switch (f->TypNr) {
        case TypStation:
            b.SystemFunc = dynamic_cast<TSystemFunc*>(f);
            break;
        case TypChannel:
            channel = dynamic_cast<TKanalFunc*>(f);
            // A new channel ends the measuring recorder's range: later mean, extreme or scaling
            // blocks count only after a mode-0 recorder of their own.
            recorderSeen = false;
            break;
        case TypMeasCycle:
            cycle = dynamic_cast<TMesstaktFunc*>(f);
            break;
        case TypSDIMaster:
            if (auto* r = dynamic_cast<TSsSDIMasterFunc*>(f)) {
                // Any recorder mode other than 0 or 10 is ignored.
                if (r->MeasurementMode == 0) {
                    b.SsSDIFunc = r;
                    b.KanalFuncSDI = channel;
                    b.MesstaktFuncSDI = cycle;
                    recorderSeen = true;
                } else if (r->MeasurementMode == 10) {
                    b.SsPurgeFunc = r;
                    b.KanalFuncPurge = channel;
                    b.MesstaktFuncPurge = cycle;
                }
            }
            break;
        case TypMean:
            // Mean and extreme exclude each other: finding one clears the other, so the last met
            // decides which block and StoreIntervall the page uses.
            if (recorderSeen) {
                b.MittelFuncSDI = dynamic_cast<TMittelungFunc*>(f);
                b.ExtremaFuncSDI = nullptr;
                if (b.MittelFuncSDI)
                    b.StoreIntervall = b.MittelFuncSDI->Intervall;
            }
            break;
        case TypExtrema:
            if (recorderSeen) {
                auto* e = dynamic_cast<TExtremaFunc*>(f);
                // An extreme block of another mode only clears an earlier extreme; a mean found
                // before it and StoreIntervall stay.
                if (e && (e->Mode == 0 || e->Mode == 1)) {
                    b.ExtremaFuncSDI = e;
                    b.MittelFuncSDI = nullptr;
                    b.StoreIntervall = e->Intervall;
                } else {
                    b.ExtremaFuncSDI = nullptr;
                }
            }
            break;
        case TypScaleAXB:
            if (recorderSeen)
                b.SkalierFuncSDI = dynamic_cast<TSkalierAXBFunc*>(f);
            break;
        default:
            break;
        }
    }
    return b;
}
