#include "blocks/station/SystemIPDFunc.h"

#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/FuncTypes.h"

TSystemIPDFunc::TSystemIPDFunc()
{
    TypNr = TypIPDevice;
    TaskID = 9;
    TypText = ToAnsi(LangText(6802));
    HelpCtx = 211;
    IndexNr = 1;
    Name = TypText + " A";
}

void TSystemIPDFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSystemIPDFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSystemIPDFunc*>(CloneObj.get()))
        static_cast<TSystemIPDFields&>(*c) = *this;
}

void AddIPInterfaceCOM3() {}

void DeleteIPInterfaceCOM3() {}
