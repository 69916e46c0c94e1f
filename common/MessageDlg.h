#pragma once
// The modal message dialog in the program's language.
#include <QString>

// Dialog kinds.
enum : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Button set bits.
enum : int {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
    mbNoToAll = 256,
    mbYesToAll = 512,
    mbHelp = 1024,
    mbClose = 2048,
};

// Modal results; closing the dialog by other means gives mrCancel.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

// The program's name in the title of plain message boxes. The toolkit's
// application display name is not used for it: the toolkit would append that
// to every window title.
void SetProgramTitle(const QString& title);
// The title set, else the application name.
QString ProgramTitle();

// Which fixed dialog word: title by kind, captions by button.
enum class TMessageDlgWord {
    ConfirmationTitle,
    InformationTitle,
    ErrorTitle,
    WarningTitle,
    Yes,
    No,
    OK,
    Cancel,
    Help
};
// The word in the language of LanguageOffset (rows outside German..Spanish use English).
QString MessageDlgWord(TMessageDlgWord word);

int MessageDlgLang(const QString& text, int kind, int buttons, int helpContext);
