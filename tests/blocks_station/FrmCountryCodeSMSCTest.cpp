// The GSM number pick window, driven as the user would: the pick it makes
// and what it does to the caller's edit.
#include "blocks/station/ports/FrmCountryCodeSMSC.h"
#include "common/ProgramState.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the pick on the edit and plays the user at the window once it shows.
void pick(QLineEdit& edit, const std::function<void(TFrmCountryCodeSMSC&)>& user)
{
    // The pick runs while its window is up, so a 5 ms timer looks for the modal form and plays the
    // user once. acted guards against a second run and proves the form was reached.
    bool acted = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TFrmCountryCodeSMSC*>(QApplication::activeModalWidget());
        if (acted || !form || !form->isVisible())
            return;
        acted = true;
        user(*form);
    });
    poll.start();
    CountryCodeSMSCPick(&edit);
    EXPECT_TRUE(acted);
}

void chooseOperator(TFrmCountryCodeSMSC& f, const QString& name)
{
    // Operators are matched by the start of their text. An absent name fails the test before
    // anything is clicked.
    const int i = f.CmbBoxSMSOperator->findText(name, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << name.toStdString();
    f.CmbBoxSMSOperator->setCurrentIndex(i);
    f.ButOperatorOK->click();
}

void insertCountry(TFrmCountryCodeSMSC& f, const QString& name)
{
    // The appended space makes the name match only as a whole word at the start of an entry.
    const int i = f.CmbBoxCountryCode->findText(name + ' ', Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << name.toStdString();
    f.CmbBoxCountryCode->setCurrentIndex(i);
    f.ButInsert->click();
}

TEST(FrmCountryCodeSMSC, AnOperatorReplacesTheNumber)
{
    QLineEdit edit("0171 555");
    pick(edit, [](TFrmCountryCodeSMSC& f) { chooseOperator(f, "Vodafone Germany"); });
    // Choosing an operator replaces the whole number in the edit.
    EXPECT_EQ(edit.text(), "+491722270333");
}

TEST(FrmCountryCodeSMSC, ACountryCodeGoesInFront)
{
    const struct
    {
        const char* before;
        const char* after;
    } cases[] = {{"", "+49 "}, {"0171 1234567", "+49171 1234567"}, {"171 1234567", "+49 171 1234567"}};
    for (const auto& c : cases) {
        QLineEdit edit(c.before);
        pick(edit, [](TFrmCountryCodeSMSC& f) { insertCountry(f, "Germany"); });
        EXPECT_EQ(edit.text(), c.after) << c.before;
    }
}

TEST(FrmCountryCodeSMSC, NoOperatorAndCancelChangeNothing)
{
    QLineEdit edit("+43 664");
    pick(edit, [](TFrmCountryCodeSMSC& f) {
        // " ---" is the entry with no operator. OK on it, and Cancel after a choice, both leave
        // the edit as it was.
        EXPECT_EQ(f.CmbBoxSMSOperator->currentText(), " ---");
        f.ButOperatorOK->click();
    });
    EXPECT_EQ(edit.text(), "+43 664");
    pick(edit, [](TFrmCountryCodeSMSC& f) {
        f.CmbBoxSMSOperator->setCurrentIndex(1);
        f.ButBreak->click();
    });
    EXPECT_EQ(edit.text(), "+43 664");
}

TEST(FrmCountryCodeSMSC, TheWindowOpensOnTheCountryOfTheTexts)
{
    const struct
    {
        int offset;
        const char* country;
        const char* groupCaption;
    } cases[] = {{10000, "United Kingdom", " Country code "},
                 {0, "Germany", " Landesvorwahl "},
                 {30000, "Spain", " Country code "}};
    for (const auto& c : cases) {
        // LanguageOffset picks both the preselected country and the group caption. The title and
        // the 30 operator entries stay the same in each case.
        LanguageOffset = c.offset;
        TFrmCountryCodeSMSC f;
        EXPECT_TRUE(f.CmbBoxCountryCode->currentText().startsWith(c.country)) << c.offset;
        EXPECT_EQ(f.windowTitle(), "GSM Modem");
        EXPECT_EQ(f.GroupBoxCountryCode->title(), c.groupCaption);
        EXPECT_EQ(f.CmbBoxSMSOperator->count(), 30);
    }
}

} // namespace
