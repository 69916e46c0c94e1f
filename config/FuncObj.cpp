/*
 * Gives every function block its default behaviour. It also formats the values and captions that
 * blocks print or show in the tree. Clone copies the common fields into CloneObj, which a derived
 * Clone may create first. SetParam checks a setting by running ReadParams, then WriteParams into a
 * TFirstParams, and comparing what comes back. ParamPrintLine builds either a text printout line
 * or an XML element, as set by the globals XMLPrintMode and XMLPrintNested. The caption helpers
 * rewrite the text of CurrentFuncNode and do nothing while no node is current.
 */
#include "config/FuncObj.h"

#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "common/XmlText.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"

#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t StationUTCLag = 0;
bool XMLPrintMode = false;
QByteArray SelectedExportTransmission;
bool XMLPrintNested = false;

namespace {

bool isType25Family()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

QByteArray twoDigits(int64_t v)
{
    // Pads to at least two digits: 5 gives "05", and 123 stays "123".
    return QByteArray::number(qlonglong(v)).rightJustified(2, '0');
}

QByteArray secToTimeStr(int64_t s)
{
    // Hours wrap at 24, so 90000 seconds gives "01:00:00".
    return twoDigits((s / 3600) % 24) + ':' + twoDigits((s / 60) % 60) + ':' + twoDigits(s % 60);
}

// General number format of the digits of |v| (mantissa digits and decimal
// exponent): fixed notation from 0.00001 up to 15 integer digits, otherwise
// a mantissa and "E" with the exponent; no trailing zeros; the decimal
// separator of the program's number format.
QByteArray generalFloatText(bool negative, double magnitude, QByteArray mantissa, int exponent)
{
    // Trailing zeros are dropped, but one digit is always kept.
    while (mantissa.size() > 1 && mantissa.endsWith('0'))
        mantissa.chop(1);
    QByteArray out = negative ? "-" : "";
    // Fixed notation for exponents below 15 down to 0.00001. For 1234.5 the digits "12345" with
    // exponent 3 give "1234", the separator and "5"; 0.00123 gives "0", the separator and "00123".
    if (exponent < 15 && magnitude >= 0.00001) {
        if (exponent < 0) {
            out += '0';
            out += DecimalSeparator;
            out += QByteArray(-exponent - 1, '0') + mantissa;
        } else {
            const int intDigits = exponent + 1;
            // A mantissa shorter than the integer part is padded with zeros: digits "12" with
            // exponent 3 give "1200".
            out += mantissa.left(intDigits).leftJustified(intDigits, '0');
            if (mantissa.size() > intDigits) {
                out += DecimalSeparator;
                out += mantissa.mid(intDigits);
            }
        }
        return out;
    }
    // Otherwise one digit, the rest after the separator, then "E" and the exponent: 1e20 gives
    // "1E20".
    out += mantissa.left(1);
    if (mantissa.size() > 1) {
        out += DecimalSeparator;
        out += mantissa.mid(1);
    }
    return out + 'E' + QByteArray::number(exponent);
}

// Splits a text "d.ddde[+-]x" into its digits and exponent.
QByteArray splitScientific(const char* text, int& exponent)
{
    const char* e = std::strchr(text, 'e');
    // The exponent is read after 'e'; only the digits before it are kept, so the point and any
    // sign are dropped. Callers pass |v| and the sign separately.
    exponent = e ? std::atoi(e + 1) : 0;
    QByteArray digits;
    for (const char* c = text; *c && c != e; ++c)
        if (*c >= '0' && *c <= '9')
            digits += *c;
    return digits;
}

QByteArray specialFloatText(double v)
{
    if (std::isnan(v))
        return "NAN";
    return v > 0 ? "INF" : "-INF";
}

// Doubles with up to 15 significant digits.
QByteArray doubleText(double v)
{
    if (!std::isfinite(v))
        return specialFloatText(v);
    if (v == 0)
        return "0";
    char buf[64];
    // Fourteen digits after the point in %e give 15 significant digits.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    int exponent = 0;
    const QByteArray digits = splitScientific(buf, exponent);
    return generalFloatText(v < 0, std::fabs(v), digits, exponent);
}

// A single prints the shortest digits that give back the stored value, so
// that 0.1 does not show the binary rounding noise of a single.
QByteArray singleText(float v)
{
    if (!std::isfinite(v))
        return specialFloatText(double(v));
    if (v == 0)
        return "0";
    char buf[64];
    // std::to_chars without a precision gives the shortest digits that read back to the same
    // float, so 0.1f gives "1e-01". The buffer end leaves room for the terminator written next.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific);
    *res.ptr = '\0';
    int exponent = 0;
    const QByteArray digits = splitScientific(buf, exponent);
    return generalFloatText(v < 0, double(std::fabs(v)), digits, exponent);
}

QByteArray langTextBytes(int id)
{
    // Printout lines are 8-bit texts in the loggers' code page.
    return ToAnsi(LangText(id));
}

void setCurrentCaption(const QByteArray& caption)
{
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(caption);
}

} // namespace

