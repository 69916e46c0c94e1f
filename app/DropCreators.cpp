/*
 * Maps tool-button names to block creators in one function-local table. Registering a button again
 * replaces its creator, and ResetDropButtonCreators empties the table.
 */
#include "app/DropCreators.h"

#include <QHash>

namespace {

QHash<QByteArray, TDropCreator>& creators()
{
    static QHash<QByteArray, TDropCreator> table;
    return table;
}

} // namespace

void RegisterDropButtonCreator(const QByteArray& button, TDropCreator creator)
{
    creators().insert(button, std::move(creator));
}

std::unique_ptr<TFuncObj> CreateDropButtonBlock(const QByteArray& button)
{
    const auto it = creators().constFind(button);
    // An empty creator counts as none and gives nullptr.
    return it != creators().constEnd() && *it ? (*it)() : nullptr;
}

void ResetDropButtonCreators()
{
    creators().clear();
}
