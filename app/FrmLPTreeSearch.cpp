// The search box of the function tree: channels by number or name, and the
// blocks that read or write a virtual terminal.
#include "app/FrmLPBase.h"
#include "app/MainHelpers.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CheckParams.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

// Fills the two lists with the virtual terminals the block at node writes and reads, each as three
// digits ("7" becomes "007") so it compares with the search key. For each block type the listed
// parameter numbers say which parameters hold terminals. Numbers outside 1..255 are dropped, so a
// parameter left at 0 adds nothing. A node without data leaves both lists as they were.
void GetVirtualTerminalUse(const TTreeNode* node, QList<QByteArray>& written, QList<QByteArray>& read)
{
    if (!node || !node->Data())
        return;
    TFuncObj* block = node->Data();
    const TBlockParams p(block);
    auto add = [](QList<QByteArray>& list, int nr) {
        if (nr >= 1 && nr <= 255)
            list.append(QByteArray::number(nr).rightJustified(3, '0'));
    };
    auto w = [&](int paramNr) { add(written, p.Int(paramNr)); };
    auto r = [&](int paramNr) { add(read, p.Int(paramNr)); };
    switch (block->TypNr) {
    case 56:
        r(3);
        break;
    case 97:
        w(8);
        break;
    case 98:
        r(10);
        for (int i = 11; i <= 14; ++i)
            w(i);
        break;
    case 99:
        // Three runs over every second parameter: 7..21, 28..48 and 53..71.
        for (int k = 2; k <= 9; ++k)
            w(2 * k + 3);
        for (int k = 10; k <= 20; ++k)
            w(2 * k + 8);
        for (int k = 21; k <= 30; ++k)
            w(2 * k + 11);
        break;
    case 113:
        r(11);
        r(12);
        for (int i : {4, 5, 6, 9})
            w(i);
        break;
    case 115: {
        // The first item belongs to the first value, which has no terminal.
        const QList<QByteArray> items = p.Str(4).split('\r');
        // At most 120 items after the first are taken. Each is trimmed and parsed, and text that
        // does not parse gives 0, which add drops.
        for (int i = 1; i < items.size() && i <= 120; ++i)
            add(written, items[i].trimmed().toInt());
        break;
    }
    case TypIPSensorExternal: {
        const QByteArray terms = p.Str(5);
        // The bytes come in pairs, and the first byte of each pair is the terminal; at most 20
        // pairs are read. The uint8_t cast keeps bytes above 127 from turning negative.
        for (int i = 0; i + 1 < terms.size() && i / 2 < 20; i += 2)
            add(written, uint8_t(terms[i]));
        break;
    }
    case TypVirtualTerminal:
        w(2);
        break;
    case TypVirtualSensor:
        r(2);
        break;
    case TypTotal:
        w(8);
        break;
    case 166:
        r(2);
        r(6);
        w(3);
        break;
    case 167:
        for (int i = 2; i <= 5; ++i)
            r(i);
        break;
    case TypWindMean:
        r(2);
        r(3);
        w(4);
        w(5);
        break;
    case TypExtrema:
        // With 2 in parameter 2 the block uses no terminal; otherwise parameter 6 is written only
        // when parameter 5 names a terminal.
        if (p.Int(2) == 2)
            break;
        r(5);
        if (p.Int(5) >= 1)
            w(6);
        break;
    case 173:
        r(2);
        r(3);
        break;
    case 174:
        w(5);
        break;
    case 175:
        w(7);
        break;
    case 176: {
        const int v = p.Int(2);
        if (v < 1)
            break;
        int k = 0;
        // k counts the leading entries of array parameter 4, at most 6, whose value is at most
        // 86400.
        while (k < 6 && k < p.ArrayCount(4) && p.ArrayInt(4, k + 1, 86401) <= 86400)
            ++k;
        // Terminals v..v+k are written, k+1 of them in a row: v = 10 and k = 3 give 010, 011, 012
        // and 013.
        for (int i = 0; i < k; ++i)
            add(written, v + i);
        if (k > 0)
            add(written, v + k);
        break;
    }
    case 177:
        for (int i = 2; i <= 6; ++i)
            r(i);
        for (int i = 19; i <= 25; ++i) // the five flows, VBed and VSurface
            w(i);
        break;
    default:
        break;
    }
}

