/*
 * Searches the .cpp and .h files under the given folders, below a source root two levels above the
 * test data folder, for matches of a regular expression. Each numeric id found is mapped to the
 * root-relative path and line of the first match that produced it.
 */
#pragma once
// Finds the text ids a program's sources use: every match of a pattern whose
// first non-empty capture is the id, by "file:line" of its first use.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QString SourceRootDir()
{
    return QDir::cleanPath(QStringLiteral(TAVIK_TEST_DATA_DIR "/../.."));
}

inline QMap<int, QString> ScanTextIdUses(const QStringList& folders, const QRegularExpression& uses)
{
    const QString root = SourceRootDir();
    QMap<int, QString> ids;
    for (const QString& folder : folders) {
        QDirIterator it(root + u'/' + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            auto m = uses.globalMatch(text);
            while (m.hasNext()) {
                const auto match = m.next();
                QString number;
                // The id is the first capture that matched with text, so a pattern can offer
                // alternatives in separate groups.
                for (int i = 1; i <= match.lastCapturedIndex() && number.isEmpty(); ++i)
                    number = match.captured(i);
                const int id = number.toInt();
                const int line = int(text.left(match.capturedStart()).count(u'\n')) + 1;
                // Id 0 is dropped, which also drops captures that toInt cannot read; a later use
                // of a known id is ignored.
                if (id != 0 && !ids.contains(id))
                    ids.insert(id, QDir(root).relativeFilePath(path) + u':' + QString::number(line));
            }
        }
    }
    return ids;
}
