// The configuration documents of the File menu: the terminal plan, the text
// and station XML exports, the data-flow diagram, the virtual-terminal list
// and the CSV channel list.
#include "app/FrmLP.h"

#include "app/DataServices.h"
#include "app/ExchangeIDs.h"
#include "app/FlowDiagram.h"
#include "app/MainHelpers.h"
#include "app/SmallDialogs.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CheckParams.h"
#include "config/DocumentServices.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/MesstaktFunc.h"
#include "config/SystemFunc.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QSaveFile>
#include <QUrl>

namespace {

// A language text converted by ToAnsi, since every line of the list is built as bytes.
QByteArray text(int id)
{
    return ToAnsi(LangText(id));
}

// A separator inside a field would shift the columns of every field after it.
QByteArray csvField(QByteArray s)
{
    // For example, "a;b" becomes "a,b".
    return s.replace(';', ',');
}

QByteArray padOrCut(const QByteArray& s, int n)
{
    // padOrCut("abc", 5) gives "abc  ", and padOrCut("abcdef", 3) gives "abc".
    return s.left(n).leftJustified(n, ' ');
}

// 4-character channel numbers one after another.
QList<QByteArray> channelNumbers(const QByteArray& list)
{
    QList<QByteArray> out;
    // "00010002" gives 0001 and 0002; a trailing group shorter than four characters is dropped.
    for (int i = 0; i + 4 <= list.size(); i += 4)
        out.append(list.mid(i, 4));
    return out;
}

// An empty terminal text counts as none ("-").
bool terminalSet(const QByteArray& s)
{
    return !s.isEmpty() && !s.startsWith('-');
}

// What one IP transmission sends of a channel: measured, system, manual value.
struct TSentKinds
{
    bool Kinds[3] = {false, false, false};
};

// Which kinds of value one transmission sends, looked up by channel number.
class TIPTransmissionList
{
public:
    explicit TIPTransmissionList(const TTransmissionChannels& t) : Name(t.Name)
    {
        // Each exchange-ID record is eight characters: a four-digit channel number followed by
        // three flags, where '1' means sent. The eighth character is never read, and a last record
        // of only seven characters is still taken. Flags are OR-ed, so repeated records for one
        // channel add up; "00011010" marks channel 0001 for kinds 0 and 2.
        if (ZMLExchangeIDsActive && !t.XchIDChannels.isEmpty()) {
            for (int i = 0; i + 7 <= t.XchIDChannels.size(); i += 8) {
                TSentKinds& k = sent_[t.XchIDChannels.mid(i, 4)];
                for (int j = 0; j < 3; ++j)
                    k.Kinds[j] = k.Kinds[j] || t.XchIDChannels[i + 4 + j] == '1';
            }
        } else {
            // Without exchange IDs, a listed channel counts as sending only its measured value.
            for (const QByteArray& nr : channelNumbers(t.Channels))
                sent_[nr].Kinds[0] = true;
        }
    }
    bool Sends(const QByteArray& nr, int kind) const
    {
        // A channel the transmission does not list sends nothing; kind must be 0, 1 or 2.
        const auto it = sent_.constFind(nr);
        return it != sent_.constEnd() && it->Kinds[kind];
    }
    QByteArray Name;

private:
    QHash<QByteArray, TSentKinds> sent_;
};

// Builds the channel list while the tree is walked.
class TChannelListBuilder
{
public:
    explicit TChannelListBuilder(const TAnsiStringList& usage) : usage_(usage) {}

