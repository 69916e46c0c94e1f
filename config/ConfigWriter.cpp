/*
 * Builds the binary configuration file from the tree the host holds and writes it to FilePath.
 * WriteConfigBin drives the sequence: an up-to-date test against the host's change flags,
 * committing the edited page by reselecting nodes, the plausibility checks, and the user's
 * decision in decideOnFindings. EncodeConfigBin then numbers instances per function type, walks
 * the tree through encodeTree, and assembles the header through the shared TConfiguration encoder.
 * The encoder's KonfigElement, LinkListPtr and AktKanalInstanz carry over from block to block
 * within one walk, so blocks must be encoded in tree order after a reset. Every path that returns
 * false restores the busy cursor first.
 */
#include "config/ConfigWriter.h"

#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/ConfigCheck.h"
#include "config/DocumentServices.h"
#include "config/FuncTypes.h"
#include "config/SatVolumeCheck.h"
#include "config/StationServices.h"
#include "config/SysKomSubFuncs.h"

#include <QDateTime>
#include <QFile>

namespace {

constexpr const char* TooManyInstancesText = "Error! Too many function instances! ($";
constexpr const char* ServiceModeNotice = "There are ERRORS, but Service Mode (still) doesn't block!";
constexpr int MaxInstanz = 255; // a counter standing here has no number left

// Maps the global flags to the device type the walk compares against. The 27 flag wins over 28,
// and with neither flag set the type is 25.
int currentDeviceType()
{
    return DeviceType27Flag ? 27 : (DeviceType28Flag ? 28 : 25);
}

// Each value is cut to its low eight bits by the uint8_t casts.
TADDRI addr(int taskID, int funcNr, int instNr)
{
    return TADDRI{uint8_t(taskID), uint8_t(funcNr), uint8_t(instNr)};
}

// True only for a TSysKomPort whose GPRS transfer type is 0 and that names at least one redundant
// second FTP server. Any other object type gives false.
bool gprsCopyWanted(TFuncObj* port)
{
    auto* a = dynamic_cast<TSysKomPort*>(port);
    return a && a->STTGPRSTransferTyp == 0 && a->STTGPRSFTP2RedundantSrv > 0;
}

} // namespace

// For device type 28, station level means numbers below 16 or from 224 up; other families also
// count 16 itself. Example: typNr 16 is station level when deviceType28 is false, and channel
// level when it is true.
bool ConfigWriterStationLevel(int32_t typNr, bool deviceType28)
{
    if (deviceType28)
        return typNr < 16 || typNr >= 224;
    return typNr <= 16 || typNr >= 224;
}

// NowUtcMSecs defaults to the system clock. Tests can replace it before calling EncodeConfigBin.
TConfigWriter::TConfigWriter(TConfiguration& config, TConfigWriterHost& host)
    : NowUtcMSecs([] { return QDateTime::currentMSecsSinceEpoch(); }), Config(config), Host(host)
{
}

// Shared exit for failed writes; it returns false so callers can write return fail().
bool TConfigWriter::fail()
{
    Host.SetTreeOnlyShow(false);
    Host.SetBusyCursor(false);
    return false;
}

