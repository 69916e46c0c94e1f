// The event texts of the stored-data reader: K13 items turned into texts
// and categories, the events that span several items, and the limit part of
// a limit alarm.
#include "comm/RohDatReader.h"

#include "comm/RohDatFields.h"
#include "common/StrUtils.h"

#include <algorithm>

using namespace rohdat;

namespace {

// names has 9 entries for e = 30..38, the only range the caller passes, so e - 30 runs 0..8.
const char* CalderMiniError(int e)
{
    static const char* const names[] = {"IIC NAK",   "ILLEGAL INTERRUPT", "QUEUE DELAY",
                                        "RAM ERROR", "RTC ERROR",         "RESET",
                                        "WATCHDOG",  "OVERRUN",           "NO ACTION AT INTERVAL"};
    return names[e - 30];
}

// l is the two digits read in DecodeEventItem. An l of -1 from a non-numeric field gives "Unknown
// error no: -1".
QByteArray ComErrorMessage(int l)
{
    switch (l) {
    case 0:
        return "Communication error: No modem/terminal found";
    case 1:
        return "Communication error: No GSM / GPRS terminal available";
    case 2:
        return "Communication error: No connection established   OR   unknown GPRS terminal";
    case 3:
        return "Communication error: No SMS modem   OR   GPRS connection failure";
    case 4:
        return "Communication error - Container: No response";
    case 5:
        return "Communication error - Container: NOT ACKNOWLEDGE received";
    case 6:
        return "Communication error - Container: \"Noise\" received";
    case 7:
        return "Communication error - Container: Transmission time missed   OR   SIM PIN problem";
    default:
        return "Unknown error no: " + QByteArray::number(l);
    }
}

// Covers codes 101..224 of device type 26. Code 120 is the only one that is not a communication
// message, and the caller marks it differently.
QByteArray CalderMiniComMessage(int e)
{
    switch (e) {
    case 101:
        return "Communication error: No GSM / GPRS terminal available";
    case 103:
        return "Communication error: No SMS acknowledge despite of repetitions";
    case 110:
        return "Communication error: No communication unit found (QCU)";
    case 120:
        return "Conductivity: Cell constant changed";
    case 200:
        return "Communication error: No parameters for communication";
    case 201:
        return "Communication error: No modem configured";
    case 202:
        return "Communication error: MODEM/ON not ok";
    case 203:
        return "Communication error: Modem initialisation not ok";
    case 204:
        return "Communication error: RAM not allocatable";
    case 205:
        return "Communication error: SIM card not inserted";
    case 206:
        return "Communication error: PIN not accepted";
    case 207:
        return "Communication error: LOGIN not possible";
    case 208:
        return "Communication event: Repetition occured";
    case 209:
        return "Communication error: LOGIN not possible (Registration denied)";
    case 210:
        return "Communication error: GPRS error";
    case 211:
        return "Communication error: FTP error";
    case 212:
        return "Communication error: SMTP error";
    case 213:
        return "Communication error: HTTP error";
    case 214:
        return "Communication error: Voltage too low for communication";
    case 215:
        return "Communication error: Temperature too low for communication";
    case 220:
        return "Communication event: LOGIN / LOGOUT";
    case 223:
        return "Communication event: DDP start";
    case 224:
        return "Communication event: DDP stop";
    default:
        return "Unknown error no: " + QByteArray::number(e);
    }
}

// Receives e % 100 for e = 300..332, so for example 322 looks up 22. Codes with no case fall to
// the default text.
const char* TransmitterError(int code)
{
    switch (code) {
    case 20:
        return "Query Command Error";
    case 21:
        return "Status Command Error";
    case 22:
        return "Transmitter Time-of-Day Command Error  or  No GPS Time";
    case 23:
        return "Version Information Command Error";
    case 24:
        return "Set Transmitter ID Command Error";
    case 25:
        return "Display Transmitter ID Command Error";
    case 26:
        return "Read Platform ID unequal written Platform ID";
    case 27:
        return "No data to send";
    case 28:
        return "Display Self-Test Command Error";
    case 31:
        return "Supply voltage < 10.0 V";
    case 32:
        return "RF PLL Lock Error";
    default:
        return "Unknown error no";
    }
}

// j is -1 when the two digits are not numeric, which falls to the default text.
const char* TransmitterReply(int j)
{
    switch (j) {
    case 1:
        return "Rejected: Illegal Request";
    case 3:
        return "Failed: Specified Item Not Found";
    case 4:
        return "Rejected: Invalid Transmit Start Date/Time";
    case 5:
        return "Rejected: Requested Transmit Overlaps Another Scheduled Transmit";
    case 6:
        return "Rejected: Invalid Transmit Channel Number or Preamble Code";
    case 7:
        return "Rejected: Invalid Random Transmit Interval";
    case 8:
        return "Failed: EEPROM Update Error";
    case 9:
        return "Rejected: Invalid Random Transmit Repeat Count";
    case 10:
        return "Rejected: Time-of-Day Clock Not Loaded Yet";
    case 11:
        return "Failed: CRC Error On Software Load Command Data";
    case 13:
        return "Failed: A Failsafe event has occurred. Operator must press pushbutton to clear Failsafe "
               "condition.";
    case 17:
        return "Received Command Too Long";
    case 18:
        return "Received Command Too Short";
    case 19:
        return "Received checksum is invalid";
    case 20:
        return "Received command type code is invalid";
    case 22:
        return "Unable To Allocate Memory For Operation";
    default:
        return "Unknown error no";
    }
}

// Device types 25, 27 and 28 share the COM-port and transmitter event texts.
bool IsComLoggerType(int type)
{
    return type == 25 || type == 27 || type == 28;
}

} // namespace

