/*
 * Builds the external IP input's page and carries its list of value entries between that page and
 * the block. The constructor lays out device, protocol and lag time, plus row 1 of the value rows
 * (station edit, channel edit, terminal list, validity spin), held in MsSsNrVKlValidArray.
 * ShowMore resets the page to row 1 and fills it from entry 0. Once RowsComplete is true, it
 * appends one copied row for each further stored entry. TakeMore reads nothing until then, and
 * keeps only rows that have a terminal and full-length station and channel numbers. Edits are
 * normalised on exit, and each row's terminal is kept apart from the others.
 */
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

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

void fillRow(const TMsSsNrVKlValid& r, const QByteArray& id, int32_t terminal, int32_t validity)
{
    // The stored id is station then channel: its first IPexternStationLen bytes go to the station
    // edit, the next IPexternChannelLen bytes to the channel edit. An empty id clears both.
    SetEditBytes(r.EditExtMsNr, id.left(IPexternStationLen));
    SetEditBytes(r.EditExtSsNr, id.mid(IPexternStationLen, IPexternChannelLen));
    SelectListItem(r.CmbBoxVKlValNr, terminal);
    r.SpinEditValidity->setValue(validity);
}

} // namespace

const TFrameClassInfo FrameSsIPexternClass = {"TFrameSsIPextern", &CreatePage<TFrameSsIPextern>};

TFrameSsIPextern::TFrameSsIPextern(QWidget* owner) : TValueRowsPage(owner)
{
    setObjectName("FrameSsIPextern");
    resize(560, 330);
    GrpBoxSsIPextern = MakeControl<QGroupBox>(this, "GrpBoxSsIPextern", 0, 0, 560, 330);
    QWidget* g = GrpBoxSsIPextern;
    MakeLangLabel(g, "LblDevice", 10, 27, 150, 7312, "External IP Device");
    CmbBoxDevice = MakeItemCombo(g, "CmbBoxDevice", 165, 25, 250);
    MakeLangLabel(g, "LblProtocol", 10, 57, 150, 7370, "Protocol");
    // Protocol and lag time keep no member pointer; they exist only under their object names.
    MakeItemCombo(g, "CmbBoxProtocol", 165, 55, 120, {" ---", "ZAV-QYS"});
    MakeLangLabel(g, "LblLagTime", 10, 87, 150, 5955, "Lag time [s]");
    MakeRangeSpin(g, "SpinEditLagTime", 165, 85, 0, 99);
    MakeLangLabel(g, "LblExtMsSsNr", 40, 122, 170, 0, "Number  Station / Channel");
    MakeLangLabel(g, "LblVirtKlemme", 215, 122, 130, 5794, "Virtual Terminal ID");
    MakeLangLabel(g, "LblValidity", 350, 122, 150, 7388, "Validity period [s]");
    // The "+" button goes at y 120 of the group box, and the rows scroll in a 540×175 box over a
    // host 515 px wide.
    BuildRowsArea(g, 120, "ScrollBoxValues", {10, 145, 540, 175}, 515);
    // Row 1 sits at y 2 of the host; copies go 25 px lower each.
    EditExtMsNr1 = MakeLineEdit(RowsHost, "EditExtMsNr1", 30, 2, 95, IPexternStationLen);
    MakeLangLabel(RowsHost, "LblSlash1", 128, 4, 8, 0, "/");
    EditExtSsNr1 = MakeLineEdit(RowsHost, "EditExtSsNr1", 138, 2, 50, IPexternChannelLen);
    CmbBoxVKlValNr1 = MakeItemCombo(RowsHost, "CmbBoxVKlValNr1", 205, 2, 80, {"---"});
    // Item 0 is "---" and the names follow, so a list's index is the terminal number that TakeMore
    // stores.
    for (const QByteArray& name : SplitTextLines(VirtualTerminalNameList()))
        CmbBoxVKlValNr1->addItem(FromAnsi(name));
    CmbBoxVKlValNr1->setCurrentIndex(0);
    // Validity runs from 0 to 172800 s in steps of 10.
    SpinEditValidity1 = MakeRangeSpin(RowsHost, "SpinEditValidity1", 340, 2, 0, 172800);
    SpinEditValidity1->resize(90, SpinEditValidity1->height());
    SpinEditValidity1->setSingleStep(10);
    // The array always holds at least row 1, since RemoveAddedRows shrinks it back to one.
    MsSsNrVKlValidArray = {{EditExtMsNr1, EditExtSsNr1, CmbBoxVKlValNr1, SpinEditValidity1}};

    PlaceDevicePage(this, GrpBoxSsIPextern);
    // Composed from three language texts after PlaceDevicePage has run its translation pass.
    findChild<QLabel*>("LblExtMsSsNr")
        ->setText(LangText(501) + "  " + LangText(131) + " / " + LangText(5721));

    // The main window connects the page protocol when it shows the page;
    // the rows added later report their changes themselves.
    for (QLineEdit* e : {EditExtMsNr1, EditExtSsNr1})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { EditExtMsSsNr1Exit(e); });
    // activated fires only on a user's choice, so selections made by code, such as fillRow's, skip
    // the terminal check.
    connect(CmbBoxVKlValNr1, &QComboBox::activated, this, [this] { CmbBoxVKlValNr1Change(CmbBoxVKlValNr1); });
    StartRowsTimer();
}

