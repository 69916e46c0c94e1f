#pragma once
// What the pages of the devices have in common: their start, and the value
// rows of the gateway and the external IP input: below the block's own
// settings a "+" button and a scroll box of value rows. Row 1 is the page's
// own (named controls); further rows are copies of it, one pitch lower each,
// built only once the page's timer fired (500 ms after the page opened), so
// that selecting the block shows its page at once.
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

#include <QList>

// The creator of a page of class P, for its TFrameClassInfo.
template <class P> TFuncFrame* CreatePage(QWidget* owner)
{
    return new P(owner);
}

// Translates page and places it over the station's group box, its box as
// wide and titled by the block shown.
void PlaceDevicePage(TFuncFrame* page, QGroupBox* box);

class TValueRowsPage : public TFuncFrame
{
public:
    using TFuncFrame::TFuncFrame;

    QPushButton* ButPlus = nullptr;
    QTimer* TimerShowall = nullptr;

    // False until the timer fired: the page holds row 1 only, not the list.
    bool RowsComplete() const { return rowsComplete_; }
    void TimerShowallTimer();
    virtual void ButPlusClick() = 0;

    // The hourglass while rows are built.
    struct BusyCursor
    {
        BusyCursor();
        ~BusyCursor();
        BusyCursor(const BusyCursor&) = delete;
        BusyCursor& operator=(const BusyCursor&) = delete;
    };

protected:
    static constexpr int RowPitch = 25;

    // The "+" button at plusY and the scroll box of the rows at scroll; the
    // rows are built into RowsHost, hostWidth wide.
    void BuildRowsArea(QWidget* box, int plusY, const char* scrollName, const QRect& scroll, int hostWidth);
    // Starts the timer; the page is complete, its signals connected.
    void StartRowsTimer();
    // A control of row `row` (from 0) like model, a control of row 1 (an
    // edit, list or spin box; a spin box reports its changes).
    QWidget* CopyOfRow1(const QWidget* model, int row);
    template <class W> W* CopyOf(const W* model, int row) { return static_cast<W*>(CopyOfRow1(model, row)); }
    // The host's height for rows rows from the first row's top.
    void FitRows(int rows, int row1Top);
    // Drops the copied rows' controls: the page keeps row 1 alone.
    void DropCopiedRows();
    // Moves the terminal chosen in list to a free one: no other of lists
    // holds it, up to highest.
    static void KeepTerminalFree(QComboBox* list, const QList<QComboBox*>& lists, int highest);

    QWidget* RowsHost = nullptr;

private:
    bool rowsComplete_ = false;
    QList<QWidget*> copies_;
};
