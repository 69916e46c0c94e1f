/*
 * Defines the three UI hooks and fills them through a file-scope object whose constructor runs
 * ResetUiServices when static objects are initialized.
 */
#include "config/UiServices.h"

std::function<QString(int)> UiLangText;
std::function<int(const QString&, int, int, int)> UiMessageDlg;
std::function<void(const QString&)> UiShowMessage;

void ResetUiServices()
{
    UiLangText = [](int id) { return QString::number(id); };
    UiMessageDlg = [](const QString&, int, int, int) { return int(MrOK); };
    UiShowMessage = [](const QString&) {};
}

namespace {
struct InitDefaults
{
    InitDefaults() { ResetUiServices(); }
} initDefaults;
} // namespace