    void Station(const TSystemFunc& s)
    {
        // The station gives the first line, "name / number", and the exchange-ID records that
        // xchID looks up later.
        lines_.append(csvField(s.Name) + " / " + csvField(s.Nr));
        xchIDs_ = ParseXchIDRecords(s.ZMLxchIDChannels);
    }
    void Transmission(TFuncObj& block)
    {
        const TTransmissionChannels t = TransmissionChannelsOf(block);
        // A later PLC transmission replaces the earlier list; IP transmissions beyond the eighth
        // are left out.
        if (block.TypNr == TypPLCTransmission)
            plc_ = channelNumbers(t.Channels);
        else if (ip_.size() < 8)
            ip_.append(TIPTransmissionList(t));
    }
    void Channel(const TKanalFunc& k)
    {
        // The previous channel's line is written before this channel's values replace the state.
        endChannel();
        inChannel_ = true;
        nr_ = k.Nr;
        name_ = k.Name;
        unit_ = k.Dimension;
        decimals_ = k.Nachkommas;
        sample_ = 0;
        sampleText_ = "---";
        storage_ = 0;
        terminal_.clear();
        type_.clear();
        virtual_.clear();
    }
    void Block(const TTreeNode& node, TFuncObj& block);
    QByteArray Finish()
    {
        if (inChannel_)
            endChannel();
        // With no channel at all, only the station line exists, and the empty result tells the
        // caller there is nothing to export. Each line ends in CR LF, and one empty line closes
        // the list.
        if (lines_.size() <= 1)
            return {};
        QByteArray out;
        for (const QByteArray& l : lines_)
            out += l + "\r\n";
        return out + "\r\n";
    }

private:
    void endChannel();
    void header();
    // The localized yes or no, followed by its separator.
    QByteArray yesNo(bool b) const { return BoolToLangYesNo(b, LanguageOffset) + ";"; }
    QByteArray xchID(char kind) const
    {
        QByteArray id;
        // If several records match, the last one wins.
        for (const TXchIDRecord& r : xchIDs_)
            if (r.Nr == nr_ && r.Kind == kind)
                id = r.ID;
        return id;
    }

