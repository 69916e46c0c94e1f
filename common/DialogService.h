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

class QAbstractButton;
class QMessageBox;

// Gives box the title, text, icon and buttons of the message dialog of
// request, as the program shows it; returns the result of each button.
QMap<QAbstractButton*, int> SetUpMessageBox(QMessageBox& box, const TMessageDlgRequest& request);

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
    // File dialogs; an empty result means cancelled. Each opens in the folder
    // last used for its kind of file (the extensions of its filter) and
    // remembers the folder chosen; a save dialog adds the chosen filter's
    // extension to a name without one.
    QString OpenFileName(const QString& caption, const QString& dir, const QString& filter);
    // selectedFilter, when given, receives the filter the user saved with.
    QString SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter = nullptr);
    // A save dialog for a file the program extends: it does not offer to
    // replace an existing file (the caller says what happens to it).
    QString AppendFileName(const QString& caption, const QString& dir, const QString& filter);
    QString ExistingDirectory(const QString& caption, const QString& dir);
    // Several files at once; an empty list means cancelled.
    QStringList OpenFileNames(const QString& caption, const QString& dir, const QString& filter);

protected:
    // False while a save dialog of AppendFileName is asked for.
    bool ConfirmsReplace() const { return confirmsReplace_; }
    // The dialogs themselves, shown in the start folder or at the proposed
    // path `dir`.
    virtual QString AskOpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    // selectedFilter is never null: it receives the filter the user saved with.
    virtual QString AskSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                                    QString* selectedFilter) = 0;
    virtual QString AskExistingDirectory(const QString& caption, const QString& dir) = 0;
    virtual QStringList AskOpenFileNames(const QString& caption, const QString& dir,
                                         const QString& filter) = 0;

private:
    bool confirmsReplace_ = true;
};

// The service in use: the real dialogs unless a replacement is installed.
TDialogService& DialogService();
// Installs a replacement (nullptr: the real dialogs again); returns the previous replacement.
TDialogService* SetDialogService(TDialogService* service);

// Qt's own texts in the file and input dialogs (labels, the toolkit's
// buttons) speak the program's language: by default the language of the
// text table's offset; a program with a language of its own names it here
// as a locale name ("de", "en", "zh_TW").
void SetDialogLanguage(QString (*localeName)());
// The locale name of a language offset of the text tables (0 German, 10000
// English, 20000 French, 30000 Spanish, 40000 and 50000 Traditional and
// Simplified Chinese).
QString DialogLocaleNameOf(int languageOffset);
// Installs Qt's translation of the current language, none for English.
void FollowDialogLanguage();

// The folders last used in the file dialogs, by kind of file; the programs
// keep them with their settings.
QMap<QString, QString> FileDialogFolders();
void SetFileDialogFolders(const QMap<QString, QString>& folders);
void ClearFileDialogFolders();
// The kind of file of a dialog filter ("*.TXT", "Text (*.txt *.TXT)"): its
// extensions, upper case, joined by "_"; "ALL" when it names none.
QString FileDialogKind(const QString& filter);
// Kind of the folder dialogs.
inline constexpr const char* FolderDialogKind = "FOLDER";
// The extension of a filter's first "*.ext" pattern, without the dot; empty
// when it has none ("*", "*.*").
QString FilterExtension(const QString& filter);
// The name with the filter's extension added when it has none.
QString WithFilterExtension(const QString& fileName, const QString& filter);
