/*
 * Builds a TMessageDlgRequest and hands it to DialogService, returning that service's result. The
 * title depends on the dialog kind, and only the buttons whose bits are set get captions. Titles
 * and the Yes, No, OK, Cancel and Help captions come from a fixed table with one row per language,
 * chosen by LanguageOffset. The remaining buttons take language texts by id, with their access
 * keys kept.
 */
#include "common/MessageDlg.h"

#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/ProgramState.h"

#include <QGuiApplication>

namespace {
// Fixed words of the message dialog, one row per language: the three
// titles and four captions the callers rely on, as the users know them.
const char16_t* const dialogWords[4][9] = {
    {u"Bestätigung", u"Information", u"Fehler", u"Warnung", u"&Ja", u"&Nein", u"&OK", u"&Abbrechen",
     u"Hilfe"},
    {u"Confirmation", u"Information", u"Error", u"Warning", u"&Yes", u"&No", u"&OK", u"&Cancel", u"Help"},
    {u"Acquitter", u"Information", u"Erreur", u"Avertissement", u"&Oui", u"&Non", u"&OK", u"&Annuler",
     u"Aide"},
    {u"Confirmación", u"Información", u"Error", u"Advertencia", u"&Sí", u"&No", u"&OK", u"&Cancelar",
     u"Ayuda"},
};

// Empty until SetProgramTitle; ProgramTitle then falls back to the application name.
QString programTitle;
} // namespace

void SetProgramTitle(const QString& title)
{
    programTitle = title;
}

QString ProgramTitle()
{
    return programTitle.isEmpty() ? QCoreApplication::applicationName() : programTitle;
}

QString MessageDlgWord(TMessageDlgWord word)
{
    // Offsets 0, 10000, 20000 and 30000 give rows 0 to 3 (German, English, French, Spanish); rows
    // outside that range use English.
    int row = LanguageOffset / 10000;
    if (row < 0 || row > 3)
        row = 1;
    // The enum's order matches the table's columns: four titles, then Yes, No, OK, Cancel and
    // Help.
    return QString::fromUtf16(dialogWords[row][int(word)]);
}

int MessageDlgLang(const QString& text, int kind, int buttons, int helpContext)
{
    TMessageDlgRequest r;
    r.Text = text;
    r.Kind = kind;
    r.Buttons = buttons;
    r.HelpContext = helpContext;
    switch (kind) {
    case mtConfirmation:
        r.Title = MessageDlgWord(TMessageDlgWord::ConfirmationTitle);
        break;
    case mtInformation:
        r.Title = MessageDlgWord(TMessageDlgWord::InformationTitle);
        break;
    case mtError:
        r.Title = MessageDlgWord(TMessageDlgWord::ErrorTitle);
        break;
    case mtWarning:
        r.Title = MessageDlgWord(TMessageDlgWord::WarningTitle);
        break;
    // mtCustom and any unknown kind show the program title.
    default:
        r.Title = ProgramTitle();
        break;
    }
    const std::pair<int, TMessageDlgWord> captions[] = {{mbYes, TMessageDlgWord::Yes},
                                                        {mbNo, TMessageDlgWord::No},
                                                        {mbOK, TMessageDlgWord::OK},
                                                        {mbCancel, TMessageDlgWord::Cancel},
                                                        {mbHelp, TMessageDlgWord::Help}};
    for (const auto& [bit, word] : captions) {
        // Captions are keyed by the button bit itself, so the dialog can match them to its
        // buttons.
        if (buttons & bit)
            r.ButtonCaptions.insert(bit, MessageDlgWord(word));
    }
    // The other buttons speak the program's language too, not the toolkit's
    // English (with their access keys).
    const std::pair<int, int> texts[] = {{mbAbort, 8340}, {mbRetry, 8341},   {mbIgnore, 8342},
                                         {mbAll, 8343},   {mbNoToAll, 8344}, {mbYesToAll, 8345},
                                         {mbClose, 8346}};
    for (const auto& [bit, id] : texts) {
        if (buttons & bit)
            r.ButtonCaptions.insert(bit, LangMenuText(id));
    }
    return DialogService().MessageDlg(r);
}
