/*
 * Shared groundwork for the device pages. PlaceDevicePage translates a page and lines it up with
 * the station's group box. TValueRowsPage gives a page a "+" button, a scroll area whose host
 * widget holds the value rows, and a single-shot 500 ms timer. A derived page calls BuildRowsArea
 * while building its controls, then StartRowsTimer once its own signals are connected. When the
 * timer fires, the page is marked complete and the current block is redisplayed, so display code
 * that checks RowsComplete can add the further rows. Copies made by CopyOfRow1 are kept in copies_
 * and deleted together by DropCopiedRows, while row 1 stays as the page built it.
 */
#include "blocks/station/devices/DevicePage.h"

#include "app/MainHelpers.h"
#include "blocks/station/shared/IPListPage.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>

#include <vector>

void PlaceDevicePage(TFuncFrame* page, QGroupBox* box)
{
    LangTranslateForm(page);
    // Without a station group box the page keeps its own position; with one, it takes that box's
    // position and width but keeps its own height.
    if (SystemGroupBox)
        page->setGeometry(SystemGroupBox->x(), SystemGroupBox->y(), SystemGroupBox->width(), page->height());
    box->resize(page->width(), box->height());
    // The title is set only when a block is current, padded with one space on each side.
    if (CurrentFuncObj)
        box->setTitle(FromAnsi(" " + CurrentFuncObj->TypText + " "));
}

TValueRowsPage::BusyCursor::BusyCursor()
{
    // Qt stacks override cursors, so each constructor pushes one and each destructor pops one, and
    // nested BusyCursor objects stay balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TValueRowsPage::BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

void TValueRowsPage::BuildRowsArea(QWidget* box, int plusY, const char* scrollName, const QRect& scroll,
                                   int hostWidth)
{
    ButPlus = MakeControl<QPushButton>(box, "ButPlus", 10, plusY, 25, 22);
    ButPlus->setText("+");
    auto* area =
        MakeControl<QScrollArea>(box, scrollName, scroll.x(), scroll.y(), scroll.width(), scroll.height());
    // The host starts one row tall (RowPitch + 5 = 30 px); setWidget reparents it into the scroll
    // area.
    RowsHost = new QWidget;
    RowsHost->resize(hostWidth, RowPitch + 5);
    area->setWidget(RowsHost);
    // The timer is created stopped; only StartRowsTimer connects and starts it.
    TimerShowall = new QTimer(this);
    TimerShowall->setObjectName("TimerShowall");
    TimerShowall->setSingleShot(true);
    TimerShowall->setInterval(500);
}

void TValueRowsPage::StartRowsTimer()
{
    // The timer and the "+" button are connected only here, so a page that never calls this never
    // completes its rows.
    connect(TimerShowall, &QTimer::timeout, this, [this] { TimerShowallTimer(); });
    connect(ButPlus, &QPushButton::clicked, this, [this] { ButPlusClick(); });
    TimerShowall->start();
}

void TValueRowsPage::TimerShowallTimer()
{
    TimerShowall->stop();
    // The flag is set before the redisplay, so that redisplay already sees RowsComplete as true
    // and builds the full list.
    rowsComplete_ = true;
    RedisplayCurrentBlock();
}

QWidget* TValueRowsPage::CopyOfRow1(const QWidget* model, int row)
{
    QWidget* w = nullptr;
    // The copy's kind follows the model's type. Only settings are copied (max length, item texts,
    // range and step), never the text or value.
    if (const auto* e = qobject_cast<const QLineEdit*>(model)) {
        auto* c = new QLineEdit(RowsHost);
        c->setMaxLength(e->maxLength());
        w = c;
    } else if (const auto* b = qobject_cast<const QComboBox*>(model)) {
        auto* c = new QComboBox(RowsHost);
        for (int k = 0; k < b->count(); ++k)
            c->addItem(b->itemText(k));
        c->setCurrentIndex(0);
        w = c;
    } else {
        const auto* s = qobject_cast<const QSpinBox*>(model);
        auto* c = new QSpinBox(RowsHost);
        c->setRange(s->minimum(), s->maximum());
        c->setSingleStep(s->singleStep());
        // A changed number alone is an edit like any other.
        connect(c, &QSpinBox::valueChanged, this, [c] { PageAnyParameterChange(c); });
        w = c;
    }
    // Each row sits RowPitch lower: a model at y 2 copied to row 2 lands at y 2 + 25 × 2 = 52.
    w->setGeometry(model->x(), model->y() + RowPitch * row, model->width(), model->height());
    w->show();
    // Only copies are tracked, so DropCopiedRows never deletes a row-1 control.
    copies_.append(w);
    return w;
}

void TValueRowsPage::FitRows(int rows, int row1Top)
{
    // For example, 3 rows with the first at y 2 give a host height of 2 + 75 + 5 = 82.
    RowsHost->resize(RowsHost->width(), row1Top + RowPitch * rows + 5);
}

void TValueRowsPage::DropCopiedRows()
{
    qDeleteAll(copies_);
    copies_.clear();
    // Back to a one-row host, and "+" is re-enabled because the row limit no longer applies.
    RowsHost->resize(RowsHost->width(), RowPitch + 5);
    ButPlus->setEnabled(true);
}

void TValueRowsPage::KeepTerminalFree(QComboBox* list, const QList<QComboBox*>& lists, int highest)
{
    const int chosen = list->currentIndex();
    // Index 0 ("---") and -1 (nothing chosen) claim no terminal, so nothing is checked.
    if (chosen <= 0)
        return;
    // Slots run from 0 to highest; lists holding a terminal above highest are ignored.
    std::vector<bool> used(size_t(highest) + 1, false);
    for (const QComboBox* c : lists)
        if (const int t = c->currentIndex(); c != list && t > 0 && t <= highest)
            used[size_t(t)] = true;
    list->setCurrentIndex(FirstFreeTerminal(chosen, used));
}
