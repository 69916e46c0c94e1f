/*
 * Rebuilds on the test side the byte stream the configuration writer produces from a tree, and
 * prints a tree as text so read-backs can be compared. Writer::write walks the nodes in tree
 * order, sets the encoder's current element for each one, adds link-list entries and parameter 1,
 * and then lets each block write its own parameters. On device types other than 28, serial-port
 * blocks are followed by their sub-functions and X.31 records through writeSubFuncs. TKeptGPRSFunc
 * and TKeptAlarmFunc keep the raw parameters they read so they can write them back unchanged, and
 * dump prints those kept values next to each node. The encoder's AktKanalInstanz carries the
 * latest channel instance from one node to the next, so the nodes must be visited in order.
 */
#pragma once
// Test-side stand-in for the configuration writer: encodes a tree through
// WriteParam and the file assembly the way the writer does (parameter 1,
// link entries, serial-port sub-functions, alarm records), and dumps a tree
// with everything its stand-in blocks keep, for comparing read-backs.
#include "common/ProgramState.h"
#include "config/ConfigReader.h"
#include "config/Configuration.h"
#include "config/FuncFactory.h"
#include "config/PlaceholderFunc.h"

#include <QStringList>

namespace cfgtest {

// Device type of the currently selected binary family; the writer's branches below compare it with
// 25, 27 and 28.
inline int currentDeviceType()
{
    return ConfigBinFamily::current().deviceType;
}

// Port 1 gives the COM1 list; any other value, including 0 or 3, gives the COM2 list.
inline const QVector<STTX31AddRufNrRec>& x31List(int port)
{
    return port == 1 ? STTX31AddRufNrCom1 : STTX31AddRufNrCom2;
}

// A GPRS sub-function that keeps what it reads, its second copy included;
// the station library's own needs its port block.
class TKeptGPRSFunc : public TPlaceholderFunc, public TGPRSCopyParams
{
public:
    // Passes type number 15 to the placeholder base, the sub-function number that writeSubFuncs
    // and dump look up for the GPRS slot.
    TKeptGPRSFunc() : TPlaceholderFunc(15, 9) {}
    // Parameters of the second copy, in the order they were read; WriteParamsGPRS34 writes them
    // back in that same order.
    TKeptParams Params34;
    // Keeps number, tag and raw value unchanged, so a second write of a read-back gives identical
    // bytes.
    void ReadParamsGPRS34(const TReadParam& p) override { Params34.append(TKeptParam{p.Nr, p.Tag, p.Raw}); }
    void WriteParamsGPRS34(TParamSink& out) override
    {
        for (const TKeptParam& p : Params34)
            out.WriteParam(p.ParamNr, p.Datentyp, p.Value);
    }
};

// Replaces the factory's creator for sub-function 15, so a later read builds this keeping block;
// it must run before the file is read.
inline void RegisterKeptGPRSFunc()
{
    RegisterFuncCreator(15, true, [](int) { return std::make_unique<TKeptGPRSFunc>(); });
}

// The alarm management block as this library sees it: every address and
// group record kept as read, with the task of its link entry. The station
// library's own block decodes them.
class TKeptAlarmFunc : public TFuncObj, public TAlarmParamsIO, public TAlarmParamsWriter
{
public:
    // Fixed at type 3 and task 9, so the writer's station-level branch treats it as the alarm
    // block.
    TKeptAlarmFunc()
    {
        TypNr = 3;
        TaskID = 9;
        TypText = PlaceholderCaption(3);
    }
    // One address or group record: the task its link entry carried, and its parameters in read
    // order; the task stays 9 when the link gave none.
    struct Record
    {
        int32_t TaskID = 9;
        TKeptParams Params;
    };
    QVector<Record> Adressen; // function 3, instance i + 1
    QVector<Record> Gruppen;  // function 4, instance i + 1

