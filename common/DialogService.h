#pragma once
// Every message, input and file dialog of the program goes through one
// replaceable service, so that tests can queue the user's answers.
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

struct TMessageDlgRequest
{
    QString Title;
    QString Text;
    int Kind = 0;    // 0 warning, 1 error, 2 information, 3 confirmation, 4 custom
    int Buttons = 0; // set of the mb... bits of common/MessageDlg.h
    int HelpContext = 0;
    // Captions of the buttons that get the program's wording, by button bit;
    // the other buttons keep the toolkit's caption.
    QMap<int, QString> ButtonCaptions;
};

class TDialogService
{
public:
    virtual ~TDialogService() = default;
    // Modal message dialog; returns one of the mr... results of common/MessageDlg.h.
    virtual int MessageDlg(const TMessageDlgRequest& request) = 0;
    // Plain message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // Asks for one line of text; false when the user cancelled (value unchanged).
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    // File dialogs; an empty result means cancelled.
    virtual QString OpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    // selectedFilter, when given, receives the filter the user saved with.
    virtual QString SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter = nullptr) = 0;
    virtual QString ExistingDirectory(const QString& caption, const QString& dir) = 0;
    // Several files at once; an empty list means cancelled.
    virtual QStringList OpenFileNames(const QString& caption, const QString& dir, const QString& filter) = 0;
};

// The service in use: the real dialogs unless a replacement is installed.
TDialogService& DialogService();
// Installs a replacement (nullptr: the real dialogs again); returns the previous replacement.
TDialogService* SetDialogService(TDialogService* service);
