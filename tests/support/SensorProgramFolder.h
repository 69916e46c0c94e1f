#pragma once
// A temporary program folder of the sensor tool with empty "commands" and
// "conf" folders, installed as the program folder, and definition texts of
// a given length for it.
#include "sensortool/model/SdiGlobal.h"
#include "support/TempDir.h"

#include <QDir>

class TSensorProgramFolder : public TestTempDir
{
public:
    TSensorProgramFolder()
    {
        QDir(path()).mkpath(QStringLiteral("commands"));
        QDir(path()).mkpath(QStringLiteral("conf"));
    }
    // After the test main reset the program-wide state.
    void Install() const { SensorToolProgDir = path() + u'/'; }

    // lines lines; the first one, a comment, names the text.
    static QByteArray Definition(const QByteArray& tag, int lines)
    {
        QByteArray text = "// " + tag + "\r\n";
        for (int i = 1; i < lines; ++i)
            text += "<X>" + QByteArray::number(i) + "</X>\r\n";
        return text;
    }
};
