/*
 * Supplies the version texts of the running program and orders firmware version texts.
 * TFileVersionInfo clears its texts for any path and refills them from built-in values only when
 * that path resolves to the running executable. CompareFirmwareVersion picks a pair of thresholds
 * from the device-family flags of the program state and places a version between them with
 * CompareVersionTexts, which splits each text with SplitLeadingNumber.
 */
#include "common/FileVersionInfo.h"

#include "common/ProgramState.h"

#include <QCoreApplication>
#include <QFileInfo>

TFileVersionInfo::TFileVersionInfo(QObject* owner) : QObject(owner)
{
    SetExecutableFile(QCoreApplication::applicationFilePath());
}

void TFileVersionInfo::SetExecutableFile(const QString& path)
{
    fExecutableFile = path;
    // Every text is cleared first, so a path that is not the running program leaves all of them
    // empty and nothing from an earlier path remains.
    fCompanyName.clear();
    fFileDescription.clear();
    fFileVersion.clear();
    fInternalName.clear();
    fLegalCopyright.clear();
    fLegalTradeMarks.clear();
    fOriginalFilename.clear();
    fProductName.clear();
    fProductVersion.clear();
    fComments.clear();
    fCountryCode.clear();
    const QString self = QCoreApplication::applicationFilePath();
    // Canonical paths are compared, so a relative or symlinked path to the running executable
    // still matches; an empty path returns with all texts empty.
    if (path.isEmpty() || self.isEmpty() ||
        QFileInfo(path).canonicalFilePath() != QFileInfo(self).canonicalFilePath())
        return;
    const QString version = QString::fromLatin1(ProgramVersionText);
    fCountryCode = QStringLiteral("040704B0");
    fCompanyName = QStringLiteral("ZAV");
    fFileDescription = QStringLiteral("ZAV Data Logger Operating Program");
    fFileVersion = version + QStringLiteral(".0");
    fInternalName = QStringLiteral("TAVIK0");
    fLegalCopyright = QStringLiteral("Copyright © ZAV");
    fOriginalFilename = QStringLiteral("TAVIK0");
    fProductName = QStringLiteral("ZAV Data Logger Operating Program");
    fProductVersion = version;
}

namespace {
int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Splits "V10.05" into the letters before the number ("V"), the number
// ("10") and the rest (".05"); false when the text has no such number.
bool SplitLeadingNumber(const QString& s, QString& prefix, QString& digits, QString& rest)
{
    // Only the text before the first '.' is searched for the number: for "V10.05" that is "V10".
    const qsizetype dot = s.indexOf(u'.');
    const QString head = dot < 0 ? s : s.left(dot);
    qsizetype firstDigit = 0;
    while (firstDigit < head.size() && !head[firstDigit].isDigit())
        ++firstDigit;
    if (firstDigit == head.size())
        return false;
    for (qsizetype i = firstDigit; i < head.size(); ++i) {
        // Once digits have started, any further non-digit in that part rejects the text, so
        // "V1a.2" gives false.
        if (head[i] < u'0' || head[i] > u'9')
            return false;
    }
    prefix = head.left(firstDigit);
    digits = head.mid(firstDigit);
    // Leading zeros are dropped but one digit is kept, so "007" becomes "7" and "000" becomes "0";
    // equal numbers then have equal digit runs.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    rest = dot < 0 ? QString() : s.mid(dot);
    return true;
}
} // namespace

int CompareVersionTexts(const QString& a, const QString& b)
{
    QString pa, da, ra, pb, db, rb;
    // Both texts must split and share a prefix; otherwise, as for "V1.40" against "1.40", plain
    // text order decides.
    if (SplitLeadingNumber(a, pa, da, ra) && SplitLeadingNumber(b, pb, db, rb) && pa == pb) {
        // Equal-length digit runs without leading zeros order like their values.
        if (da.size() != db.size())
            return da.size() < db.size() ? -1 : 1;
        if (const int c = da.compare(db); c != 0)
            return Sign(c);
        // With equal numbers the rests compare character by character, so "V1.5" ranks above
        // "V1.40" because '5' follows '4'.
        return Sign(ra.compare(rb));
    }
    return Sign(a.compare(b));
}

int CompareFirmwareVersion(const QString& version)
{
    QString low = QStringLiteral("V1.40");
    QString high = QStringLiteral("V1.44");
    // The type 27 flag is tested first and wins when both flags are set; it only raises the upper
    // threshold.
    if (DeviceType27Flag) {
        high = QStringLiteral("V1.49");
    } else if (DeviceType28Flag) {
        low = QStringLiteral("V3.05");
        high = QStringLiteral("V3.09");
    }
    // Example: "V1.42" in the default family lies between "V1.40" and "V1.44" and gives 0, while
    // "V1.39" gives -1.
    if (CompareVersionTexts(version, low) < 0)
        return -1;
    if (CompareVersionTexts(version, high) > 0)
        return 1;
    return 0;
}
