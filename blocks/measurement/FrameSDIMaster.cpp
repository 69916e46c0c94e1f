/*
 * Builds the SDI-12 master page, whose lower part depends on the logger. Bubbler loggers get a
 * fixed grid of eight value-number and virtual-terminal pairs followed by bubbler constants.
 * DeviceType28Flag loggers get a scrolled list of rows, which a plus button grows, beside an
 * allowed value range; all other loggers get the fixed grid alone. TSsSDIMasterFunc::ShowMore
 * fills the page, ReDispParams takes it back into the block, and makeUnique keeps each row's
 * terminal apart from the others. On DeviceType28Flag loggers a timer redisplays the block after
 * creation; until then ShowMore builds no added rows and ReDispParams takes nothing.
 */
#include "blocks/measurement/FrameSDIMaster.h"

#include "app/BubblerParams.h"
#include "app/MainHelpers.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/MesstaktFunc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// The rows of the Korvo value list: top, pitch and the columns of number and terminal.
constexpr int RowTop = 2;
constexpr int RowPitch = 25;
constexpr int NrX = 35;
constexpr int VirtX = 120;
// These limits are used when a range edit cannot be read. While both limits equal them, the range
// panel stays hidden outside service mode.
constexpr double DefaultMax = 999999.0;
constexpr double DefaultMin = -999999.0;

QString latin1(const QByteArray& s)
{
    return QString::fromLatin1(s);
}

QByteArray withSeparator(QByteArray s)
{
    return s.replace('.', DecimalSeparator);
}

// Delphi-style "0.0#" (1 or 2 decimals) and "0.0#######" (1 to 8 decimals).
QByteArray atLeastOneDecimal(double x, int most)
{
    QByteArray s = QByteArray::number(x, 'f', most);
    // Trailing zeros are dropped while more than one character follows the point, so at least one
    // decimal remains: with most = 2, 2.50 becomes 2.5 and 3.00 becomes 3.0.
    while (s.endsWith('0') && s.indexOf('.') < s.size() - 2)
        s.chop(1);
    return withSeparator(s);
}

bool isBubblerLogger()
{
    return DeviceType27Flag && Subtype0271Flag;
}

TSsSDIMasterFunc* currentSDIMaster()
{
    return CurrentFuncNode ? dynamic_cast<TSsSDIMasterFunc*>(CurrentFuncNode->Data()) : nullptr;
}

} // namespace

const TFrameClassInfo FrameSDIMasterClass = {"TFrameSDIMaster", &NewPage<TFrameSDIMaster>};