// SkipWarningQuestion suppresses only the yes/no/cancel question about warnings. Stopping texts
// and severity-1 errors still end the write.
bool TConfigWriter::WriteConfigBin(bool SkipWarningQuestion)
{
    TTreeNodes& tree = Host.ConfigTree();
    // A reference into the host, so assigning fileOk here changes the host's up-to-date flag
    // directly.
    bool& fileOk = Host.CnfBinFileIsOK();

    // 1. Up to date: nothing changed since the file was written.
    const bool exists = QFile::exists(FilePath);
    // Returns true without encoding only when the file exists, neither change flag is set, and the
    // last write left the flag true.
    if (exists && !Host.ConfigChanged() && !Host.ParamsChanged() && fileOk)
        return true;
    // The old file is removed before any check. Every later failure therefore leaves no file at
    // all, rather than an old one that could pass as current.
    if (exists)
        DeleteFileForced(FilePath);
    fileOk = false;
    Host.SetBusyCursor(true);

    // 2. The page being edited hands its values to its block.
    Host.SetTreeOnlyShow(false);
    // An empty tree has nothing to encode, so the write beeps and stops; the old file is already
    // gone.
    TTreeNode* first = tree.GetFirstNode();
    if (!first) {
        Host.Beep();
        Host.SetBusyCursor(false);
        return false;
    }
    // Selecting the first node, then its successor, then the first again makes the page being
    // edited hand its values to its block and brings the first page back. With a single node, only
    // the first selection happens.
    Host.SelectNode(first);
    if (TTreeNode* next = first->GetNext())
        Host.SelectNode(next);
    Host.SelectNode(first);

    // 3. Checks.
    const bool dt28 = DeviceType28Flag && !DeviceType27Flag;
    // Device type 28 only (flag 28 set and 27 not): instance references are resolved and the
    // display globals reset before every block feeds its display flags.
    if (dt28) {
        ResolveIPInstanzReferences();
        ResetSysDispHandwertGlobals();
        // The display block encodes the flags, and it comes before the
        // channels: gathered from their instantaneous-value blocks first.
        if (MeasurementDocumentServices)
            for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
                if (n->Data())
                    MeasurementDocumentServices->FeedSysDispHandwertFlags(*n->Data());
    }
    // Turns the marks off and clears the error list, so the check below starts from an empty
    // PCheckErrorLst.
    Host.ShowCheckErrorMarks(false);
    if (dt28)
        CollectStoreMeanChannelLists();
    // checkText receives the messages that stop the write on any family; graded findings go to
    // PCheckErrorLst.
    QByteArray checkText;
    Host.CheckConfiguration(checkText);
    if (dt28) {
        QByteArray alarmText;
        // The alarm check's text starts with a kind letter: 'H' gives severity 3, 'W' gives 2, any
        // other letter gives 1. The rest of the text becomes a finding on the first alarm node in
        // tree order; without an alarm node the text is dropped.
        CheckAlarmMngConfig(alarmText);
        if (!alarmText.isEmpty()) {
            TTreeNode* alarmNode = nullptr;
            for (TTreeNode* n = tree.GetFirstNode(); n && !alarmNode; n = n->GetNext())
                if (n->Data() && n->Data()->TypNr == TypAlarm)
                    alarmNode = n;
            if (alarmNode) {
                const char kind = alarmText.at(0);
                const int severity = kind == 'H' ? 3 : (kind == 'W' ? 2 : 1);
                Host.CheckErrorLst_Add(severity, QByteArray(), alarmText.mid(1), alarmNode);
                // The line just added is the last in PCheckErrorLst, so its index is Count() - 1.
                alarmNode->Data()->CheckErrorListIdx = PCheckErrorLst.Count() - 1;
            }
        }
        FreeStoreMeanChannelLists();
    }

    // 4./5. The user's decision.
    if (!decideOnFindings(SkipWarningQuestion, checkText))
        return false;

    // 6.-10. Numbering, encoding and assembly, written through a temporary file.
    const TConfigBinTimes timesBefore = Times;
    bool satellite = false;
    bool numbered = true;
    const QByteArray bytes = EncodeConfigBin(satellite, numbered);
    // numberInstances has already told the user and left show-only mode through fail, so nothing
    // more is shown here.
    if (!numbered)
        return false;
    // An empty result means the encoding failed, which the assembly has reported. A failed save
    // has shown its own message.
    if (bytes.isEmpty() || !saveFile(bytes)) {
        Times = timesBefore; // no file carries the renewed times
        return fail();
    }

    // 11.
    fileOk = true;
    Host.SetTreeOnlyShow(false);
    Host.SelectNode(tree.GetFirstNode());
    bool result = true;
    // With a satellite transmission block, the volume check decides the result. The file itself
    // stays written either way.
    if (satellite) {
        int minInterval = -1;
        result = CheckMeteosatGoesTransmissionVolume(Host, 0, minInterval);
        // A refused transmission volume must not pass as an up-to-date file:
        // the next write checks again.
        if (!result)
            fileOk = false;
    }
    Host.SetBusyCursor(false);
    return result;
}

QByteArray TConfigWriter::EncodeConfigBin(bool& satellite, bool& numbered)
{
    // 6./7. Instance numbers in tree order.
    Config.Encoder.Reset();
    // Show-only mode is on while encodeTree selects each node in turn. WriteConfigBin turns it off
    // afterwards; a direct caller finds it still on.
    Host.SetTreeOnlyShow(true);
    numbered = numberInstances();
    if (!numbered)
        return {};

    // 8./9. Encoding.
    encodeTree(satellite);

    // 10. Assembly with renewed header times. An encoding fault is told by
    // the assembly, which then gives nothing.
    return Config.AssembleConfigBin(Times, Host.ConfigChanged(), Host.ParamsChanged(), ProgVersion,
                                    NowUtcMSecs(), StationUTCLag);
}

