/*
 * Works out whether the stored channels of a configuration fit into the METEOSAT/GOES transmission
 * slots. SatVolumeCollect walks the tree once and reads each block by letting it write its
 * parameters into a ParamCapture. It builds up to four slots and a channel list, where each
 * channel node opens a channel that the function nodes after it refine.
 * CheckMeteosatGoesTransmissionVolume then derives the smallest storage interval and the count of
 * stored channels and validates the slots. It runs checkSlot for each active slot, which sizes the
 * channels, compares the total with SatMaxChars and asks the user.
 */
#include "config/SatVolumeCheck.h"

#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/SysKomSubFuncs.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace {

// The parameters one block encodes, by number.
class ParamCapture : public TParamSink
{
public:
    ParamCapture() : TParamSink(TLoggerFamily::Current()) {}
    QMap<int, ParamVariant> Values;

    // The type argument is dropped; a number written twice keeps its last value, since
    // QMap::insert replaces.
    void WriteParam(uint16_t ParamNr, uint16_t, const ParamVariant& VParam) override
    {
        Values.insert(ParamNr, VParam);
    }

    // A missing number, or one toInt32 cannot convert, gives def, so callers choose the value that
    // means unset, such as -1.
    int32_t Int(int nr, int32_t def) const
    {
        auto it = Values.constFind(nr);
        if (it == Values.constEnd())
            return def;
        try {
            return it->toInt32();
        } catch (const ParamConversionError&) {
            return def;
        }
    }

    QByteArray Text(int nr) const
    {
        auto it = Values.constFind(nr);
        if (it == Values.constEnd())
            return QByteArray();
        try {
            // Texts written with a terminator carry no NUL here (only the file adds it).
            return it->toString().trimmed();
        } catch (const ParamConversionError&) {
            return QByteArray();
        }
    }
};

// Runs the block's own WriteParams, so the values seen are the ones it would encode for the
// logger.
ParamCapture capture(TFuncObj* f)
{
    ParamCapture c;
    f->WriteParams(c);
    return c;
}

// Serial-port block of the older families: the transmitter's settings are
// what its satellite sub-function writes.
TSatSlot portSlot(TFuncObj* port, int c)
{
    TSatSlot s;
    // With no sub-function at that index, the slot keeps its defaults and stays inactive.
    TFuncObj* sub = SysKomSubFuncs[SysKomQivonel][c].get();
    if (!sub)
        return s;
    auto* activity = dynamic_cast<TSysKomPort*>(port);
    // A port object that is not a TSysKomPort counts as active.
    s.active = activity ? activity->QivonelAktiv : true;
    const ParamCapture p = capture(sub);
    s.system = p.Int(2, 0);
    s.device = p.Int(10, 0);
    s.protocol = p.Int(11, 0);
    s.baudIndex = p.Int(12, 0);
    s.channel = p.Int(13, 0);
    s.alarmChannel = p.Int(16, 0);
    s.window = p.Int(23, 0);
    s.alarmBaud = p.Int(24, 0);
    s.chanToSend = p.Text(28);
    // -1: the period in seconds was never set; the hours count then.
    s.period = p.Int(29, -1);
    // E.g. with parameter 29 absent and parameter 20 equal to 2, the period is 7200 seconds.
    if (s.period < 0)
        s.period = p.Int(20, 0) * 3600;
    return s;
}

// Interface blocks are always active; their parameter numbers differ from the serial port's, and
// only they carry the option texts.
TSatSlot ipSlot(const ParamCapture& p)
{
    TSatSlot s;
    s.active = true;
    s.system = p.Int(4, 0);
    s.device = p.Int(11, 0);
    s.protocol = p.Int(12, 0);
    s.baudIndex = p.Int(13, 0);
    s.channel = p.Int(14, 0);
    s.alarmBaud = p.Int(17, 0);
    s.alarmChannel = p.Int(18, 0);
    s.period = p.Int(22, 0);
    s.window = p.Int(23, 0);
    s.chanToSend = p.Text(25);
    s.xmtrOptions = p.Text(28);
    s.loggerOptions = p.Text(29);
    return s;
}

