/*
 * Fills a combo box with a SysKom table and selects the entry for a field, and writes the selected
 * entry's value back to the field.
 */
#include "blocks/station/CycleList.h"

#include <QComboBox>

void SysKomFillCycleList(int32_t& field, QComboBox* list, int32_t def, int32_t upperLevel, TSysKomTable table)
{
    // The list is rebuilt only when its count differs from the table size.
    if (list->count() != int(table.size())) {
        list->clear();
        list->addItems(SysKomTableCaptions(table));
    }
    list->setCurrentIndex(SysKomFillCycleIndex(field, def, upperLevel, table));
}

void SysKomTakeTableValue(const QComboBox* list, TSysKomTable table, int32_t& field)
{
    const int i = list->currentIndex();
    // With no selection (-1) or an index past the table, the field is left unchanged.
    if (i >= 0 && size_t(i) < table.size())
        field = table[size_t(i)].Value;
}