TFrameSDIMaster::TFrameSDIMaster(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSDIMaster");
    GrpBoxSsSDIMaster = MakeControl<QGroupBox>(this, "GrpBoxSsSDIMaster", 0, 0, 600, 225);
    QGroupBox* g = GrpBoxSsSDIMaster;
    constexpr TRowColumns rows{10, 140, 160};
    CmbBoxSsSDIMasterKlemme = MakeLabelledList(g, "LblSDIMasterKlemme", "CmbBoxSsSDIMasterKlemme", 20, 5739,
                                               "Terminal block", 50, {}, rows);
    LblSDIMasterKlemmeText = MakeLangLabel(g, "LblSDIMasterKlemmeText", 160, 22, 80, 0, "");
    // The label stays hidden until ShowMore, which on DeviceType27Flag or DeviceType28Flag loggers
    // shows it in the terminal list's place.
    LblSDIMasterKlemmeText->hide();
    CmbBoxSsSDIMasterSlaveAdr = MakeLabelledList(g, "LblSDIMasterSlaveAdr", "CmbBoxSsSDIMasterSlaveAdr", 45,
                                                 5780, "Sensor address", 50, SDIAddressLines(), rows);
    CmbBoxSsSDIMasterMessMode = MakeLabelledList(g, "LblSDIMasterMessMode", "CmbBoxSsSDIMasterMessMode", 70,
                                                 5781, "Measurement mode", 80, {}, rows);
    MakeLangLabel(g, "LblSDIMasterValNo1", 260, 22, 90, 5782, "Value no.");
    MakeSpinEdit(g, "SpinEditSsSDIMasterValNo1", 360, 20, 1, 20);
    ChkBoxConcurrentMode = MakeLangCheckBox(g, "ChkBoxConcurrentMode", 260, 47, 150, 7329, "Concurrent Mode");
    ChkBoxSsMomWert = MakeLangCheckBox(g, "ChkBoxSsMomWert", 260, 72, 240, 5572, "Instantaneous value");
    auto* modeChange = MakeControl<QPushButton>(g, "ButSDIMasterServiceModeChange", 480, 20, 100, 24);
    modeChange->setText("SDI<->RS485");

    // The fixed rows of the Brixomat and Zelvane loggers, bubbler section below.
    auto* fixedRows = MakeControl<QFrame>(g, "PanelBrixZel", 5, 95, 590, 230);
    MakeLangLabel(fixedRows, "LblSDIMasterValNoHead1", 5, 0, 80, 5782, "Value no.");
    MakeLangLabel(fixedRows, "LblSDIMasterVirtKlemmeHead1", 90, 0, 160, 5794, "Virtual Terminal ID");
    MakeLangLabel(fixedRows, "LblSDIMasterValNoHead2", 295, 0, 80, 5782, "Value no.");
    MakeLangLabel(fixedRows, "LblSDIMasterVirtKlemmeHead2", 380, 0, 160, 5794, "Virtual Terminal ID");
    for (int k = 2; k <= 9; ++k) {
        // k runs from 2 to 9, so both arrays are indexed by pair number. Pairs 2 to 5 fill the
        // left column and pairs 6 to 9 the right, four rows 25 apart: k = 7 gives column 1 and y =
        // 22 + 1 * 25 = 47.
        const int column = (k - 2) / 4;
        const int y = 22 + ((k - 2) % 4) * RowPitch;
        const QByteArray n = QByteArray::number(k);
        SpinEditSsSDIMasterValNo[k] =
            MakeSpinEdit(fixedRows, ("SpinEditSsSDIMasterValNo" + n).constData(), 5 + 290 * column, y, 1, 20);
        CmbBoxSsSDIMasterVirtKlemmeNrValNo[k] = MakeListBox(
            fixedRows, ("CmbBoxSsSDIMasterVirtKlemmeNrValNo" + n).constData(), 90 + 290 * column, y, 70);
        FillVirtualList(CmbBoxSsSDIMasterVirtKlemmeNrValNo[k], true);
    }
    QLabel* vekWT =
        MakeLangLabel(fixedRows, "LblSDIMasterVEKWT", 5, 130, 300, 6452, "Mean water temperature  [°C]");
    LblSDIMasterVEKWTVal = MakeLangLabel(fixedRows, "LblSDIMasterVEKWTVal", 310, 130, 100, 0, "");
    QLabel* vekWD =
        MakeLangLabel(fixedRows, "LblSDIMasterVEKWD", 5, 152, 300, 6453, "Water density at 4°C  [kg/m³]");
    LblSDIMasterVEKWDVal = MakeLangLabel(fixedRows, "LblSDIMasterVEKWDVal", 310, 152, 100, 0, "");
    QLabel* vekGK =
        MakeLangLabel(fixedRows, "LblSDIMasterVEKGK", 5, 174, 300, 6508, "Acceleration of gravity  [m/s²]");
    LblSDIMasterVEKGKVal = MakeLangLabel(fixedRows, "LblSDIMasterVEKGKVal", 310, 174, 100, 0, "");
    LblSDIMasterVEKPurge = MakeLangLabel(fixedRows, "LblSDIMasterVEKPurge", 5, 200, 580, 0, "");

    // The value list of the Korvo loggers.
    auto* valueList = MakeControl<QFrame>(g, "PanelKX1k", 5, 95, 590, 250);
    ButPlus = MakeControl<QPushButton>(valueList, "ButPlus", 5, 0, 25, 22);
    ButPlus->setText("+");
    MakeLangLabel(valueList, "LblValueNoX", 40, 2, 80, 5782, "Value no.");
    MakeLangLabel(valueList, "LblVirtKlemmeX", 125, 2, 160, 5794, "Virtual Terminal ID");
    auto* below = MakeControl<QFrame>(valueList, "PanelKX2", 0, 25, 590, 225);
    rangePanel_ = MakeControl<QFrame>(below, "PanelSDIMaxMinValue", 300, 0, 285, 80);
    MakeLangLabel(rangePanel_, "LblSDIValueMaxMin", 5, 0, 270, 7328, "Allowed SDI values range");
    MakeLangLabel(rangePanel_, "LblSDIValueMax", 5, 25, 120, 843, "Upper limit");
    EditSDIValueMax = MakeLineEdit(rangePanel_, "EditSDIValueMax", 130, 25, 100, 10);
    MakeLangLabel(rangePanel_, "LblSDIValueMin", 5, 50, 120, 842, "Lower limit");
    EditSDIValueMin = MakeLineEdit(rangePanel_, "EditSDIValueMin", 130, 50, 100, 10);
    auto* scroll = MakeControl<QScrollArea>(below, "ScrollBoxValuesVKls", 0, 0, 290, 220);
    // The scroll area shows rowsHost_ at its own size, so every change in the number of rows
    // resizes the host by hand. One row needs RowPitch + 5 = 30.
    rowsHost_ = new QWidget;
    rowsHost_->resize(270, RowPitch + 5);
    scroll->setWidget(rowsHost_);
    QSpinBox* firstNr = MakeSpinEdit(rowsHost_, "SpinEditValNo2X", NrX, RowTop, 1, 30);
    CmbBoxVKlValNo2X = MakeListBox(rowsHost_, "CmbBoxVKlValNo2X", VirtX, RowTop, 70);
    TimerShowall = new QTimer(this);
    TimerShowall->setObjectName("TimerShowall");
    TimerShowall->setInterval(500);

    InitBlockPage(this, GrpBoxSsSDIMaster);
    ChkBoxSsMomWert->setText(ChkBoxSsMomWert->text() + " (" + LangText(132) + ")");
    FillSerialTerminalList(CmbBoxSsSDIMasterKlemme);
    FillVirtualList(CmbBoxVKlValNo2X, true);

    // The page height is 225 by default, 330 on bubbler loggers so the constants below the grid
    // fit, and 350 for the scrolled value list.
    int height = 225;
    if (isBubblerLogger()) {
        height = 330;
        valueList->hide();
    } else if (DeviceType28Flag) {
        height = 350;
        valueList->move(valueList->x(), 95);
        fixedRows->hide();
        // The first row is the one built above. On other loggers ValVKlArray stays empty, so
        // ButPlusClick only disables the button there.
        ValVKlArray = {TValueVKlemme{firstNr, CmbBoxVKlValNo2X}};
    } else {
        valueList->hide();
        // The bubbler section lies below the page's end; it is not shown.
        SetShown({vekWT, LblSDIMasterVEKWTVal, vekWD, LblSDIMasterVEKWDVal, vekGK, LblSDIMasterVEKGKVal,
                  LblSDIMasterVEKPurge},
                 false);
    }
    GrpBoxSsSDIMaster->resize(GrpBoxSsSDIMaster->width(), height);
    resize(width(), height);
    modeChange->setVisible(ServiceMode && DeviceType28Flag);
    // The timer fires every 500 ms until a tick finds a current block. That tick stops the timer
    // and redisplays the block, which lets ShowMore build the added rows it skips while the timer
    // is running.
    if (DeviceType28Flag)
        TimerShowall->start();

    connect(TimerShowall, &QTimer::timeout, this, [this] { TimerShowallTimer(); });
    connect(ChkBoxConcurrentMode, &QCheckBox::clicked, this,
            [this] { ChkBoxConcurrentModeClick(ChkBoxConcurrentMode); });
    connect(ButPlus, &QPushButton::clicked, this, [this] { ButPlusClick(); });
    connect(CmbBoxVKlValNo2X, &QComboBox::activated, this,
            [this] { CmbBoxVKlValNo2XChange(CmbBoxVKlValNo2X); });
    connect(modeChange, &QPushButton::clicked, this, [this] { ButSDIMasterServiceModeChangeClick(); });
    // F in the first row's list opens the tree search for its terminal.
    AttachVirtTerminalSearch(CmbBoxVKlValNo2X);
}

