#pragma once
// The name and index rows of the pages of the blocks listed under the IP
// list nodes (connections, devices, servers, maintenance windows,
// transmissions, external devices): the block's Name, NameOld, IndexNr and
// IndexNrOld with the page's Block and IndexNrOld2.
#include "blocks/station/shared/IPListPage.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/StationServices.h"

#include <QByteArray>
#include <QComboBox>
#include <QSignalBlocker>

class QLineEdit;
class QSpinBox;

template <class B, class P> void ShowIPListRows(B& block, P& page, QLineEdit* name, QSpinBox* index)
{
    page.Block = &block;
    SetEditBytes(name, block.Name);
    block.NameOld = block.Name;
    block.IndexNrOld = block.IndexNr;
    page.IndexNrOld2 = block.IndexNr;
    ShowIPListIndex(index, block.IndexNr);
}

// Takes them back into the list's names and index numbers; a block that
// alarm actions name (renameAlarms) has them follow a new name.
template <class B, class P>
void TakeIPListRows(B& block, P& page, const QLineEdit* name, const QSpinBox* index, QByteArray& names,
                    QByteArray& indexNrs, bool renameAlarms = false)
{
    const QByteArray oldName = block.NameOld;
    if (TakeIPListName(name, block.Name, block.NameOld, names) && renameAlarms)
        AlarmInstanzRename(block.TypNr, oldName, block.Name);
    block.NameOld = block.Name;
    TakeIPListIndex(index, block.IndexNr, block.IndexNrOld, indexNrs);
    page.IndexNrOld2 = block.IndexNr;
}

// A reference to another block of a list: the combo of the list's names,
// the referenced one chosen by its name (a template's block) or else by its
// instance number (a read file's), and taken back as both.
inline void ShowIPListChoice(QComboBox* c, const QByteArray& names, const QByteArray& name, int32_t instanz)
{
    const QSignalBlocker quiet(c);
    c->clear();
    for (const QByteArray& line : SplitTextLines(names))
        c->addItem(FromAnsi(line));
    c->setCurrentIndex(name.isEmpty() ? instanz - 1 : TextLineIndex(names, name));
    MarkShown({c});
}

// No choice gives number 0 and an empty name.
inline void TakeIPListChoice(const QComboBox* c, int32_t& instanz, QByteArray& name)
{
    instanz = c->currentIndex() + 1;
    name = c->currentIndex() >= 0 ? ToAnsi(c->currentText()) : QByteArray();
}

// A reference the list shows no entry for (a block gone since, a number no
// list holds) stays until the list is changed; a shown entry is taken, so
// that the name follows the block it shows.
inline bool KeepsUnshownChoice(const QComboBox* c)
{
    return c->currentIndex() < 0 && !ChangedSinceShown(c);
}
inline void TakeShownIPListChoice(const QComboBox* c, int32_t& instanz, QByteArray& name)
{
    if (!KeepsUnshownChoice(c))
        TakeIPListChoice(c, instanz, name);
}
