// Window titles are the program's captions and nothing else: no display
// name the toolkit would append, one name of the program in every language.
#include "app/FrmLP.h"
#include "app/ProgramStart.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(WindowTitles, TheProgramSetsNoDisplayNameForTheToolkitToAppend)
{
    const QString name = QCoreApplication::applicationName();
    const QString organisation = QCoreApplication::organizationName();
    SetApplicationNames();
    EXPECT_EQ(QCoreApplication::applicationName(), "TAVIK0");
    // Unset, the display name is the application name and titles stay as set.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(ProgramTitle(), "ZAV Data Logger Operating Program") << "plain message boxes still name it";
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setOrganizationName(organisation);
}

TEST(WindowTitles, TheMainWindowNamesTheProgramAlikeInEveryLanguage)
{
    TFrmLP w;
    QStringList titles;
    for (int offset : {0, 10000, 20000, 30000}) {
        LanguageOffset = offset;
        w.SetWindowCaption({});
        titles << w.windowTitle();
        EXPECT_TRUE(titles.last().startsWith("ZAV Data Logger Operating Program - "))
            << offset << " " << titles.last().toStdString();
    }
    titles.removeDuplicates();
    EXPECT_EQ(titles.size(), 1) << titles.join(" | ").toStdString();
}
