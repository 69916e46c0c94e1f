#include "blocks/measurement/FrameMomwert.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/OutMomwertFunc.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

const TFrameClassInfo FrameMomwertClass = {"TFrameMomwert", &NewPage<TFrameMomwert>};

TFrameMomwert::TFrameMomwert(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameMomwert");
    GrpBoxMomwert = MakeControl<QGroupBox>(this, "GrpBoxMomwert", 0, 0, 600, 330);
    QGroupBox* g = GrpBoxMomwert;
    ChkBoxMomwertScaleDisplay =
        MakeLangCheckBox(g, "ChkBoxMomwertScaleDisplay", 10, 20, 300, 5956, "Scaling (only for display)");
    LblMomwertAXB1 = MakeLangLabel(g, "LblMomwertAXB1", 10, 47, 40, 0, "Y  = ");
    EditMomwertAXB_A = MakeLineEdit(g, "EditMomwertAXB_A", 50, 45, 90, 10);
    LblMomwertAXB2 = MakeLangLabel(g, "LblMomwertAXB2", 150, 47, 60, 0, "*  X  + ");
    EditMomwertAXB_B = MakeLineEdit(g, "EditMomwertAXB_B", 210, 45, 90, 10);
    LblMomwertDimension = MakeLangLabel(g, "LblMomwertDimension", 320, 47, 60, 5157, "Unit");
    EditMomwertDimension = MakeLineEdit(g, "EditMomwertDimension", 380, 45, 90, 10);
    BevelMomwert = MakeControl<QFrame>(g, "BevelMomwert", 10, 90, 580, 2);
    BevelMomwert->setFrameShape(QFrame::HLine);
    ChkBoxMomHandwert = MakeLangCheckBox(g, "ChkBoxMomHandwert", 10, 100, 400, 6251, "Observer Manual input");
    ChkBoxMomHandCalc = MakeLangCheckBox(g, "ChkBoxMomHandCalc", 30, 125, 500, 6252,
                                         "Calculate manual input value with scaling");
    ChkBoxMomHandNichtAnzeigen = MakeLangCheckBox(g, "ChkBoxMomHandNichtAnzeigen", 30, 150, 500, 6253,
                                                  "Suppress display of instantaneous value before input");
    LblMomHandChanToObserve =
        MakeLangLabel(g, "LblMomHandChanToObserve", 30, 177, 300, 6268, "Channels additionally observed");
    ChkLstBoxMomHandChanToObserve =
        MakeControl<QListWidget>(g, "ChkLstBoxMomHandChanToObserve", 30, 200, 150, 120);
    if (!DeviceType28Flag) {
        // The observer belongs to the Korvo loggers' display.
        g->resize(g->width(), 100);
        for (QWidget* w : std::initializer_list<QWidget*>{BevelMomwert, ChkBoxMomHandwert, ChkBoxMomHandCalc,
                                                          ChkBoxMomHandNichtAnzeigen, LblMomHandChanToObserve,
                                                          ChkLstBoxMomHandChanToObserve})
            w->hide();
    }
    InitBlockPage(this, g);
    connect(ChkBoxMomwertScaleDisplay, &QCheckBox::toggled, this,
            [this] { ChkBoxMomwertScaleDisplayClick(ChkBoxMomwertScaleDisplay); });
    connect(ChkBoxMomHandwert, &QCheckBox::toggled, this,
            [this] { ChkBoxMomHandwertClick(ChkBoxMomHandwert); });
    connect(ChkLstBoxMomHandChanToObserve, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxMomHandChanToObserve); });
    ChkBoxMomwertScaleDisplayClick(nullptr);
    ChkBoxMomHandwertClick(nullptr);
}

void TFrameMomwert::ChkBoxMomwertScaleDisplayClick(QObject* sender)
{
    // A user's click is reported by the page protocol the main window connects.
    Q_UNUSED(sender);
    const bool on = ChkBoxMomwertScaleDisplay->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{LblMomwertAXB1, EditMomwertAXB_A, LblMomwertAXB2, EditMomwertAXB_B,
                                         LblMomwertDimension, EditMomwertDimension})
        w->setEnabled(on);
}

void TFrameMomwert::ChkBoxMomHandwertClick(QObject* sender)
{
    Q_UNUSED(sender);
    const bool on = ChkBoxMomHandwert->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ChkBoxMomHandCalc, ChkBoxMomHandNichtAnzeigen,
                                                      LblMomHandChanToObserve, ChkLstBoxMomHandChanToObserve})
        w->setEnabled(on);
}

// ---- the instantaneous-value output on this page ----

void TOutMomwertFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameMomwert&>(page);
    ShowNumberText(f.EditMomwertAXB_A, FaktorA);
    ShowNumberText(f.EditMomwertAXB_B, OffsetB);
    f.EditMomwertDimension->setText(FromAnsi(Dimension));
    if (DeviceType28Flag) {
        QListWidget* list = f.ChkLstBoxMomHandChanToObserve;
        list->clear();
        if (CurrentFuncNode && CurrentFuncNode->Owner())
            for (const auto& [channel, checked] : ObservableChannels(*CurrentFuncNode->Owner())) {
                auto* item = new QListWidgetItem(FromAnsi(channel), list);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            }
    }
    f.ChkBoxMomwertScaleDisplayClick(nullptr);
    f.ChkBoxMomHandwertClick(nullptr);
}

void TOutMomwertFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameMomwert&>(page);
    FaktorA = float(ShownNumberText(f.EditMomwertAXB_A, FaktorA, 1.0));
    OffsetB = float(ShownNumberText(f.EditMomwertAXB_B, OffsetB, 0.0));
    Dimension = ToAnsi(f.EditMomwertDimension->text());
    if (Handwert == 0) {
        HandwertCalc = 0;
        HandMomNichtAnzeigen = 0;
    }
    ChanToObserve.clear();
    if (Handwert == 1) {
        const QListWidget* list = f.ChkLstBoxMomHandChanToObserve;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ChanToObserve += ToAnsi(list->item(i)->text());
    }
}