void TFrameSDIMaster::ChkBoxConcurrentModeClick(QObject* sender)
{
    // A user's click is reported by the page protocol the main window connects.
    Q_UNUSED(sender);
    // The mode list is refilled for the current checked state while its signals are blocked, and
    // the index chosen before is selected again in the new lines.
    const int index = CmbBoxSsSDIMasterMessMode->currentIndex();
    const QSignalBlocker quiet(CmbBoxSsSDIMasterMessMode);
    FillListLines(CmbBoxSsSDIMasterMessMode, SDICommandLines(ChkBoxConcurrentMode->isChecked()));
    SelectListItem(CmbBoxSsSDIMasterMessMode, index);
    // Checking the box only enables the plus button. Unchecking leaves the button as it is, and
    // ButPlusClick disables it once the limit of 8 rows is reached.
    if (ChkBoxConcurrentMode->isChecked())
        ButPlus->setEnabled(true);
}

int TFrameSDIMaster::RowVirtKlemme(const TValueVKlemme& row)
{
    // An empty selection (-1) counts as index 0, the value that marks a row without a terminal.
    return std::max(0, row.CombBoxVirtKlNr->currentIndex());
}

void TFrameSDIMaster::AddValueRow(int valueNr, int virtKlemme)
{
    // The new row's index is the current count, so its y is RowTop + RowPitch * i. For example,
    // the fourth row (i = 3) sits at 2 + 75 = 77, and the host grows to 2 + 100 + 5 = 107.
    const int i = ValVKlArray.size();
    // Added rows go below the first one, unnamed.
    QSpinBox* spin = MakeSpinEdit(rowsHost_, "", NrX, RowTop + RowPitch * i, 1, 30);
    spin->setValue(valueNr);
    QComboBox* list = MakeListBox(rowsHost_, "", VirtX, RowTop + RowPitch * i, 70);
    FillVirtualList(list, true);
    SelectListItem(list, virtKlemme);
    connect(spin, &QSpinBox::valueChanged, this, [spin] { PageAnyParameterChange(spin); });
    connect(list, &QComboBox::activated, this, [this, list] { CmbBoxVKlValNo2XChange(list); });
    ValVKlArray.append({spin, list});
    rowsHost_->resize(rowsHost_->width(), RowTop + RowPitch * (i + 1) + 5);
    // The new widgets are shown explicitly, because children created under a parent that is
    // already visible stay hidden until shown.
    spin->show();
    list->show();
}