// Returns true when the write may go on. A stopping text ends it on every family. On device type
// 28, graded findings decide next: a severity-1 line stops the write unless service mode is on;
// otherwise the user is asked, unless the question is skipped.
bool TConfigWriter::decideOnFindings(bool SkipWarningQuestion, const QByteArray& checkText)
{
    const bool dt28 = DeviceType28Flag && !DeviceType27Flag;
    if (!checkText.isEmpty()) {
        Host.ProcessMessages();
        // Device type 28 puts a blank line between the heading text and the findings.
        const QString breaks = dt28 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
        MessageDlgLang(LangText(6400) + breaks + FromAnsi(checkText), mtError, mbCancel, 0);
        Host.SetBusyCursor(false);
        return false;
    }
    // The older families stop on the text alone.
    if (!dt28 || PCheckErrorLst.Count() == 0)
        return true;

    Host.ShowCheckErrorMarks(true);
    Host.ShowSelectedNodeExpanded();
    int firstError = -1;
    // Looks for the first line graded 1. Lines of any other grade lead only to the warning
    // question below.
    for (int i = 0; i < PCheckErrorLst.Count() && firstError < 0; ++i)
        if (CheckErrorLineSeverity(PCheckErrorLst.Strings(i)) == 1)
            firstError = i;
    bool errors = firstError >= 0;
    // In service mode the errors become a notice, and the write goes on to the warning question.
    if (errors && ServiceMode) {
        Host.ProcessMessages();
        MessageDlgLang(QString::fromLatin1(ServiceModeNotice), mtWarning, mbOK, 0);
        errors = false;
    }
    if (errors) {
        // A finding on no block (no channel at all) shows nowhere else.
        Host.ShowBlockingFinding(firstError);
        Host.ProcessMessages();
        MessageDlgLang(LangText(6922) + " " + LangText(6923), mtError, mbOK, 0);
        Host.SetBusyCursor(false);
        return false;
    }
    if (!SkipWarningQuestion) {
        Host.ProcessMessages();
        const int answer =
            MessageDlgLang(LangText(6924) + "\r\n" + LangText(6925), mtWarning, mbYes | mbNo | mbCancel, 0);
        // Only the No answer lets the write go on; Yes and Cancel both stop it.
        if (answer != mrNo) {
            Host.SetBusyCursor(false);
            return false;
        }
    }
    // Once the user lets the write proceed, the marks go off and the list is cleared again.
    Host.ShowCheckErrorMarks(false);
    return true;
}

// Gives each block, in tree order, an instance number counted from 1 for each function type; for
// example, three blocks of one type get 1, 2 and 3. The counter stops at 255, so the 255th block
// of a type fails and 254 is the highest number given. On failure, show-only mode is left before
// the offending node is selected.
bool TConfigWriter::numberInstances()
{
    std::array<int, 256> counter;
    counter.fill(1);
    TTreeNodes& tree = Host.ConfigTree();
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* f = n->Data();
        if (!f)
            continue;
        const int typ = f->TypNr & 0xFF;
        if (f->TypNr < 0 || f->TypNr > 255 || counter[typ] >= MaxInstanz) {
            Host.ProcessMessages();
            // Shows the type's low byte in upper-case hex, padded to two digits; type 10 gives 0A.
            const QString hex = QString::number(typ, 16).toUpper().rightJustified(2, '0');
            MessageDlgLang(QString::fromLatin1(TooManyInstancesText) + hex + ")", mtError, mbCancel, 0);
            fail();
            Host.SelectNode(n);
            return false;
        }
        f->Instanz = counter[typ]++;
    }
    return true;
}

// Starts a record with no tree block of its own. KonfigElement takes the link-list position before
// AddLinkList adds the entry, so the element points at that new entry, which has no successor;
// parameter 1 is written as 1.
void TConfigWriter::writeFunctionHead(int funcNr, int instNr, const TADDRI& self)
{
    ConfigBinEncoder& enc = Config.Encoder;
    enc.KonfigElement = TPARAM_ELEMENT{uint8_t(funcNr), uint8_t(instNr), enc.LinkListPtr, 0, -1};
    Config.AddLinkList(TADDRINFO{self, TADDRI{}});
    Config.WriteParam(1, ConfigBin::TagUInt16, ParamVariant(1));
}

