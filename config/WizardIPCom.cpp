/*
 * Holds the wizard window's base set-up, the creator hook that resets to empty, and the limit
 * message built from language texts.
 */
#include "config/WizardIPCom.h"

#include "common/LangText.h"
#include "common/MessageDlg.h"

TWizardIPComWindow::TWizardIPComWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    // Closing deletes the window, so callers must not use their pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

std::function<TWizardIPComWindow*(QWidget* owner)> CreateFrmWizardIPCom;

void ResetWizardIPComState()
{
    CreateFrmWizardIPCom = nullptr;
}

void ShowIPLimitReached(int limit, int kindText)
{
    MessageDlgLang(LangText(7100) + QStringLiteral(" (%1 ").arg(limit) + LangText(kindText) + u')', mtError,
                   mbOK, 0);
}
