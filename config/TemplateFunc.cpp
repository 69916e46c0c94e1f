/*
 * Writes and reads the XML-like template text of configuration blocks through a TTemplateFunc
 * object. Writing queues name/value pairs in the 1-based ParamTab, and WrModulStore then turns
 * them into the attributes of one element appended to WrStr; raw blocks instead write one numbered
 * line per parameter inside a RawConfig element. BuildTemplateText calls each block's
 * WriteTemplate and wraps the pieces in a Template element, nesting modules under their channel.
 * Reading starts with RdAnalyseTemplate on RdStr, which sets the flags ReadTemplateBlocks uses to
 * create blocks and call their ReadTemplate, and these fetch values through RdParam or RdParamRaw.
 */
#include "config/TemplateFunc.h"

#include "common/DialogService.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "common/XmlText.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/TemplateKeywords.h"

#include <QMap>
#include <algorithm>
#include <cmath>

// Null until set elsewhere; the helpers that use it check for null first.
TTemplateFunc* TemplateFuncObj = nullptr;

namespace {

// Every written line ends with CR LF.
const QByteArray CRLF = "\r\n";

void showMessage(const QByteArray& text)
{
    // Template texts are ANSI bytes, so they are converted before the dialog shows them.
    DialogService().ShowMessage(FromAnsi(text));
}

// Strict integer conversion as the template values need it: optional sign
// and digits only.
bool strictInt64(const QByteArray& s, int64_t& v)
{
    // Blank text fails instead of reading as zero: " 42 " gives 42, while "4x" fails.
    bool ok = false;
    const QByteArray t = s.trimmed();
    if (t.isEmpty())
        return false;
    v = t.toLongLong(&ok, 10);
    return ok;
}

QByteArray invalidInteger(const QByteArray& s)
{
    return "'" + s + "' is not a valid integer value";
}

// Characters 1-4 of a raw line as a number; -1 when they are none.
int rawNumber(const QByteArray& line, int from)
{
    // Columns are four characters wide. For the line "  12   6 3.5", a start of 0 gives 12 and a
    // start of 4 gives 6. A value outside the int32 range also gives -1, so it never matches a
    // parameter number.
    int64_t v = 0;
    return strictInt64(line.mid(from, 4), v) && v >= INT32_MIN && v <= INT32_MAX ? int(v) : -1;
}

} // namespace

QByteArray TemplateEscape(const QByteArray& s)
{
    // A line break would end a raw line and split an attribute. The
    // escaped text holds no quote but the text's own.
    return XMLEscapeText(s).replace('"', "&quot;").replace('\'', "&apos;");
}

QByteArray TemplateUnescape(const QByteArray& s)
{
    // "&amp;" last, so that an escaped entity text ("&amp;lt;") stays text.
    QByteArray r = s;
    r.replace("&lt;", "<");
    r.replace("&gt;", ">");
    r.replace("&quot;", "\"");
    r.replace("&apos;", "'");
    // The character references for CR and LF turn back into the line breaks that escaping keeps
    // out of a raw line.
    r.replace("&#13;", "\r");
    r.replace("&#10;", "\n");
    r.replace("&amp;", "&");
    return r;
}

void TemplateParseAttributes(const QByteArray& attrText, TAnsiStringList& list)
{
    // Each attribute value comes out un-escaped exactly once, which RdParam relies on for strings.
    XMLParseAttributes(attrText, list, TemplateUnescape);
}

int32_t TemplateSysModuleTypeByName(const QByteArray& name)
{
    // A name missing from the map gives 0, which ReadTemplateBlocks treats as an ordinary module.
    static const QMap<QByteArray, int32_t> types = {
        {"Device", 227},        {"IPConnection", 224},      {"Server", 225},
        {"IPTransmission", 14}, {"MaintenanceWindow", 228}, {"ExternalIPDevice", 233},
    };
    return types.value(name, 0);
}

