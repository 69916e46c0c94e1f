#pragma once
// The rows of a value table as pairs of IN and OUT texts, for comparing in tests.
#include "blocks/measurement/TableEditor.h"

#include <utility>
#include <vector>

using TableTestRows = std::vector<std::pair<QByteArray, QByteArray>>;

// The rows with any text, in order.
inline TableTestRows RowsOf(const TTableCells& c)
{
    TableTestRows r;
    for (int i = 1; i <= TableRows; ++i)
        if (!c.In[i].isEmpty() || !c.Out[i].isEmpty())
            r.emplace_back(c.In[i], c.Out[i]);
    return r;
}
