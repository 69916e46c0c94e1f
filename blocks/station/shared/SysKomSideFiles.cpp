/*
 * Reads and writes the communication pages' side files through TIniFile and QFile, finding each
 * one in its folder without regard to case. Every call opens its file again, so no state is kept
 * between calls, and a missing file gives empty or default results rather than an error. The local
 * FTP/SMTP settings are split by key name: keys ending in "password" go to the keyring and are
 * removed from the file, and all other keys are written trimmed into one section.
 */
#include "blocks/station/shared/SysKomSideFiles.h"

#include "app/Settings.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/StrUtils.h"

#include <QFile>

namespace {

// The file's INI object, or nullopt when there is no such file.
std::optional<TIniFile> openIni(const QString& folder, const char* name)
{
    // An empty path means no file matched, and then no INI object is built.
    const QString path = FindFileNoCase(folder, QString::fromLatin1(name));
    if (path.isEmpty())
        return std::nullopt;
    return TIniFile(path);
}

QByteArray memoText(TIniFile& ini, const QByteArray& section, const char* key)
{
    // The file stores line breaks as the two characters backslash and n; each pair becomes CR LF
    // for a multi-line edit.
    return ini.ReadString(section, key).replace("\\n", "\r\n");
}

} // namespace

QByteArrayList GprsOperatorNames(const QString& progDir)
{
    std::optional<TIniFile> ini = openIni(progDir, GprsSettingsFileName);
    if (!ini)
        return {};
    QByteArrayList names;
    for (const QByteArray& s : ini->ReadSections())
        if (s.compare("GPRS_SETTINGS", Qt::CaseInsensitive) != 0)
            names.append(s);
    return names;
}

std::optional<TGprsOperatorPreset> GprsOperatorPreset(const QString& progDir, const QByteArray& name)
{
    // Checked before the file is opened, so an empty name never reads a section.
    if (name.isEmpty())
        return std::nullopt;
    std::optional<TIniFile> ini = openIni(progDir, GprsSettingsFileName);
    if (!ini)
        return std::nullopt;
    TGprsOperatorPreset p;
    p.APN = ini->ReadString(name, "APN");
    // A section without an APN counts as no preset, and its other keys are not read.
    if (p.APN.isEmpty())
        return std::nullopt;
    p.UserName = ini->ReadString(name, "username");
    p.Password = ini->ReadString(name, "password");
    p.PriDNS = ini->ReadString(name, "PriDNS");
    p.SecDNS = ini->ReadString(name, "SecDNS");
    return p;
}

std::optional<QByteArrayList> ModemPresetNames(const QString& dataDir)
{
    std::optional<TIniFile> ini = openIni(dataDir, ModemSettingsFileName);
    if (!ini)
        return std::nullopt;
    return ini->ReadSections();
}

TModemSettingsPreset ModemSettingsPreset(const QString& dataDir, const QByteArray& name)
{
    TModemSettingsPreset p;
    std::optional<TIniFile> ini = openIni(dataDir, ModemSettingsFileName);
    // Without the file the struct's defaults stand: 0 retries, command timeout 10, both flags
    // false and empty texts.
    if (!ini)
        return p;
    // The struct's own values serve as the read defaults, so a missing key keeps them.
    p.Retries = ini->ReadInteger(name, "Retries", p.Retries);
    p.CommandTimeout = ini->ReadInteger(name, "CommandTimeout", p.CommandTimeout);
    // Only the value 1 turns a flag on; 2 or any other number reads as false.
    p.DTRControl = ini->ReadInteger(name, "DTRControl", 0) == 1;
    p.RTSCTSFlowControl = ini->ReadInteger(name, "RTSCTSFlowControl", 0) == 1;
    p.InitConnectCommand = memoText(*ini, name, "InitConnectCommand");
    p.InitConnectResponse = memoText(*ini, name, "InitConnectResponse");
    p.DisconnectCommand = memoText(*ini, name, "DisconnectCommand");
    p.DisconnectResponse = memoText(*ini, name, "DisconnectResponse");
    p.ResetCommand = memoText(*ini, name, "ResetCommand");
    p.ResetResponse = memoText(*ini, name, "ResetResponse");
    return p;
}

