#pragma once
// The internal constant: a sensor input that delivers a constant of the
// logger itself (its serial number). No tool button offers it; it comes
// from configuration files and templates. Its page is TFrameSsIntConst
// (blocks/measurement/FrameSsIntConst.h).
#include "config/FuncObj.h"

#include <QList>

extern const TFrameClassInfo FrameSsIntConstClass;

class TSsIntConstFunc : public TSensorFunc
{
public:
    TSsIntConstFunc();

    int32_t IntConstIndex = 1; // 1-based line of SsIntConstLines

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void SetInterfaceInfo() override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};

QList<QByteArray> SsIntConstLines();
