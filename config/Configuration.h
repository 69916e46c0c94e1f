#pragma once
// The configuration as the main window keeps it, without any window: the
// encoding state of a file being built, the two header times, and reading
// and writing BRIXCNF.BIN. The main window's WriteParam, AddParamList,
// AddLinkList and ReadConfigBin forward here.
#include "config/ConfigBin.h"
#include "config/ConfigReader.h"
#include "config/FuncObj.h"

#include <QString>

class TConfiguration : public TParamWriter
{
public:
    ConfigBinEncoder Encoder;
    int32_t ZeitLastConfig = ConfigBin::TimeUnset;
    int32_t ZeitLastParam = ConfigBin::TimeUnset;
    bool ZeitLastConfigAufLoggerZeit = false;
    bool ZeitLastParamAufLoggerZeit = false;

    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam) override;
    bool AddParamList(uint16_t Datentyp, const ParamVariant& Value);
    void AddLinkList(const TADDRINFO& info);

    // Renews the header times as the change flags say (stationUtcLag in
    // minutes) and builds the file for the selected family. Empty when the
    // encoding failed; the user has been told.
    QByteArray AssembleConfigBin(bool configChanged, bool paramsChanged, const QByteArray& progVersion,
                                 qint64 nowUtcMSecs, int stationUtcLag);
    // Writes through a temporary file; false (file unchanged) on any error,
    // whose system text goes to *error when given.
    static bool SaveConfigBin(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // Reads the file into the (cleared) tree and takes over the header times.
    // False when the file cannot be read, holds no block or is damaged.
    TConfigReadResult ReadConfigBin(TTreeNodes& tree, const QString& path, bool pagesShown);
};