QByteArrayList OperatorCodeLines(const QString& progDir)
{
    const QString path = FindFileNoCase(progDir, QString::fromLatin1(OperatorCodesFileName));
    QFile f(path);
    // No matching path or an unreadable file gives an empty list.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // Splits on LF and strips a trailing CR, so LF and CR LF files give the same lines.
    QByteArrayList lines = f.readAll().split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    // A file ending in a newline leaves one empty piece after split; "A\nB\n" gives A, B and "",
    // and only that last empty piece is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int OperatorCodeLineIndex(const QByteArrayList& lines, const QByteArray& code)
{
    // Trimmed first so blanks around a typed code still match; an empty code would match every
    // line, so it returns -1.
    const QByteArray c = TrimBytes(code);
    if (c.isEmpty())
        return -1;
    // A prefix match, first line wins: code "12" picks a line beginning "123" if that line comes
    // first.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(c))
            return i;
    return -1;
}

QByteArray OperatorCodeOfLine(const QByteArray& line)
{
    QByteArray code;
    // Only the first 6 characters are scanned, and non-digits are dropped, so "12 345 Name" gives
    // "12345".
    for (char ch : line.left(6))
        if (ch >= '0' && ch <= '9')
            code += ch;
    return code;
}

namespace {

bool isPasswordKey(const QByteArray& key)
{
    return key.endsWith("password");
}

} // namespace

QByteArrayList GprsLocalKeys(TGprsLocalGroup group)
{
    switch (group) {
    case TGprsLocalGroup::FTP:
        return {"FTPusername", "FTPpassword", "FTPservername", "FTPserverpath", "FTPport", "FTPpassive"};
    case TGprsLocalGroup::FTP2:
        return {"FTP2username",   "FTP2password", "FTP2servername",
                "FTP2serverpath", "FTP2port",     "FTP2passive"};
    case TGprsLocalGroup::SMTP:
        // SMTP falls through to the return below, which also serves any value outside the listed
        // cases.
        break;
    }
    return {"SMTPusername",   "SMTPpassword",      "SMTPservername",     "SMTPdomainname",
            "SMTPsendername", "SMTPsenderaddress", "SMTPreceiveraddress"};
}

bool SaveGprsLocalSettings(const QString& dataDir, TKeyring* keyring, const TGprsLocalValues& values)
{
    // The file path is found without regard to case, and the file is limited to owner read and
    // write.
    TIniFile ini(PathNoCase(dataDir, QString::fromLatin1(GprsLocalFileName)));
    ini.SetFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TGprsLocalValues plain;
    bool ok = true;
    for (const auto& [key, value] : values) {
        if (!isPasswordKey(key)) {
            // Non-password values are collected and written in one call at the end.
            plain.append({key, TrimBytes(value)});
            continue;
        }
        // ok is placed last so each later password is still written after an earlier one failed;
        // without a keyring, every password counts as failed.
        ok = keyring &&
             keyring->WriteSecret(QString::fromLatin1(GprsLocalKeyringService), QString::fromLatin1(key),
                                  TrimBytes(value)) &&
             ok;
        // A password an older file held goes once it is in the keyring.
        if (ok && ini.ValueExists(GprsLocalSection, key))
            ok = ini.DeleteKey(GprsLocalSection, key);
    }
    // WriteStrings runs even after a keyring failure, and both results decide the return value.
    return ini.WriteStrings(GprsLocalSection, plain) && ok;
}

TGprsLocalValues LoadGprsLocalSettings(const QString& dataDir, TKeyring* keyring, TGprsLocalGroup group)
{
    TGprsLocalValues values;
    const QString path = FindFileNoCase(dataDir, QString::fromLatin1(GprsLocalFileName));
    // Without the file nothing is returned, not even the keyring passwords.
    if (path.isEmpty())
        return values;
    TIniFile ini(path);
    for (const QByteArray& key : GprsLocalKeys(group)) {
        // The file value is read first, so a password an older file still holds serves when the
        // keyring has none.
        QByteArray value = ini.ReadString(GprsLocalSection, key);
        if (isPasswordKey(key) && keyring)
            if (std::optional<QByteArray> secret = keyring->ReadSecret(
                    QString::fromLatin1(GprsLocalKeyringService), QString::fromLatin1(key)))
                value = *secret;
        // Every key of the group gets a pair, with an empty value when nothing is stored.
        values.append({key, value});
    }
    return values;
}
