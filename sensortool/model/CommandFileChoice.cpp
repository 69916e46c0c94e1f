/*
 * Picks a sensor page's command definition and picture from its device type and builds the text of
 * its device label. ChooseCommandFile tries in turn the basic definition for the type named by
 * language text 13, an override file in the program's "conf" folder, and the resource named by
 * CommandResourceName, falling back to the basic definition when that resource is absent or too
 * short. Pictures come from the program's "commands" folder, else from the drawn maker emblem. The
 * label joins language texts with the firmware answer, the SDI-12 version and, for FNX and MVX, a
 * mode text chosen by the command-file variant.
 */
#include "sensortool/model/CommandFileChoice.h"

#include "common/Win1252.h"
#include "sensortool/model/CommandDefinition.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace {
// Language text ids used below; the two mode ids are bases to which the command-file variant is
// added.
constexpr int UnknownTypeText = 13;
constexpr int VersionText = 86;
constexpr int AddressText = 53;
constexpr int FnxModeText = 626;
constexpr int MvxModeText = 770;

QString Pick(int variant, const char* first, const char* second)
{
    // Only variant 1 picks the second name; 0, 2 or any other value picks the first.
    return QLatin1String(variant == 1 ? second : first);
}
} // namespace

QString CommandResourceName(const QString& deviceType, int commandFileVariant, const QString& firmwareText)
{
    // Types are compared upper-cased, so "fnx" finds the FNX entry.
    const QString type = deviceType.toUpper();
    if (type == u"KESTRA")
        return QStringLiteral("KESTRACOMMANDSXML");
    if (type == u"KEST2S" || type == u"KEST2L")
        return QStringLiteral("KESTRA2SCOMMANDSXML");
    if (type == u"VEK")
        return Pick(commandFileVariant, "VEKCOMMANDSXML", "VEKNEWCOMMANDSXML");
    if (type == u"FNX")
        return Pick(commandFileVariant, "FNXCOMMANDSXML", "FNXNEWCOMMANDSXML");
    if (type == u"PQV")
        return QStringLiteral("PQVCOMMANDSXML");
    if (type == u"PQV-C")
        return QStringLiteral("PQVCCOMMANDSXML");
    if (type == u"PQV500")
        return QStringLiteral("PQV500COMMANDSXML");
    if (type == u"QT200")
        return QStringLiteral("QT200COMMANDSXML");
    if (type == u"MVX")
        return Pick(commandFileVariant, "MVXSPEEDCOMMANDSXML", "MVXDCCOMMANDSXML");
    if (type == u"KALMOR")
        return QStringLiteral("KALMORCOMMANDSXML");
    // QN50 matches anywhere in the type, so "QN500" and "XQN50" both find it; the exact types are
    // checked before it.
    if (type.contains(u"QN50"))
        return QStringLiteral("QN500COMMANDSXML");
    if (type == u"ZPK100")
        return firmwareText.contains(u"V 6.") ? QStringLiteral("ZKP100NEWCOMMANDSXML")
                                              : QStringLiteral("ZKP100COMMANDSXML");
    if (type == u"QM2O/QMH")
        return QStringLiteral("QMHCOMMANDSXML");
    return {};
}

QString DevicePictureName(const QString& deviceType)
{
    static const struct
    {
        const char16_t* type;
        const char* picture;
    } table[] = {
        {u"QT200", "QT200IMAGE"},   {u"PQV", "PQVIMAGE"},      {u"KESTRA", "KES2IMAGE"},
        {u"MVX", "MVXIMAGE"},       {u"KEST2S", "KES2SIMAGE"}, {u"KALMOR", "KALMORIMAGE"},
        {u"PQV-C", "PQVCIMAGE"},    {u"QM2O/QMH", "QMHIMAGE"}, {u"FNX", "FNXIMAGE"},
        {u"ZPK100", "ZPK100IMAGE"}, {u"VEK", "VEKIMAGE"},      {u"PQV500", "PQV500IMAGE"},
    };
    // KEST2L, which CommandResourceName knows, has no row here and so gives an empty name.
    const QString type = deviceType.toUpper();
    for (const auto& row : table) {
        if (type == row.type)
            return QLatin1String(row.picture);
    }
    if (type.contains(u"QN50"))
        return QStringLiteral("QNIMAGE");
    return {};
}

QString OverrideFilePath(const QString& deviceType)
{
    QString name = deviceType;
    // Every character outside ASCII letters, digits, "_" and "-" is replaced, dots and slashes
    // included, so "QM2O/QMH" becomes "QM2O_QMH" and the name stays a single file name inside
    // "conf".
    for (QChar& ch : name) {
        const bool plain = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
                           (ch >= u'0' && ch <= u'9') || ch == u'_' || ch == u'-';
        if (!plain)
            ch = u'_';
    }
    // The path is concatenated directly, so the program folder text must end with a separator.
    if (name.isEmpty() || SensorToolProgDir.isEmpty())
        return {};
    return QDir::cleanPath(SensorToolProgDir + QStringLiteral("conf/") + name + QStringLiteral(".conf"));
}

