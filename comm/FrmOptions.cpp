/*
 * Builds the modal options dialog for the IP connection: logger password, proxy address, port,
 * user, password and exceptions, and chunked transfer. The constructor copies the global option
 * values into the controls and wires the signals. ProxyEnablingRule keeps the proxy fields enabled
 * only while "Proxy" is checked. The globals are written back only in ButEndeClick, just before
 * accept, so closing the dialog any other way leaves every option as it was.
 */
#include "comm/FrmOptions.h"

#include "comm/KomObj.h"
#include "comm/WaitPeriod.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Turns an option stored as local 8-bit bytes into text for an edit.
QString Text(const QByteArray& bytes)
{
    return QString::fromLocal8Bit(bytes);
}

// Gives the edit's text with surrounding whitespace removed, as local 8-bit bytes, the form the
// options are stored in.
QByteArray Trimmed(const QLineEdit* edit)
{
    return edit->text().trimmed().toLocal8Bit();
}

} // namespace

TFrmOptions::TFrmOptions(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmOptions");
    setModal(true);
    // The controls sit at absolute coordinates, so the size is fixed. For example, the OK button
    // at x 330 with width 80 ends at 410, inside the 420-pixel width.
    setFixedSize(420, 330);
    SetLangTag(this, 68);
    setProperty("HelpContext", 105);

    GrpBoxOptIPConnection = MakeControl<QGroupBox>(this, "GrpBoxOptIPConnection", 8, 8, 404, 270);
    QWidget* g = GrpBoxOptIPConnection;
    LblOptionsPassword = MakeLangLabel(g, "LblOptionsPassword", 10, 24, 120, 804, QStringLiteral("Password"));
    // Also fills SpdButOptionsPasswordEye through its reference parameter, so the button exists
    // before it is connected below.
    PasswordEdit = MakeLoggerPasswordEdit(g, 140, 22, SpdButOptionsPasswordEye);
    ChkBoxOptProxyUse = MakeControl<QCheckBox>(g, "ChkBoxOptProxyUse", 10, 56, 200, 20);
    ChkBoxOptProxyUse->setText(QStringLiteral("Proxy"));
    LblProxyAdresse = MakeLangLabel(g, "LblProxyAdresse", 10, 84, 380, 0, {});
    EditProxyAdresse = MakeLineEdit(g, "EditProxyAdresse", 10, 104, 280, 30);
    // The last MakeLineEdit argument is the maximum length; a port gets 5 characters.
    EditProxyPort = MakeLineEdit(g, "EditProxyPort", 300, 104, 60, 5);
    LblProxyUserName = MakeLangLabel(g, "LblProxyUserName", 10, 132, 180, 6728, QStringLiteral("User name"));
    EditProxyUserName = MakeLineEdit(g, "EditProxyUserName", 10, 152, 180, 70);
    LblProxyPassword = MakeLangLabel(g, "LblProxyPassword", 200, 132, 180, 5712, QStringLiteral("Password"));
    EditProxyPassword = MakeLineEdit(g, "EditProxyPassword", 200, 152, 180, 70);
    LblProxyExceptions =
        MakeLangLabel(g, "LblProxyExceptions", 10, 180, 380, 6860, QStringLiteral("Proxy exceptions"));
    EditProxyExceptions = MakeLineEdit(g, "EditProxyExceptions", 10, 200, 380, 1024);
    ChkBoxOptionsHTTPChunked = MakeControl<QCheckBox>(g, "ChkBoxOptionsHTTPChunked", 10, 236, 380, 20);
    ChkBoxOptionsHTTPChunked->setText(QStringLiteral("HTTP chunked transfer encoding"));
    ButEnde = MakeControl<QPushButton>(this, "ButEnde", 330, 292, 80, 28);
    ButEnde->setText(QStringLiteral("OK"));
    ButEnde->setDefault(true);

    LangTranslateForm(this);
    setWindowTitle(LangText(68));
    GrpBoxOptIPConnection->setTitle(QStringLiteral(" Korvo - IP - ") + LangText(6805) + u' ');
    LblProxyAdresse->setText(LangText(6850) + QStringLiteral(" / ") + LangText(5053));

    // Copies the current global options into the controls; nothing is stored until OK.
    PasswordEdit->setText(Text(OptIPPassword));
    ChkBoxOptProxyUse->setChecked(OptIPProxyUse);
    EditProxyAdresse->setText(Text(OptIPProxyAddress));
    EditProxyPort->setText(QString::number(OptIPProxyPort));
    EditProxyUserName->setText(Text(OptIPProxyUsername));
    EditProxyPassword->setText(Text(OptIPProxyPassword));
    EditPasswordMask(EditProxyPassword);
    EditProxyExceptions->setText(Text(OptIPProxyExceptions));
    ChkBoxOptionsHTTPChunked->setChecked(OptIPHTTPChunked);
    // With false, this only sets which controls are enabled; the loaded chunked setting is not
    // touched.
    ProxyEnablingRule(false);

    // Lets focus-in events on the proxy password reach eventFilter, which masks the field again.
    EditProxyPassword->installEventFilter(this);
    // textEdited fires only for user edits, not for setText, so the filter's own setText does not
    // call it again.
    connect(PasswordEdit, &QLineEdit::textEdited, this, [this] { PasswordEditChange(); });
    connect(SpdButOptionsPasswordEye, &QToolButton::clicked, this,
            [this] { SpdButOptionsPasswordEyeClick(); });
    // Uses clicked rather than toggled, so setChecked in the constructor does not count as a user
    // click.
    connect(ChkBoxOptProxyUse, &QCheckBox::clicked, this, [this] { ProxyEnablingRule(true); });
    connect(ButEnde, &QPushButton::clicked, this, [this] { ButEndeClick(); });

    // KomObj may be null here; the refresh only happens when it exists.
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
}

