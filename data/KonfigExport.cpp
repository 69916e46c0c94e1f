/*
 * Builds the configuration export as a plain listing or as STATION XML by walking the function
 * tree in order, selecting each node so its page hands over its values, and joining the
 * XMLPrintParams text of each stored block. The globals XMLPrintMode and XMLPrintNested, which the
 * blocks' printing also reads, are set by the two builders, and a TPrintContext is passed from
 * block to block in tree order. DataExportKonfigTextXML drives the whole run: it saves the
 * changed-parameter state, primes the station page, builds the text, restores selection and change
 * state, asks for a file and writes it through QSaveFile.
 */
#include "data/KonfigExport.h"

#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/FrmLPBase.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "common/XmlText.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Lengths of the two forms of a virtual-sensor entry: code "=" number, name
// (40), unit (10) and decimals; "P" code "=" code.
constexpr int VirtualSensorForm1Size = 58;
// Form 1 counts 2 + 1 + 4 + 40 + 10 + 1 = 58 characters, so index 57 is its last field; form 2
// counts 1 + 2 + 1 + 2 = 6, with "=" at index 3.
constexpr int VirtualSensorForm2Size = 6;

// One indented element line ending in CR LF; only the value is escaped, so tag must already be a
// valid element name.
QByteArray element(const char* indent, const char* tag, const QByteArray& value)
{
    return QByteArray(indent) + "<" + tag + ">" + XMLEscapeText(value) + "</" + tag + ">\r\n";
}

// The number and name of the channel whose block reads the terminal code;
// an entry too short for a channel number does not count.
bool terminalMapValue(const TAnsiStrings* map, const QByteArray& code, QByteArray& value)
{
    // With no map there is no channel, and the caller drops or leaves empty what needed it.
    if (!map)
        return false;
    const QByteArray key = code + "=";
    for (int i = 0; i < map->Count(); ++i) {
        const QByteArray entry = map->Get(i);
        // The four extra characters are the channel number after "="; for code "03", the entry
        // "03=0012Temp" (11 ≥ 3 + 4) yields "0012Temp". The first matching entry wins.
        if (entry.size() >= key.size() + 4 && entry.startsWith(key)) {
            value = entry.mid(key.size());
            return true;
        }
    }
    return false;
}

// One SENSOR element of type TIMECORRECTION with two SOURCE entries, or empty when the entry is
// too short or has "=" in the wrong place.
QByteArray virtualSensor(const QByteArray& entry, const QByteArray& stationNr, const TAnsiStrings* map)
{
    QByteArray head, source1, source2;
    if (entry.startsWith('P')) {
        if (entry.size() < VirtualSensorForm2Size || entry[3] != '=')
            return {};
        QByteArray channel;
        // Without the channel that reads the first terminal there is no sensor to name.
        if (!terminalMapValue(map, entry.mid(1, 2), channel))
            return {};
        // The channel value is number then name: "0012Temp" gives SENSORID "V012", SENSORNAME "V
        // Temp" and first source "0012".
        head = element("  ", "SENSORID", "V" + channel.mid(1, 3)) +
               element("  ", "SENSORNAME", "V " + channel.mid(4).trimmed());
        source1 = channel.left(4);
        QByteArray second;
        // An unmapped second terminal leaves source2 empty, yet the second SOURCE is still written
        // with an empty SOURCESENSOR.
        if (terminalMapValue(map, entry.mid(4, 2), second))
            source2 = second.left(4);
    } else {
        if (entry.size() < VirtualSensorForm1Size || entry[2] != '=')
            return {};
        // Form 1 carries its own fields: number at 3 to 6, id from 4 to 6, name 7 to 46, unit 47
        // to 56, decimals at 57.
        head = element("  ", "SENSORID", "V" + entry.mid(4, 3)) +
               element("  ", "SENSORNAME", "V " + entry.mid(7, 40).trimmed()) +
               element("  ", "UNIT", entry.mid(47, 10).trimmed()) +
               element("  ", "RIGHTDIGITS", entry.mid(57, 1));
        source1 = entry.mid(3, 4);
        QByteArray second;
        // In form 1 the second source is the channel that reads the entry's own two-character
        // code.
        if (terminalMapValue(map, entry.left(2), second))
            source2 = second.left(4);
    }
    // Both sources name the station number of the last system block the tree walk met.
    auto source = [&stationNr](const char* number, const QByteArray& sensor) {
        return QByteArray("   <SOURCE>\r\n") + element("    ", "NUMBER", number) +
               element("    ", "SOURCESTATION", stationNr) + element("    ", "SOURCESENSOR", sensor) +
               "   </SOURCE>\r\n";
    };
    return " <SENSOR>\r\n" + head + "  <VIRTUAL>\r\n" + "   <TYPE>TIMECORRECTION</TYPE>\r\n" +
           source("1", source1) + source("2", source2) + "  </VIRTUAL>\r\n" + " </SENSOR>\r\n";
}

