/*
 * Forwards parameter and link writes to the encoder, stamps the header times when assembling the
 * file, saves the bytes through a temporary file, and reads a file back into the tree.
 */
#include "config/Configuration.h"

#include <QFile>
#include <QSaveFile>

void TConfiguration::WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam)
{
    Encoder.WriteParam(ParamNr, Datentyp, VParam);
}

bool TConfiguration::AddParamList(uint16_t Datentyp, const ParamVariant& Value)
{
    return Encoder.AddParamList(Datentyp, Value);
}

void TConfiguration::AddLinkList(const TADDRINFO& info)
{
    Encoder.AddLinkList(info);
}

QByteArray TConfiguration::AssembleConfigBin(TConfigBinTimes& t, bool configChanged, bool paramsChanged,
                                             const QByteArray& progVersion, qint64 nowUtcMSecs,
                                             int stationUtcLag)
{
    // After an encoding failure, the assembly gets zero times and the caller's times stay as they
    // were.
    if (Encoder.failed())
        return Encoder.Assemble(ConfigBinFamily::current(), 0, 0, progVersion);
    const int32_t now = ConfigBinStationTime(nowUtcMSecs, stationUtcLag);
    t.ZeitLastConfigAufLoggerZeit = false;
    t.ZeitLastParamAufLoggerZeit = false;
    // An unset time or a configuration change renews both times; a parameter change alone renews
    // only the parameter time. The flags record which times this call renewed.
    if (t.ZeitLastConfig == ConfigBin::TimeUnset || configChanged) {
        t.ZeitLastConfig = now;
        t.ZeitLastConfigAufLoggerZeit = true;
    }
    if (t.ZeitLastParam == ConfigBin::TimeUnset || configChanged || paramsChanged) {
        t.ZeitLastParam = now;
        t.ZeitLastParamAufLoggerZeit = true;
    }
    return Encoder.Assemble(ConfigBinFamily::current(), t.ZeitLastConfig, t.ZeitLastParam, progVersion);
}

bool TConfiguration::SaveConfigBin(const QString& path, const QByteArray& bytes, QString* error)
{
    // Empty bytes give false without touching the file and without an error text.
    if (bytes.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure
    // leaves the target as it was.
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    // The file holds the ports' passwords and SIM PINs.
    if (ok)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (ok && f.write(bytes) != bytes.size())
        ok = false;
    if (ok)
        ok = f.commit();
    else
        f.cancelWriting();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

TConfigReadResult TConfiguration::ReadConfigBin(TTreeNodes& tree, const QString& path, bool pagesShown,
                                                TConfigReadView* view)
{
    QFile f(path);
    // An unreadable file gives a default-constructed result.
    if (!f.open(QIODevice::ReadOnly))
        return TConfigReadResult();
    const QByteArray bytes = f.readAll();
    f.close();
    return ReadConfigBinData(tree, bytes, pagesShown, view);
}