void TConfigWriter::encodeTree(bool& satellite)
{
    ConfigBinEncoder& enc = Config.Encoder;
    enc.Reset();
    Config.Family = TLoggerFamily::Current();
    const int dt = currentDeviceType();
    const bool dt28 = dt == 28;
    // X.31 numbers share one counter across both serial ports, starting at 3. writeSubFuncs
    // advances it.
    int x31Instanz = 3;
    satellite = false;
    // Recomputed on every walk. Only bit 2, for PLC transmission, is set here.
    KX1kOptionsUsed = 0;

    TTreeNodes& tree = Host.ConfigTree();
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* f = n->Data();
        if (!f)
            continue;
        // Every encoded block loses its link to an earlier check finding.
        f->CheckErrorListIdx = -1;
        Host.SelectNode(n);

        // The first Brixomat has one serial port only.
        if (dt == 25 && !Subtype0252Flag && f->TypNr == TypSerialPort && f->Instanz == 2)
            continue;

        // By default the element has no link entry (-1). Linked station-level blocks and all
        // channel-level blocks overwrite AddrInfoPtr below.
        enc.KonfigElement = TPARAM_ELEMENT{uint8_t(f->TypNr), uint8_t(f->Instanz), -1, 0, -1};
        if (ConfigWriterStationLevel(f->TypNr, dt28)) {
            if (f->TypNr == TypAlarm) {
                // The alarm block itself is no function: its addresses and groups are.
                if (auto* alarm = dynamic_cast<TAlarmParamsWriter*>(f)) {
                    for (int i = 0; i < alarm->AlarmAdressCount(); ++i) {
                        const int32_t weg = alarm->AdresseKomWeg(i);
                        // On device type 25, addresses whose communication path is 4, 5 or 8 go to
                        // task 11; all others go to task 9. Each address becomes function 3 with
                        // instance i + 1.
                        const int task = dt == 25 && (weg == 4 || weg == 5 || weg == 8) ? 11 : 9;
                        writeFunctionHead(3, i + 1, addr(task, 3, i + 1));
                        alarm->WriteParamsAdresse(Config, i);
                    }
                    for (int i = 0; i < alarm->AlarmGroupCount(); ++i) {
                        // Alarm groups become function 4 on task 9, numbered from 1.
                        writeFunctionHead(4, i + 1, addr(9, 4, i + 1));
                        alarm->WriteParamsAdrGrp(Config, i);
                    }
                }
                // The alarm block's own parameters are never written. The satellite, PLC and
                // sub-function steps below are skipped for it.
                continue;
            }
            if (f->TypNr == TypLister)
                continue; // list nodes of the IP family are never stored
            // These station-level blocks get a link entry of their own, with no successor: the
            // serial port on type 27, and on type 28 the numbers listed plus every number from 224
            // up.
            const bool link = (dt == 27 && f->TypNr == TypSerialPort) ||
                              (dt28 && (f->TypNr == 6 || f->TypNr == 8 || f->TypNr == 10 || f->TypNr == 12 ||
                                        f->TypNr == 14 || f->TypNr >= 224));
            if (link) {
                enc.KonfigElement.AddrInfoPtr = enc.LinkListPtr;
                Config.AddLinkList(TADDRINFO{addr(f->TaskID, f->TypNr, f->Instanz), TADDRI{}});
            }
            Config.WriteParam(1, ConfigBin::TagUInt16, ParamVariant(1));
            // A channel block sets AktKanalInstanz, which later channel-level blocks write as
            // their parameter 1.
            if (f->TypNr == TypChannel)
                enc.AktKanalInstanz = f->Instanz;
        } else {
            TADDRINFO info{addr(f->TaskID, f->TypNr, f->Instanz), TADDRI{}};
            TTreeNode* next = n->GetNext();
            // The successor link is set only when the next node's block has a function number
            // above the channel's. Otherwise Next stays empty and the chain ends here.
            if (next && next->Data() && next->Data()->TypNr > TypChannel) {
                const TFuncObj* nf = next->Data();
                info.Next = addr(nf->TaskID, nf->TypNr, nf->Instanz);
            }
            enc.KonfigElement.AddrInfoPtr = enc.LinkListPtr;
            Config.AddLinkList(info);
            // A channel block itself writes 1; any other channel-level block writes the instance
            // of the last channel walked.
            Config.WriteParam(1, ConfigBin::TagUInt16,
                              ParamVariant(f->TypNr == TypChannel ? 1 : enc.AktKanalInstanz));
            if (f->TypNr == TypChannel)
                enc.AktKanalInstanz = f->Instanz;
        }

        // The block's own parameters follow the head written above, so the head has to come first.
        f->WriteParams(Config);

        if (dt28 && f->TypNr == TypSatelliteTransmission)
            satellite = true;
        if (f->TypNr == TypPLCTransmission)
            KX1kOptionsUsed |= 2;
        // Outside device type 28, a serial port's sub-functions are written directly after the
        // port's own block.
        if (!dt28 && f->TypNr == TypSerialPort)
            writeSubFuncs(f, f->Instanz, x31Instanz, satellite);
        // The walk stops at the first encoding failure; AssembleConfigBin tests the same flag.
        if (enc.failed())
            break;
    }
}

