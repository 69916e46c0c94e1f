#include "blocks/station/devices/FrameSsUNIGATE.h"

#include "app/MainHelpers.h"
#include "blocks/station/devices/SsUnigateFunc.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/shared/IPListPage.h"
#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

TFuncFrame* createFrameSsUNIGATE(QWidget* owner)
{
    return new TFrameSsUNIGATE(owner);
}

constexpr int RowPitch = 25;
constexpr int HighestTerminal = 255;

bool isKorvo500()
{
    return DeviceType28Flag && Subtype02801Flag;
}

QStringList terminalItems()
{
    QStringList items{"---"};
    for (const QByteArray& line : SplitTextLines(VirtualTerminalNameList()))
        items << FromAnsi(line);
    return items;
}

const QStringList& dataTypeItems()
{
    static const QStringList items{"float (32Bit)", "word (16Bit)"};
    return items;
}

void selectIndex(QComboBox* c, int i)
{
    c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

} // namespace

const TFrameClassInfo FrameSsUNIGATEClass = {"TFrameSsUNIGATE", &createFrameSsUNIGATE};

TFrameSsUNIGATE::TFrameSsUNIGATE(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsUNIGATE");
    resize(600, 350);
    GrpBoxSsUNIGATE = MakeControl<QGroupBox>(this, "GrpBoxSsUNIGATE", 0, 0, 600, 350);
    QWidget* g = GrpBoxSsUNIGATE;
    MakeLangLabel(g, "LblInterface", 10, 22, 120, 6800, "Interface");
    CmbBoxInterface = MakeControl<QComboBox>(g, "CmbBoxInterface", 140, 20, 80, 22);
    CmbBoxInterface->addItems(isKorvo500() ? QStringList{"COM1"} : QStringList{"COM1", "COM2"});
    CmbBoxInterface->setEnabled(!isKorvo500());
    MakeLangLabel(g, "LblValNo1", 10, 52, 120, 5782, "Value no.");
    SpinEditValNo1 = MakeControl<QSpinBox>(g, "SpinEditValNo1", 140, 50, 60, 22);
    SpinEditValNo1->setRange(1, 128);
    MakeLangLabel(g, "LblValDataTyp1", 210, 52, 80, 7352, "Data type");
    CmbBoxValDataTyp1 = MakeControl<QComboBox>(g, "CmbBoxValDataTyp1", 290, 50, 120, 22);
    CmbBoxValDataTyp1->addItems(dataTypeItems());

    ButPlus = MakeControl<QPushButton>(g, "ButPlus", 10, 84, 25, 22);
    ButPlus->setText("+");
    MakeLangLabel(g, "LblValNoX", 45, 86, 80, 5782, "Value no.");
    MakeLangLabel(g, "LblVKlX", 130, 86, 150, 5794, "Virtual Terminal ID");
    MakeLangLabel(g, "LblValDataTypX", 290, 86, 100, 7352, "Data type");
    ScrollBoxValVKl = MakeControl<QScrollArea>(g, "ScrollBoxValVKl", 10, 108, 430, 232);
    rowsHost_ = new QWidget;
    rowsHost_->resize(410, RowPitch + 5);
    ScrollBoxValVKl->setWidget(rowsHost_);
    SpinEditValNo2 = MakeControl<QSpinBox>(rowsHost_, "SpinEditValNo2", 35, 2, 60, 22);
    SpinEditValNo2->setRange(1, 128);
    SpinEditValNo2->setValue(2);
    CmbBoxVKlValNo2 = MakeControl<QComboBox>(rowsHost_, "CmbBoxVKlValNo2", 120, 2, 80, 22);
    CmbBoxVKlValNo2->addItems(terminalItems());
    CmbBoxValDataTyp2 = MakeControl<QComboBox>(rowsHost_, "CmbBoxValDataTyp2", 280, 2, 120, 22);
    CmbBoxValDataTyp2->addItems(dataTypeItems());
    ValVKlArray = {TUnigateRow{SpinEditValNo2, CmbBoxVKlValNo2, CmbBoxValDataTyp2}};

    TimerShowall = new QTimer(this);
    TimerShowall->setObjectName("TimerShowall");
    TimerShowall->setInterval(500);
    TimerShowall->setSingleShot(true);

    LangTranslateForm(this);
    if (SystemGroupBox)
        move(SystemGroupBox->x(), SystemGroupBox->y());
    if (CurrentFuncNode && CurrentFuncNode->Data())
        GrpBoxSsUNIGATE->setTitle(FromAnsi(" " + CurrentFuncNode->Data()->TypText + " "));
    TimerShowall->start();

    // The main window connects the page protocol for the named controls;
    // the terminal lists and the added rows report here.
    connect(TimerShowall, &QTimer::timeout, this, [this] { TimerShowallTimer(); });
    connect(ButPlus, &QPushButton::clicked, this, [this] { ButPlusClick(); });
    connect(CmbBoxVKlValNo2, &QComboBox::activated, this, [this] { CmbBoxVKlValNo2Change(CmbBoxVKlValNo2); });
}

