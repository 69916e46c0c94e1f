#pragma once
// The name and index rows of the pages of the blocks listed under the IP
// list nodes (connections, devices, servers, maintenance windows,
// transmissions, external devices): the block's Name, NameOld, IndexNr and
// IndexNrOld with the page's Block and IndexNrOld2.
#include "blocks/station/IPListPage.h"
#include "config/StationServices.h"

#include <QByteArray>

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