// Writes the sub-functions stored for serial port c (1 or 2; any other value writes nothing) in a
// fixed order: five slots, the X.31 numbers, VRQ, then GPRS with an optional copy. An empty slot
// is skipped.
void TConfigWriter::writeSubFuncs(TFuncObj* port, int c, int& x31Instanz, bool& satellite)
{
    if (c < 1 || c > 2)
        return;
    auto writeSub = [this](TFuncObj* s, int instNr) {
        // A sub-function on task 9 with instance 2 is moved to task 11. The instance written can
        // differ from the block's own, as it does for the GPRS copy.
        const int task = s->TaskID == 9 && s->Instanz == 2 ? 11 : s->TaskID;
        writeFunctionHead(s->TypNr, instNr, addr(task, s->TypNr, instNr));
    };
    auto sub = [&](std::unique_ptr<TFuncObj>& slot) {
        if (!slot)
            return false;
        writeSub(slot.get(), slot->Instanz);
        slot->WriteParams(Config);
        return true;
    };
    // A filled slot in the first position marks the tree as having a satellite transmission.
    if (sub(SysKomSubFuncs[SysKomQivonel][c]))
        satellite = true;
    sub(SysKomSubFuncs[SysKomInmarsat][c]);
    sub(SysKomSubFuncs[SysKomOrbcom][c]);
    sub(SysKomSubFuncs[SysKomSDISlave][c]);
    sub(SysKomSubFuncs[SysKomSTTData][c]);
    // Example: when port 1 is walked first, two numbers on port 1 and one on port 2 get instances
    // 3, 4 and 5 of function 8.
    const int x31Count = (c == 1 ? STTX31AddRufNrCom1 : STTX31AddRufNrCom2).size();
    for (int k = 0; k < x31Count; ++k) {
        const int inst = x31Instanz++;
        writeFunctionHead(8, inst, addr(9, 8, inst));
        WriteParamsX31AddRufNr(Config, c, k);
    }
    sub(SysKomSubFuncs[SysKomVRQ][c]);
    std::unique_ptr<TFuncObj>& gprs = SysKomSubFuncs[SysKomSTTGPRS][c];
    // GPRS is written a second time under its instance + 2 with the GPS34 parameters. This happens
    // only when the port asks for the redundant-server copy and the block is a TGPRSCopyParams;
    // instance 1 gives copy 3.
    if (sub(gprs) && gprsCopyWanted(port)) {
        if (auto* copy = dynamic_cast<TGPRSCopyParams*>(gprs.get())) {
            writeSub(gprs.get(), gprs->Instanz + 2);
            copy->WriteParamsGPRS34(Config);
        }
    }
}

bool TConfigWriter::saveFile(const QByteArray& bytes)
{
    QString error;
    if (TConfiguration::SaveConfigBin(FilePath, bytes, &error))
        return true;
    Host.ProcessMessages();
    // Shows text 5331 with the path, followed by the system's error text.
    MessageDlgLang(LangTextSubst1(5331, FilePath) + "\r\n" + error, mtError, mbOK, 0);
    return false;
}