TKlemmeObjPos::~TKlemmeObjPos()
{
    delete Panel.data();
}

TFuncObj::TFuncObj() = default;
TFuncObj::~TFuncObj() = default;

void TFuncObj::Clone()
{
    // A CloneObj already created by a derived Clone is kept, so its class survives. Only the
    // common fields are copied here; GrpBox and Frame are copied as pointers.
    if (!CloneObj)
        CloneObj = std::make_unique<TFuncObj>();
    TFuncObj& c = *CloneObj;
    c.TypNr = TypNr;
    c.TypText = TypText;
    c.GrpBox = GrpBox;
    c.FrameClass = FrameClass;
    c.Frame = Frame;
    c.HelpCtx = HelpCtx;
    c.TaskID = TaskID;
    c.Instanz = Instanz;
    c.IndexNr = IndexNr;
}

void TFuncObj::DispParams() {}
void TFuncObj::ReDispParams() {}
void TFuncObj::WriteParams(TParamSink&) {}
void TFuncObj::ReadParams(const TReadParam&) {}

void TFirstParams::WriteParam(uint16_t ParamNr, uint16_t, const ParamVariant& VParam)
{
    // Only the first record of each number is kept; later writes of the same number are ignored.
    if (!Values.contains(ParamNr))
        Values.insert(ParamNr, VParam);
}

bool TFuncObj::SetParam(const TReadParam& p)
{
    try {
        ReadParams(p);
    } catch (const std::exception&) {
        // A ReadParams that throws counts as the parameter not being set.
        return false;
    }
    TFirstParams written(p.Family);
    WriteParams(written);
    const auto it = written.Values.constFind(p.Nr);
    // True only when the block writes that number back and its integer form equals the given
    // value's, each read by ParamIntOr with default 0.
    return it != written.Values.constEnd() && ParamIntOr(*it, 0) == ParamIntOr(p.Value, 0);
}

QByteArray TFuncObj::XMLPrintParams(const TPrintContext&)
{
    return QByteArray();
}

void TFuncObj::PassPrintContext(TPrintContext&) const {}

void TFuncObj::SetInterfaceInfo()
{
    // Clears entries 1..8; element 0 is not touched.
    for (int i = 1; i <= 8; ++i) {
        InputInfo[i].clear();
        OutputInfo[i].clear();
    }
}

void TFuncObj::ReadTemplate()
{
    DialogService().ShowMessage(FromAnsi(TypText + ": Not implemented (yet)!"));
}

TSensorFunc::TSensorFunc() = default;

void TSensorFunc::Clone()
{
    // Created before the base Clone runs, so the base finds CloneObj filled and does not make a
    // plain TFuncObj.
    if (!CloneObj)
        CloneObj = std::make_unique<TSensorFunc>();
    TFuncObj::Clone();
    // A CloneObj left over of a class that is not a TSensorFunc skips the sensor fields.
    if (auto* c = dynamic_cast<TSensorFunc*>(CloneObj.get())) {
        c->Klemme = Klemme;
        c->ImageNr = ImageNr;
    }
}

