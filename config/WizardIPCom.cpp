#include "config/WizardIPCom.h"

TFrmWizardIPCom::TFrmWizardIPCom(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

namespace {
TFrmWizardIPCom* createPlainWizard(QWidget* owner)
{
    return new TFrmWizardIPCom(owner);
}
} // namespace

std::function<TFrmWizardIPCom*(QWidget* owner)> CreateFrmWizardIPCom = createPlainWizard;

void ResetWizardIPComState()
{
    CreateFrmWizardIPCom = createPlainWizard;
}