    // Owned by the caller, which must keep it alive while the builder works.
    const TAnsiStringList& usage_;
    QList<QByteArray> lines_;
    QVector<TXchIDRecord> xchIDs_;
    QList<QByteArray> plc_;
    bool plcColumn_ = false;
    QVector<TIPTransmissionList> ip_;
    bool headerDone_ = false;
    bool inChannel_ = false;
    // The counter for the # column; the first channel gets 1.
    int running_ = 0;
    QByteArray nr_, name_, unit_;
    int decimals_ = 0;
    int sample_ = 0;
    QByteArray sampleText_;
    int storage_ = 0;
    QByteArray terminal_, type_, virtual_;
};

void TChannelListBuilder::Block(const TTreeNode& node, TFuncObj& block)
{
    const int t = block.TypNr;
    // A measurement cycle sets both the sample interval and the storage interval; an external
    // trigger or a manual sensor changes only the sample text.
    if (t == TypMeasCycle) {
        if (auto* m = dynamic_cast<TMesstaktFunc*>(&block)) {
            sample_ = m->Intervall;
            storage_ = m->Intervall;
            sampleText_ = SecToTimeStr24(m->Intervall);
        }
    } else if (t == TypExtTrigger) {
        sampleText_ = "extern";
    } else if (t == TypManualSensor) {
        sampleText_ = "manuell";
    }
    // Aggregating blocks can raise the storage interval. A wind mean reads parameter 8; extrema
    // read parameter 3, or 0 when parameter 2 is 2; the others read parameter 2. For example, a
    // 300 s cycle followed by a 900 s mean gives storage 900, while a 60 s mean keeps 300.
    if (t == TypMean || t == TypTotal || t == TypWindMean || t == TypExtrema) {
        const TBlockParams p(&block);
        int interval = 0;
        if (t == TypWindMean)
            interval = p.Int(8);
        else if (t == TypExtrema)
            interval = p.Int(2) == 2 ? 0 : p.Int(3);
        else
            interval = p.Int(2);
        if (interval > 0 && interval >= sample_ && interval >= storage_)
            storage_ = interval;
    }
    // Only type numbers 48 to 223 add their caption to the terminal, type and virtual columns.
    if (t < 48 || t > 223)
        return;
    // Captions read "[terminal]  type  [V..]".
    QByteArray rest = node.Text();
    if (rest.startsWith('[')) {
        const int close = int(rest.indexOf(']'));
        // Without a closing bracket, everything after '[' is the terminal, and the type is left
        // empty.
        const QByteArray part = csvField(close < 0 ? rest.mid(1) : rest.mid(1, close - 1));
        terminal_ += (terminal_.isEmpty() ? "" : ",") + part;
        rest = close < 0 ? QByteArray() : rest.mid(close + 1);
    }
    const int v = int(rest.indexOf("[V"));
    if (v >= 0) {
        if (type_.isEmpty())
            type_ = csvField(rest.left(v).trimmed());
        const int close = int(rest.indexOf(']', v));
        const QByteArray part = csvField(close < 0 ? rest.mid(v + 1) : rest.mid(v + 1, close - v - 1));
        virtual_ += (virtual_.isEmpty() ? "" : ",") + part;
    } else if (type_.isEmpty()) {
        type_ = csvField(rest.trimmed());
    }
}

void TChannelListBuilder::header()
{
    // The header is fixed when the first channel starts, so its PLC and transmission columns come
    // from the transmissions met before that channel.
    plcColumn_ = !plc_.isEmpty();
    QByteArray h = "#;" + text(501) + ";" + text(5721) + " " + text(500) + ";Exchange ID;" + text(5157) +
                   ";" + text(336) + ";" + text(5158) + ";" + text(5159) + ";" + text(5739) + ";" +
                   text(564) + ";" + text(5791) + ";";
    if (plcColumn_)
        h += GetSpsLangWord().chopped(1) + ";";
    for (const TIPTransmissionList& t : ip_)
        h += csvField(t.Name) + ";";
    lines_.append(h);
}

void TChannelListBuilder::endChannel()
{
    // The header is written on the first call even when no channel is open, which is how the first
    // Channel call writes it.
    if (!headerDone_) {
        headerDone_ = true;
        header();
    }
    if (!inChannel_)
        return;
    inChannel_ = false;
    QByteArray terminal = terminal_;
    // A virtual sensor names the channels that write its terminal.
    if (terminal.startsWith('V')) {
        int end = 1;
        while (end < terminal.size() && std::isdigit(uint8_t(terminal[end])))
            ++end;
        const int v = end > 1 ? terminal.mid(1, end - 1).toInt() : 0;
        // Numbers outside 1 to 255, or past the end of the list, add nothing.
        if (v >= 1 && v <= 255 && 2 * (v - 1) < usage_.Count()) {
            QByteArray writers = usage_[2 * (v - 1)];
            while (!writers.isEmpty() && (writers.endsWith(' ') || writers.endsWith('/')))
                writers.chop(1);
            if (!writers.isEmpty())
                terminal += "  (" + writers + ")";
        }
    }
    // The cells are the running number, channel number, name, exchange ID, unit, decimals, sample,
    // storage, terminal, type and virtual, followed by the PLC and transmission flags. A storage
    // interval of 0 prints "---".
    QByteArray line = QByteArray::number(++running_) + ";" + csvField(nr_) + ";" + csvField(name_) + ";" +
                      csvField(xchID('0')) + ";" + csvField(unit_) + ";" + QByteArray::number(decimals_) +
                      ";" + sampleText_ + ";" +
                      (storage_ > 0 ? SecToTimeStr24(storage_) : QByteArray("---")) + ";" + terminal + ";" +
                      type_ + ";" + virtual_ + ";";
    if (plcColumn_)
        line += yesNo(plc_.contains(nr_));
    for (const TIPTransmissionList& t : ip_)
        line += yesNo(t.Sends(nr_, 0));
    lines_.append(line);
    // Lines of the system and the manual value's exchange IDs; the PLC
    // column stays empty, so the transmissions stay under their names.
    const struct
    {
        char Kind;
        const char* Label;
    } extras[] = {{'1', "Systemwert"}, {'2', "Handwert"}};
    for (const auto& e : extras) {
        const QByteArray id = xchID(e.Kind);
        if (id.isEmpty())
            continue;
        // The label sits in the name cell and the ID in the exchange-ID cell; seven empty cells
        // then fill unit through virtual.
        QByteArray extra = QByteArray(";;") + e.Label + ";" + csvField(id) + ";;;;;;;;";
        if (plcColumn_)
            extra += ";";
        for (const TIPTransmissionList& t : ip_)
            extra += yesNo(t.Sends(nr_, e.Kind - '0'));
        lines_.append(extra);
    }
}

} // namespace