int CountTextLines(const QByteArray& text)
{
    if (text.isEmpty())
        return 0;
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone CR ends a line; in a CR LF pair only the LF counts.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    const char last = text.back();
    // A text without a final break has one more line: "a\nb" gives 2, "a\r\n" gives 1.
    return last == '\n' || last == '\r' ? lines : lines + 1;
}

TCommandFileChoice ChooseCommandFile(const QString& deviceType, int commandFileVariant,
                                     const QString& firmwareText)
{
    const auto basic = [] {
        return TCommandFileChoice{LoadCommandResource(QLatin1String(BasicCommandResource)),
                                  QLatin1String(BasicCommandResource), false};
    };
    // Compared with a language text, so the match follows the current language.
    if (deviceType == GetLanguageText(UnknownTypeText))
        return basic();

    // The override only counts when the file exists; LoadWideTextFile and DescrambleConfText then
    // decide whether it yields text.
    if (const QString path = OverrideFilePath(deviceType); !path.isEmpty() && QFileInfo::exists(path)) {
        QString fileText;
        if (LoadWideTextFile(path, fileText)) {
            // A refused (scrambled) or empty override counts as absent.
            const QString text = DescrambleConfText(fileText);
            if (!text.isEmpty())
                return {ToAnsi(text), path, true};
            // A refused (scrambled) or empty override counts as absent; the
            // refusal has been logged already.
            if (fileText.isEmpty())
                MainLogLine(
                    QStringLiteral("Command file %1 has no lines, using the built-in commands").arg(path));
        } else {
            MainLogLine(
                QStringLiteral("Command file %1 cannot be read, using the built-in commands").arg(path));
        }
    }

    const QString name = CommandResourceName(deviceType, commandFileVariant, firmwareText);
    // Types without a table entry use the basic definition.
    if (name.isEmpty())
        return basic();
    QByteArray text = LoadCommandResource(name);
    // A missing resource gives an empty text with 0 lines and so also falls back to the basic
    // definition.
    if (CountTextLines(text) < MinCommandResourceLines)
        return basic();
    return {std::move(text), name, false};
}

QImage MakerEmblemPicture()
{
    // A 160 by 120 picture: a blue disc of radius 46 in the middle with a white zigzag of three
    // strokes across it.
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    p.drawEllipse(QPoint(80, 60), 46, 46);
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QPoint z[] = {{58, 42}, {102, 42}, {58, 78}, {102, 78}};
    p.drawPolyline(z, 4);
    return image;
}

QImage LoadPictureResource(const QString& name)
{
    // An empty name finds no file and goes straight to the emblem; a file that exists but cannot
    // be read is logged first.
    if (const QString path = FindProgramResourceFile(name); !path.isEmpty()) {
        const QImage image(path);
        if (!image.isNull())
            return image;
        MainLogLine(QStringLiteral("Picture %1 cannot be read").arg(path));
    }
    return MakerEmblemPicture();
}

int SDI12VersionFromIdentification(const QString& identification)
{
    bool ok = false;
    const int version = identification.left(2).toInt(&ok);
    // Both first characters must be digits, since toInt alone would accept " 1" or "+1". Example:
    // "13ABC" gives 13, "1A" gives 12.
    return ok && identification.size() >= 2 && identification[0].isDigit() && identification[1].isDigit()
               ? version
               : 12;
}

QString DeviceLabelCaption(const QString& deviceType, const QString& identification, const QString& address,
                           const QString& firmwareText, int sdi12Version, int commandFileVariant)
{
    const QString crlf = QStringLiteral("\r\n");
    QString mode;
    // Device types are compared exactly here, without upper-casing; FNX with variant 1 shows text
    // 627.
    if (deviceType == u"FNX")
        mode = u' ' + GetLanguageText(FnxModeText + commandFileVariant);
    else if (deviceType == u"MVX")
        mode = u' ' + GetLanguageText(MvxModeText + commandFileVariant);

    QString version;
    if (!firmwareText.isEmpty()) {
        // Versions 11 to 15 show as "1.1" to "1.5", so 13 shows as "1.3"; any other value shows as
        // "1.2".
        const QString sdi = sdi12Version >= 11 && sdi12Version <= 15
                                ? QStringLiteral("1.%1").arg(sdi12Version - 10)
                                : QStringLiteral("1.2");
        // The firmware and SDI-12 version part appears only when a firmware answer exists.
        version = u' ' + firmwareText + u' ' + crlf + QStringLiteral("  SDI-12 ") +
                  GetLanguageText(VersionText) + u' ' + sdi;
    }
    const QString tail = QStringLiteral("  ") + GetLanguageText(VersionText) + version + crlf +
                         QStringLiteral("  SDI-12 ") + GetLanguageText(AddressText) + QStringLiteral(": ") +
                         address;
    // A KESTRA identification, in any case, gets an extra heading line and no mode text.
    if (identification.toUpper() == u"KESTRA")
        return crlf + QStringLiteral("ZAV Kestra\u00b2 ") + crlf + tail;
    return crlf + tail + mode;
}