// True when the next item in InStr (InStrPtr counted from 1) starts with "K13" and has the same
// three-byte event code as KFeld. It needs 12 bytes left in the text, otherwise it is false.
bool TRohDatReader::EventContinues() const
{
    const int end = TextEnd();
    if (InStrPtr < 1 || InStrPtr + 12 > end)
        return false;
    const char* p = InStr.constData() + InStrPtr - 1;
    return p[0] == 'K' && p[1] == '1' && p[2] == '3' && KFeld.Mid(7, 3) == QByteArrayView(p + 9, 3);
}

// Turns the current K13 item into KText and MarkTyp. Some codes only save the item in
// KFeldOld1/2/3, so the order of items matters: 50/60/71 then 51/61 then 52/62, 71 before 72, and
// 75 before 76. A non-numeric code gives e = 0, and then no branch matches.
void TRohDatReader::DecodeEventItem()
{
    const int e = DecOr(KFeld.Mid(7, 3), 0);
    const QByteArray time = EventTime(KFeld);
    // Evaluated only where used, so branches that return early do not format the date.
    auto date = [this] { return DateText(AktDatum); };
    int type = 0;

    if (e == 2 || e == 3) {
        KText = Lang(5362) + " " + Lang(e == 2 ? 51 : 52) + ": " + date() + " / " + time;
        MarkTyp = 1;
    } else if (e >= 30 && e <= 38) {
        // Codes 30..38 give text only for device type 26; if the type cannot be read, nothing is
        // set.
        if (!DeviceType(type) || type != 26)
            return;
        KText = "Calder Mini error: " + date() + " / " + time + " : " + CalderMiniError(e);
        MarkTyp = 4;
    } else if (e == 50 || e == 60 || e == 71) {
        KFeldOld1 = KFeld;
    } else if (e == 51 || e == 61) {
        KFeldOld2 = KFeld;
    } else if (e == 52 || e == 62) {
        // Builds the end date from positions 1..6 of the saved 51/61 item. For example "240315"
        // becomes "24.03.15", which FieldDate then parses.
        const QByteArray end =
            Bytes(KFeldOld2.Mid(1, 2)) + '.' + Bytes(KFeldOld2.Mid(3, 2)) + '.' + Bytes(KFeldOld2.Mid(5, 2));
        // The start time comes from the saved 50/60 item and the end time from this one.
        KText = Lang(e == 52 ? 5360 : 5361) + ": " + date() + " / " + EventTime(KFeldOld1) + " => " +
                DateText(FieldDate(end)) + " / " + time;
        MarkTyp = 1;
    } else if (e == 72) {
        char value[24];
        // The raw value at positions 1..6 is scaled by KommaPos, kept within 0..5. A result of 4
        // characters gets 3 leading spaces to fill 7.
        const int n = PutScaled(value, DecOr(KFeld.Mid(1, 6), 0), std::clamp(KommaPos, 0, 5));
        const QByteArray valueText =
            n < 7 ? QByteArray(7 - n, ' ') + QByteArray(value, n) : QByteArray(value, n);
        KText = Lang(132) + " " + SsNr + ": " + date() + " / " + EventTime(KFeldOld1) + ": " +
                FormatLimitEvent(valueText);
        MarkTyp = 2;
    } else if (e == 75) {
        KFeldOld3 = KFeld;
    } else if (e == 76) {
        // Combines the start time from KFeldOld1, the time of the saved 75 item, and the single
        // characters at positions 5 and 6 of this item.
        KText = Lang(132) + " " + SsNr + ": " + Lang(5006) + " " + date() + " / " + EventTime(KFeldOld1) +
                ": " + Lang(5374) + ": " + EventTime(KFeldOld3) + " ( " + Bytes(KFeld.Mid(5, 1)) + " / " +
                Bytes(KFeld.Mid(6, 1)) + "x )";
        MarkTyp = 2;
    } else if (e >= 80 && e <= 83) {
        // Codes 80..83 select texts 5370..5373.
        KText = date() + " / " + time + " : " + Lang(5370 + e - 80);
        MarkTyp = 3;
    } else if (e >= 100 && e <= 255) {
        // Device types other than the COM ones and 26 produce no text for 100..255.
        if (!DeviceType(type))
            return;
        if (IsComLoggerType(type)) {
            const QByteArray port = Bytes(KFeld.Mid(7, 1));
            // The port is the character at position 7 and the event number the two digits at 8..9,
            // with -1 when they are not numeric.
            const int l = DecOr(KFeld.Mid(8, 2), -1);
            MarkTyp = 3;
            if (l >= 9 && l <= 11) {
                // A multi-item event is written only at its last item. Each earlier item replaces
                // KFeldOld1, so the text shows the time of the item before the last one.
                if (EventContinues()) {
                    KFeldOld1 = KFeld;
                    return;
                }
                KText = date() + " / " + EventTime(KFeldOld1) + " : COM" + port;
                const QByteArray value = TrimBytes(Bytes(KFeld.Mid(1, 6)));
                if (l == 9)
                    KText += " - Communication error - CME Error: " + value;
                else if (l == 10)
                    KText += " - Communication info - Signal quality: " + value;
                else
                    KText += " - Communication event - Data transmission made up for:  " + time;
            } else {
                KText = date() + " / " + time + " : COM" + port + " - " + ComErrorMessage(l);
            }
        } else if (type == 26) {
            // 221 and 222 continue the line of the 220 before them.
            if (e == 221)
                KText = QByteArray(22, ' ') +
                        ": Communication event: LOGIN signal quality: " + Bytes(KFeld.Mid(4, 3));
            else if (e == 222)
                KText = QByteArray(22, ' ') +
                        ": Communication event: LOGOUT signal quality: " + Bytes(KFeld.Mid(4, 3));
            else
                KText = date() + " / " + time + " : " + CalderMiniComMessage(e);
            // Code 120 (cell constant) is marked 1 and every other code is marked 3.
            MarkTyp = e == 120 ? 1 : 3;
        }
    } else if (e >= 300 && e <= 332) {
        if (!DeviceType(type) || !IsComLoggerType(type))
            return;
        KText = date() + " / " + time + " : " + "ZAV Juv (Astrevo) - " + TransmitterError(e % 100) + " (" +
                QByteArray::number(e) + ")";
        MarkTyp = 3;
    } else if (e >= 501 && e <= 503) {
        if (!DeviceType(type) || !IsComLoggerType(type))
            return;
        // MarkTyp 4 is set for 502 and 503 even when the item only continues and no text is made.
        if (e != 501)
            MarkTyp = 4;
        if (EventContinues()) {
            KFeldOld1 = KFeld;
            return;
        }
        if (e == 501) {
            // The reply number is read from positions 5..6.
            const int j = DecOr(KFeld.Mid(5, 2), -1);
            KText = date() + " / " + EventTime(KFeldOld1) + " : " + "ZAV Juv (Astrevo) - " +
                    TransmitterReply(j) + " (" + QByteArray::number(j) + ")";
            MarkTyp = 3;
        } else {
            KText = date() + " / " + EventTime(KFeldOld1) + " : " +
                    (e == 502 ? "Internal information - Error counter: "
                              : "Internal information - Reset Cause Register: ") +
                    TrimBytes(Bytes(KFeld.Mid(1, 6)));
        }
    }
}

