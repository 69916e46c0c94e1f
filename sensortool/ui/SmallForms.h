#pragma once
// Small windows of the sensor tool: the first-start language choice, the
// about box and the wait window with its seconds countdown.
#include "sensortool/model/MainWindowLink.h"

#include <QDialog>

class QButtonGroup;
class QWidget;

// A dialog with a title bar and no system buttons (no minimise, maximise or
// close): the window flags say so, and on X11, where Qt otherwise leaves
// every window-manager function on, so do the window's Motif hints.
void RemoveSystemButtons(QWidget* window);
// The Motif function bits the window manager was given for window; -1 when
// the window has none or does not live on X11.
long SystemButtonFunctions(QWidget* window);

class QLabel;
class QPushButton;
class QTimer;

// Shown once when no language is stored; its texts are fixed because no
// language is known yet. OK sets SensorToolLanguageOffset; the window frees
// itself when closed.
class TLanguageSelectionForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLanguageSelectionForm(QWidget* owner = nullptr);

    QButtonGroup* LanguageRadioGroup = nullptr;
    QPushButton* OKButton = nullptr;

private:
    void OKButtonClick();
};

// The about box: version and copyright of the running program and the
// licence note of the USB libraries; frees itself when closed.
class TInfoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* owner = nullptr);

    QLabel* TitlePanel = nullptr;
    QLabel* Picture = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* VersionValueLabel = nullptr;
    QLabel* CopyrightLabel = nullptr;
    QLabel* CopyrightValueLabel = nullptr;
    QLabel* LicenseLabel = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};

// Non-modal wait window: counts the seconds down on the sensor tool's clock;
// Cancel sets CancelRequested.
class TWaitForm : public QDialog, public TSensorWaitWindow
{
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* owner = nullptr);

    QLabel* TitlePanel = nullptr;
    QLabel* MessageLabel = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* Waittimer = nullptr;

    // TSensorWaitWindow
    void SetCount(int seconds) override { count_ = seconds; }
    void SetMessage(const QString& text) override;
    void SetCaption(const QString& text) override;
    void SetTitle(const QString& text) override;
    void SetCancelCaption(const QString& text) override;
    void StartCountdown() override;
    void ShowWait() override;
    bool Cancelled() const override { return cancelled_; }
    void SetCancelled(bool cancelled) override { cancelled_ = cancelled; }
    void CloseWait() override;

    int Count() const { return count_; }
    void WaittimerTimer();
    void CancelButtonClick();

private:
    // At least 400 by 250 pixels; wider and taller where the caption, title
    // or message need it in the font shown.
    void FitToTexts();
    int count_ = 0;
    bool cancelled_ = false;
};
