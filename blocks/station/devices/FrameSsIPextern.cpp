#include "blocks/station/devices/FrameSsIPextern.h"

#include "app/MainHelpers.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/IPListRows.h"
#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <vector>

namespace {

constexpr int RowPitch = 25;

TFuncFrame* createFrameSsIPextern(QWidget* owner)
{
    return new TFrameSsIPextern(owner);
}

// The hourglass while the rows are built.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

void fillRow(const TMsSsNrVKlValid& r, const QByteArray& id, int32_t terminal, int32_t validity)
{
    SetEditBytes(r.EditExtMsNr, id.left(IPexternStationLen));
    SetEditBytes(r.EditExtSsNr, id.mid(IPexternStationLen, IPexternChannelLen));
    SelectListItem(r.CmbBoxVKlValNr, terminal);
    r.SpinEditValidity->setValue(validity);
}

} // namespace

const TFrameClassInfo FrameSsIPexternClass = {"TFrameSsIPextern", &createFrameSsIPextern};

TFrameSsIPextern::TFrameSsIPextern(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsIPextern");
    resize(560, 330);
    GrpBoxSsIPextern = MakeControl<QGroupBox>(this, "GrpBoxSsIPextern", 0, 0, 560, 330);
    QWidget* g = GrpBoxSsIPextern;
    MakeLangLabel(g, "LblDevice", 10, 27, 150, 7312, "External IP Device");
    CmbBoxDevice = MakeItemCombo(g, "CmbBoxDevice", 165, 25, 250);
    MakeLangLabel(g, "LblProtocol", 10, 57, 150, 7370, "Protocol");
    CmbBoxProtocol = MakeItemCombo(g, "CmbBoxProtocol", 165, 55, 120, {" ---", "ZAV-QYS"});
    MakeLangLabel(g, "LblLagTime", 10, 87, 150, 5955, "Lag time [s]");
    SpinEditLagTime = MakeRangeSpin(g, "SpinEditLagTime", 165, 85, 0, 99);
    ButPlus = MakeControl<QPushButton>(g, "ButPlus", 10, 120, 25, 22);
    ButPlus->setText("+");
    MakeLangLabel(g, "LblExtMsSsNr", 40, 122, 170, 0, "Number  Station / Channel");
    MakeLangLabel(g, "LblVirtKlemme", 215, 122, 130, 5794, "Virtual Terminal ID");
    MakeLangLabel(g, "LblValidity", 350, 122, 150, 7388, "Validity period [s]");
    ScrollBoxValues = MakeControl<QScrollArea>(g, "ScrollBoxValues", 10, 145, 540, 175);
    rowsHost_ = new QWidget;
    rowsHost_->resize(515, RowPitch + 5);
    ScrollBoxValues->setWidget(rowsHost_);
    EditExtMsNr1 = MakeLineEdit(rowsHost_, "EditExtMsNr1", 30, 2, 95, IPexternStationLen);
    MakeLangLabel(rowsHost_, "LblSlash1", 128, 4, 8, 0, "/");
    EditExtSsNr1 = MakeLineEdit(rowsHost_, "EditExtSsNr1", 138, 2, 50, IPexternChannelLen);
    CmbBoxVKlValNr1 = MakeItemCombo(rowsHost_, "CmbBoxVKlValNr1", 205, 2, 80, {"---"});
    for (const QByteArray& name : SplitTextLines(VirtualTerminalNameList()))
        CmbBoxVKlValNr1->addItem(FromAnsi(name));
    CmbBoxVKlValNr1->setCurrentIndex(0);
    SpinEditValidity1 = MakeRangeSpin(rowsHost_, "SpinEditValidity1", 340, 2, 0, 172800);
    SpinEditValidity1->resize(90, SpinEditValidity1->height());
    SpinEditValidity1->setSingleStep(10);
    MsSsNrVKlValidArray = {{EditExtMsNr1, EditExtSsNr1, CmbBoxVKlValNr1, SpinEditValidity1}};

    TimerShowall = new QTimer(this);
    TimerShowall->setObjectName("TimerShowall");
    TimerShowall->setSingleShot(true);
    TimerShowall->setInterval(500);

    LangTranslateForm(this);
    findChild<QLabel*>("LblExtMsSsNr")
        ->setText(LangText(501) + "  " + LangText(131) + " / " + LangText(5721));
    if (SystemGroupBox)
        setGeometry(SystemGroupBox->x(), SystemGroupBox->y(), SystemGroupBox->width(), height());
    GrpBoxSsIPextern->resize(width(), GrpBoxSsIPextern->height());
    if (CurrentFuncObj)
        GrpBoxSsIPextern->setTitle(FromAnsi(" " + CurrentFuncObj->TypText + " "));

    // The main window connects the page protocol when it shows the page;
    // the rows added later report their changes themselves.
    connect(TimerShowall, &QTimer::timeout, this, [this] { TimerShowallTimer(); });
    connect(ButPlus, &QPushButton::clicked, this, [this] { ButPlusClick(); });
    for (QLineEdit* e : {EditExtMsNr1, EditExtSsNr1})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { EditExtMsSsNr1Exit(e); });
    connect(CmbBoxVKlValNr1, &QComboBox::activated, this, [this] { CmbBoxVKlValNr1Change(CmbBoxVKlValNr1); });
    TimerShowall->start();
}