void TSensorFunc::ReDispParams()
{
    if (!CurrentFuncNode)
        return;
    const TFuncObj* onNode = CurrentFuncNode->Data();
    // Virtual sensors show their virtual terminal instead of a terminal letter.
    if (onNode && onNode->TypNr == TypVirtualSensor)
        setCurrentCaption("[V" + twoDigits(Klemme) + "]  " + TypText);
    else if (isType25Family())
        setCurrentCaption(QByteArray("[") + KlemmeNrToLetter(Klemme) + "]  " + TypText);
}

void TSensorFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    InputInfo[1] = QByteArray(1, KlemmeNrToLetter(Klemme)) + ' ' + langTextBytes(5739);
}

int32_t TSensorFunc::GetImageNr()
{
    return ImageNr;
}

TLoggerFamily TLoggerFamily::Current()
{
    return TLoggerFamily{DeviceType27Flag, DeviceType28Flag, Subtype0252Flag, Subtype0271Flag,
                         Subtype02801Flag};
}

QByteArray SecToTimeStr24(int64_t seconds)
{
    // Exactly 86400 shows as "24:00:00" instead of wrapping to "00:00:00".
    if (seconds == 86400)
        return "24:00:00";
    return secToTimeStr(seconds);
}

double TextToFloatLimited(const QByteArray& text, int n, double def)
{
    QByteArray t = text.trimmed();
    // Leading zeros go while at least two characters remain: "007" becomes "7", and "0.5" becomes
    // ".5".
    while (t.size() >= 2 && t[0] == '0')
        t.remove(0, 1);
    const bool hasSeparator = t.contains('.') || t.contains(',');
    // Keeps n characters, plus one for a separator: "12.345" with n = 3 keeps "12.3" before
    // conversion.
    t = t.left(std::max(0, hasSeparator ? n + 1 : n));
    return StrToFloatTolDef(t, def);
}

char KlemmeNrToLetter(int index)
{
    // Indices 0..7 map to A..H. Indices 8..12 skip one letter (8 gives 'J'), and higher indices
    // skip two (13 gives 'P').
    if (index <= 7)
        return char('A' + index);
    if (index <= 12)
        return char('A' + index + 1);
    return char('A' + index + 2);
}

char KlemmeNrToLetterByFamily(int index)
{
    // Type 28 counts from 'G' and skips a letter above index 1 (2 gives 'J'). Other families count
    // from 'C' and skip above 5 (6 gives 'J').
    if (DeviceType28Flag)
        return char('G' + index + (index > 1 ? 1 : 0));
    return char('C' + index + (index > 5 ? 1 : 0));
}

QByteArray AddTerminalTagToCaption(const QByteArray& caption, int a, const QByteArray& text, bool withNone)
{
    QByteArray t = caption;
    if (!text.isEmpty()) {
        // With a text, the old tag and the character after its bracket are dropped, and at most 99
        // characters are kept before the new tag goes in front.
        const int p = t.indexOf(']');
        if (p >= 0)
            t = t.mid(p + 2, 99);
        return "[" + text + "] " + t;
    }
    // A negative a, or zero without withNone, leaves the caption unchanged; so does a caption
    // without ']'.
    if (a < 0 || (a == 0 && !withNone))
        return t;
    const int p = t.indexOf(']');
    if (p < 0)
        return t;
    QByteArray token;
    // Above 1000 a terminal letter of a - 1000 is added, 1..1000 adds a virtual terminal "V" with
    // two digits, and 0 adds ",---". Caption "[A]  Temp" with a = 1003 becomes "[A,D]  Temp".
    if (a > 1000)
        token = QByteArray(",") + KlemmeNrToLetter(a - 1000);
    else if (a > 0)
        token = ",V" + twoDigits(a);
    else
        token = ",---";
    t.insert(p, token);
    // When the bracket was empty, the leading comma is removed: "[]" with a = 5 becomes "[V05]".
    if (t.startsWith("[" + token))
        t.remove(1, 1);
    return t;
}

void TreeNodeAddTerminalTag(int a, const QByteArray& text, bool withNone)
{
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(AddTerminalTagToCaption(CurrentFuncNode->Text(), a, text, withNone));
}