// "Nr Name" of the system block on the first node, empty when that node holds no system block.
QByteArray stationText(TTreeNodes& tree)
{
    TTreeNode* first = tree.GetFirstNode();
    if (auto* s = dynamic_cast<TSystemFunc*>(first ? first->Data() : nullptr))
        return s->Nr + " " + s->Name;
    return {};
}

// A channel node's number, read before the node is selected: a collapsed
// channel of the extended page carries its wrapper while selected.
bool channelNr(TTreeNode* n, QByteArray& nr)
{
    // A channel block that is not a TKanalFunc still counts as a channel, and nr keeps the
    // caller's empty value.
    TFuncObj* f = StoredBlockOf(n);
    if (!f || f->TypNr != TypChannel)
        return false;
    if (auto* k = dynamic_cast<TKanalFunc*>(f))
        nr = k->Nr;
    return true;
}

// The chosen file's folder with a trailing slash, kept as the next dialog's starting folder.
QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath() + u'/';
}

} // namespace

// Plain listing: separator nodes are selected but print nothing, and each channel starts after an
// empty CR LF line.
QByteArray BuildKonfigText(TTreeNodes& tree)
{
    XMLPrintMode = false;
    XMLPrintNested = false;
    QByteArray s;
    TPrintContext pc;
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        tree.SetSelected(n);
        // A folded Korvo channel shows its extended page while selected:
        // the listing is that of the channel block it holds.
        TFuncObj* f = StoredBlockOf(n);
        if (!f)
            continue;
        if (f->TypNr == TypChannel)
            s += "\r\n";
        if (!n->IsSeparator()) {
            s += f->XMLPrintParams(pc);
            f->PassPrintContext(pc);
        }
    }
    return s;
}

// Blocks before the first channel go straight into STATION; from the first included channel on,
// XMLPrintNested stays set and each channel's texts gather until a store block wraps them in a
// SENSOR.
QByteArray BuildStationXML(TTreeNodes& tree, const TStationXMLSources& sources)
{
    XMLPrintMode = true;
    XMLPrintNested = false;
    QByteArray out = "<STATION>\r\n";
    QByteArray stationNr;
    QByteArray channelText;
    bool included = true;
    TPrintContext pc;
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        QByteArray nr;
        const bool isChannel = channelNr(n, nr);
        tree.SetSelected(n);
        TFuncObj* f = StoredBlockOf(n);
        if (!f)
            continue;
        if (auto* s = dynamic_cast<TSystemFunc*>(f))
            stationNr = s->Nr;
        if (isChannel) {
            channelText.clear();
            // An excluded channel drops its own blocks and every block after it up to the next
            // channel node.
            included = !sources.Channels || sources.Channels->IndexOf(nr) >= 0;
            if (included)
                XMLPrintNested = true;
        }
        if (n->IsSeparator() || !included)
            continue;
        const QByteArray text = f->XMLPrintParams(pc);
        f->PassPrintContext(pc);
        if (!XMLPrintNested)
            out += text;
        else if (f->TypNr == TypStore)
            out += " <SENSOR>\r\n" + channelText + text + " </SENSOR>\r\n";
        else
            channelText += text;
    }
    XMLPrintNested = false;
    // Virtual sensors follow every channel and all carry the station number found during the walk.
    if (sources.VirtualSensors)
        for (int i = 0; i < sources.VirtualSensors->Count(); ++i)
            out += virtualSensor(sources.VirtualSensors->Get(i), stationNr, sources.TerminalMap);
    // The interval is asked only when some block set ExportSatelliteTransmission in the shared
    // print context and a source was given.
    if (pc.ExportSatelliteTransmission && sources.SatelliteInterval)
        ParamPrintLine(out, 2, "STATIONPLATFORMDATAINTERVAL", 0, ParamVariant(),
                       ParamVariant::fromInt32(sources.SatelliteInterval()), ParamVariant());
    XMLPrintMode = false;
    return out + "</STATION>\r\n";
}

