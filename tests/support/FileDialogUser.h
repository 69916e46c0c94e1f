#pragma once
// The user at one of the program's own file dialogs: reads the captions of
// its buttons and leaves it with Cancel.
#include "support/WhenReady.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QStringList>

// A language offset and the caption of Cancel in Qt's translation of it.
struct TDialogLanguage
{
    int offset;
    const char* cancel;
};
inline constexpr TDialogLanguage DialogLanguages[] = {
    {0, "Abbrechen"}, {20000, "Annuler"}, {30000, "Cancelar"}, {10000, "Cancel"}};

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
