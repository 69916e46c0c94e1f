#include "app/DataServices.h"

#include <QProgressBar>
#include <QVBoxLayout>

TFrmDataReadStorage* FrmDataReadStorage = nullptr;
TFrmKomDataRead* FrmKomDataRead = nullptr;
std::function<TFrmDataReadStorage*(QWidget*)> CreateFrmDataReadStorage;
std::function<TFrmKomDataRead*(QWidget*)> CreateFrmKomDataRead;
double DataReadPeriodStart = 0;
double DataReadPeriodEnd = 0;

namespace {
void SetPlainDataWindowCreators()
{
    CreateFrmDataReadStorage = CreatePlainOnlineWindow<TFrmDataReadStorage>;
    CreateFrmKomDataRead = CreatePlainOnlineWindow<TFrmKomDataRead>;
}

// Installed before the first window is asked for.
const bool PlainCreatorsSet = (SetPlainDataWindowCreators(), true);
} // namespace

void ResetDataServices()
{
    FrmDataReadStorage = nullptr;
    FrmKomDataRead = nullptr;
    DataReadPeriodStart = 0;
    DataReadPeriodEnd = 0;
    SetPlainDataWindowCreators();
}

TFrmKomDataRead::TFrmKomDataRead(QWidget* owner) : TOnlineOpWindow(owner, "FrmKomDataRead")
{
    auto* column = new QVBoxLayout(this);
    ProgBarDaten = new QProgressBar(this);
    ProgBarDaten->setObjectName("ProgBarDaten");
    ProgBarDaten->setRange(0, 100);
    column->addWidget(ProgBarDaten);
}