TTemplateFunc::TTemplateFunc()
{
    Initialize();
}

TTemplateFunc::~TTemplateFunc() = default;

// Resets both writer and reader state. ParamTabIdx starts at 1 because the shown code never uses
// slot 0 of ParamTab.
void TTemplateFunc::Initialize()
{
    WrStr.clear();
    for (auto& e : ParamTab)
        e = TemplateWrParamTabRec();
    ParamTabIdx = 1;
    IsTemplate = false;
    IsSingleModule = false;
    IsChannel = false;
    IsVersion1 = false;
    IsVersion2 = false;
    SysModuleType = 0;
}

void TTemplateFunc::WrModulStart(const QByteArray& name, bool Init)
{
    // An empty name takes keyword 1 of the current ModuleType/ModuleType2. WrModulStore reuses
    // ModulName for its inner element.
    ModulName = name.isEmpty() ? TemplateKeyword(ModuleType, ModuleType2, 1) : name;
    const QByteArray line = "<Module type=\"" + ModulName + "\">" + CRLF;
    // Init starts a new text and empties the queue. Without it, the module line is appended and
    // any pairs queued earlier stay in place.
    if (Init) {
        WrStr = line;
        for (auto& e : ParamTab)
            e = TemplateWrParamTabRec();
        ParamTabIdx = 1;
    } else {
        WrStr += line;
    }
}

bool TTemplateFunc::queue(std::initializer_list<std::pair<QByteArray, ParamVariant>> pairs)
{
    // A call that does not fit queues none of its pairs.
    if (ParamTabIdx + int(pairs.size()) - 1 > ParamTabSize)
        return false;
    for (const auto& [name, value] : pairs) {
        ParamTab[size_t(ParamTabIdx)].ParTxt = name;
        ParamTab[size_t(ParamTabIdx)].ParVal = value;
        ++ParamTabIdx;
    }
    return true;
}

void TTemplateFunc::WrParam1(int ParTextNr, const ParamVariant& value)
{
    if (ParamTabIdx > ParamTabSize)
        return;
    queue({{TemplateKeyword(ModuleType, ModuleType2, ParTextNr), value}});
}

void TTemplateFunc::WrParam2(int ParTextNr1, const ParamVariant& value1, int ParTextNr2,
                             const ParamVariant& value2)
{
    // Returns unless there is room for both entries, the same bound queue checks; WrParam3
    // likewise needs room for three.
    if (ParamTabIdx > ParamTabSize - 1)
        return;
    queue({{TemplateKeyword(ModuleType, ModuleType2, ParTextNr1), value1},
           {TemplateKeyword(ModuleType, ModuleType2, ParTextNr2), value2}});
}

void TTemplateFunc::WrParam3(int ParTextNr1, const ParamVariant& value1, int ParTextNr2,
                             const ParamVariant& value2, int ParTextNr3, const ParamVariant& value3)
{
    if (ParamTabIdx > ParamTabSize - 2)
        return;
    queue({{TemplateKeyword(ModuleType, ModuleType2, ParTextNr1), value1},
           {TemplateKeyword(ModuleType, ModuleType2, ParTextNr2), value2},
           {TemplateKeyword(ModuleType, ModuleType2, ParTextNr3), value3}});
}

void TTemplateFunc::WrParamTxtValDirect(const QByteArray& name, const ParamVariant& value)
{
    // The attribute name is taken as given, with no keyword lookup; nothing is queued when the
    // table is full.
    queue({{name, value}});
}

