#pragma once
// The configuration file side of the main window, without any window: the
// encoding state of a file being built, its assembly with the header times,
// and reading BRIXCNF.BIN into the tree. The main window's WriteParam,
// AddParamList, AddLinkList and ReadConfigBin forward here.
#include "config/ConfigBin.h"
#include "config/ConfigReader.h"
#include "config/FuncObj.h"

#include <QString>

// The two header times (the main window keeps them between writes).
struct TConfigBinTimes
{
    int32_t ZeitLastConfig = ConfigBin::TimeUnset;
    int32_t ZeitLastParam = ConfigBin::TimeUnset;
    bool ZeitLastConfigAufLoggerZeit = false; // this write renewed the time
    bool ZeitLastParamAufLoggerZeit = false;
};

// The sink of the configuration file writer; the writer sets its family
// before each walk.
class TConfiguration : public TParamSink
{
public:
    TConfiguration() : TParamSink(TLoggerFamily{}) {}
    ConfigBinEncoder Encoder;

    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam) override;
    bool AddParamList(uint16_t Datentyp, const ParamVariant& Value);
    void AddLinkList(const TADDRINFO& info);

    // Renews the header times as the change flags say (stationUtcLag in
    // minutes) and builds the file for the selected family. Empty (times
    // untouched) when the encoding failed; the user has been told.
    QByteArray AssembleConfigBin(TConfigBinTimes& times, bool configChanged, bool paramsChanged,
                                 const QByteArray& progVersion, qint64 nowUtcMSecs, int stationUtcLag);
    // Writes through a temporary file; false (file unchanged) on any error,
    // whose system text goes to *error when given.
    static bool SaveConfigBin(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // Reads the file into the (cleared) tree; the result carries the header
    // times. Not ok when the file cannot be read, holds no block or is damaged.
    TConfigReadResult ReadConfigBin(TTreeNodes& tree, const QString& path, bool pagesShown,
                                    TConfigReadView* view = nullptr);
};