namespace {

bool isChannel(const TTreeNode* n)
{
    return n && n->Data() && n->Data()->TypNr == TypChannel;
}

// A hit is remembered and selected; the edit gets the focus back with the caret at its end.
void showHit(TFrmLPBase& w, TTreeNode* hit, QLineEdit* edit)
{
    // Remembering the hit lets a repeat search go on after it.
    w.FuncTreeSearchSuchNode = hit;
    w.FuncTreeNodes.SetSelected(hit);
    if (edit->isVisible())
        edit->setFocus();
    // The End key moves the caret to the end of the text, so typing goes on appending.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(edit, &end);
}

// A typed change starts a new search (the last hit is forgotten); a repeat,
// called without a sender as F3 does, goes on after the last hit.
TTreeNode* resumeAfter(TTreeNode*& lastHit, QObject* sender)
{
    if (sender)
        lastHit = nullptr;
    return lastHit;
}

} // namespace

void TFrmLPBase::EditFuncTreeSearchChannelChange(QObject* sender)
{
    // The text is upper-cased so matching ignores case; an empty box does nothing.
    const QByteArray s = AnsiUpperCase(ToAnsi(EditFuncTreeSearchChannel->text()).trimmed());
    if (s.isEmpty())
        return;
    TTreeNode* first = FindFirstNodeOfTyp(TypChannel);
    if (!first)
        return;
    TTreeNode* const last = resumeAfter(FuncTreeSearchSuchNode, sender);
    // Only the siblings of the first channel node are searched, in a ring that starts after the
    // last hit. The last hit is tested last, so if it is the only match a repeat finds it again.
    // With no match the selection stays as it was.
    TTreeNode* const start = last && last->getNextSibling() ? last->getNextSibling() : first;
    TTreeNode* n = start;
    do {
        if (auto* k = dynamic_cast<TKanalFunc*>(n->Data()); k && isChannel(n)) {
            if (AnsiUpperCase(k->Nr).contains(s) || AnsiUpperCase(k->Name).contains(s)) {
                showHit(*this, n, EditFuncTreeSearchChannel);
                return;
            }
        }
        n = n->getNextSibling();
        if (!n)
            n = first;
    } while (n != start);
}

void TFrmLPBase::EditFuncTreeSearchVirtualChange(QObject* sender)
{
    bool ok = false;
    // Anything but a whole number 1..255 is ignored; 7 becomes the key "007", the form
    // GetVirtualTerminalUse produces.
    const int nr = EditFuncTreeSearchVirtual->text().trimmed().toInt(&ok);
    if (!ok || nr < 1 || nr > 255)
        return;
    const QByteArray key = QByteArray::number(nr).rightJustified(3, '0');
    const bool readers = VirtualSearchReaders();
    TTreeNode* first = FindFirstNodeOfTyp(TypChannel);
    if (!first)
        return;
    TTreeNode* const last = resumeAfter(FuncTreeSearchSuchNode, sender);
    TTreeNode* const start = last ? last : first;
    // Nodes are walked with GetNext from the one after start and wrap to first when the walk runs
    // out. The walk ends on reaching start again, and start itself is not tested.
    for (TTreeNode* n = start->GetNext() ? start->GetNext() : first; n != start;) {
        QList<QByteArray> written, read;
        GetVirtualTerminalUse(n, written, read);
        if ((readers ? read : written).contains(key)) {
            showHit(*this, n, EditFuncTreeSearchVirtual);
            return;
        }
        n = n->GetNext();
        if (!n)
            n = first;
    }
}