void TFrameSDIMaster::RemoveAddedRows()
{
    // Rows are deleted from the end down to the first row, which the constructor made and which is
    // never removed.
    while (ValVKlArray.size() > 1) {
        TValueVKlemme last = ValVKlArray.takeLast();
        delete last.SpinEditValueNr;
        delete last.CombBoxVirtKlNr;
    }
    rowsHost_->resize(rowsHost_->width(), RowPitch + 5);
}

void TFrameSDIMaster::ButPlusClick()
{
    // The limit is 29 rows in concurrent mode and 8 otherwise. At or over the limit, or with no
    // first row, the button is only disabled.
    const int limit = ChkBoxConcurrentMode->isChecked() ? 29 : 8;
    if (ValVKlArray.isEmpty() || ValVKlArray.size() >= limit) {
        ButPlus->setEnabled(false);
        return;
    }
    const TValueVKlemme& previous = ValVKlArray.last();
    const int maxVirt = CmbBoxVKlValNo2X->count() - 1;
    // The new row continues from the last one: its value number is one higher, capped at the spin
    // box's maximum of 30, and its terminal index is one higher, capped at the list's last line.
    // For example, a last row of 5 / 3 gives 6 / 4, and makeUnique then moves the 4 on if another
    // row already holds it.
    AddValueRow(std::min(previous.SpinEditValueNr->value() + 1, 30),
                std::min(RowVirtKlemme(previous) + 1, maxVirt));
    makeUnique(ValVKlArray.size() - 1);
    if (ValVKlArray.size() >= limit)
        ButPlus->setEnabled(false);
    ValVKlArray.last().SpinEditValueNr->setFocus();
    PageAnyParameterChange(ButPlus);
}