    // Both read callbacks go through keep, with Idx as the 1-based instance of the function-3 or
    // function-4 entry.
    void ReadParamsAdresse(const TReadParam& p, int Idx) override { keep(p, Adressen, Idx); }
    void ReadParamsAdrGrp(const TReadParam& p, int Idx) override { keep(p, Gruppen, Idx); }
    void AlarmGroupAdressenToNames() override {}
    int AlarmAdressCount() const override { return int(Adressen.size()); }
    int AlarmGroupCount() const override { return int(Gruppen.size()); }
    // An address read with task 11 came from a path that task runs.
    int32_t AdresseKomWeg(int Idx) const override { return Adressen.at(Idx).TaskID == 11 ? 4 : 0; }
    // Writes the Idx-th address record (0-based here, unlike the read side) by replaying its kept
    // parameters.
    void WriteParamsAdresse(TParamSink& out, int Idx) const override { put(out, Adressen.at(Idx)); }
    void WriteParamsAdrGrp(TParamSink& out, int Idx) const override { put(out, Gruppen.at(Idx)); }

private:
    static void keep(const TReadParam& p, QVector<Record>& records, int Idx)
    {
        // Instances start at 1; a lower index has no record slot and is dropped.
        if (Idx < 1)
            return;
        // Grows the list so instance Idx fits; reading instance 3 first leaves records 1 and 2
        // empty, with the default task 9.
        if (records.size() < Idx)
            records.resize(Idx);
        Record& r = records[Idx - 1];
        // The task is taken once, from the record's first parameter, and only when the link entry
        // gave one (a negative value means none).
        if (r.Params.isEmpty() && p.LinkTaskID >= 0)
            r.TaskID = p.LinkTaskID;
        r.Params.append(TKeptParam{p.Nr, p.Tag, p.Raw});
    }
    // Replays the kept parameters in read order, which keeps the bytes equal on a second write.
    static void put(TParamSink& out, const Record& r)
    {
        for (const TKeptParam& p : r.Params)
            out.WriteParam(p.ParamNr, p.Datentyp, p.Value);
    }
};

// Registers the keeping alarm block as the creator for type 3, so both the builder and the reader
// produce a TKeptAlarmFunc.
inline void RegisterKeptAlarmFunc()
{
    RegisterFuncCreator(3, false, [](int) { return std::make_unique<TKeptAlarmFunc>(); });
}

// Separates station-level blocks from channel modules. Numbers 224 and up are always station
// level; type 16 counts as station level unless DeviceType28Flag is set. For example, 17 to 223
// always take the channel branch in write.
inline bool stationLevel(int typNr)
{
    if (DeviceType28Flag)
        return typNr < 16 || typNr >= 224;
    return typNr <= 16 || typNr >= 224;
}

// Holds one TConfiguration whose encoder collects the entries; write resets the encoder first, so
// one Writer can encode several trees in turn.
class Writer
{
public:
    TConfiguration config;