void BuildVirtualTerminalUsage(const TTreeNodes& tree, TAnsiStringList& list)
{
    for (int i = 0; i < 510; ++i)
        list.Add(QByteArray());
    QByteArray channel;
    QList<QByteArray> written, read;
    auto flush = [&] {
        // Only a four-character channel number is recorded; the gathered terminals are dropped
        // either way.
        if (channel.size() == 4) {
            auto append = [&](const QList<QByteArray>& terms, int offset) {
                for (const QByteArray& t : terms) {
                    const int v = t.toInt();
                    if (v >= 1 && v <= 255) {
                        const int line = 2 * (v - 1) + offset;
                        list.Put(line, list[line] + channel + " / ");
                    }
                }
            };
            append(written, 0);
            append(read, 1);
        }
        written.clear();
        read.clear();
    };
    TTreeNode* n = tree.GetFirstNode();
    // Blocks before the first channel belong to no channel and are skipped.
    while (n && !(n->Data() && n->Data()->TypNr == TypChannel))
        n = n->GetNext();
    for (; n; n = n->GetNext()) {
        if (auto* k = dynamic_cast<TKanalFunc*>(n->Data())) {
            flush();
            channel = k->Nr;
        } else if (n->Data()) {
            GetVirtualTerminalUse(n, written, read);
        }
    }
    // The last channel is flushed after the walk.
    flush();
}

QByteArray TFrmLP::ChannelListCSV(const TTreeNodes& tree)
{
    TAnsiStringList usage;
    BuildVirtualTerminalUsage(tree, usage);
    TChannelListBuilder list(usage);
    // Nodes are handled in tree order, so each block's columns go to the channel above it.
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* block = n->Data();
        if (!block)
            continue;
        if (auto* s = dynamic_cast<TSystemFunc*>(block))
            list.Station(*s);
        else if (block->TypNr == TypIPTransmission || block->TypNr == TypPLCTransmission)
            list.Transmission(*block);
        else if (auto* k = dynamic_cast<TKanalFunc*>(block))
            list.Channel(*k);
        else
            list.Block(*n, *block);
    }
    return list.Finish();
}