void TTemplateFunc::WrModulStore(const QByteArray& content, bool InclModulEnd,
                                 const QByteArray& additionalAttributes)
{
    // Queued pairs are written in order up to the first empty name, at most MaxWrittenAttributes
    // of them; two pairs give ` <Name a="1" b="x" />`. The queue is not cleared here, so a later
    // store without WrModulStart(…, true) repeats the pairs.
    QByteArray s = " <" + ModulName + " ";
    for (int i = 1; i <= MaxWrittenAttributes && i <= ParamTabSize; ++i) {
        const TemplateWrParamTabRec& e = ParamTab[size_t(i)];
        if (e.ParTxt.isEmpty())
            break;
        s += e.ParTxt + "=\"" + VariantToXMLStr(e.ParVal) + "\" ";
    }
    if (!additionalAttributes.isEmpty())
        s += " " + additionalAttributes;
    // Empty content self-closes the element. Otherwise a CR LF is added to the content if it lacks
    // one, before the end tag.
    if (content.isEmpty()) {
        s += "/>" + CRLF;
    } else {
        s += ">" + CRLF + content;
        if (!content.endsWith(CRLF))
            s += CRLF;
        s += " </" + ModulName + ">" + CRLF;
    }
    // InclModulEnd closes the Module element that WrModulStart opened; without it, WrModulEnd has
    // to close it.
    if (InclModulEnd)
        s += "</Module>" + CRLF;
    WrStr += s;
}

void TTemplateFunc::WrModulEnd()
{
    WrStr += "</Module>" + CRLF;
}

void TTemplateFunc::WrModulStartRaw(const QByteArray& name)
{
    WrStr += "<Module type=\"" + name + "\">" + CRLF + " <RawConfig>" + CRLF;
}

// A block without a template of its own writes none.
void TFuncObj::WriteTemplate()
{
    // Leaves WrStr empty, which makes BuildTemplateText return an empty text for the whole
    // template.
    if (TemplateFuncObj)
        TemplateFuncObj->WrStr.clear();
}

void TTemplateFunc::WrParamsRaw()
{
    // Writes the current block's parameters, or nothing when no block is current.
    if (CurrentFuncObj)
        WrParamsRaw(*CurrentFuncObj);
}

namespace {

// Where a block stored as a raw template writes: one line per parameter.
class RawTemplateSink : public TParamSink
{
public:
    // Routes a block's WriteParams output into WrParamRaw lines, using the current logger family.
    explicit RawTemplateSink(TTemplateFunc& t) : TParamSink(TLoggerFamily::Current()), t_(t) {}
    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam) override
    {
        t_.WrParamRaw(ParamNr, Datentyp, VParam);
    }
    // Lets the writing block know that its output becomes a raw template.
    bool RawTemplate() const override { return true; }

private:
    TTemplateFunc& t_;
};

} // namespace

void TTemplateFunc::WrParamsRaw(TFuncObj& block)
{
    RawTemplateSink sink(*this);
    // Only the parameter lines are written here; WrModulStartRaw must come before and
    // WrModulStoreRaw after, as tableblock::WriteRawTemplate does.
    block.WriteParams(sink);
}

void TTemplateFunc::WrParamRaw(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& value)
{
    // The number and type are written into four-character columns, which rawNumber reads back on
    // reading.
    QByteArray line =
        PadLeftCut(QByteArray::number(ParamNr), 4, ' ') + PadLeftCut(QByteArray::number(Datentyp), 4, ' ');
    // Types 12 to 16 are written element by element from index 1 to highBound, each followed by
    // "/", so elements 3 and 4 give "3/4/". Type 16 uses the float format; the other types are
    // written as integers.
    if (Datentyp >= 12 && Datentyp <= 16) {
        if (value.isArray())
            for (int i = 1; i <= value.highBound(); ++i) {
                const ParamVariant& e = value.at(i);
                line +=
                    (Datentyp == 16 ? VariantToXMLStr(e) : QByteArray::number(qlonglong(e.toInt64()))) + "/";
            }
    } else {
        line += VariantToXMLStr(value).trimmed();
    }
    WrStr += line + CRLF;
}

void TTemplateFunc::WrModulStoreRaw()
{
    WrStr += " </RawConfig>" + CRLF + "</Module>" + CRLF;
}

