/*
 * Wraps a QTemporaryDir that is deleted with the object, with helpers that build paths inside it
 * and write or read a whole file by name.
 */
#pragma once
// A temporary folder for one test, removed with the object.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class TestTempDir
{
public:
    TestTempDir() { dir_.setAutoRemove(true); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    bool write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // False on a short write as well as on a failed open.
        return f.write(bytes) == bytes.size();
    }
    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};
