#pragma once
// The configuration as a text listing and as a station description in XML
// for the data-management software, assembled from every block's
// XMLPrintParams; the save dialogs and the writing of the file.
#include "common/AnsiStrings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class TTreeNodes;

// The listing of every block (mode 2). Each node is selected before it is
// read, so that the block's page has handed over its values.
QByteArray BuildKonfigText(TTreeNodes& tree);

// What the station description reads besides the tree.
struct TStationXMLSources
{
    // Channels to include (4-character numbers); nullptr: all.
    const TAnsiStringList* Channels = nullptr;
    // The virtual sensors of the extreme-value blocks and the terminal map
    // (code "=" channel number and name) collected by the main window.
    const TAnsiStrings* VirtualSensors = nullptr;
    const TAnsiStrings* TerminalMap = nullptr;
    // The smallest satellite platform data interval; asked only when a
    // block reported a satellite platform transmission.
    std::function<int()> SatelliteInterval;
};

// The station description (mode 3), 8-bit text with CR LF line ends.
QByteArray BuildStationXML(TTreeNodes& tree, const TStationXMLSources& sources);

// "<short family name> <station text> <yyyyMMdd hhmmss><extension>" with
// the characters file names cannot hold replaced by "_".
QString ProposedExportFileName(const QByteArray& family, const QByteArray& station, const QDateTime& when,
                               const QString& extension);

// The filters of the two save dialogs; the second XML filter saves UTF-8.
QString KonfigTextFilter();
QString StationXMLFilter();
QString StationXMLUtf8Filter();

// Writes text to path through a temporary file; false when that fails.
bool WriteExportFile(const QString& path, const QByteArray& text);

// ExportKonfigTextXML of the main window's hook: builds the text, asks for
// the file and writes it; mode 2 text listing, mode 3 station description.
void DataExportKonfigTextXML(int mode, const TAnsiStringList* channels);
