/*
 * Builds the instantaneous-value output page. It has a scaling line Y = A * X + B with a unit, and
 * an observer section of two check boxes and a checkable channel list; FollowCheckBox ties each
 * section to the check box that enables it. The observer section is always created, but unless
 * DeviceType28Flag is set it is hidden and the group box is shortened. ShowMore fills the scaling
 * edits and, on those loggers, rebuilds the channel list from the current tree node's owner. It
 * then marks the list and the observer box as shown, so TakeMore can tell which of them the user
 * has changed since.
 */
#include "blocks/measurement/FrameMomwert.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/OutMomwertFunc.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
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
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxMomwert", 0, 0, 600, 330);
    // Each box enables the controls it switches on.
    QCheckBox* scale =
        MakeLangCheckBox(g, "ChkBoxMomwertScaleDisplay", 10, 20, 300, 5956, "Scaling (only for display)");
    FollowCheckBox(scale, {MakeLangLabel(g, "LblMomwertAXB1", 10, 47, 40, 0, "Y  = "),
                           MakeLineEdit(g, "EditMomwertAXB_A", 50, 45, 90, 10),
                           MakeLangLabel(g, "LblMomwertAXB2", 150, 47, 60, 0, "*  X  + "),
                           MakeLineEdit(g, "EditMomwertAXB_B", 210, 45, 90, 10),
                           MakeLangLabel(g, "LblMomwertDimension", 320, 47, 60, 5157, "Unit"),
                           MakeLineEdit(g, "EditMomwertDimension", 380, 45, 90, 10)});
    auto* bevel = MakeControl<QFrame>(g, "BevelMomwert", 10, 90, 580, 2);
    bevel->setFrameShape(QFrame::HLine);
    QCheckBox* observer =
        MakeLangCheckBox(g, "ChkBoxMomHandwert", 10, 100, 400, 6251, "Observer Manual input");
    const QList<QWidget*> observed = {
        MakeLangCheckBox(g, "ChkBoxMomHandCalc", 30, 125, 500, 6252,
                         "Calculate manual input value with scaling"),
        MakeLangCheckBox(g, "ChkBoxMomHandNichtAnzeigen", 30, 150, 500, 6253,
                         "Suppress display of instantaneous value before input"),
        MakeLangLabel(g, "LblMomHandChanToObserve", 30, 177, 300, 6268, "Channels additionally observed"),
        MakeControl<QListWidget>(g, "ChkLstBoxMomHandChanToObserve", 30, 200, 150, 120)};
    FollowCheckBox(observer, observed);
    // A group height of 100 ends below the scaling line at y 45 and cuts off the bevel at y 90 and
    // everything under it; those widgets are also hidden.
    if (!DeviceType28Flag) {
        // The observer belongs to the Korvo loggers' display.
        g->resize(g->width(), 100);
        for (QWidget* w : QList<QWidget*>{bevel, observer} + observed)
            w->hide();
    }
    InitBlockPage(this, g);
    // observed.last() is the QListWidget because it was created last in the list above, and this
    // cast depends on that order.
    auto* list = static_cast<QListWidget*>(observed.last());
    // Checking or unchecking an item emits itemChanged, which is reported as a page change.
    connect(list, &QListWidget::itemChanged, this, [list] { PageAnyParameterChange(list); });
}

// ---- the instantaneous-value output on this page ----

void TOutMomwertFunc::ShowMore(TFuncFrame& page)
{
    ShowNumberEdit(&page, "EditMomwertAXB_A", FaktorA);
    ShowNumberEdit(&page, "EditMomwertAXB_B", OffsetB);
    FindControl<QLineEdit>(&page, "EditMomwertDimension")->setText(FromAnsi(Dimension));
    auto* list = FindControl<QListWidget>(&page, "ChkLstBoxMomHandChanToObserve");
    if (DeviceType28Flag) {
        // The list is cleared first so that a second show does not append the channels again.
        // Without a current node that has an owner, the list stays empty.
        list->clear();
        if (CurrentFuncNode && CurrentFuncNode->Owner())
            for (const auto& [channel, checked] : ObservableChannels(*CurrentFuncNode->Owner())) {
                auto* item = new QListWidgetItem(FromAnsi(channel), list);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            }
    }
    MarkShown({list, FindControl<QCheckBox>(&page, "ChkBoxMomHandwert")});
}

void TOutMomwertFunc::TakeMore(TFuncFrame& page)
{
    FaktorA = float(ShownNumberEdit(&page, "EditMomwertAXB_A", FaktorA, 1.0));
    OffsetB = float(ShownNumberEdit(&page, "EditMomwertAXB_B", OffsetB, 0.0));
    Dimension = ToAnsi(FindControl<QLineEdit>(&page, "EditMomwertDimension")->text());
    // An observer unchecked by the user drops what its boxes still show; one
    // that was off already keeps it, as a flag read from a file that is
    // neither 0 nor 1 (the box shows it off) does.
    if (Handwert == 0) {
        if (ChangedSinceShown(FindControl<QCheckBox>(&page, "ChkBoxMomHandwert"))) {
            HandwertCalc = 0;
            HandMomNichtAnzeigen = 0;
            ChanToObserve.clear();
        }
        return;
    }
    // Observed channels the list lacks (the tree no longer holds them) stay
    // until the list is edited.
    const auto* list = FindControl<QListWidget>(&page, "ChkLstBoxMomHandChanToObserve");
    // If Handwert is neither 0 nor 1, as can happen with a value read from a file, the channel
    // list is left as it was.
    if (Handwert == 1 && ChangedSinceShown(list)) {
        ChanToObserve.clear();
        // The list is rebuilt in list order from the checked items only. Once the list has been
        // edited, unchecked channels and channels missing from the list are dropped.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ChanToObserve += ToAnsi(list->item(i)->text());
    }
}
