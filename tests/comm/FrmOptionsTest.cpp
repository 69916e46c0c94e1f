/*
 * Checks the options dialog: the proxy box enables or disables its fields and also sets chunked
 * HTTP; the password field is filtered as typed; OK copies the settings into globals, and closing
 * it another way leaves them unchanged.
 */
#include "comm/FrmOptions.h"
#include "comm/KomObj.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class FrmOptionsTest : public ::testing::Test
{
};

TEST_F(FrmOptionsTest, ProxyEnablingRule)
{
    // The dialog reads these globals when it is built, so they are set before it is constructed.
    OptIPProxyUse = true;
    OptIPHTTPChunked = false;
    TFrmOptions dlg(nullptr);
    EXPECT_TRUE(dlg.EditProxyAdresse->isEnabled());
    EXPECT_FALSE(dlg.ChkBoxOptionsHTTPChunked->isChecked());

    // Turning the proxy off disables its fields and checks chunked HTTP; turning it back on leaves
    // chunked unchecked.
    QTest::mouseClick(dlg.ChkBoxOptProxyUse, Qt::LeftButton, {}, QPoint(5, 10));
    for (QWidget* w :
         {static_cast<QWidget*>(dlg.EditProxyAdresse), static_cast<QWidget*>(dlg.EditProxyPort),
          static_cast<QWidget*>(dlg.EditProxyUserName), static_cast<QWidget*>(dlg.EditProxyPassword),
          static_cast<QWidget*>(dlg.EditProxyExceptions), static_cast<QWidget*>(dlg.LblProxyAdresse)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(dlg.ChkBoxOptionsHTTPChunked->isChecked());

    dlg.ChkBoxOptionsHTTPChunked->setChecked(false);
    QTest::mouseClick(dlg.ChkBoxOptProxyUse, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(dlg.EditProxyAdresse->isEnabled());
    EXPECT_FALSE(dlg.ChkBoxOptionsHTTPChunked->isChecked());
}

TEST_F(FrmOptionsTest, PasswordFilterAndEye)
{
    TFrmOptions dlg(nullptr);
    // Typed text is uppercased and non-alphanumerics are dropped, so "ab-12 c" becomes "AB12C"
    // with the cursor at 5.
    QTest::keyClicks(dlg.PasswordEdit, "ab-12 c");
    EXPECT_EQ(dlg.PasswordEdit->text(), "AB12C");
    EXPECT_EQ(dlg.PasswordEdit->cursorPosition(), 5);
    EXPECT_EQ(dlg.PasswordEdit->echoMode(), QLineEdit::Password);
    dlg.SpdButOptionsPasswordEye->click();
    EXPECT_EQ(dlg.PasswordEdit->echoMode(), QLineEdit::Normal);
}

TEST_F(FrmOptionsTest, OkStoresTheSettings)
{
    struct Case
    {
        QString port;
        int stored;
    };
    // Port "0" is stored as 1, an empty port as 8080 and "70000" as 65535.
    for (const Case& c : {Case{"0", 1}, Case{"", 8080}, Case{"70000", 65535}, Case{"3128", 3128}}) {
        TFrmOptions dlg(nullptr);
        // The password is trimmed and stored both as OptIPPassword and as IPPasswordInUse.
        dlg.PasswordEdit->setText(" PW9 ");
        dlg.ChkBoxOptProxyUse->setChecked(true);
        dlg.EditProxyAdresse->setText(" proxy.local ");
        dlg.EditProxyPort->setText(c.port);
        dlg.EditProxyUserName->setText("user");
        dlg.EditProxyPassword->setText("pass");
        dlg.EditProxyExceptions->setText("10.0.0.1");
        dlg.ChkBoxOptionsHTTPChunked->setChecked(false);
        dlg.ButEnde->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(OptIPProxyPort, c.stored) << c.port.toStdString();
    }
    EXPECT_EQ(OptIPPassword, "PW9");
    EXPECT_EQ(IPPasswordInUse, "PW9");
    EXPECT_TRUE(OptIPProxyUse);
    EXPECT_EQ(OptIPProxyAddress, "proxy.local");
    EXPECT_EQ(OptIPProxyUsername, "user");
    EXPECT_EQ(OptIPProxyPassword, "pass");
    EXPECT_EQ(OptIPProxyExceptions, "10.0.0.1");
    EXPECT_FALSE(OptIPHTTPChunked);

    // Closed another way, nothing changes.
    TFrmOptions dlg(nullptr);
    dlg.EditProxyAdresse->setText("other");
    dlg.reject();
    EXPECT_EQ(OptIPProxyAddress, "proxy.local");
}

} // namespace
