// The language offset follows the user's locale. The locale is read from the
// environment when the program starts, so each case runs the test
// executable again with its own LANG.
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "support/ChildTestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

// Disabled so an ordinary run skips it; the parent starts it on its own by filter, and it prints
// the offset LangInitOffset derived from the child's environment behind a marker the parent looks
// for.
TEST(LangInitOffsetChild, DISABLED_Report)
{
    LangInitOffset();
    std::printf("@@OFFSET %d\n", LanguageOffset);
}

TEST(LangInitOffset, FollowsTheUsersLanguage)
{
    struct Case
    {
        const char* lang;
        int offset;
    };
    // German locales give 0, French 20000, Spanish 30000, and every other one, "C" included,
    // 10000.
    const std::vector<Case> cases = {
        {"de_DE.UTF-8", 0},     {"de_AT.UTF-8", 0},     {"fr_FR.UTF-8", 20000}, {"fr_CA.UTF-8", 20000},
        {"es_ES.UTF-8", 30000}, {"es_MX.UTF-8", 30000}, {"en_GB.UTF-8", 10000}, {"it_IT.UTF-8", 10000},
        {"ru_RU.UTF-8", 10000}, {"C", 10000},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = ChildTestEnvironment();
        // These three usually take precedence over LANG, so they are dropped to let LANG alone
        // decide the locale.
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        env.remove("LANGUAGE");
        env.insert("LANG", c.lang);
        QProcess p;
        p.setProcessEnvironment(env);
        // Runs this same executable with only the disabled reporting test enabled, so the locale
        // is read afresh at the child's start.
        p.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=LangInitOffsetChild.DISABLED_Report"});
        ASSERT_TRUE(p.waitForFinished(30000)) << c.lang;
        const QByteArray out = p.readAllStandardOutput();
        const qsizetype at = out.indexOf("@@OFFSET ");
        ASSERT_GE(at, 0) << c.lang << ": " << out.toStdString();
        // Reads the digits between the nine-character marker and the line's end, e.g. "@@OFFSET
        // 20000\n" gives 20000.
        const int offset = out.mid(at + 9, out.indexOf('\n', at) - at - 9).toInt();
        EXPECT_EQ(offset, c.offset) << c.lang;
    }
}