// Keeps the largest interval among a channel's blocks; an unset -1 never lowers it.
void raiseInterval(TSatChannel& c, int32_t interval)
{
    if (interval > c.interval)
        c.interval = interval;
}

QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}

const QByteArray CRLF = "\r\n";

} // namespace

TSatVolumeData SatVolumeCollect(TTreeNodes& tree, bool deviceType28,
                                const std::function<void(TTreeNode*)>& selectNode)
{
    TSatVolumeData d;
    TSatChannel* current = nullptr;
    // A stored channel's storage interval is its interval when the next channel starts or the walk
    // ends, so blocks after the store block still count.
    auto closeChannel = [&] {
        if (current && current->stored)
            current->storageInterval = current->interval;
    };
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        if (n->IsSeparator())
            continue;
        if (selectNode)
            selectNode(n);
        TFuncObj* f = n->Data();
        if (!f)
            continue;
        const int typ = f->TypNr;
        // On the older families only serial-port blocks give slots, and COM2 only with
        // Subtype0252Flag set; on the other family only satellite transmission blocks do.
        if (!deviceType28 && typ == TypSerialPort) {
            if (f->Instanz == 1)
                d.satSlots[1] = portSlot(f, 1);
            else if (f->Instanz == 2 && Subtype0252Flag)
                d.satSlots[2] = portSlot(f, 2);
            continue;
        }
        if (deviceType28 && typ == TypSatelliteTransmission) {
            const ParamCapture p = capture(f);
            const int32_t satComNr = p.Int(2, -1);
            // Interface 0 fills slot 3 and interface 1 fills slot 4; other values, including a
            // missing parameter 2 (-1), are ignored.
            if (satComNr == 0 || satComNr == 1)
                d.satSlots[satComNr + 3] = ipSlot(p);
            continue;
        }
        if (typ == TypChannel) {
            // The channel must be closed before the append, because append may move the vector's
            // elements and current points into it.
            closeChannel();
            d.hasChannel = true;
            // With the table full, current stays null, so the blocks that follow are skipped until
            // the next channel.
            current = nullptr;
            // Channels beyond the table are not counted.
            if (d.channels.size() < SatMaxChannels) {
                const ParamCapture p = capture(f);
                d.channels.append(TSatChannel());
                current = &d.channels.last();
                current->number = p.Text(2);
                current->decimals = p.Int(6, -1);
            }
            continue;
        }
        // Function blocks before the first channel, or outside types 17..223, do not shape a
        // channel.
        if (!current || typ < 17 || typ > 223)
            continue;
        const ParamCapture p = capture(f);
        switch (typ) {
        case TypMeasCycle: // measuring cycle; the bubbler's daily purge cycle does not count
            if (p.Int(5, 0) == 0)
                current->interval = p.Int(2, -1);
            break;
        case TypMean:
        case TypTotal:
            raiseInterval(*current, p.Int(2, -1));
            break;
        case TypWindMean:
            raiseInterval(*current, p.Int(8, -1));
            break;
        case TypExtrema: // mode 2 has no interval of its own
            if (p.Int(2, 2) != 2) {
                raiseInterval(*current, p.Int(3, -1));
                current->withTime = true;
            }
            current->parallelTerminal = p.Int(6, 0);
            break;
        case TypStore:
            current->stored = true;
            // A store block with no interval seen so far stores daily, at 86400 seconds.
            if (current->interval == -1)
                current->interval = 86400;
            if (p.Int(2, 0) == 1)
                current->withTime = true;
            break;
        case TypStoreDelta:
            current->withTime = true;
            break;
        case TypVirtualSensor:
            current->virtualSensor = p.Int(2, -1);
            break;
        default:
            break;
        }
    }
    closeChannel();
    return d;
}