    QByteArray write(TTreeNodes& tree)
    {
        ConfigBinEncoder& enc = config.Encoder;
        // Resets the encoder so that entries from an earlier call do not carry into this file.
        enc.Reset();
        config.Family = TLoggerFamily::Current();
        // Instance counter for X.31 records, starting at 3 and shared by both ports: two COM1
        // records take 3 and 4, and COM2's first record continues at 5.
        int x31 = 3;
        const int dt = currentDeviceType();
        for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
            TFuncObj* f = n->Data();
            if (!f)
                continue;
            // With device type 25 and without the subtype flag, the instance-2 port block is left
            // out of the file.
            if (dt == 25 && !Subtype0252Flag && f->TypNr == 2 && f->Instanz == 2)
                continue;
            // The default element has no link (-1); a link pointer is filled in only where a link
            // entry is added below.
            enc.KonfigElement = {uint8_t(f->TypNr), uint8_t(f->Instanz), -1, 0, -1};
            if (stationLevel(f->TypNr)) {
                // The alarm block writes no entry of its own. Instead it becomes one function-3
                // entry per address and one function-4 entry per group, each with its own link and
                // instance i + 1.
                if (f->TypNr == 3) {
                    if (auto* a = dynamic_cast<TKeptAlarmFunc*>(f)) {
                        for (int i = 0; i < a->Adressen.size(); ++i) {
                            function(3, i + 1, a->Adressen[i].TaskID);
                            a->WriteParamsAdresse(config, i);
                        }
                        for (int i = 0; i < a->Gruppen.size(); ++i) {
                            function(4, i + 1, a->Gruppen[i].TaskID);
                            a->WriteParamsAdrGrp(config, i);
                        }
                    } else if (auto* w = dynamic_cast<TAlarmParamsWriter*>(f)) {
                        // As the writer does: the older Brixomat runs paths 4, 5 and 8 in task 11.
                        for (int i = 0; i < w->AlarmAdressCount(); ++i) {
                            // Example: on type 25 an address with path 5 gets task 11 and one with
                            // path 3 gets task 9; on other device types every address gets task 9.
                            const int32_t weg = w->AdresseKomWeg(i);
                            function(3, i + 1, dt == 25 && (weg == 4 || weg == 5 || weg == 8) ? 11 : 9);
                            w->WriteParamsAdresse(config, i);
                        }
                        for (int i = 0; i < w->AlarmGroupCount(); ++i) {
                            function(4, i + 1, 9);
                            w->WriteParamsAdrGrp(config, i);
                        }
                    }
                    // Skips the generic parameter write below, because all of the alarm block's
                    // content lies in its records.
                    continue;
                }
                // Type 0 nodes are list containers and are never stored.
                if (f->TypNr == 0)
                    continue;
                // Only these station-level blocks get a link entry: type 2 on device 27, and on
                // device 28 types 6, 8, 10, 12, 14 and 224 upward.
                const bool link = (dt == 27 && f->TypNr == 2) ||
                                  (dt == 28 && (f->TypNr == 6 || f->TypNr == 8 || f->TypNr == 10 ||
                                                f->TypNr == 12 || f->TypNr == 14 || f->TypNr >= 224));
                if (link) {
                    enc.KonfigElement.AddrInfoPtr = enc.LinkListPtr;
                    enc.AddLinkList({{uint8_t(f->TaskID), uint8_t(f->TypNr), uint8_t(f->Instanz)}, {}});
                }
                // Parameter 1 of a station-level block is always 1.
                config.WriteParam(1, 3, ParamVariant(1));
                // Remembers the channel instance for the modules that follow, which read it in the
                // else branch.
                if (f->TypNr == 16)
                    enc.AktKanalInstanz = f->Instanz;
            } else {
                // For a node below station level, the link names the node itself and, when the
                // next node is a module (type above 16), that node as well; a following channel or
                // station block leaves Next empty.
                TADDRINFO info{{uint8_t(f->TaskID), uint8_t(f->TypNr), uint8_t(f->Instanz)}, {}};
                TTreeNode* next = n->GetNext();
                if (next && next->Data() && next->Data()->TypNr > 16)
                    info.Next = {uint8_t(next->Data()->TaskID), uint8_t(next->Data()->TypNr),
                                 uint8_t(next->Data()->Instanz)};
                enc.KonfigElement.AddrInfoPtr = enc.LinkListPtr;
                enc.AddLinkList(info);
                // Parameter 1 is 1 for a channel and, for a module, the instance of the last
                // channel seen; modules under the second channel write 2.
                config.WriteParam(1, 3, ParamVariant(f->TypNr == 16 ? 1 : enc.AktKanalInstanz));
                if (f->TypNr == 16)
                    enc.AktKanalInstanz = f->Instanz;
            }
            f->WriteParams(config);
            // Serial-port blocks (type 2) on device types other than 28 are followed at once by
            // their sub-functions, before the next tree node.
            if (dt != 28 && f->TypNr == 2)
                writeSubFuncs(f, x31);
        }
        // Builds the complete file bytes for the current family from the entries and link list
        // collected above.
        return config.Encoder.Assemble(ConfigBinFamily::current(), 1000, 2000, "3.16.5");
    }

private:
    // Starts an entry for a function that has no tree node. It sets the element with its link at
    // the current end of the link list, adds a link that names only itself with the given task,
    // and writes parameter 1 as 1; callers then write the function's own parameters.
    void function(int funcNr, int instNr, int taskID)
    {
        ConfigBinEncoder& enc = config.Encoder;
        enc.KonfigElement = {uint8_t(funcNr), uint8_t(instNr), enc.LinkListPtr, 0, -1};
        enc.AddLinkList({{uint8_t(taskID), uint8_t(funcNr), uint8_t(instNr)}, {}});
        config.WriteParam(1, 3, ParamVariant(1));
    }

    // c is the port instance. The sub-functions are emitted in the fixed order 6, 12, 10, 7, 8,
    // the X.31 records, 9 and 15, then the optional second GPRS copy.
    void writeSubFuncs(TFuncObj* port, int& x31)
    {
        const int c = port->Instanz;
        auto sub = [&](int funcNr) {
            std::unique_ptr<TFuncObj>* slot = SysKomSubFuncSlot(funcNr, c);
            // Empty slots, or numbers with no slot, are skipped.
            if (!slot || !*slot)
                return;
            TFuncObj* s = slot->get();
            // A sub-function in task 9 on instance 2 is written with task 11; all others keep
            // their own task.
            function(s->TypNr, s->Instanz, s->TaskID == 9 && s->Instanz == 2 ? 11 : s->TaskID);
            s->WriteParams(config);
        };
        sub(6);
        sub(12);
        sub(10);
        sub(7);
        sub(8);
        // One function-8 entry for each X.31 record of this port, numbered from the shared counter
        // rather than from the record's InstanzNr.
        for (int k = 0; k < x31List(c).size(); ++k) {
            function(8, x31++, 9);
            WriteParamsX31AddRufNr(config, c, k);
        }
        sub(9);
        sub(15);
        auto* p = dynamic_cast<TSysKomPort*>(port);
        // Only ports 1 and 2 have a GPRS slot; other instances get no copy.
        TFuncObj* g = c >= 1 && c <= 2 ? SysKomSubFuncs[SysKomSTTGPRS][c].get() : nullptr;
        // The copy is written only when the sub-function supports it, the port is a TSysKomPort
        // with transfer type 0, and the redundant-server count is above 0. Its instance is the
        // GPRS instance plus 2, so 1 becomes 3 and 2 becomes 4.
        if (auto* copy = dynamic_cast<TGPRSCopyParams*>(g);
            copy && p && p->STTGPRSTransferTyp == 0 && p->STTGPRSFTP2RedundantSrv > 0) {
            function(15, g->Instanz + 2, g->TaskID);
            copy->WriteParamsGPRS34(config);
        }
    }
};