int TFrameSsUNIGATE::RowTerminal(const TUnigateRow& row)
{
    return std::max(0, row.CmbBoxVKlValNo->currentIndex());
}

void TFrameSsUNIGATE::AddUnigateRow()
{
    const int i = int(ValVKlArray.size());
    auto place = [i](QWidget* w, const QWidget* first) {
        w->setGeometry(first->x(), first->y() + RowPitch * i, first->width(), first->height());
    };
    TUnigateRow row;
    row.SpinEditValNo = new QSpinBox(rowsHost_);
    place(row.SpinEditValNo, SpinEditValNo2);
    row.SpinEditValNo->setRange(1, UnigateEntries);
    row.CmbBoxVKlValNo = new QComboBox(rowsHost_);
    place(row.CmbBoxVKlValNo, CmbBoxVKlValNo2);
    row.CmbBoxVKlValNo->addItems(terminalItems());
    row.CmbBoxVKlValNo->setCurrentIndex(0);
    row.CmbBoxValDataTyp = new QComboBox(rowsHost_);
    place(row.CmbBoxValDataTyp, CmbBoxValDataTyp2);
    row.CmbBoxValDataTyp->addItems(dataTypeItems());
    row.CmbBoxValDataTyp->setCurrentIndex(0);
    QSpinBox* spin = row.SpinEditValNo;
    QComboBox* list = row.CmbBoxVKlValNo;
    connect(spin, &QSpinBox::valueChanged, this, [spin] { PageAnyParameterChange(spin); });
    connect(list, &QComboBox::activated, this, [this, list] { CmbBoxVKlValNo2Change(list); });
    ValVKlArray.append(row);
    rowsHost_->resize(rowsHost_->width(), SpinEditValNo2->y() + RowPitch * (i + 1) + 5);
    for (QWidget* w :
         std::initializer_list<QWidget*>{row.SpinEditValNo, row.CmbBoxVKlValNo, row.CmbBoxValDataTyp})
        w->show();
}

void TFrameSsUNIGATE::RemoveAddedRows()
{
    while (ValVKlArray.size() > 1) {
        const TUnigateRow last = ValVKlArray.takeLast();
        delete last.SpinEditValNo;
        delete last.CmbBoxVKlValNo;
        delete last.CmbBoxValDataTyp;
    }
    rowsHost_->resize(rowsHost_->width(), RowPitch + 5);
    ButPlus->setEnabled(true);
}

void TFrameSsUNIGATE::ButPlusClick()
{
    if (ValVKlArray.size() >= UnigateEntries) {
        ButPlus->setEnabled(false);
        return;
    }
    const int previous = ValVKlArray.last().SpinEditValNo->value();
    AddUnigateRow();
    TUnigateRow& row = ValVKlArray.last();
    row.SpinEditValNo->setValue(std::min(previous + 1, UnigateEntries));
    row.CmbBoxVKlValNo->setCurrentIndex(1);
    CmbBoxVKlValNo2Change(row.CmbBoxVKlValNo);
    if (ValVKlArray.size() >= UnigateEntries)
        ButPlus->setEnabled(false);
    row.SpinEditValNo->setFocus();
}