bool TFrameSsIPextern::RowsComplete() const
{
    return !TimerShowall->isActive();
}

void TFrameSsIPextern::AddValueRow()
{
    const int i = MsSsNrVKlValidArray.size();
    const int dy = RowPitch * i;
    auto place = [dy](QWidget* w, const QWidget* model) {
        w->setGeometry(model->x(), model->y() + dy, model->width(), model->height());
        w->show();
    };
    TMsSsNrVKlValid r;
    r.EditExtMsNr = new QLineEdit(rowsHost_);
    r.EditExtMsNr->setMaxLength(IPexternStationLen);
    place(r.EditExtMsNr, EditExtMsNr1);
    r.EditExtSsNr = new QLineEdit(rowsHost_);
    r.EditExtSsNr->setMaxLength(IPexternChannelLen);
    place(r.EditExtSsNr, EditExtSsNr1);
    r.CmbBoxVKlValNr = new QComboBox(rowsHost_);
    for (int k = 0; k < CmbBoxVKlValNr1->count(); ++k)
        r.CmbBoxVKlValNr->addItem(CmbBoxVKlValNr1->itemText(k));
    r.CmbBoxVKlValNr->setCurrentIndex(0);
    place(r.CmbBoxVKlValNr, CmbBoxVKlValNr1);
    r.SpinEditValidity = new QSpinBox(rowsHost_);
    r.SpinEditValidity->setRange(SpinEditValidity1->minimum(), SpinEditValidity1->maximum());
    r.SpinEditValidity->setSingleStep(SpinEditValidity1->singleStep());
    place(r.SpinEditValidity, SpinEditValidity1);

    for (QLineEdit* e : {r.EditExtMsNr, r.EditExtSsNr})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { EditExtMsSsNr1Exit(e); });
    QComboBox* combo = r.CmbBoxVKlValNr;
    connect(combo, &QComboBox::activated, this, [this, combo] { CmbBoxVKlValNr1Change(combo); });
    // A changed validity alone is an edit like any other.
    QSpinBox* spin = r.SpinEditValidity;
    connect(spin, &QSpinBox::valueChanged, this, [spin] { PageAnyParameterChange(spin); });
    MsSsNrVKlValidArray.append(r);
    rowsHost_->resize(rowsHost_->width(), EditExtMsNr1->y() + RowPitch * (i + 1) + 5);
}

void TFrameSsIPextern::RemoveAddedRows()
{
    while (MsSsNrVKlValidArray.size() > 1) {
        const TMsSsNrVKlValid r = MsSsNrVKlValidArray.takeLast();
        delete r.EditExtMsNr;
        delete r.EditExtSsNr;
        delete r.CmbBoxVKlValNr;
        delete r.SpinEditValidity;
    }
    rowsHost_->resize(rowsHost_->width(), RowPitch + 5);
    ButPlus->setEnabled(true);
}

void TFrameSsIPextern::ButPlusClick()
{
    if (MsSsNrVKlValidArray.size() >= IPexternEntries) {
        ButPlus->setEnabled(false);
        return;
    }
    PageAnyParameterChange(ButPlus);
    const TMsSsNrVKlValid previous = MsSsNrVKlValidArray.last();
    AddValueRow();
    const TMsSsNrVKlValid& r = MsSsNrVKlValidArray.last();
    r.EditExtMsNr->setText(previous.EditExtMsNr->text());
    r.EditExtSsNr->setText(previous.EditExtSsNr->text());
    r.CmbBoxVKlValNr->setCurrentIndex(1);
    CmbBoxVKlValNr1Change(r.CmbBoxVKlValNr);
    if (MsSsNrVKlValidArray.size() >= IPexternEntries)
        ButPlus->setEnabled(false);
    r.EditExtSsNr->setFocus();
}

void TFrameSsIPextern::EditExtMsSsNr1Exit(QLineEdit* edit)
{
    PageAnyParameterChange(edit);
    const int n = edit->maxLength() == IPexternChannelLen ? IPexternChannelLen : IPexternStationLen;
    const QByteArray text = TrimBytes(EditBytes(edit));
    const QByteArray cleared(n, '0');
    const QByteArray shown = text.isEmpty() || text == cleared ? QByteArray() : SanitizeStationID(text, n);
    if (shown != EditBytes(edit))
        SetEditBytes(edit, shown);
}

