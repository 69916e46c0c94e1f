#pragma once
// The options dialog: the IP connection settings (logger password, proxy,
// chunked transfer).
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A logger password edit keeps only digits and letters, upper-cased; the
// caret goes to the end.
void LoggerPasswordEditFilter(QLineEdit* edit);
// The masked logger password edit ("PasswordEdit", 8 characters) with its
// eye button ("SpdButOptionsPasswordEye") to its right.
QLineEdit* MakeLoggerPasswordEdit(QWidget* parent, int x, int y, QToolButton*& eye);
// The eye button: shows or masks the password.
void TogglePasswordEcho(QLineEdit* edit);

class TFrmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmOptions(QWidget* owner);

    QPushButton* ButEnde = nullptr;
    QGroupBox* GrpBoxOptIPConnection = nullptr;
    QLabel* LblOptionsPassword = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QToolButton* SpdButOptionsPasswordEye = nullptr;
    QCheckBox* ChkBoxOptProxyUse = nullptr;
    QLabel* LblProxyAdresse = nullptr;
    QLineEdit* EditProxyAdresse = nullptr;
    QLineEdit* EditProxyPort = nullptr;
    QLabel* LblProxyUserName = nullptr;
    QLineEdit* EditProxyUserName = nullptr;
    QLabel* LblProxyPassword = nullptr;
    QLineEdit* EditProxyPassword = nullptr;
    QLabel* LblProxyExceptions = nullptr;
    QLineEdit* EditProxyExceptions = nullptr;
    QCheckBox* ChkBoxOptionsHTTPChunked = nullptr;

    // Enables the proxy fields while "Proxy" is checked; a click that
    // unchecks it also turns chunked transfer on.
    void ProxyEnablingRule(bool byClick);
    void PasswordEditChange();
    void SpdButOptionsPasswordEyeClick();
    void ButEndeClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