void TFrameSDIMaster::makeUnique(int rowIndex)
{
    QComboBox* list = ValVKlArray[rowIndex].CombBoxVirtKlNr;
    const int chosen = RowVirtKlemme(ValVKlArray[rowIndex]);
    const int maxVirt = list->count() - 1;
    // Marks every terminal index held by the other rows. A choice of index 0, or of a free index,
    // returns at once, so several rows may share 0.
    std::vector<bool> used(size_t(maxVirt + 1), false);
    for (int i = 0; i < ValVKlArray.size(); ++i)
        if (i != rowIndex)
            used[size_t(RowVirtKlemme(ValVKlArray[i]))] = true;
    if (chosen <= 0 || !used[size_t(chosen)])
        return;
    // Searches upward from the choice for a free index, then downward to 1. With other rows on 3
    // and 4, a choice of 3 becomes 5; if no free index is found in either direction, the duplicate
    // stays.
    for (int v = chosen; v <= maxVirt; ++v)
        if (!used[size_t(v)]) {
            list->setCurrentIndex(v);
            return;
        }
    for (int v = chosen; v >= 1; --v)
        if (!used[size_t(v)]) {
            list->setCurrentIndex(v);
            return;
        }
}

void TFrameSDIMaster::CmbBoxVKlValNo2XChange(QObject* sender)
{
    // The first row's list is wired by the page protocol; the added ones report here.
    if (sender && sender != CmbBoxVKlValNo2X)
        PageAnyParameterChange(sender);
    // Finds the last row whose list is the sender. A sender that is no row's list, such as null,
    // ends the method here.
    int rowIndex = -1;
    for (int i = 0; i < ValVKlArray.size(); ++i)
        if (ValVKlArray[i].CombBoxVirtKlNr == sender)
            rowIndex = i;
    if (rowIndex < 0)
        return;
    if (RowVirtKlemme(ValVKlArray[rowIndex]) > 0) {
        makeUnique(rowIndex);
        return;
    }
    // Rows set to "---" go; the rows below move up. One row always stays.
    std::vector<std::pair<int, int>> kept;
    for (const TValueVKlemme& row : ValVKlArray)
        if (RowVirtKlemme(row) > 0)
            kept.emplace_back(row.SpinEditValueNr->value(), RowVirtKlemme(row));
    if (kept.empty())
        kept.emplace_back(ValVKlArray[0].SpinEditValueNr->value(), 0);
    while (ValVKlArray.size() > int(kept.size())) {
        TValueVKlemme last = ValVKlArray.takeLast();
        // deleteLater defers the deletion, because the list whose signal is being handled may be
        // one of the rows removed.
        last.SpinEditValueNr->deleteLater();
        last.CombBoxVirtKlNr->hide();
        last.CombBoxVirtKlNr->deleteLater();
        last.SpinEditValueNr->hide();
    }
    for (int i = 0; i < ValVKlArray.size(); ++i) {
        ValVKlArray[i].SpinEditValueNr->setValue(kept[size_t(i)].first);
        ValVKlArray[i].CombBoxVirtKlNr->setCurrentIndex(kept[size_t(i)].second);
    }
    rowsHost_->resize(rowsHost_->width(), RowTop + RowPitch * int(ValVKlArray.size()) + 5);
    // With fewer rows there is room again, so the plus button is enabled without checking the
    // limit.
    ButPlus->setEnabled(true);
}

