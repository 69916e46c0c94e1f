/*
 * Checks the message dialog built by MessageDlgLang in each language. Most tests route it through
 * TQueuedDialogService, which records each request (title, text, button captions, help context)
 * and hands back a queued answer in place of the user's. One test shows the real box and answers
 * it from a timer. The parameterised test feeds recorded requests to SetUpMessageBox and checks
 * every button's caption against the program's texts. LanguageOffset selects the language
 * throughout.
 */
#include "common/MessageDlg.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "support/CaptionWalk.h"
#include "support/QueuedDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageDlgLang, TitlesAndButtonsPerLanguage)
{
    struct Case
    {
        int offset;
        int kind;
        const char* title;
        const char* yes;
        const char* no;
    };
    // Offsets 40000 and -10000 have no words of their own and get the English ones. The title
    // depends on the kind, the button captions on the language.
    const std::vector<Case> cases = {
        {0, mtConfirmation, "Bestätigung", "&Ja", "&Nein"},
        {10000, mtConfirmation, "Confirmation", "&Yes", "&No"},
        {20000, mtConfirmation, "Acquitter", "&Oui", "&Non"},
        {30000, mtConfirmation, "Confirmación", "&Sí", "&No"},
        {40000, mtConfirmation, "Confirmation", "&Yes", "&No"},
        {-10000, mtConfirmation, "Confirmation", "&Yes", "&No"},
        {0, mtError, "Fehler", "&Ja", "&Nein"},
        {20000, mtWarning, "Avertissement", "&Oui", "&Non"},
        {30000, mtInformation, "Información", "&Sí", "&No"},
    };
    for (const Case& c : cases) {
        // Reset before each case so that settings from an earlier case do not carry over.
        ResetProgramState();
        LanguageOffset = c.offset;
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrNo);
        // The answer queued above is what the call returns, so the result shows the request
        // reached the service.
        EXPECT_EQ(MessageDlgLang("text", c.kind, mbYes | mbNo, 12), mrNo);
        ASSERT_EQ(dialogs.Messages.size(), 1);
        const TMessageDlgRequest& r = dialogs.Messages[0];
        EXPECT_EQ(r.Title, QString::fromUtf8(c.title)) << c.offset;
        EXPECT_EQ(r.ButtonCaptions.value(mbYes), QString::fromUtf8(c.yes)) << c.offset;
        EXPECT_EQ(r.ButtonCaptions.value(mbNo), QString::fromUtf8(c.no)) << c.offset;
        EXPECT_EQ(r.ButtonCaptions.size(), 2);
        EXPECT_EQ(r.HelpContext, 12);
        EXPECT_EQ(r.Text, "text");
    }
}

TEST(MessageDlgLang, OtherButtonsAndCustomKind)
{
    LanguageOffset = 30000;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrRetry);
    // mtCustom takes the program's title in place of a kind's word. In Spanish the OK caption
    // stays "&OK", and Help has no accelerator.
    EXPECT_EQ(MessageDlgLang("t", mtCustom, mbOK | mbCancel | mbHelp | mbRetry | mbAbort, 0), mrRetry);
    const TMessageDlgRequest& r = dialogs.Messages.at(0);
    EXPECT_EQ(r.Title, ProgramTitle());
    EXPECT_EQ(r.ButtonCaptions.value(mbOK), "&OK");
    EXPECT_EQ(r.ButtonCaptions.value(mbCancel), "&Cancelar");
    EXPECT_EQ(r.ButtonCaptions.value(mbHelp), "Ayuda");
    // Abort and Retry speak the language too.
    EXPECT_EQ(r.ButtonCaptions.value(mbRetry), "&Reintentar");
    EXPECT_EQ(r.ButtonCaptions.value(mbAbort), "&Anular");
}

// The real box of a short question is wide enough for its title in a
// window manager's bar: the title in a bold face of the box's font beside
// the bar's icon and three buttons, about two lines' height each (the
// English box of 188 pixels showed "Confir...ation").
TEST(MessageDlgReal, BoxIsWideEnoughForItsTitle)
{
    struct Case
    {
        int offset;
        const char* text;
    };
    const Case cases[] = {{10000, "Ignore changes?"}, {0, "Änderungen ignorieren?"}, {20000, "Ignorer?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        LanguageOffset = c.offset;
        QString title;
        int width = 0, needed = 0;
        QTimer user;
        // Fires every 10 ms from the event loop the modal box runs. Once the visible box is the
        // active modal widget, it measures the box, then clicks its first button so that
        // MessageDlgLang returns.
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            title = box->windowTitle();
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // For example, a title 100 pixels wide in a bold face 16 pixels high needs 100 + 8 ×
            // 16 = 228 pixels.
            needed = metrics.horizontalAdvance(title) + 8 * metrics.height();
            box->buttons().value(0)->click();
        });
        user.start(10);
        MessageDlgLang(QString::fromUtf8(c.text), mtConfirmation, mbYes | mbNo, 0);
        EXPECT_EQ(title, MessageDlgWord(TMessageDlgWord::ConfirmationTitle));
        EXPECT_GE(width, needed) << title.toStdString();
    }
}

namespace {
class MessageDlgCaptions : public ::testing::TestWithParam<int>
{
};
} // namespace

// Every button a message dialog can have shows the language's caption from
// the program's texts, none the toolkit's English.
TEST_P(MessageDlgCaptions, EveryButtonInTheLanguage)
{
    LanguageOffset = GetParam();
    // Built from the current table for this language together with KeptCaptionNames; each button's
    // text must be one that it explains.
    const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
    // Shifts one bit at a time from mbYes up to mbClose, so each button flag is tried alone in its
    // own request.
    for (int bit = mbYes; bit <= mbClose; bit <<= 1) {
        SCOPED_TRACE(bit);
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrCancel);
        MessageDlgLang(QStringLiteral("t"), mtConfirmation, bit, 0);
        ASSERT_EQ(dialogs.Messages.size(), 1);
        QMessageBox box;
        SetUpMessageBox(box, dialogs.Messages[0]);
        // No button may keep the toolkit's English standard caption, English offset included.
        EXPECT_EQ(EnglishStandardButtons(&box, LanguageOffset), QStringList());
        for (QAbstractButton* b : box.buttons())
            EXPECT_TRUE(lexicon.Explains(b->text())) << b->text().toStdString();
    }
    // Puts the offset back to German so that later tests in the process start from 0.
    LanguageOffset = 0;
}

INSTANTIATE_TEST_SUITE_P(Languages, MessageDlgCaptions, ::testing::Values(0, 10000, 20000, 30000));