// Space is kept and each unsafe character becomes "_": station "12 A/B" appears as "12 A_B" in the
// proposed name.
QString ProposedExportFileName(const QByteArray& family, const QByteArray& station, const QDateTime& when,
                               const QString& extension)
{
    QString name = FromAnsi(family) + u' ' + FromAnsi(station) + u' ' +
                   when.toString(QStringLiteral("yyyyMMdd hhmmss")) + extension;
    static const QString notAllowed = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || notAllowed.contains(c))
            c = u'_';
    return name;
}

QString KonfigTextFilter()
{
    return QStringLiteral("*.TXT (*.TXT *.txt)");
}

QString StationXMLFilter()
{
    return QStringLiteral("*.XML (*.XML *.xml)");
}

QString StationXMLUtf8Filter()
{
    return QStringLiteral("*.XML (UTF-8) (*.XML *.xml)");
}

// QSaveFile writes a temporary file and only commit replaces the target, so a short write or
// failed open leaves an existing file as it was.
bool WriteExportFile(const QString& path, const QByteArray& text)
{
    // A write-protected file of that name is replaced all the same.
    const QFileInfo existing(path);
    // Only the owner's write bit is added; if that fails, the write fails and returns false.
    if (existing.exists() && !existing.isWritable())
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

void DataExportKonfigTextXML(int mode, const TAnsiStringList* channels)
{
    TTreeNodes* tree = FuncTreeItems;
    TTreeNode* first = tree ? tree->GetFirstNode() : nullptr;
    // An empty tree or any mode other than 2 or 3 does nothing.
    if (!first || (mode != 2 && mode != 3))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Showing every page on the way changes nothing the user did: what
    // counted as changed before the export still does, and nothing more.
    if (FrmLP)
        FrmLP->SaveParamsChanged();
    // Away to the second node and back: the station page hands over its values.
    tree->SetSelected(first);
    if (TTreeNode* second = first->GetNext())
        tree->SetSelected(second);
    tree->SetSelected(first);
    // Read after the round trip, so the station text holds what the page just handed over.
    const QByteArray station = stationText(*tree);
    QByteArray text;
    if (mode == 2) {
        text = BuildKonfigText(*tree);
    } else {
        TStationXMLSources sources;
        sources.Channels = channels;
        sources.VirtualSensors = &Jx3XMLVirtualSensorList;
        sources.TerminalMap = &Jx3XMLInputList;
        // Without the main window the interval is 0.
        sources.SatelliteInterval = [] {
            int interval = 0;
            if (FrmLP)
                FrmLP->CheckMeteosatGoesTransmissionVolume(1, interval);
            return interval;
        };
        text = BuildStationXML(*tree, sources);
    }
    // Reselecting the first node and restoring the saved change state undoes the marks the walk
    // left behind.
    tree->SetSelected(tree->GetFirstNode());
    if (FrmLP)
        FrmLP->RestoreParamsChanged(false);
    QApplication::restoreOverrideCursor();

    const QDateTime now = FrmLP ? FrmLP->ExportClock() : QDateTime::currentDateTime();
    const QString family = FromAnsi(DeviceFamilyName(false));
    // A reference to the global folder, so a successful save moves the next proposal there.
    QString& folder = mode == 2 ? PrintTextPath : PrintXMLPath;
    const QString caption = mode == 2 ? family + QStringLiteral("  -  ") + LangText(126)
                                      : family + QStringLiteral("  -  XML ") + LangText(126);
    const QString proposed =
        ProposedExportFileName(DeviceFamilyName(true), station, now,
                               mode == 2 ? QStringLiteral(".TXT") : QStringLiteral(".STATION.XML"));
    const QString filter =
        mode == 2 ? KonfigTextFilter() : StationXMLFilter() + QStringLiteral(";;") + StationXMLUtf8Filter();
    QString chosenFilter;
    const QString path =
        DialogService().SaveFileName(caption, QDir(folder).filePath(proposed), filter, &chosenFilter);
    if (!path.isEmpty()) {
        // The 8-bit text is decoded and re-encoded as UTF-8 only when the UTF-8 XML filter was
        // chosen.
        if (mode == 3 && chosenFilter == StationXMLUtf8Filter())
            text = FromAnsi(text).toUtf8();
        if (WriteExportFile(path, text))
            folder = folderOf(path);
        else
            MessageDlgLang(LangTextSubst1(5331, path), mtError, mbOK, 0);
    }
    // Selection and change state are restored a second time after the dialog has closed.
    if (TTreeNode* n = tree->GetFirstNode())
        tree->SetSelected(n);
    if (FrmLP)
        FrmLP->RestoreParamsChanged(false);
}
