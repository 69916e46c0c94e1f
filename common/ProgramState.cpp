/*
 * Defines the program-wide globals with their start values and the two resets that restore them.
 * ResetCommonState runs ResetProgramState first, then clears both folders and also drops the
 * dialog service, the remembered file-dialog folders, the program title and the installed language
 * table.
 */
#include "common/ProgramState.h"

#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"

bool DeviceType27Flag = false;
bool DeviceType28Flag = false;
bool Subtype0252Flag = false;
bool Subtype0271Flag = false;
bool Subtype02801Flag = false;
QByteArray SelDeviceNo = "025";
int LanguageOffset = 10000;
bool ServiceMode = false;
bool DisplayOnlyMode = false;
QString ProgDir;
QString DataDir;

void ResetProgramState()
{
    DeviceType27Flag = false;
    DeviceType28Flag = false;
    Subtype0252Flag = false;
    Subtype0271Flag = false;
    Subtype02801Flag = false;
    SelDeviceNo = "025";
    LanguageOffset = 10000;
    ServiceMode = false;
    // The separator is read from the system locale again, the same source as its start value.
    DecimalSeparator = SystemDecimalSeparator();
    DisplayOnlyMode = false;
}

void ResetCommonState()
{
    ResetProgramState();
    ProgDir.clear();
    DataDir.clear();
    SetDialogService(nullptr);
    ClearFileDialogFolders();
    SetProgramTitle({});
    TLangTable::Install(nullptr);
}
