#pragma once
// The user at one of the program's own file dialogs: reads the captions of
// its buttons and leaves it with Cancel.
#include "support/WhenReady.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QStringList>

// `buttons` receives the button captions (without "&") of the next shown file dialog.
inline void CancelNextFileDialog(QObject& context, QStringList& buttons)
{
    WhenReady(context, [&buttons] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            auto* box = dialog && dialog->isVisible() ? dialog->findChild<QDialogButtonBox*>() : nullptr;
            if (!box)
                continue;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove(u'&');
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::RejectRole) {
                    b->click();
                    return true;
                }
        }
        return false;
    });
}