void TFrmLP::MnuExportKonfigExcelCSVClick()
{
    TTreeNode* first = FuncTreeNodes.GetFirstNode();
    // With an empty tree there is nothing to export.
    if (!first)
        return;
    // Selecting away and back commits the open page.
    FuncTreeNodes.SetSelected(first);
    if (TTreeNode* second = first->GetNext())
        FuncTreeNodes.SetSelected(second);
    FuncTreeNodes.SetSelected(first);
    const QByteArray csv = ChannelListCSV(FuncTreeNodes);
    if (!csv.isEmpty()) {
        // The stamp runs from the year down to the second, as fourteen digits.
        const QString stamp = ExportClock().toString(QStringLiteral("yyyyMMddhhmmss"));
        QString target;
        // When Excel is present, the list is written to a timestamped temporary file in DataDir
        // and opened. Otherwise the user picks the file, with "number name stamp.CSV" in ProgDir
        // proposed.
        if (ExcelExists) {
            target = DataDir + QStringLiteral("TAVIK0$TmpExcelCfg") + stamp + QStringLiteral(".CSV");
        } else {
            const TSystemFunc* station = stationBlock();
            const QString proposed =
                QString::fromLatin1(station ? station->Nr : QByteArray()) + u' ' +
                QString::fromLatin1(station ? MakeWindowsName(station->Name) : QByteArray()) + u' ' + stamp +
                QStringLiteral(".CSV");
            QString caption;
            if (auto* item = Ctl<QAction>("MnuExportKonfigExcelCSV"))
                caption = item->text();
            target = DialogService().SaveFileName(caption, QDir(ProgDir).filePath(proposed),
                                                  QStringLiteral("*.CSV (*.CSV *.csv)"));
        }
        if (!target.isEmpty()) {
            QSaveFile file(target);
            // QSaveFile replaces the target only on commit. A failed open, a short write or a
            // failed commit therefore leaves any earlier file as it was and shows text 5331 with
            // the path.
            if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
                MessageDlgLang(LangTextSubst1(5331, target), mtError, mbOK, 0);
            else if (ExcelExists && OpenUrl)
                OpenUrl(QUrl::fromLocalFile(target));
        }
    }
    // These steps run on every path past the empty-tree check, even when nothing was written.
    restartIdleCountdown();
    FuncTreeNodes.SetSelected(first);
    FocusFuncTree();
}