QByteArray VirtTerminalListCaption(const QByteArray& caption, const QVector<int>& values)
{
    QByteArray list;
    // Values of 0 or less are left out: {3, 0, 12} gives "V03,V12".
    for (int v : values)
        if (v > 0)
            list += ",V" + twoDigits(v);
    if (list.startsWith(','))
        list.remove(0, 1);
    QByteArray c = caption.trimmed();
    if (c.endsWith(']')) {
        // A caption ending in a bracket loses its last word, so "Name  [V01]" is reduced to "Name"
        // before the new list is added.
        while (!c.isEmpty() && c.back() != ' ')
            c.chop(1);
        c = c.trimmed();
    }
    return c + "  [" + list + "]";
}

void TreeNodeSetVirtTerminalList(const QByteArray& caption, const QVector<int>& values)
{
    setCurrentCaption(VirtTerminalListCaption(caption, values));
}

QByteArray ParamValueText(const ParamVariant& value, bool xmlStyle)
{
    switch (value.type()) {
    case ParamVariant::Type::Bool:
        if (xmlStyle)
            return value.toBool() ? "T" : "F";
        return BoolToLangYesNo(value.toBool(), LanguageOffset);
    case ParamVariant::Type::Int16:
    case ParamVariant::Type::UInt16:
    case ParamVariant::Type::Int32:
    case ParamVariant::Type::UInt32:
        return QByteArray::number(qlonglong(value.toInt64()));
    case ParamVariant::Type::Single:
        return singleText(float(value.toDouble()));
    case ParamVariant::Type::Double:
        return doubleText(value.toDouble());
    case ParamVariant::Type::DateTime: {
        // The value counts days from 1899-12-30 in UTC, rounded to milliseconds; 1.5 gives
        // "1899-12-31T12:00:00".
        const qint64 ms = qint64(std::llround(value.toDouble() * 86400000.0));
        const QDateTime dt = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addMSecs(ms);
        return dt.toString("yyyy-MM-ddThh:mm:ss").toLatin1();
    }
    case ParamVariant::Type::String:
        return value.toString();
    default:
        return QByteArray();
    }
}

void ParamPrintLine(QByteArray& S, int Mode, const QByteArray& Tag, int Level, const ParamVariant& PrintValue,
                    const ParamVariant& XMLValue, const ParamVariant& Label)
{
    // Mode 0 prints in both forms, 1 only as text, 2 only as XML; other modes print nothing.
    if (Mode < 0 || Mode > 2)
        return;
    if (XMLPrintMode) {
        if (Mode == 1)
            return;
        if (XMLPrintNested)
            S += ' ';
        const int blank = Tag.indexOf(' ');
        // A tag may carry attributes after a blank; the closing tag uses only the name before it.
        const QByteArray closing = blank < 0 ? Tag : Tag.left(blank);
        // A value that opens with a line break holds the elements the block built
        // itself; any other value is text, and its markup stays text.
        const QByteArray value = ParamValueText(XMLValue, true);
        S += " <" + Tag + ">" + (value.startsWith("\r\n") ? value : XMLEscapeText(value)) + "</" + closing +
             ">\r\n";
        return;
    }
    if (Mode == 2)
        return;
    QByteArray line(Level > 0 ? 2 * Level : 0, ' ');
    // An integer label in 0..65535 is a language text id; other integers print as numbers, Bool
    // labels print as text, and array labels print nothing.
    if (Label.isInteger() && Label.type() != ParamVariant::Type::Bool) {
        const int64_t id = Label.toInt64();
        if (id >= 0 && id <= 65535)
            line += langTextBytes(int(id));
        else
            line += Label.toString();
    } else if (!Label.isArray()) {
        line += Label.toString();
    }
    if (!line.trimmed().isEmpty())
        line += ": ";
    // Labels shorter than 50 columns are padded so values line up; longer labels are not cut.
    if (line.size() < 50)
        line = line.leftJustified(50, ' ');
    S += line + ParamValueText(PrintValue, false) + "\r\n";
}

QByteArray LineAt(const QList<QByteArray>& lines, int index)
{
    return index >= 0 && index < lines.size() ? lines[index] : QByteArray();
}

void PrintBlockLine(QByteArray& S, const QByteArray& typText)
{
    // Mode 1, so a block's name line appears only in the text printout, indented one level.
    ParamPrintLine(S, 1, "", 1, "", "", typText);
}