QByteArray TTemplateFunc::VariantToXMLStr(const ParamVariant& value)
{
    switch (value.type()) {
    case ParamVariant::Type::Single:
    case ParamVariant::Type::Double: {
        // At least one and at most nine decimals; a single is widened first,
        // so 1.1 shows its stored value 1.100000024.
        const double d =
            value.type() == ParamVariant::Type::Single ? double(float(value.toDouble())) : value.toDouble();
        // Infinity and NaN are written as QByteArray::number prints them, without the decimal
        // rules below.
        if (!std::isfinite(d))
            return QByteArray::number(d);
        // Fifteen significant digits at most, as the value's own notation.
        const double mag = std::fabs(d);
        // For 123.456, intDigits is 3, so 12 decimals clamp to 9 and "123.456000000" is chopped to
        // "123.456". For 2.0 the chopping stops at "2.0". A magnitude of 10^14 or more keeps one
        // decimal.
        const int intDigits = mag < 1.0 ? 0 : int(std::floor(std::log10(mag))) + 1;
        QByteArray s = QByteArray::number(d, 'f', std::clamp(15 - intDigits, 1, 9));
        while (s.endsWith('0') && s[s.size() - 2] != '.')
            s.chop(1);
        // A tiny negative value such as -1e-12 prints as "-0.000000000", is chopped to "-0.0" and
        // is written as "0.0".
        if (s == "-0.0")
            s = "0.0";
        return s;
    }
    case ParamVariant::Type::Bool:
        return value.toBool() ? "true" : "false";
    case ParamVariant::Type::String:
        return TemplateEscape(value.toString());
    case ParamVariant::Type::Empty:
    case ParamVariant::Type::Array:
        // Empty values and arrays give no text, so such a pair writes an empty attribute value.
        return QByteArray();
    default:
        return ParamValueText(value, false);
    }
}

void TTemplateFunc::RdAnalyseTemplate()
{
    // The text is not un-escaped here: each attribute value is un-escaped
    // once when it is parsed, so quotes and entity texts in values survive.
    Initialize();
    // The first Template element's content replaces RdStr. When it is absent or empty, everything
    // stays reset and IsTemplate stays false.
    const QByteArray content = XMLExtractTagValue("Template", RdStr, false, &AttribList);
    if (content.isEmpty())
        return;
    const QByteArray version = AttribList.Values("version");
    // A missing version attribute counts as version 1; only the exact text "2.0" sets IsVersion2,
    // and any other text leaves both flags false.
    IsVersion1 = version.isEmpty();
    IsVersion2 = version == "2.0";
    IsTemplate = true;
    RdStr = content;
    // With a channel, the whole template content stays in RdStr for ReadTemplateBlocks to walk.
    if (!XMLExtractTagValue("Channel", RdStr, false, nullptr).isEmpty()) {
        IsChannel = true;
        return;
    }
    const QByteArray module = XMLExtractTagValue("Module", RdStr, false, &AttribList);
    if (module.isEmpty()) {
        IsTemplate = false;
        return;
    }
    IsSingleModule = true;
    // RdStr narrows to the first module's content. SysModuleType stays 0 unless the module's type
    // name is in the map.
    RdStr = module;
    ModuleTypeName = AttribList.Values("type");
    SysModuleType = TemplateSysModuleTypeByName(ModuleTypeName);
}

void TTemplateFunc::GetModuleValueAndAttributes()
{
    // Takes the content of the element named by the module type and puts its attributes in
    // AttribList, where RdParam looks them up.
    ModuleValue = XMLExtractTagValue(ModuleTypeName, RdStr, false, &AttribList);
}

void TTemplateFunc::GetModuleRawConfigValue()
{
    // Holds the raw lines that RdParamRaw and RawParamNumbers scan.
    ModuleValue = XMLExtractTagValue("RawConfig", RdStr, false, nullptr);
}