void TFrmLP::CollectVirtualSensorsAndActionChannelsForJx3XML()
{
    Jx3XMLActionChannelList.Clear();
    // For DeviceType28Flag, the action channels come from alarm addresses with KomWeg 3. The
    // address "0000" clears the list, leaves only "0000" in it and ends the search.
    if (DeviceType28Flag) {
        for (const AlarmAdressRec& a : AlarmAdressArray) {
            if (a.KomWeg != 3)
                continue;
            if (a.Adresse == "0000") {
                Jx3XMLActionChannelList.Clear();
                Jx3XMLActionChannelList.Add(QByteArray("0000"));
                break;
            }
            for (const QByteArray& nr : channelNumbers(a.Adresse))
                Jx3XMLActionChannelList.Add(nr);
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TTreeNode* first = FuncTreeNodes.GetFirstNode();
    FuncTreeNodes.SetSelected(first);
    Jx3XMLInputList.Clear();
    Jx3XMLVirtualSensorList.Clear();
    QByteArray nr, name, unit;
    int decimals = 0;
    for (TTreeNode* n = first; n; n = n->GetNext()) {
        if (n->IsSeparator())
            continue;
        // Read before selecting: a collapsed Korvo channel carries its
        // wrapper while it is selected.
        if (auto* k = dynamic_cast<TKanalFunc*>(n->Data())) {
            nr = k->Nr;
            name = k->Name;
            unit = k->Dimension;
            decimals = k->Nachkommas;
        }
        FuncTreeNodes.SetSelected(n);
        TFuncObj* block = n->Data();
        if (!block)
            continue;
        // Only type numbers 17 to 223 supply inputs or virtual sensors.
        if (block->TypNr < 17 || block->TypNr > 223)
            continue;
        block->SetInterfaceInfo();
        // Inputs are read from index 1, at most eight, and stop at the first empty one. Each entry
        // is the terminal's first two characters, "=", the channel number and the name.
        for (int i = 1; i <= 8 && !block->InputInfo[size_t(i)].isEmpty(); ++i)
            Jx3XMLInputList.Add(block->InputInfo[size_t(i)].left(2) + "=" + nr + name);
        if (block->TypNr == TypExtrema && terminalSet(block->OutputInfo[1])) {
            const QByteArray out1 = block->OutputInfo[1].left(2);
            // The name is padded or cut to 40 characters and the unit to 10, followed by the last
            // digit of the decimals.
            Jx3XMLVirtualSensorList.Add(out1 + "=" + nr + padOrCut(name, 40) + padOrCut(unit, 10) +
                                        QByteArray::number(decimals % 10));
            // When input 1 and output 2 are both set, a P entry links output 2 to output 1.
            if (terminalSet(block->InputInfo[1]) && terminalSet(block->OutputInfo[2]))
                Jx3XMLVirtualSensorList.Add("P" + block->OutputInfo[2].left(2) + "=" + out1);
        }
    }
    FuncTreeNodes.SetSelected(first);
    QApplication::restoreOverrideCursor();
}

void TFrmLP::MnuPrintKlemmenplanClick(QObject* sender)
{
    restartIdleCountdown();
    TTreeNode* first = FuncTreeNodes.GetFirstNode();
    if (!first)
        return;
    FuncTreeNodes.SetSelected(first);
    commitBasicOpPage();
    // Empty output paths default to the program folder.
    if (PrintTextPath.isEmpty())
        PrintTextPath = ProgDir;
    if (PrintXMLPath.isEmpty())
        PrintXMLPath = ProgDir;
    // The action that was clicked picks the document: the text export, the XML export, or
    // otherwise the printed terminal plan.
    const QString item = sender ? sender->objectName() : QString();
    if (item == QLatin1String("MnuExportKonfigTextfile")) {
        FuncTreeNodes.FullExpand();
        if (ExportKonfigTextXML)
            ExportKonfigTextXML(2, nullptr);
    } else if (item == QLatin1String("MnuExportKonfigJx3XML")) {
        CollectVirtualSensorsAndActionChannelsForJx3XML();
        std::unique_ptr<TFrmExportSelector> selector(CreateFrmExportSelector(this));
        // Export all is preset, and the XML is written only when the selector leaves a channel
        // selection.
        selector->RadioButExportAll->setChecked(true);
        selector->exec();
        if (selector->ChannelsSelected && ExportKonfigTextXML)
            ExportKonfigTextXML(3, selector->ChannelsSelected.get());
    } else {
        std::unique_ptr<TFrmPrintConfig> print(CreateFrmPrintConfig(this));
        print->PrintKlemmenplan();
    }
    // The rows are looked up with the pages off: the selected block gets
    // its page back.
    if (AdvancedOp == 1 && !CurrentFuncObj && !TreeOnlyShow)
        if (TTreeNode* selected = FuncTreeNodes.Selected())
            FuncTreeChange(selected);
    // The three lists serve only this one export and are emptied afterwards.
    Jx3XMLInputList.Clear();
    Jx3XMLVirtualSensorList.Clear();
    Jx3XMLActionChannelList.Clear();
}

void TFrmLP::MnuShowFlowDiagramClick()
{
    restartIdleCountdown();
    if (!FuncTreeNodes.GetFirstNode())
        return;
    FuncTreeNodes.SetSelected(FuncTreeNodes.GetFirstNode());
    RefreshAllInterfaceInfo();
    if (!FlowDiagramForm) {
        FlowDiagramForm = CreateFlowDiagramForm(this);
        FlowDiagramForm->setAttribute(Qt::WA_DeleteOnClose);
        // A window closed and deleted later must not forget its successor.
        QObject::connect(FlowDiagramForm, &QObject::destroyed, [w = FlowDiagramForm] {
            if (FlowDiagramForm == w)
                FlowDiagramForm = nullptr;
        });
    }
    // The tree is handed over on every call, so a reused window shows the current tree.
    FlowDiagramForm->Tree = FuncTree;
    FlowDiagramForm->show();
    FlowDiagramForm->raise();
}

void TFrmLP::MnuShowVirtualTerminalSensorListClick()
{
    TAnsiStringList usage;
    BuildVirtualTerminalUsage(FuncTreeNodes, usage);
    restartIdleCountdown();
    {
        TFrmPrtVirtTermSs window(this);
        // The dialog reads the list through a pointer; the inner block destroys the dialog before
        // focus goes back to the tree.
        window.ViTermSsResultLst = &usage;
        window.exec();
    }
    FocusFuncTree();
}