void TFrameSsUNIGATE::CmbBoxVKlValNo2Change(QObject* sender)
{
    PageAnyParameterChange(sender);
    int rowIndex = -1;
    for (int i = 0; i < ValVKlArray.size(); ++i)
        if (ValVKlArray[i].CmbBoxVKlValNo == sender)
            rowIndex = i;
    if (rowIndex < 0)
        return;
    const int chosen = RowTerminal(ValVKlArray[rowIndex]);
    if (chosen == 0)
        return;
    QComboBox* list = ValVKlArray[rowIndex].CmbBoxVKlValNo;
    const int highest = std::min(HighestTerminal, list->count() - 1);
    std::vector<bool> taken(size_t(highest) + 1, false);
    for (int i = 0; i < ValVKlArray.size(); ++i)
        if (const int t = RowTerminal(ValVKlArray[i]); i != rowIndex && t <= highest)
            taken[size_t(t)] = true;
    list->setCurrentIndex(FirstFreeTerminal(chosen, taken));
}

void TFrameSsUNIGATE::TimerShowallTimer()
{
    TimerShowall->stop();
    showallDone_ = true;
    RedisplayCurrentBlock();
}

// ---- the gateway input on this page ----

void TSsUnigateFunc::DispParams()
{
    auto* f = PageOf<TFrameSsUNIGATE>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    selectIndex(f->CmbBoxInterface, isKorvo500() ? 0 : InterfaceInstanzNr - 1);
    ShowSpinValue(f->SpinEditValNo1, ValueNr1);
    selectIndex(f->CmbBoxValDataTyp1, ValDataTyp1);
    f->SpinEditValNo2->setValue(ValueNrX[0]);
    selectIndex(f->CmbBoxVKlValNo2, VKlemmeNrX[0]);
    selectIndex(f->CmbBoxValDataTyp2, ValDataTypX[0]);
    f->RemoveAddedRows();
    if (f->ShowallDone()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        f->setUpdatesEnabled(false);
        for (int i = 1; i < UnigateEntries && ValueNrX[size_t(i)] != 0; ++i) {
            f->AddUnigateRow();
            const TUnigateRow& row = f->ValVKlArray.last();
            row.SpinEditValNo->setValue(ValueNrX[size_t(i)]);
            selectIndex(row.CmbBoxVKlValNo, VKlemmeNrX[size_t(i)]);
            selectIndex(row.CmbBoxValDataTyp, ValDataTypX[size_t(i)]);
        }
        f->ButPlus->setEnabled(f->ValVKlArray.size() < UnigateEntries);
        f->setUpdatesEnabled(true);
        f->update();
        QApplication::restoreOverrideCursor();
    }
    PageRestoreParamsChanged(true);
}

void TSsUnigateFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsUNIGATE&>(page);
    // Until the rows are built the page holds not all entries.
    if (!f.ShowallDone())
        return;
    if (f.CmbBoxInterface->currentIndex() >= 0)
        InterfaceInstanzNr = f.CmbBoxInterface->currentIndex() + 1;
    ValueNr1 = ShownSpinValue(f.SpinEditValNo1, ValueNr1);
    if (f.CmbBoxValDataTyp1->currentIndex() >= 0)
        ValDataTyp1 = f.CmbBoxValDataTyp1->currentIndex();
    ClearEntries();
    size_t k = 0;
    for (const TUnigateRow& row : f.ValVKlArray) {
        const int terminal = TFrameSsUNIGATE::RowTerminal(row);
        if (terminal == 0 || k >= size_t(UnigateEntries))
            continue;
        ValueNrX[k] = row.SpinEditValNo->value();
        VKlemmeNrX[k] = terminal;
        ValDataTypX[k] = std::max(0, row.CmbBoxValDataTyp->currentIndex());
        ++k;
    }
}

void TSsUnigateFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    SetSelectedNodeCaption(this, Caption());
}
