#include "blocks/station/SysNIPSatComFunc.h"

TSysNIPSatComFunc::TSysNIPSatComFunc(int instanzNr, int sysKomType)
{
    Instanz = instanzNr;
    TypNr = sysKomType;
    TaskID = 9;
    HelpCtx = 245;
    IndexNr = 1;
}