void TFrameSsIPextern::CmbBoxVKlValNr1Change(QComboBox* combo)
{
    PageAnyParameterChange(combo);
    const int chosen = combo->currentIndex();
    if (chosen <= 0)
        return;
    std::vector<bool> used(size_t(combo->count()), false);
    used[0] = true;
    for (const TMsSsNrVKlValid& r : MsSsNrVKlValidArray)
        if (r.CmbBoxVKlValNr != combo && r.CmbBoxVKlValNr->currentIndex() > 0)
            used[size_t(r.CmbBoxVKlValNr->currentIndex())] = true;
    combo->setCurrentIndex(FirstFreeTerminal(chosen, used));
}

void TFrameSsIPextern::TimerShowallTimer()
{
    TimerShowall->stop();
    RedisplayCurrentBlock();
}

// ---- the external IP input on this page ----

void TSsIPexternFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsIPextern&>(page);
    f.GrpBoxSsIPextern->setTitle(FromAnsi(" " + TypText + " "));
    ShowIPListChoice(f.CmbBoxDevice, IPExternDevNames, DeviceName, DeviceInstanzNr);
    SelectListItem(f.CmbBoxProtocol, Protocol);
    ShowSpinValue(f.SpinEditLagTime, LagTime);

    f.RemoveAddedRows();
    const TMsSsNrVKlValid& first = f.MsSsNrVKlValidArray.first();
    if (ExtMsSsNrX[0].isEmpty()) {
        fillRow(first, QByteArray(), 0, 0);
        return;
    }
    fillRow(first, ExtMsSsNrX[0], VKlemmeNrX[0], ValidityX[0]);
    if (!f.RowsComplete())
        return;
    const BusyCursor busy;
    for (int i = 1; i < IPexternEntries; ++i) {
        const auto k = size_t(i);
        if (ExtMsSsNrX[k].isEmpty() || VKlemmeNrX[k] == 0)
            break;
        f.AddValueRow();
        fillRow(f.MsSsNrVKlValidArray.last(), ExtMsSsNrX[k], VKlemmeNrX[k], ValidityX[k]);
    }
    f.ButPlus->setEnabled(f.MsSsNrVKlValidArray.size() < IPexternEntries);
}

void TSsIPexternFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsIPextern&>(page);
    // A page left before its rows were built holds only part of the list.
    if (!f.RowsComplete())
        return;
    if (const int device = f.CmbBoxDevice->currentIndex(); device >= 0) {
        DeviceInstanzNr = device + 1;
        DeviceName = ToAnsi(f.CmbBoxDevice->currentText());
    }
    Protocol = SelectedListItem(f.CmbBoxProtocol, Protocol);
    LagTime = ShownSpinValue(f.SpinEditLagTime, LagTime);
    ClearEntries();
    int n = 0;
    for (const TMsSsNrVKlValid& r : f.MsSsNrVKlValidArray) {
        const QByteArray station = EditBytes(r.EditExtMsNr);
        const QByteArray channel = EditBytes(r.EditExtSsNr);
        const int terminal = r.CmbBoxVKlValNr->currentIndex();
        if (terminal <= 0 || station.size() != IPexternStationLen || channel.size() != IPexternChannelLen)
            continue;
        const auto k = size_t(n++);
        ExtMsSsNrX[k] = station + channel;
        VKlemmeNrX[k] = terminal;
        ValidityX[k] = r.SpinEditValidity->value();
    }
}

void TSsIPexternFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    const bool onNode = CurrentFuncNode && CurrentFuncNode->Data() == this;
    auto* f = PageOf<TFrameSsIPextern>(*this);
    if (TreeQuickReDisp || !f) {
        if (const QByteArray name = GetTextLine(IPExternDevNames, DeviceInstanzNr - 1); !name.isEmpty())
            DeviceName = name;
        if (onNode)
            CurrentFuncNode->SetText(Caption(DeviceName, true));
    } else if (f->RowsComplete() && onNode) {
        CurrentFuncNode->SetText(Caption(ToAnsi(f->CmbBoxDevice->currentText()), false));
    }
}

QByteArray TSsIPexternFunc::shownDeviceName() const
{
    if (auto* f = PageOf<TFrameSsIPextern>(*this); f && f->CmbBoxDevice->currentIndex() >= 0)
        return ToAnsi(f->CmbBoxDevice->currentText());
    if (!DeviceName.isEmpty())
        return DeviceName;
    return GetTextLine(IPExternDevNames, DeviceInstanzNr - 1);
}