// Arrays print each element's string. Scalars print the type number and hex bytes, so equal text
// under different types compares as different.
inline QString valueText(const ParamVariant& v)
{
    if (v.isArray()) {
        QStringList e;
        for (const ParamVariant& x : v.elements())
            e << QString::fromLatin1(x.toString());
        return "[" + e.join(",") + "]";
    }
    return QString::number(int(v.type())) + ":" + QString::fromLatin1(v.toString().toHex());
}

// Each parameter as number/tag=value, separated by spaces.
inline QString paramsText(const TKeptParams& p)
{
    QStringList l;
    for (const TKeptParam& k : p)
        l << QString("%1/%2=%3").arg(k.ParamNr).arg(k.Datentyp).arg(valueText(k.Value));
    return l.join(" ");
}

// The tree, the sub-function tables and the X.31 lists as text.
inline QString dump(TTreeNodes& tree)
{
    // One line per tree node, indented two spaces per level, with type, instance and task,
    // followed by whatever kept parameters, alarm records or port flags the block carries.
    QStringList out;
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        const TFuncObj* f = n->Data();
        QString line = QString(n->Level() * 2, ' ') + QString::fromLatin1(n->Text());
        if (f)
            line += QString(" #%1.%2 task %3").arg(f->TypNr).arg(f->Instanz).arg(f->TaskID);
        if (auto* p = dynamic_cast<const TKeptParamsBlock*>(f))
            line += " {" + paramsText(p->Params) + "}";
        if (auto* a = dynamic_cast<const TKeptAlarmFunc*>(f)) {
            for (const auto& r : a->Adressen)
                line += QString(" adr(%1){%2}").arg(r.TaskID).arg(paramsText(r.Params));
            for (const auto& r : a->Gruppen)
                line += QString(" grp(%1){%2}").arg(r.TaskID).arg(paramsText(r.Params));
        }
        // The six port flags are printed without separators, in a fixed order, followed by the
        // data-mode flag.
        if (auto* s = dynamic_cast<const TPlaceholderSysKomFunc*>(f))
            line += QString(" flags %1%2%3%4%5 %6")
                        .arg(s->QivonelAktiv)
                        .arg(s->InmarsatAktiv)
                        .arg(s->OrbcomAktiv)
                        .arg(s->SDISlaveAktiv)
                        .arg(s->VRQAktiv)
                        .arg(s->STTDataModeAktiv);
        out << line;
    }
    // Then every filled sub-function slot for ports 1 and 2, in the order writeSubFuncs uses,
    // including the kept second GPRS copy.
    for (int f : {6, 12, 10, 7, 8, 9, 15})
        for (int i = 1; i <= 2; ++i)
            if (std::unique_ptr<TFuncObj>* slot = SysKomSubFuncSlot(f, i); slot && *slot) {
                QString line = QString("sub %1.%2 task %3").arg(f).arg(i).arg((*slot)->TaskID);
                if (auto* p = dynamic_cast<const TPlaceholderFunc*>(slot->get()))
                    line += " {" + paramsText(p->Params) + "}";
                if (auto* g = dynamic_cast<const TKeptGPRSFunc*>(slot->get()))
                    line += " copy {" + paramsText(g->Params34) + "}";
                out << line;
            }
    // Finally every X.31 record of both ports with all of its fields, so read-backs that differ in
    // any field produce different text.
    for (int c = 1; c <= 2; ++c)
        for (const STTX31AddRufNrRec& r : x31List(c))
            out << QString("x31 com%1 %2 com%3 %4 %5 %6 %7 %8 %9")
                       .arg(c)
                       .arg(r.InstanzNr)
                       .arg(r.ComNr)
                       .arg(QString::fromLatin1(r.RufNr))
                       .arg(r.CycleStd)
                       .arg(r.Sendezeit)
                       .arg(r.Wahlversuche)
                       .arg(r.Wahlpause)
                       .arg(QString::fromLatin1(r.ChanToSend));
    return out.join("\n");
}

// Shorthand for a kept parameter: number, tag and value.
inline TKeptParam kept(uint16_t nr, uint16_t tag, const ParamVariant& v)
{
    return TKeptParam{nr, tag, v};
}

} // namespace cfgtest
