#include "common/DialogService.h"

#include "common/MessageDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
struct ButtonMap
{
    int bit;
    QMessageBox::StandardButton standard;
    int result;
};

// Button bits, the toolkit's buttons and the results they give.
constexpr ButtonMap buttonMap[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::NoButton, mrAll}, // added with a caption of its own
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrNone},
    {mbClose, QMessageBox::Close, mrClose},
};

QMessageBox::Icon IconOfKind(int kind)
{
    switch (kind) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

class TWidgetDialogService final : public TDialogService
{
public:
    int MessageDlg(const TMessageDlgRequest& r) override
    {
        QMessageBox box(IconOfKind(r.Kind), r.Title, r.Text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        // No system menu and no close box: the user answers with a button.
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
        box.setProperty("HelpContext", r.HelpContext);
        QMap<QAbstractButton*, int> results;
        for (const ButtonMap& m : buttonMap) {
            if (!(r.Buttons & m.bit))
                continue;
            QAbstractButton* b = nullptr;
            if (m.standard == QMessageBox::NoButton)
                b = box.addButton(QMessageBox::tr("All"), QMessageBox::YesRole);
            else
                b = box.addButton(m.standard);
            if (r.ButtonCaptions.contains(m.bit))
                b->setText(r.ButtonCaptions.value(m.bit));
            results.insert(b, m.result);
        }
        if (results.isEmpty())
            results.insert(box.addButton(QMessageBox::Ok), mrOk);
        box.exec();
        return results.value(box.clickedButton(), mrCancel);
    }

    void ShowMessage(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        const QString v = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                QLineEdit::Normal, value, &ok);
        if (ok)
            value = v;
        return ok;
    }

    QString OpenFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
    }

    QStringList OpenFileNames(const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, dir, filter);
    }

    QString SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter,
                                            selectedFilter);
    }

    QString ExistingDirectory(const QString& caption, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
    }
};

TDialogService* replacement = nullptr;
} // namespace

TDialogService& DialogService()
{
    static TWidgetDialogService real;
    return replacement ? *replacement : real;
}

TDialogService* SetDialogService(TDialogService* service)
{
    TDialogService* previous = replacement;
    replacement = service;
    return previous;
}
