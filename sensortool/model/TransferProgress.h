#pragma once
// How transfers report to the page that started them: kind 0 the range's
// maximum, 1 a status text, 2 a caption with a value, 3 a position.
#include <QString>
#include <QtGlobal>

#include <functional>

using TransferProgressCallback =
    std::function<void(quint8 kind, const QString& text, const QString& caption, qint32 value)>;

inline void SetRange(const TransferProgressCallback& callback, qint32 maximum)
{
    if (!callback)
        return;
    callback(0, QString(), QString(), maximum);
    callback(2, QString(), QStringLiteral("0"), maximum);
}

inline void ShowStatus(const TransferProgressCallback& callback, const QString& text)
{
    if (callback)
        callback(1, text, QString(), 0);
}

inline void ShowProgress(const TransferProgressCallback& callback, const QString& caption, qint32 value)
{
    if (!callback)
        return;
    callback(3, QString(), QString(), value);
    callback(2, QString(), caption, value);
}
