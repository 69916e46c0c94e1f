/*
 * Sends port traffic to the main window's logs and, only in the service mode, also to the
 * communication log file. Bytes are decoded with FromAnsi first, and sent texts have their
 * firmware access code masked before any log sees them.
 */
#include "sensortool/model/PortLog.h"

#include "common/Win1252.h"
#include "sensortool/model/LogFile.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SdiGlobal.h"

#include <QRegularExpression>

void PortServiceLogLine(const QString& text)
{
    if (SensorToolServiceMode)
        MainLogLine(text);
}

void PortLogReceived(const QByteArray& bytes)
{
    const QString text = FromAnsi(bytes);
    MainLogReceived(text);
    if (SensorToolServiceMode)
        if (TLogFile* log = MainLogFile())
            log->WriteIn(text);
}

void PortLogSent(const QByteArray& bytes)
{
    const QString text = MaskFirmwareAccessCode(FromAnsi(bytes));
    MainLogSent(text);
    if (SensorToolServiceMode)
        if (TLogFile* log = MainLogFile())
            log->WriteOut(text);
}

QString MaskFirmwareAccessCode(const QString& text)
{
    // Every match is starred, not only the first, and the search resumes after the stars; the
    // length never changes, so positions stay valid: "OXU+1234 sup 99" becomes "OXU+**** sup **",
    // and "OXU+12345" keeps its fifth digit.
    static const QRegularExpression code(QStringLiteral("(OXU\\+|sup )([0-9A-Za-z]{1,4})"));
    QString masked = text;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = code.match(masked, from);
        if (!m.hasMatch())
            return masked;
        masked.replace(m.capturedStart(2), m.capturedLength(2),
                       QString(m.capturedLength(2), QLatin1Char('*')));
        from = m.capturedEnd(2);
    }
}
