#pragma once
// A block written as a raw template module, and a raw module dropped onto a
// block as the template reader applies it.
#include "config/FuncObj.h"
#include "config/TemplateFunc.h"

#include <QByteArray>

inline QByteArray WriteRawTemplateModule(TFuncObj& block)
{
    TTemplateFunc t;
    TemplateFuncObj = &t;
    block.WriteTemplate();
    TemplateFuncObj = nullptr;
    return t.WrStr;
}

// namingParamNr: the parameter the list names the dropped block by.
inline void DropRawTemplateModule(const QByteArray& module, TFuncObj& into, int namingParamNr)
{
    TTemplateFunc t;
    t.RdStr = "<Template deviceType=\"Korvo 1000\">\r\n" + module + "</Template>\r\n";
    t.RdAnalyseTemplate();
    t.GetModuleRawConfigValue();
    ReadTemplateRawParams(t, into, namingParamNr);
    into.ReadTemplate();
}