bool SatChanToSendContains(const QByteArray& channelNr, const QByteArray& list)
{
    // The list is read as 4-character fields from its start, so "00010002" holds "0001" and
    // "0002"; a shorter trailing piece never matches.
    for (qsizetype i = 0; i + 4 <= list.size(); i += 4)
        if (list.mid(i, 4) == channelNr)
            return true;
    return false;
}

void SatAppendOptionsVolume(QByteArray& text, int& total, const QByteArray& xmtrOptions,
                            const QByteArray& loggerOptions)
{
    QByteArray options = xmtrOptions;
    // A '0' among the transmitter options selects the long character counts and is then removed.
    // So "012" lists options 1 and 2 at 10 + 32 = 42 characters, while "12" gives 10 + 28 = 38.
    const bool longForm = options.contains('0');
    options.replace("0", "");
    // Nothing is added, not even the heading, when neither option string has anything left.
    if (options.isEmpty() && loggerOptions.isEmpty())
        return;
    text += "\"Append Options\":" + CRLF;
    struct Option
    {
        char digit;
        const char* label;
        int longChars;
        int shortChars;
    };
    static const Option table[] = {
        {'1', "   Battery voltage:  ", 10, 10},     {'2', "   Lat/Long:  ", 32, 28},
        {'3', "   Tx fwd/ref power:  ", 18, 15},    {'4', "   Station name (?):  ", 15, 17},
        {'5', "   Temp during last tx:  ", 11, 16}, {'6', "   Tx time:  ", 11, 11},
        {'7', "   Serial no:  ", 10, 10},           {'8', "   Tx count:  ", 17, 20},
    };
    for (const Option& o : table) {
        if (!options.contains(o.digit))
            continue;
        const int chars = longForm ? o.longChars : o.shortChars;
        text += QByteArray(o.label) + num(chars) + " Chars" + CRLF;
        total += chars;
    }
    // A '0' in the logger options adds one fixed 13-character line.
    if (loggerOptions.contains('0')) {
        text += "   Serial no Korvo:  13 Chars" + CRLF;
        total += 13;
    }
}

TSatTiming SatTiming(int system, int baudIndex, bool oldFamilyProtocol2)
{
    // With oldFamilyProtocol2 set, only system 0 is METEOSAT and only system 1 is GOES, so system
    // 2 gets the fallback "0.0" at 100 bit/s.
    const bool meteosat =
        oldFamilyProtocol2 ? system == 0 : (system == 0 || system == 2 || system == 3 || system == 5);
    const bool goes = system == 1 || (!oldFamilyProtocol2 && system == 4);
    if (meteosat) {
        if (!oldFamilyProtocol2 && baudIndex == 2)
            return {"5.12", 1070.4};
        return {"8.27", 100};
    }
    if (goes) {
        // A GOES baud index outside 0..2 falls through to the fallback timing.
        switch (baudIndex) {
        case 0:
            return {"1.54", 100};
        case 1:
            return {"0.78", 300};
        case 2:
            return {"0.32", 1200};
        default:
            break;
        }
    }
    return {"0.0", 100};
}

int SatMaxChars(int window, const TSatTiming& timing)
{
    // The preamble text is read with the local decimal separator. E.g. a 60 s window with "8.27"
    // at 100 bit/s gives (60 - 8.27) * 100 / 8 = 646.6, so 646; a window shorter than the preamble
    // gives 0.
    const double v = (window - StrToFloatTol(LocaleDecimalSep(timing.preamble))) * timing.rate / 8.0;
    return v > 0 ? int(std::trunc(v)) : 0;
}

namespace {

// Values a stored channel sends in a period; a channel without an interval sends none.
int valuesInPeriod(const TSatChannel& c, int period)
{
    // A set storage interval wins over the measuring interval. E.g. 600 s in a 3600 s period gives
    // 6 values, and integer division drops any partial value.
    const int interval = c.storageInterval > 0 ? c.storageInterval : c.interval;
    return interval > 0 ? period / interval : 0;
}

} // namespace