ParamVariant TTemplateFunc::RdParam(int ParTextNr, const ParamVariant& def, const QByteArray& name)
{
    // An explicit name takes priority over the keyword. A missing or empty attribute gives def,
    // and def's type also chooses the conversion.
    const QByteArray attr = name.isEmpty() ? TemplateKeyword(ModuleType, ModuleType2, ParTextNr) : name;
    if (attr.isEmpty())
        return def;
    const int idx = AttribList.IndexOfName(attr);
    if (idx < 0)
        return def;
    const QByteArray value = AttribList.ValueFromIndex(idx);
    if (value.isEmpty())
        return def;
    switch (def.type()) {
    case ParamVariant::Type::Single:
        return ParamVariant::fromSingle(float(StrToFloatTol(value)));
    case ParamVariant::Type::Double:
        return ParamVariant::fromDouble(StrToFloatTol(value));
    case ParamVariant::Type::Bool:
        return ParamVariant::fromBool(IsTrueStr(value));
    case ParamVariant::Type::String:
        // Already un-escaped when the attributes were parsed.
        return ParamVariant::fromString(value);
    default: {
        int64_t v = 0;
        // Any other default type is read as int32. Text such as "1e3" or "99999999999" shows a
        // message and gives def.
        if (strictInt64(value, v) && v >= INT32_MIN && v <= INT32_MAX)
            return ParamVariant::fromInt32(int32_t(v));
        showMessage("Error parameter conversion " + attr + ": " + value + "  (" + invalidInteger(value) +
                    ")");
        return def;
    }
    }
}

ParamVariant TTemplateFunc::RdParamRaw(int ParamNr, ParamVariant* array)
{
    // Only the first line with the number counts. The result is RawNone when there is no raw
    // content or no such line.
    ParamVariant result = ParamVariant::fromInt32(RawNone);
    if (ModuleValue.isEmpty())
        return result;
    for (const QByteArray& line : SplitTextLines(ModuleValue)) {
        if (rawNumber(line, 0) != ParamNr)
            continue;
        const int datentyp = rawNumber(line, 4);
        const QByteArray value = line.mid(8).trimmed();
        if (datentyp == 6)
            return ParamVariant::fromSingle(float(StrToFloatTol(value)));
        if (datentyp == 10 || datentyp == 20)
            return ParamVariant::fromString(TemplateUnescape(value));
        if (datentyp >= 12 && datentyp <= 16) {
            // The index is the type minus 12: 12 Int16, 13 UInt16, 14 Int32, 15 UInt32, 16 Single.
            static const ParamVariant::Type types[] = {ParamVariant::Type::Int16, ParamVariant::Type::UInt16,
                                                       ParamVariant::Type::Int32, ParamVariant::Type::UInt32,
                                                       ParamVariant::Type::Single};
            const ParamVariant::Type type = types[datentyp - 12];
            QVector<ParamVariant> elements;
            // Empty parts, such as the one after the trailing "/", are skipped, so "3/4/" gives
            // two elements. One bad integer shows a message and returns RawNone without storing an
            // array.
            for (const QByteArray& part : value.split('/')) {
                if (part.isEmpty())
                    continue;
                int64_t v = 0;
                if (type == ParamVariant::Type::Single) {
                    elements.append(ParamVariant::fromSingle(float(StrToFloatTol(part))));
                    continue;
                }
                if (!strictInt64(part, v)) {
                    showMessage("Error raw parameter conversion " + QByteArray::number(ParamNr) + ": " +
                                value + "  (" + invalidInteger(part) + ")");
                    return result;
                }
                switch (type) {
                case ParamVariant::Type::Int16:
                    elements.append(ParamVariant::fromInt16(int16_t(v)));
                    break;
                case ParamVariant::Type::UInt16:
                    elements.append(ParamVariant::fromUInt16(uint16_t(v)));
                    break;
                case ParamVariant::Type::UInt32:
                    elements.append(ParamVariant::fromUInt32(uint32_t(v)));
                    break;
                default:
                    elements.append(ParamVariant::fromInt32(int32_t(v)));
                }
            }
            // The array is passed out only through the pointer; the return value 0 marks that an
            // array was read.
            if (array)
                *array = ParamVariant::fromArray(type, elements);
            return ParamVariant::fromInt32(0);
        }
        int64_t v = 0;
        if (strictInt64(value, v)) {
            // Type 5 accepts 0 to UINT32_MAX as unsigned, so "4294967295" reads. Other types must
            // fit int32, or a message is shown and RawNone returned.
            if (datentyp == 5 && v >= 0 && v <= int64_t(UINT32_MAX))
                return ParamVariant::fromUInt32(uint32_t(v));
            if (v >= INT32_MIN && v <= INT32_MAX)
                return ParamVariant::fromInt32(int32_t(v));
        }
        showMessage("Error raw parameter conversion " + QByteArray::number(ParamNr) + ": " + value + "  (" +
                    invalidInteger(value) + ")");
        return result;
    }
    return result;
}