// Reads the item saved in KFeldOld2: position 1 is an optional number mark, position 2 a kind,
// position 3 the direction and flags, and positions 4..9 the limit, scaled like the value.
QByteArray TRohDatReader::FormatLimitEvent(const QByteArray& valueText) const
{
    const TShortStr<9>& d = KFeldOld2;
    char digits[24];
    const int n = PutScaled(digits, DecOr(d.Mid(4, 6), 0), std::clamp(KommaPos, 0, 5));
    const QByteArray limit = QByteArray(digits, n); // 10 wide, then trimmed: the bare number
    QByteArray text = Lang(5006) + "! " + Lang(5005) + " ";
    const unsigned char c3 = static_cast<unsigned char>(d.At(3));
    // Kind '8' shows text 373 with the byte at position 3 raised by one, so '0' shows as '1'. Kind
    // '9' returns a text without the prefix built above.
    if (d.At(2) == '8')
        return text + Lang(373) + " " + char(c3 + 1);
    if (d.At(2) == '9')
        return Lang(5353) + " " + Lang(c3 == '0' ? 51 : 52);
    const unsigned char c1 = static_cast<unsigned char>(d.At(1));
    if (c1 > ' ')
        text += "(#" + QByteArray(1, char(c1 > '6' ? c1 - 10 : c1)) + ") ";
    if (!valueText.isEmpty())
        text += " " + TrimBytes(valueText) + " ";
    // An odd byte at position 3 gives ">=" and an even one gives "<=": '0' gives "<=", '1' gives
    // ">=".
    text += (c3 & 1) ? ">= " : "<= ";
    text += limit;
    // Below '8', bit 2 chooses text 52 over 51: '0' and '1' give 51, '2' and '3' give 52.
    if (c3 < '8')
        text += " " + Lang((c3 & 2) ? 52 : 51);
    return text;
}