int SatChannelBytes(const TSatChannel& c, int period, bool ascii, bool viaParallel)
{
    const int P = valuesInPeriod(c, period);
    // A time-stamped channel takes precedence over the parallel case, and each form is a fixed
    // part plus a per-value part.
    if (c.withTime)
        return ascii ? 27 + 17 * P : 10 + 6 * P;
    if (viaParallel)
        return ascii ? 28 + 18 * P : 10 + 6 * P;
    return ascii ? 10 + 6 * P : 4 + 2 * P;
}

// E.g. 20 bytes give x = 24 * 4 / 3 = 32, whole groups, so 32 + 4 = 36; 21 bytes give x = 33.3,
// rounded up to 36, plus 4 gives 40.
int SatPseudoBinaryTotal(int bytes)
{
    // Three bytes travel as four characters.
    const double x = (bytes + 4) * 4.0 / 3.0;
    int total = 4 * int(std::trunc(x / 4));
    if (std::fmod(x, 4.0) != 0)
        total += 4;
    return total + 4;
}

namespace {

QByteArray rateText(double rate, int decimals)
{
    return FloatToStrDec(decimals, rate);
}

QByteArray maxLine(const TSatSlot& s, const TSatTiming& t, int max, const char* unit, const char* tail)
{
    return " ( " + num(s.window) + "s - " + LocaleDecimalSep(t.preamble) + "s ) * " + rateText(t.rate, 1) +
           unit + " / 8  =  " + num(max) + tail;
}

// Opening of a slot's report: what the slot carries, then the heading of what is configured.
QByteArray reportHead(const char* kind, int comNr, const QByteArray& maxText)
{
    return "Calculation of estimated " + QByteArray(kind) + "data volume for satellite transmission at COM" +
           num(comNr) + CRLF + CRLF + "Maximum possible data:" + CRLF + maxText + CRLF + CRLF +
           "Configured data for transmission:" + CRLF;
}

// Shows a slot's report. A volume that fits goes on when the user confirms it;
// one that does not goes on only when the user answers Yes to question (shown
// below the report), and never without a question.
bool confirmReport(TConfigWriterHost& host, const QByteArray& text, bool fits, const char* question,
                   int questionKind)
{
    // Pending events are handled before the modal dialog appears.
    host.ProcessMessages();
    const QString shown = QString::fromLatin1(text);
    // Even a volume that fits goes on only when the box is closed with OK.
    if (fits)
        return MessageDlgLang(shown, mtInformation, mbOK, 0) == mrOk;
    if (!question) {
        MessageDlgLang(shown, mtError, mbCancel, 0);
        return false;
    }
    const QString ask = shown + "\r\n\r\n" + QString::fromLatin1(question);
    return MessageDlgLang(ask, questionKind, mbYes | mbCancel, 0) == mrYes;
}

// One slot's report and the user's answer; false stops the writing.
bool checkSlot(int slotNr, const TSatSlot& s, QVector<TSatChannel> channels, int n, int e, bool dt28,
               TConfigWriterHost& host)
{
    // channels is a copy, so clearing stored here for channels missing from this slot's list
    // affects no other slot; n then counts only the listed stored channels.
    const bool filterByList = DeviceType27Flag || Subtype0252Flag || dt28;
    if (filterByList && !s.chanToSend.isEmpty()) {
        n = 0;
        for (TSatChannel& c : channels) {
            if (!c.stored)
                continue;
            if (SatChanToSendContains(c.number, s.chanToSend))
                ++n;
            else
                c.stored = false;
        }
    }
    const bool oldProtocol2 = !dt28 && s.protocol == 2;
    const TSatTiming timing = SatTiming(s.system, s.baudIndex, oldProtocol2);
    const int max = SatMaxChars(s.window, timing);
    // Slots 1 and 3 report as COM1, and slots 2 and 4 as COM2.
    const int com = slotNr == 1 || slotNr == 3 ? 1 : 2;

    // A channel counts as parallel when any other channel in the list, stored or not, names its
    // virtual sensor as parallel terminal.
    auto viaParallel = [&](const TSatChannel& c) {
        if (c.virtualSensor <= 0)
            return false;
        for (const TSatChannel& o : channels)
            if (&o != &c && o.parallelTerminal == c.virtualSensor)
                return true;
        return false;
    };

    QByteArray text;
    bool result = true;
    if (s.protocol == 1) {
        // System 2 sends ASCII and the other systems send pseudo-binary.
        const bool ascii = s.system == 2;
        text = reportHead("", com, maxLine(s, timing, max, "bps", " Chars"));
        int total = 0;
        for (const TSatChannel& c : channels) {
            if (!c.stored)
                continue;
            const int bytes = SatChannelBytes(c, s.period, ascii, viaParallel(c));
            text += "Channel " + c.number + ":   " + num(bytes) + (ascii ? " Chars" : " Bytes") + CRLF;
            total += bytes;
        }
        if (ascii) {
            // ASCII adds a fixed 15 characters and no option lines; pseudo-binary is packed first
            // and the option lines are added after.
            total += 15;
            text += "Max. total (ASCII): " + num(total) + " Chars";
        } else {
            total = SatPseudoBinaryTotal(total);
            SatAppendOptionsVolume(text, total, s.xmtrOptions, s.loggerOptions);
            text += "Total (Pseudo binary): " + num(total) + " Chars";
        }
        result = max >= total;
        text +=
            CRLF + QByteArray(result ? "Transmission should be possible!" : "Transmission is NOT possible!");
        // In service mode a total that does not fit may still go on after a Yes; otherwise it
        // stops with an error box.
        result = confirmReport(
            host, text, result,
            ServiceMode ? "SERVICE MODE !!!\r\nDo you really want to continue? (risk of data loss)" : nullptr,
            mtError);
    } else if (s.protocol == 2 && dt28) {
        text = reportHead("SHEF ", com, maxLine(s, timing, max, "bps", " Chars"));
        int total = 0;
        int allValues = 0;
        for (const TSatChannel& c : channels) {
            if (!c.stored)
                continue;
            // Each channel is allowed one value more than the period holds. E.g. 6 values with
            // decimals give 7 * 8 + 12 = 68 characters, with 2 * 7 + 68 = 82 as the estimated
            // maximum.
            const int v = valuesInPeriod(c, s.period) + 1;
            const int chars = v * (c.decimals > 0 ? 8 : 6) + 12;
            text += "Channel " + c.number + ":   " + num(chars) + " Chars" +
                    "     (estimated max.: " + num(2 * v + chars) + ")" + CRLF;
            total += chars;
            allValues += v;
        }
        SatAppendOptionsVolume(text, total, s.xmtrOptions, s.loggerOptions);
        text += "Total: " + num(total) + " Chars" +
                "   (estimated worst case: " + num(2 * allValues + total) + ")";
        result = max >= total;
        text += CRLF + QByteArray(result ? "Transmission seems to be possible! (estimated)"
                                         : "Transmission seems NOT to be possible! (estimated)");
        result = confirmReport(host, text, result, "Do you really want to continue? (risk of data loss)",
                               mtWarning);
    } else if (s.protocol == 2) {
        // E.g. a 3600 s period, e = 600 and 5 channels give 6 * 5 * 3 + 4 = 94 bytes; an e of 0 or
        // less counts no values.
        const int total = (e > 0 ? s.period / e : 0) * n * 3 + 4;
        text = reportHead("", slotNr, maxLine(s, timing, max, "Baud", "Bytes")) + " ( " + num(s.period) +
               "s / " + num(e) + "s ) * " + num(n) + " (channels) * 3Bytes + 4  =  " + num(total) + "Bytes";
        result = max >= total;
        text += CRLF + QByteArray(result ? "Transmission is possible!" : "Transmission is NOT possible!");
        if (s.system == 1 && s.alarmBaud != 0) {
            const int r = n * 3 + 4;
            // The random message carries one value per channel and must stay under a bound for
            // alarm baud 1 or 2; any other alarm baud is reported as not fitting.
            const bool fits = (s.alarmBaud == 1 && r < 83) || (s.alarmBaud == 2 && r < 177);
            if (!fits)
                text += CRLF + CRLF + CRLF + "Attention!   A Random message can't be sent correctly!" + CRLF +
                        " (" + num(r) + " Bytes are too long at " + rateText(timing.rate, 5) + "bps)";
        }
        host.ProcessMessages();
        const QString shown = QString::fromLatin1(text);
        // This path only informs: the result is whether the volume fits, whichever button is
        // pressed.
        if (result)
            MessageDlgLang(shown, mtInformation, mbOK, 0);
        else
            MessageDlgLang(shown, mtError, mbCancel, 0);
    }
    // A protocol other than 1 or 2 shows nothing and lets the writing go on.
    return result;
}

} // namespace