QVector<int> TTemplateFunc::RawParamNumbers() const
{
    QVector<int> numbers;
    // Lines without a number are skipped, and each number is kept once, in ascending order.
    for (const QByteArray& line : SplitTextLines(ModuleValue)) {
        const int n = rawNumber(line, 0);
        if (n >= 0 && !numbers.contains(n))
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

namespace {

// Offsets into the searched text, each -1 where the part was not found.
struct ElementPos
{
    qsizetype start = -1;   // "<"
    qsizetype nameEnd = -1; // first character after the name
    qsizetype gt = -1;      // the ">" of the start tag
    bool selfClosing = false;
    qsizetype contentStart = -1;
    qsizetype closeStart = -1; // "</tag>", -1 when there is none
    qsizetype closeEnd = -1;
};

// Finds the first element `tag`; false when there is no usable start tag.
bool findElement(const QByteArray& tag, const QByteArray& text, ElementPos& e)
{
    // Searching for "<tag " and "<tag>" keeps "Module" from matching "<Modules>". The earlier of
    // the two matches is taken.
    const qsizetype a = text.indexOf("<" + tag + " ");
    const qsizetype b = text.indexOf("<" + tag + ">");
    if (a < 0 && b < 0)
        return false;
    e.start = a < 0 ? b : (b < 0 ? a : std::min(a, b));
    e.nameEnd = e.start + 1 + tag.size();
    // The first ">" after the name ends the start tag; a "/" just before it marks the element as
    // self-closing.
    e.gt = text.indexOf('>', e.nameEnd);
    if (e.gt < 0)
        return false;
    e.selfClosing = e.gt > 0 && text[e.gt - 1] == '/';
    if (!e.selfClosing) {
        e.contentStart = e.gt + 1;
        const QByteArray closing = "</" + tag + ">";
        // The content runs to the first closing tag after the start tag.
        e.closeStart = text.indexOf(closing, e.contentStart);
        if (e.closeStart >= 0)
            e.closeEnd = e.closeStart + closing.size();
    }
    return true;
}

} // namespace

QByteArray TTemplateFunc::XMLExtractTagValue(const QByteArray& tag, const QByteArray& text,
                                             bool ForceUpperCase, TAnsiStringList* list)
{
    // The list is cleared first, so a missing element leaves no old attributes behind.
    if (list)
        list->Clear();
    const QByteArray name = ForceUpperCase ? AnsiUpperCase(tag) : tag;
    ElementPos e;
    if (name.isEmpty() || !findElement(name, text, e))
        return QByteArray();
    if (list && e.gt > e.nameEnd)
        TemplateParseAttributes(text.mid(e.nameEnd, e.gt - e.nameEnd), *list);
    // A self-closing or unclosed element gives empty content, the same as an empty element; only
    // the attributes tell them apart.
    if (e.selfClosing || e.closeStart < 0)
        return QByteArray();
    return text.mid(e.contentStart, e.closeStart - e.contentStart);
}

QByteArray TTemplateFunc::XMLExtractAndRemoveTag(const QByteArray& tag, QByteArray& text, bool ForceUpperCase,
                                                 TAnsiStringList* list)
{
    const QByteArray content = XMLExtractTagValue(tag, text, ForceUpperCase, list);
    const QByteArray name = ForceUpperCase ? AnsiUpperCase(tag) : tag;
    ElementPos e;
    // The element is found again to get its span. An unclosed element stays in the text, which
    // callers detect by its unchanged size.
    if (name.isEmpty() || !findElement(name, text, e))
        return content;
    if (e.selfClosing)
        text.remove(e.start, e.gt + 1 - e.start);
    else if (e.closeEnd >= 0)
        text.remove(e.start, e.closeEnd - e.start);
    return content;
}

QByteArray TTemplateFunc::XMLExtractTagAttribute(const QByteArray& tag, const QByteArray& attribute,
                                                 const QByteArray& text, bool ForceUpperCase)
{
    const QByteArray name = ForceUpperCase ? AnsiUpperCase(tag) : tag;
    const QByteArray attr = ForceUpperCase ? AnsiUpperCase(attribute) : attribute;
    ElementPos e;
    if (name.isEmpty() || attr.isEmpty() || !findElement(name, text, e))
        return QByteArray();
    const QByteArray tagText = text.mid(e.nameEnd, e.gt - e.nameEnd);
    // Uses the first occurrence of the attribute text in the start tag and skips the character
    // after it as "=". For ` type="Device"` and "type", the loop passes the first quote, collects
    // Device and stops at the second quote. The value is not un-escaped.
    const qsizetype p = tagText.indexOf(attr);
    if (p < 0)
        return QByteArray();
    QByteArray value;
    int quotes = 0;
    for (qsizetype i = p + attr.size() + 1; i < tagText.size(); ++i) {
        const char c = tagText[i];
        if (c == '"' || c == '\'') {
            if (++quotes == 2)
                break;
            continue;
        }
        value += c;
    }
    return value;
}

QByteArray BuildTemplateText(TTemplateFunc& t, const QByteArray& deviceFamilyName,
                             const std::vector<TFuncObj*>& blocks)
{
    if (blocks.empty())
        return QByteArray();
    t.Initialize();
    QByteArray text;
    bool channelOpen = false;
    for (TFuncObj* b : blocks) {
        if (!b)
            continue;
        // ModuleType and ModuleType2 are set for each block, so the keywords its WriteTemplate
        // looks up belong to that block.
        t.ModuleType = b->TypNr;
        t.IsChannel = b->TypNr == TypChannel;
        t.ModuleType2 = b->TemplateModuleType2();
        // Each block's text on its own: the channel appends to WrStr.
        t.WrStr.clear();
        b->WriteTemplate();
        // A single block that writes nothing makes the whole result empty.
        if (t.WrStr.isEmpty())
            return QByteArray();
        if (t.IsChannel) {
            if (channelOpen)
                text += "</Modules>" + CRLF + "</Channel>" + CRLF;
            QByteArray s = t.WrStr;
            // The channel's first "/>" becomes ">", so its element stays open around the following
            // Modules element. A previous channel is closed first, and the last one after the
            // loop.
            const qsizetype p = s.indexOf("/>");
            if (p >= 0)
                s.replace(p, 2, ">");
            text += TrimBytes(s) + CRLF + "<Modules>" + CRLF;
            channelOpen = true;
        } else {
            text += t.WrStr;
        }
    }
    if (channelOpen)
        text += "</Modules>" + CRLF + "</Channel>" + CRLF;
    return "<Template deviceType=\"" + deviceFamilyName + "\">" + CRLF + text + "</Template>";
}

std::vector<TTemplateBlock> ReadTemplateBlocks(TTemplateFunc& t, const TTemplateBlockCreator& create)
{
    std::vector<TTemplateBlock> result;
    // Nothing is created unless RdAnalyseTemplate found a template and a creator is given.
    if (!t.IsTemplate || !create)
        return result;
    if (t.IsChannel) {
        while (t.RdStr.contains("Channel")) {
            // Channels are created as type 16 with ModuleType2 -1, and keyword 1 of that type
            // names their element.
            t.ModuleType = 16;
            t.ModuleType2 = -1;
            t.ModuleTypeName = TemplateKeyword(16, -1, 1);
            const qsizetype before = t.RdStr.size();
            const QByteArray content =
                t.XMLExtractAndRemoveTag(t.ModuleTypeName, t.RdStr, false, &t.AttribList);
            // A channel element that cannot be cut out would be read forever.
            if (t.RdStr.size() == before)
                break;
            TTemplateBlock channel;
            channel.Obj = create(16, -1);
            if (channel.Obj)
                channel.Obj->ReadTemplate();
            // Each Module is cut out of the channel's Modules content in turn, until none can be
            // removed.
            QByteArray modules = t.XMLExtractTagValue("Modules", content, false, nullptr);
            TAnsiStringList moduleAttribs;
            for (;;) {
                const qsizetype left = modules.size();
                const QByteArray module = t.XMLExtractAndRemoveTag("Module", modules, false, &moduleAttribs);
                if (modules.size() == left)
                    break;
                t.ModuleTypeName = moduleAttribs.Values("type");
                // ModuleValue becomes the content of the element named by the module's type, and
                // AttribList its attributes, ready for the block's ReadTemplate.
                t.ModuleValue = t.XMLExtractTagValue(t.ModuleTypeName, module, false, &t.AttribList);
                int32_t type2 = 0;
                const int32_t type = TemplateModuleTypeByName(t.ModuleTypeName, type2);
                // Type names that give a negative type are skipped, and so is every module of a
                // channel whose block could not be created.
                if (type < 0 || !channel.Obj)
                    continue;
                t.ModuleType = type;
                t.ModuleType2 = type2;
                if (auto m = create(type, type2)) {
                    m->ReadTemplate();
                    channel.Modules.push_back(std::move(m));
                }
            }
            // A channel is kept only when its own block was created; modules that failed to create
            // are simply left out.
            if (channel.Obj)
                result.push_back(std::move(channel));
        }
        return result;
    }
    // A single module is read here only when its type name is not in the system module map.
    if (t.IsSingleModule && t.SysModuleType == 0) {
        t.GetModuleValueAndAttributes();
        int32_t type2 = 0;
        const int32_t type = TemplateModuleTypeByName(t.ModuleTypeName, type2);
        if (type < 0)
            return result;
        t.ModuleType = type;
        t.ModuleType2 = type2;
        TTemplateBlock single;
        single.Obj = create(type, type2);
        if (single.Obj) {
            single.Obj->ReadTemplate();
            result.push_back(std::move(single));
        }
    }
    return result;
}

void ReadTemplateRawParams(TTemplateFunc& t, TFuncObj& block, int namingParamNr)
{
    // Every parameter present is read, also after a gap in the numbers.
    for (int n : t.RawParamNumbers()) {
        // namingParamNr is skipped, and numbers above 65535 would not fit the 16-bit Nr.
        if (n == namingParamNr || n > 65535)
            continue;
        TReadParam p;
        p.Nr = uint16_t(n);
        p.Instanz = uint16_t(block.Instanz);
        p.Value = t.RdParamRaw(n, &p.Array);
        // Raw holds the array for array types and the scalar value otherwise.
        p.Raw = p.Array.isArray() ? p.Array : p.Value;
        p.Family = TLoggerFamily::Current();
        // A conversion error shows the parameter number and reading goes on with the next
        // parameter.
        try {
            block.ReadParams(p);
        } catch (const ParamConversionError& e) {
            showMessage("Error raw parameter conversion " + QByteArray::number(n) + ": " + e.what());
        }
    }
}
