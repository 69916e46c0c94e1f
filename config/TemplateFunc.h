#pragma once
// Writer and reader of the XML block templates: the settings of one block,
// or of one channel with its modules, as a small 8-bit XML text with CR LF
// line ends. Blocks write their element through the one object
// TemplateFuncObj (config/FuncObj.h) in WriteTemplate and read their
// attributes back through RdParam in ReadTemplate.
//
// Writing a block with attributes:
//   void TMyFunc::WriteTemplate()
//   {
//       TemplateFuncObj->WrModulStart("", true);         // element name from the keyword table
//       TemplateFuncObj->WrParam2(2, Faktor, 3, Offset); // attribute names 2 and 3 of the row
//       TemplateFuncObj->WrModulStore("", true, "");
//   }
//   void TMyFunc::ReadTemplate()
//   {
//       Faktor = TemplateFuncObj->RdParam(2, Faktor).toDouble();
//   }
// Blocks of the station-wide IP part write raw parameter lines instead:
// WrModulStartRaw(name), WrParamsRaw() (hands the selected block's
// WriteParams a sink that turns every parameter into a raw line; the sink
// says RawTemplate(), so secrets stay out), WrModulStoreRaw().
//
// An empty WrStr after WriteTemplate means the block has no template.
#include "common/AnsiStrings.h"
#include "config/ParamVariant.h"

#include <QByteArray>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFuncObj;

struct TemplateWrParamTabRec
{
    ParamVariant ParVal;
    QByteArray ParTxt; // attribute name; an empty name ends the queue
};

class TTemplateFunc
{
public:
    TTemplateFunc();
    virtual ~TTemplateFunc();
    TTemplateFunc(const TTemplateFunc&) = delete;
    TTemplateFunc& operator=(const TTemplateFunc&) = delete;

    static constexpr int ParamTabSize = 30;
    static constexpr int MaxWrittenAttributes = 24;
    // "Nothing read" of RdParamRaw.
    static constexpr int32_t RawNone = -9999999;

    std::array<TemplateWrParamTabRec, ParamTabSize + 1> ParamTab; // 1..30, entry 0 unused
    int32_t ParamTabIdx = 1;                                      // next free entry (1..31)
    QByteArray WrStr;
    QByteArray RdStr;
    bool IsTemplate = false;
    bool IsSingleModule = false;
    bool IsChannel = false;
    int32_t SysModuleType = 0;
    bool IsVersion1 = false;
    bool IsVersion2 = false;
    QByteArray ModulName;      // element being written
    QByteArray ModuleTypeName; // element being read
    int32_t ModuleType = 0;
    int32_t ModuleType2 = -1;
    QByteArray ModuleValue;
    TAnsiStringList AttribList; // name=value, values already un-escaped

    // --- writing
    void Initialize();
    void WrModulStart(const QByteArray& name, bool Init);
    void WrParam1(int ParTextNr, const ParamVariant& value);
    void WrParam2(int ParTextNr1, const ParamVariant& value1, int ParTextNr2, const ParamVariant& value2);
    void WrParam3(int ParTextNr1, const ParamVariant& value1, int ParTextNr2, const ParamVariant& value2,
                  int ParTextNr3, const ParamVariant& value3);
    void WrParamTxtValDirect(const QByteArray& name, const ParamVariant& value);
    void WrModulStore(const QByteArray& content, bool InclModulEnd, const QByteArray& additionalAttributes);
    void WrModulEnd();
    void WrModulStartRaw(const QByteArray& name);
    // Runs WriteParams of the selected block (CurrentFuncObj) into raw lines.
    void WrParamsRaw();
    void WrParamsRaw(TFuncObj& block);
    void WrParamRaw(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& value);
    void WrModulStoreRaw();
    static QByteArray VariantToXMLStr(const ParamVariant& value);

    // --- reading
    // Analyses RdStr (the file's lines, each followed by CR LF).
    void RdAnalyseTemplate();
    void GetModuleValueAndAttributes();
    void GetModuleRawConfigValue();
    // The attribute ParTextNr of the keyword row (ModuleType, ModuleType2),
    // or the attribute `name` when given, converted to the default's type;
    // the default when it is missing, empty or not convertible.
    ParamVariant RdParam(int ParTextNr, const ParamVariant& def, const QByteArray& name = QByteArray());
    // The raw line of ParamNr in ModuleValue; RawNone when there is none.
    // An array goes into *array when given (the result is then 0).
    ParamVariant RdParamRaw(int ParamNr, ParamVariant* array = nullptr);
    // The parameter numbers of the raw lines in ModuleValue, ascending.
    QVector<int> RawParamNumbers() const;

    QByteArray XMLExtractTagValue(const QByteArray& tag, const QByteArray& text, bool ForceUpperCase,
                                  TAnsiStringList* list);
    QByteArray XMLExtractAndRemoveTag(const QByteArray& tag, QByteArray& text, bool ForceUpperCase,
                                      TAnsiStringList* list);
    QByteArray XMLExtractTagAttribute(const QByteArray& tag, const QByteArray& attribute,
                                      const QByteArray& text, bool ForceUpperCase);

private:
    bool queue(std::initializer_list<std::pair<QByteArray, ParamVariant>> pairs);
};

// Text helpers of the template format.
QByteArray TemplateEscape(const QByteArray& s);
QByteArray TemplateUnescape(const QByteArray& s);
// Parses the attribute text of a start tag into name=value entries (values
// un-escaped once) and appends them to list.
void TemplateParseAttributes(const QByteArray& attrText, TAnsiStringList& list);

// Raw modules of the station-wide IP part: element name -> TypNr (0 for none).
int32_t TemplateSysModuleTypeByName(const QByteArray& name);

// The whole template file text for one block, or for one channel followed
// by its modules (blocks[0] is the channel): the "Template" element with
// the family name, each block's WriteTemplate, the channel framing. Empty
// when a block writes no template.
QByteArray BuildTemplateText(TTemplateFunc& t, const QByteArray& deviceFamilyName,
                             const std::vector<TFuncObj*>& blocks);

// What a template read from an analysed text gives: blocks as the template
// holds them, each channel with its modules in order.
struct TTemplateBlock
{
    std::unique_ptr<TFuncObj> Obj;
    std::vector<std::unique_ptr<TFuncObj>> Modules;
};
// Creates a block of (ModuleType, ModuleType2); nullptr when there is none.
using TTemplateBlockCreator =
    std::function<std::unique_ptr<TFuncObj>(int32_t ModuleType, int32_t ModuleType2)>;
// Reads the channels, or the single block, of an analysed template
// (RdAnalyseTemplate done), each block through its ReadTemplate. Elements
// whose name is not in the keyword table, or that `create` refuses, are
// skipped. Raw modules are not read here (see ReadTemplateRawParams).
std::vector<TTemplateBlock> ReadTemplateBlocks(TTemplateFunc& t, const TTemplateBlockCreator& create);
// Hands every raw line of the module content (GetModuleRawConfigValue done)
// but the naming parameter to block.ReadParams, in ascending parameter order.
void ReadTemplateRawParams(TTemplateFunc& t, TFuncObj& block, int namingParamNr);