bool CheckMeteosatGoesTransmissionVolume(TConfigWriterHost& host, int Modus, int& MinIntervallX)
{
    host.SetBusyCursor(true);
    host.SetTreeOnlyShow(true);
    TTreeNodes& tree = host.ConfigTree();
    // DeviceType27Flag overrides DeviceType28Flag.
    const bool dt28 = DeviceType28Flag && !DeviceType27Flag;

    std::function<void(TTreeNode*)> select;
    // Only the older families select each node during the walk.
    if (!dt28)
        select = [&host](TTreeNode* node) { host.SelectNode(node); };
    const TSatVolumeData d = SatVolumeCollect(tree, dt28, select);

    bool result = d.hasChannel;
    int e = -1;
    int n = 0;
    for (const TSatChannel& c : d.channels) {
        if (!c.stored)
            continue;
        ++n;
        // e becomes the smallest set storage interval among the stored channels, or stays -1 when
        // none has one.
        if (c.storageInterval >= 0 && (e < 0 || c.storageInterval < e))
            e = c.storageInterval;
    }

    // Every return goes through finish, which ends tree-only display, selects the first node and
    // clears the busy cursor.
    auto finish = [&] {
        host.SetTreeOnlyShow(false);
        host.SelectNode(tree.GetFirstNode());
        host.SetBusyCursor(false);
        return result;
    };

    // Mode 1 hands back e and reports whether any channel exists, with no dialog.
    if (Modus == 1) {
        MinIntervallX = e;
        return finish();
    }
    if (Modus != 0)
        return finish();

    QByteArray message;
    // Later checks override earlier ones, and later slots override earlier slots, so only the last
    // problem found is shown.
    for (int i = 1; i <= 4; ++i) {
        const TSatSlot& s = d.satSlots[i];
        if (!s.active)
            continue;
        if (s.alarmChannel == 0 && s.protocol > 0)
            message = "Satellite METEOSAT/GOES - Alarm transmission: Random Channel is invalid!";
        if (s.channel == 0)
            message = "Satellite METEOSAT/GOES: Channel is invalid!";
        if (i >= 3 && s.system == 5 && s.device == 4 && s.channel >= 1 && s.channel <= 21)
            message = "Satellite METEOSAT TD16: Channel is range of INTERNATIONAL! (< 22)";
    }
    if (!message.isEmpty()) {
        host.ProcessMessages();
        MessageDlgLang(QString::fromLatin1(message), mtError, mbOK, 0);
        result = false;
        return finish();
    }
    // Only a warning is shown here, and the result stays whether the configuration has a channel.
    if (e < 0 || n == 0) {
        host.ProcessMessages();
        MessageDlgLang(QStringLiteral("METEOSAT/GOES data volume can't be evaluated!"), mtWarning, mbOK, 0);
        return finish();
    }
    // Slots are checked in order, and the first refusal ends the loop.
    for (int i = 1; i <= 4 && result; ++i)
        if (d.satSlots[i].active)
            result = checkSlot(i, d.satSlots[i], d.channels, n, e, dt28, host);
    return finish();
}