void TFrameSDIMaster::ShowRangeControls(bool show)
{
    // Only the panel's direct children are hidden or shown, not the panel itself.
    for (QWidget* w : rangePanel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setVisible(show);
}

void TFrameSDIMaster::ButSDIMasterServiceModeChangeClick()
{
    TSsSDIMasterFunc* f = currentSDIMaster();
    if (!f)
        return;
    // Toggles ModeZAVSDI between 0 and 1; any stored value other than 1 becomes 1.
    f->ModeZAVSDI = f->ModeZAVSDI == 1 ? 0 : 1;
    // While TreeQuickReDisp is raised, ReDispParams only sets the caption and takes no values from
    // the page; the flag is lowered straight afterwards.
    TreeQuickReDisp = true;
    f->ReDispParams();
    TreeQuickReDisp = false;
    GrpBoxSsSDIMaster->setTitle(latin1(" " + f->TypText + " "));
    LblSDIMasterKlemmeText->setText(f->ModeZAVSDI == 1 ? "C 1-2" : "C 3-4");
    PageMarkParamsChanged(true);
}

void TFrameSDIMaster::TimerShowallTimer()
{
    // Without a current block the timer keeps running and tries again on the next tick.
    if (!CurrentFuncObj)
        return;
    TimerShowall->stop();
    RedisplayCurrentBlock();
}

// ---- the SDI-12 master on this page ----

void TSsSDIMasterFunc::ShowMore(TFuncFrame& page)
{
    auto* f = static_cast<TFrameSDIMaster*>(&page);
    // On these loggers the terminal is fixed: the list is hidden and set to index 0, and the label
    // shows the text for ModeZAVSDI in its place.
    if (DeviceType27Flag || DeviceType28Flag) {
        f->CmbBoxSsSDIMasterKlemme->hide();
        f->CmbBoxSsSDIMasterKlemme->setCurrentIndex(0);
        f->LblSDIMasterKlemmeText->setText(latin1(SDIMasterKlemmeText(ModeZAVSDI)));
        f->LblSDIMasterKlemmeText->move(f->CmbBoxSsSDIMasterKlemme->x(), f->LblSDIMasterKlemmeText->y());
        f->LblSDIMasterKlemmeText->show();
    } else {
        SelectListItem(f->CmbBoxSsSDIMasterKlemme, Klemme);
    }
    SetModeTexts();
    // A code beyond the characters shows none and stays as read.
    const bool character = SlaveAdr >= 0 && SlaveAdr <= 255;
    SelectListItem(f->CmbBoxSsSDIMasterSlaveAdr,
                   character ? int(SDIAddressLines().indexOf(QByteArray(1, char(SlaveAdr)))) : -1);
    if (DeviceType28Flag) {
        // Pair 2 always goes to the first row; pairs 3 and above become added rows below it.
        f->ValVKlArray[0].SpinEditValueNr->setValue(ValueNr(2));
        SelectListItem(f->CmbBoxVKlValNo2X, VirtKlemmeValueNr(2));
        f->EditSDIValueMax->setText(latin1(atLeastOneDecimal(SDIValueMax, 8)));
        f->EditSDIValueMin->setText(latin1(atLeastOneDecimal(SDIValueMin, 8)));
        // The range panel shows in service mode, or when either limit differs from its default of
        // ±999999.
        f->ShowRangeControls(ServiceMode || double(SDIValueMax) != DefaultMax ||
                             double(SDIValueMin) != DefaultMin);
        // Rows beyond the first are built only after the timer has stopped, so the first ShowMore
        // at creation shows pair 2 alone.
        if (!f->TimerShowall->isActive()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            f->setUpdatesEnabled(false);
            // A second fill starts again from the fields.
            f->RemoveAddedRows();
            // Only pairs with a terminal index of 1 or more get a row; pairs with 0 are skipped
            // rather than shown as gaps.
            for (int k = 3; k <= PairCount; ++k)
                if (VirtKlemmeValueNr(k) >= 1)
                    f->AddValueRow(ValueNr(k), VirtKlemmeValueNr(k));
            f->setUpdatesEnabled(true);
            f->update();
            QApplication::restoreOverrideCursor();
        }
    } else {
        for (int k = 2; k <= 9; ++k) {
            ShowSpinValue(f->SpinEditSsSDIMasterValNo[k], ValueNr(k));
            SelectListItem(f->CmbBoxSsSDIMasterVirtKlemmeNrValNo[k], VirtKlemmeValueNr(k));
        }
    }
    // The box is given 1 - Momentanwert, and ReDispParams inverts it back the same way.
    ShowFlag(f->ChkBoxSsMomWert, 1 - Momentanwert);
    f->ChkBoxSsMomWert->setVisible(DeviceType28Flag);
    f->ChkBoxConcurrentMode->setVisible(DeviceType28Flag);
    // Called with null so the mode list is refilled for the current concurrent state before
    // MeasurementMode is selected in it.
    f->ChkBoxConcurrentModeClick(nullptr);
    SelectListItem(f->CmbBoxSsSDIMasterMessMode, MeasurementMode);
    QByteArray title = " " + TypText + " ";
    const QByteArray vm = VendorModel();
    if (!vm.isEmpty())
        title = " " + TypText + "  ( " + vm + " ) ";
    f->GrpBoxSsSDIMaster->setTitle(latin1(title));

    const TBubblerParams& b = BubblerParams;
    f->LblSDIMasterVEKWTVal->setText(
        latin1(withSeparator(QByteArray::number(double(b.MeanWaterTemp), 'f', 1))));
    // Both numbers come from integer division and are truncated: 129600 / 86400 shows 1, and a
    // PurgeDuration of 90 / 60 shows 1.
    f->LblSDIMasterVEKWDVal->setText(QString::number(qRound(b.WaterDensity)));
    f->LblSDIMasterVEKGKVal->setText(latin1(atLeastOneDecimal(b.Gravity, 2)));
    f->LblSDIMasterVEKPurge->setText(LangText(6454) + ":  " + LangText(6455) + "  " +
                                     QString::number(BubblerPurgeInterval / 86400) + "  " + LangText(6456) +
                                     " " + LangText(6457) + "  " + QString::number(b.PurgeDuration / 60) +
                                     "  " + LangText(6458));
}

void TSsSDIMasterFunc::ReDispParams()
{
    auto* f = PageOf<TFrameSDIMaster>(*this);
    // A quick redisplay, or a block with no page of this type, only sets the caption and takes no
    // values.
    if (TreeQuickReDisp || !f) {
        SetCaption(false, QByteArray());
        return;
    }
    // Until the value list is built the page holds nothing to take over.
    if (f->TimerShowall->isActive())
        return;
    if (f->CmbBoxSsSDIMasterKlemme->currentIndex() < 0)
        return;
    // The newer families show a fixed terminal in place of the list.
    if (IsBrixomatFamily())
        Klemme = f->CmbBoxSsSDIMasterKlemme->currentIndex();
    const int address = f->CmbBoxSsSDIMasterSlaveAdr->currentIndex();
    if (address >= 0)
        SlaveAdr = uchar(SDIAddressLines()[address][0]);
    MeasurementMode = SelectedListItem(f->CmbBoxSsSDIMasterMessMode, MeasurementMode);
    Momentanwert = 1 - ShownFlag(f->ChkBoxSsMomWert, 1 - Momentanwert);
    TakeParamTable<TSsSDIMasterFunc>(f, *this, Params());
    if (DeviceType28Flag) {
        double max = StrToFloatTolDef(f->EditSDIValueMax->text().toLatin1(), DefaultMax);
        double min = StrToFloatTolDef(f->EditSDIValueMin->text().toLatin1(), DefaultMin);
        // A reversed pair is swapped, so an upper limit of 5 with a lower limit of 10 is kept as
        // upper 10 and lower 5. Both edits are then rewritten with 5 decimals.
        if (!(min <= max))
            std::swap(min, max);
        SDIValueMax = float(max);
        SDIValueMin = float(min);
        f->EditSDIValueMax->setText(latin1(FloatToStrDec(5, max)));
        f->EditSDIValueMin->setText(latin1(FloatToStrDec(5, min)));
        // Rows with a terminal are packed into pairs 2, 3 and so on in row order; rows with
        // terminal 0 are skipped, and packing stops after LastPair(). For example, rows 7/1, 8/0
        // and 9/2 give pair 2 = 7/1 and pair 3 = 9/2.
        int k = 2;
        for (const TValueVKlemme& row : f->ValVKlArray) {
            if (k > LastPair())
                break;
            if (TFrameSDIMaster::RowVirtKlemme(row) == 0)
                continue;
            ValueNr(k) = row.SpinEditValueNr->value();
            VirtKlemmeValueNr(k) = TFrameSDIMaster::RowVirtKlemme(row);
            ++k;
        }
        // The remaining pairs lose their terminal up to LastPair(), and beyond it only when
        // concurrent mode is off; their value numbers stay as they were.
        for (; k <= PairCount; ++k)
            if (k <= LastPair() || ConcurrentMode == 0)
                VirtKlemmeValueNr(k) = 0;
    } else {
        for (int k = 2; k <= 9; ++k) {
            ValueNr(k) = ShownSpinValue(f->SpinEditSsSDIMasterValNo[k], ValueNr(k));
            VirtKlemmeValueNr(k) =
                SelectedListItem(f->CmbBoxSsSDIMasterVirtKlemmeNrValNo[k], VirtKlemmeValueNr(k));
        }
    }
    SetCaption(true, f->CmbBoxSsSDIMasterMessMode->currentText().toLatin1());
}