void TFrmOptions::ProxyEnablingRule(bool byClick)
{
    const bool on = ChkBoxOptProxyUse->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(LblProxyAdresse), static_cast<QWidget*>(EditProxyAdresse),
                       static_cast<QWidget*>(EditProxyPort), static_cast<QWidget*>(LblProxyUserName),
                       static_cast<QWidget*>(EditProxyUserName), static_cast<QWidget*>(LblProxyPassword),
                       static_cast<QWidget*>(EditProxyPassword), static_cast<QWidget*>(LblProxyExceptions),
                       static_cast<QWidget*>(EditProxyExceptions)})
        w->setEnabled(on);
    // Only a user click that unchecks Proxy forces chunked transfer on. Checking Proxy leaves
    // chunked as it was.
    if (byClick && !on)
        ChkBoxOptionsHTTPChunked->setChecked(true);
}

void LoggerPasswordEditFilter(QLineEdit* edit)
{
    // The text is trimmed first; digits and capitals are kept, and small letters are upper-cased.
    // For example " ab-3Z " becomes "AB3Z".
    QString clean;
    for (QChar c : edit->text().trimmed()) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            clean += c;
        else if (c >= u'a' && c <= u'z')
            clean += c.toUpper();
    }
    // Compares with the untrimmed text, so surrounding spaces alone are enough to trigger setText.
    if (clean != edit->text())
        edit->setText(clean);
    // The caret goes to the end even when the text did not change.
    edit->setCursorPosition(int(clean.size()));
}

void TFrmOptions::PasswordEditChange()
{
    LoggerPasswordEditFilter(PasswordEdit);
}

QLineEdit* MakeLoggerPasswordEdit(QWidget* parent, int x, int y, QToolButton*& eye)
{
    // The edit is 100 pixels wide and takes 8 characters; the eye button sits 4 pixels to its
    // right at x + 104.
    QLineEdit* edit = MakeLineEdit(parent, "PasswordEdit", x, y, 100, 8);
    edit->setEchoMode(QLineEdit::Password);
    eye = MakeControl<QToolButton>(parent, "SpdButOptionsPasswordEye", x + 104, y, 24, 22);
    eye->setAutoRaise(true);
    eye->setText(QStringLiteral("\u25C9"));
    return edit;
}

void TogglePasswordEcho(QLineEdit* edit)
{
    // Any echo mode other than Password switches to Password; Password switches to Normal.
    edit->setEchoMode(edit->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void TFrmOptions::SpdButOptionsPasswordEyeClick()
{
    TogglePasswordEcho(PasswordEdit);
}

bool TFrmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Re-masks the proxy password on each focus-in, then passes the event on so the edit still
    // gets focus.
    if (watched == EditProxyPassword && event->type() == QEvent::FocusIn)
        EditPasswordMask(EditProxyPassword);
    return QDialog::eventFilter(watched, event);
}

void TFrmOptions::ButEndeClick()
{
    // The new password also goes into IPPasswordInUse straight away.
    OptIPPassword = Trimmed(PasswordEdit);
    IPPasswordInUse = OptIPPassword;
    OptIPProxyUse = ChkBoxOptProxyUse->isChecked();
    OptIPProxyAddress = Trimmed(EditProxyAdresse);
    // port keeps 8080 unless EditPortNrCheck changes it through its reference argument; 8080 is
    // also passed as the third argument.
    int port = 8080;
    EditPortNrCheck(EditProxyPort, port, 8080);
    OptIPProxyPort = port;
    OptIPProxyUsername = Trimmed(EditProxyUserName);
    OptIPProxyPassword = Trimmed(EditProxyPassword);
    OptIPProxyExceptions = Trimmed(EditProxyExceptions);
    OptIPHTTPChunked = ChkBoxOptionsHTTPChunked->isChecked();
    // Runs only after every option has been written.
    accept();
}