void TFrameSsIPextern::AddValueRow()
{
    // i is the new row's index: with row 1 alone, i = 1 and the copy sits 25 px below row 1.
    const int i = MsSsNrVKlValidArray.size();
    const TMsSsNrVKlValid r{CopyOf(EditExtMsNr1, i), CopyOf(EditExtSsNr1, i), CopyOf(CmbBoxVKlValNr1, i),
                            CopyOf(SpinEditValidity1, i)};
    for (QLineEdit* e : {r.EditExtMsNr, r.EditExtSsNr})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { EditExtMsSsNr1Exit(e); });
    QComboBox* combo = r.CmbBoxVKlValNr;
    connect(combo, &QComboBox::activated, this, [this, combo] { CmbBoxVKlValNr1Change(combo); });
    MsSsNrVKlValidArray.append(r);
    // With i = 1 the host covers 2 rows: y of row 1 + 50 + 5.
    FitRows(i + 1, EditExtMsNr1->y());
}

void TFrameSsIPextern::RemoveAddedRows()
{
    DropCopiedRows();
    MsSsNrVKlValidArray.resize(1);
}

void TFrameSsIPextern::ButPlusClick()
{
    // At IPexternEntries rows the button is switched off and nothing is added.
    if (MsSsNrVKlValidArray.size() >= IPexternEntries) {
        ButPlus->setEnabled(false);
        return;
    }
    PageAnyParameterChange(ButPlus);
    // Copied by value, because AddValueRow appends to the vector and may invalidate a reference to
    // its last element.
    const TMsSsNrVKlValid previous = MsSsNrVKlValidArray.last();
    AddValueRow();
    const TMsSsNrVKlValid& r = MsSsNrVKlValidArray.last();
    r.EditExtMsNr->setText(previous.EditExtMsNr->text());
    r.EditExtSsNr->setText(previous.EditExtSsNr->text());
    // The new row starts at terminal 1; the change handler then moves it to a free one if another
    // row holds it.
    r.CmbBoxVKlValNr->setCurrentIndex(1);
    CmbBoxVKlValNr1Change(r.CmbBoxVKlValNr);
    if (MsSsNrVKlValidArray.size() >= IPexternEntries)
        ButPlus->setEnabled(false);
    // Focus goes to the channel edit, since the station was carried over from the row above.
    r.EditExtSsNr->setFocus();
}

void TFrameSsIPextern::EditExtMsSsNr1Exit(QLineEdit* edit)
{
    PageAnyParameterChange(edit);
    // An edit whose max length equals the channel length is treated as a channel edit, and any
    // other as a station edit.
    const int n = edit->maxLength() == IPexternChannelLen ? IPexternChannelLen : IPexternStationLen;
    const QByteArray text = TrimBytes(EditBytes(edit));
    const QByteArray cleared(n, '0');
    // Empty text and all zeros both become empty: with n = 3, "000" is cleared. Anything else
    // passes through SanitizeStationID.
    const QByteArray shown = text.isEmpty() || text == cleared ? QByteArray() : SanitizeStationID(text, n);
    // The edit is rewritten only when the result differs from what it shows.
    if (shown != EditBytes(edit))
        SetEditBytes(edit, shown);
}

void TFrameSsIPextern::CmbBoxVKlValNr1Change(QComboBox* combo)
{
    PageAnyParameterChange(combo);
    QList<QComboBox*> lists;
    for (const TMsSsNrVKlValid& r : MsSsNrVKlValidArray)
        lists << r.CmbBoxVKlValNr;
    // The last item index is the highest terminal number.
    KeepTerminalFree(combo, lists, combo->count() - 1);
}

// ---- the external IP input on this page ----

void TSsIPexternFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsIPextern&>(page);
    f.GrpBoxSsIPextern->setTitle(FromAnsi(" " + TypText + " "));
    ShowIPListChoice(f.CmbBoxDevice, IPExternDevNames, DeviceName, DeviceInstanzNr);

    // Rows left from a previously shown block are dropped before this block's entries are filled
    // in.
    f.RemoveAddedRows();
    const TMsSsNrVKlValid& first = f.MsSsNrVKlValidArray.first();
    // An empty first entry leaves row 1 cleared and adds no rows, whatever the later entries hold.
    if (ExtMsSsNrX[0].isEmpty()) {
        fillRow(first, QByteArray(), 0, 0);
        return;
    }
    fillRow(first, ExtMsSsNrX[0], VKlemmeNrX[0], ValidityX[0]);
    if (!f.RowsComplete())
        return;
    const TValueRowsPage::BusyCursor busy;
    for (int i = 1; i < IPexternEntries; ++i) {
        const auto k = size_t(i);
        // The list ends at the first entry with an empty id or terminal 0.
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
        // The stored number is the list index plus one, so the first device is 1.
        DeviceInstanzNr = device + 1;
        DeviceName = ToAnsi(f.CmbBoxDevice->currentText());
    }
    // Refilled without gaps: if only rows 1 and 3 qualify, they become entries 0 and 1.
    ClearEntries();
    int n = 0;
    for (const TMsSsNrVKlValid& r : f.MsSsNrVKlValidArray) {
        const QByteArray station = EditBytes(r.EditExtMsNr);
        const QByteArray channel = EditBytes(r.EditExtSsNr);
        const int terminal = r.CmbBoxVKlValNr->currentIndex();
        // A row counts only with a terminal chosen and with station and channel numbers of exactly
        // their full lengths.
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
        // With no page, or on a quick redisplay, a non-empty line of IPExternDevNames replaces the
        // stored name.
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
    // The name is taken from the page's selection first, then the stored name, then the device
    // list's line.
    if (auto* f = PageOf<TFrameSsIPextern>(*this); f && f->CmbBoxDevice->currentIndex() >= 0)
        return ToAnsi(f->CmbBoxDevice->currentText());
    if (!DeviceName.isEmpty())
        return DeviceName;
    return GetTextLine(IPExternDevNames, DeviceInstanzNr - 1);
}
