#pragma once
// The blocks of a bubbler configuration the basic-operation page reads and
// writes: the station, the measuring channel (the SDI-12 recorder in
// measurement mode 0) with its cycle, mean, extremes and scaling, and the
// purge channel (recorder in mode 10) with its cycle.
class TExtremaFunc;
class TKanalFunc;
class TMesstaktFunc;
class TMittelungFunc;
class TSkalierAXBFunc;
class TSsSDIMasterFunc;
class TSystemFunc;
class TTreeNode;

struct TRUVBlocks
{
    TSystemFunc* SystemFunc = nullptr;
    TKanalFunc* KanalFuncSDI = nullptr;
    TKanalFunc* KanalFuncPurge = nullptr;
    TMesstaktFunc* MesstaktFuncSDI = nullptr;
    TMesstaktFunc* MesstaktFuncPurge = nullptr;
    TMittelungFunc* MittelFuncSDI = nullptr;
    TExtremaFunc* ExtremaFuncSDI = nullptr;
    TSkalierAXBFunc* SkalierFuncSDI = nullptr;
    TSsSDIMasterFunc* SsSDIFunc = nullptr;
    TSsSDIMasterFunc* SsPurgeFunc = nullptr;
    // The interval of the last mean or extreme block (mode 0 or 1) met in
    // the measuring channel; -1 when there was none.
    int StoreIntervall = -1;
};

// Walks the tree from `first` in order (depth first). A block of the
// measuring channel counts only after its recorder; the measuring cycle is
// the last one met, in this or an earlier channel; a later block of the
// same kind replaces an earlier one.
TRUVBlocks FindRUVBlocks(TTreeNode* first);
