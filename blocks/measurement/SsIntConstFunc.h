#pragma once
// The internal constant: a sensor input that delivers a constant of the
// logger itself (its serial number). No tool button offers it; it comes
// from configuration files and templates. Its page is TFrameSsIntConst
// (blocks/measurement/FrameSsIntConst.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsIntConstClass;

class TSsIntConstFunc : public TTableBlock<TSsIntConstFunc, TSensorFunc>
{
public:
    TSsIntConstFunc();
    static TParamTable<TSsIntConstFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t IntConstIndex = 1; // 1-based line of SsIntConstLines
};

QList<QByteArray> SsIntConstLines();
