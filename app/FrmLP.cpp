#include "app/FrmLP.h"

#include <QAction>
#include <QPushButton>

#include "app/MainHelpers.h"
#include "config/CoreGroupBoxes.h"
#include "config/EngineeringUnits.h"
#include "config/SystemFunc.h"
#include "config/SystemPage.h"
#include "config/TemplateFunc.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QStatusBar>

TFrmLP* FrmLP = nullptr;

namespace {
// The one template writer and reader, as long as the main window lives.
std::unique_ptr<TTemplateFunc> templateFunc;
} // namespace

TFrmLP::TFrmLP(QWidget* parent) : TFrmLPBase(parent)
{
    setObjectName("FrmLP");
    setWindowTitle("TAVIK0");
    resize(1000, 700);
    statusBar();
    FrmLP = this;
    // The station edits on the station group box.
    BuildSystemGroupBox(GrpBoxSystem);
    SystemGroupBox = GrpBoxSystem;
    templateFunc = std::make_unique<TTemplateFunc>();
    TemplateFuncObj = templateFunc.get();
    FormCreate();
    connect(Ctl<QPushButton>("ButEinlesen"), &QPushButton::clicked, this, [this] { ButEinlesenClick(); });
    connect(Ctl<QAction>("MnuEinlesen"), &QAction::triggered, this, [this] { ButEinlesenClick(); });
    connect(Ctl<QPushButton>("ButParametrieren"), &QPushButton::clicked, this,
            [this] { ButParametrierenClick(); });
    connect(Ctl<QAction>("MnuParamentrieren"), &QAction::triggered, this,
            [this] { ButParametrierenClick(); });
}

TFrmLP::~TFrmLP()
{
    if (SystemGroupBox == GrpBoxSystem)
        SystemGroupBox = nullptr;
    if (TemplateFuncObj == templateFunc.get()) {
        TemplateFuncObj = nullptr;
        templateFunc.reset();
    }
    FreeEngineeringUnits();
    if (FrmLP == this)
        FrmLP = nullptr;
}

void TFrmLP::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
}

void TFrmLP::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

bool TFrmLP::IsSensorFuncTyp(int typ, const TFuncObj* block, int mode) const
{
    return ::IsSensorFuncTyp(typ, block, mode);
}
