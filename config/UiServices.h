#pragma once
// Texts and message boxes for the configuration model, which has no window
// of its own. The program installs the real language table and dialogs;
// tests install their own answers.
#include <QString>
#include <functional>

// Message kinds and buttons as the message dialogs take them.
enum { MsgWarning = 0, MsgError = 1, MsgInformation = 2, MsgConfirmation = 3 };
enum { MbYes = 1, MbNo = 2, MbOK = 4, MbCancel = 8 };
enum { MrOK = 1, MrCancel = 2, MrYes = 6, MrNo = 7 };

// Language text by id in the current language.
extern std::function<QString(int id)> UiLangText;
// Message box with kind and buttons; returns the result code.
extern std::function<int(const QString& text, int kind, int buttons, int helpCtx)> UiMessageDlg;
// Plain message box.
extern std::function<void(const QString& text)> UiShowMessage;

// Defaults: the id as text, no dialog (MrOK / nothing shown).
void ResetUiServices();
