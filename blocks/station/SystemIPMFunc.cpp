#include "blocks/station/SystemIPMFunc.h"

#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/FuncTypes.h"

QByteArray IPMDefaultDynDNSUrl()
{
    return QByteArray("http://:@") + IPMDefaultDynDNSHost + "/nic/update?hostname=";
}

TSystemIPMFunc::TSystemIPMFunc()
{
    TypNr = TypMaintenanceWindow;
    TaskID = 9;
    TypText = ToAnsi(LangText(6810));
    HelpCtx = 261;
    IndexNr = 1;
}

void TSystemIPMFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSystemIPMFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSystemIPMFunc*>(CloneObj.get()))
        static_cast<TSystemIPMFields&>(*c) = *this;
}

// TODO the parameters, page and template follow.
void TSystemIPMFunc::DispParams() {}
void TSystemIPMFunc::ReDispParams() {}
void TSystemIPMFunc::WriteParams() {}
void TSystemIPMFunc::ReadParams() {}
QByteArray TSystemIPMFunc::XMLPrintParams()
{
    return {};
}
void TSystemIPMFunc::WriteTemplate() {}
void TSystemIPMFunc::ReadTemplate() {}

QByteArray TSystemIPMFunc::Caption() const
{
    return "[" + QByteArray::number(IndexNr) + "]  " + Name;
}
