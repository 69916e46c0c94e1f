#pragma once
// A file's bytes for comparing in a test; a marker instead of an empty
// result when the file cannot be read, so a missing file never equals "".
#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
