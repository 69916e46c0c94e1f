#pragma once
// Base classes of every function block of a configuration, the parameter
// hand-over to the configuration file writer and reader, and the small
// helpers every block uses for its tree caption and its printout lines.
//
// A block declares its stored parameters once, in a table of
// config/ParamTable.h, from which WriteParams, ReadParams and the field copy
// of Clone are done; docs/adding-a-block.md shows a whole block.
// WriteParams writes into the sink it is handed (the configuration file
// writer, the raw template writer, a check's capture); ReadParams is handed
// one parameter at a time. Both carry the logger family they work for, so a
// block stores and takes back by that value, not by the program's flags.
#include "config/ParamVariant.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class QGroupBox;
class TFuncFrame;
class TFuncObj;
class TTemplateFunc;

// The page class of a block that edits in a page of its own. Blocks point
// to one static instance per page class, so the main window can compare
// page classes by address and create pages without knowing them:
//   TFuncFrame* createMeanPage(QWidget* owner) { return new TFrameMittelung(owner); }
//   const TFrameClassInfo TFrameMittelungClass{"TFrameMittelung", &createMeanPage};
//   ... in the block's constructor: FrameClass = &TFrameMittelungClass;
struct TFrameClassInfo
{
    const char* Name;
    TFuncFrame* (*Create)(QWidget* owner);
};
using TFrameClass = const TFrameClassInfo*;

// One terminal anchor in the data-flow diagram.
class TKlemmeObjPos
{
public:
    TKlemmeObjPos() = default;
    ~TKlemmeObjPos(); // frees Panel
    TKlemmeObjPos(const TKlemmeObjPos&) = delete;
    TKlemmeObjPos& operator=(const TKlemmeObjPos&) = delete;

    bool IsInput = false;
    bool IsConnected = false;
    TFuncObj* obj = nullptr;
    int32_t index = 0;
    QPoint offset;
    QPointer<QWidget> Panel; // owned; may already be gone with its parent
};

// The logger family a configuration is written or read for.
struct TLoggerFamily
{
    bool Type27 = false;   // Zelvane and Ruv
    bool Type28 = false;   // Korvo 500 and 1000
    bool Sub0252 = false;  // Brixomat 2
    bool Sub0271 = false;  // Ruv
    bool Sub02801 = false; // Korvo 1000

    bool Is25() const { return !Type27 && !Type28; }
    bool IsRuv() const { return Type27 && Sub0271; }
    // The family the program has selected (the flags of common/ProgramState.h).
    static TLoggerFamily Current();
};

// Where a block's WriteParams puts its parameters. Whoever creates the sink
// says which family it writes for.
class TParamSink
{
public:
    explicit TParamSink(const TLoggerFamily& family) : Family(family) {}
    virtual ~TParamSink() = default;
    virtual void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam) = 0;
    // The block is being stored as raw template lines: secrets stay out and
    // a value holds no line break.
    virtual bool RawTemplate() const { return false; }

    TLoggerFamily Family;
};

// Collects what a block writes: the first record of each number, as the
// reader would see it first.
class TFirstParams : public TParamSink
{
public:
    explicit TFirstParams(const TLoggerFamily& family) : TParamSink(family) {}
    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam) override;

    QMap<int, ParamVariant> Values;
};

// One parameter handed to a block's ReadParams: by the configuration reader,
// the raw template reader, a check that sets a value.
struct TReadParam
{
    uint16_t Nr = 0;
    uint16_t Instanz = 0;
    uint16_t Tag = 0;        // the record's Datentyp
    int32_t LinkTaskID = -1; // logger task of the function's link entry (-1: none)
    ParamVariant Value;      // a scalar (empty for an array)
    ParamVariant Array;      // an array (empty for a scalar)
    ParamVariant Raw;        // the value as stored (arrays whole)
    TLoggerFamily Family;
};

// What a printout of the tree hands from one block to those printed after
// it. The walker passes it on (PassPrintContext); printing a block changes
// nothing.
struct TPrintContext
{
    // The interval handed down the channel to its storing block, which
    // writes it (-1: a Korvo channel whose data go out as data-management
    // XML). The printout's name for it is ExportStoreInterval.
    int32_t XMLStoreInterval = 0;
    // The station's exchange ids of channels: lines of channel, kind and id.
    QByteArray XMLExchangeIDChannels;
    // Set by a port block that exported the satellite platform lines
    // (SatPlatformExported); the export then adds the platform's data interval.
    bool ExportSatelliteTransmission = false;
};

class TFuncObj
{
public:
    TFuncObj();
    virtual ~TFuncObj();
    TFuncObj(const TFuncObj&) = delete;
    TFuncObj& operator=(const TFuncObj&) = delete;

    int32_t TypNr = 0;
    QByteArray TypText;
    QGroupBox* GrpBox = nullptr;      // editor on the main window; not owned
    TFrameClass FrameClass = nullptr; // editor page class; nullptr for group-box blocks
    TFuncFrame* Frame = nullptr;      // the page while the block's node is selected; owned by the main window
    int32_t HelpCtx = 0;
    int32_t CheckErrorListIdx = -1;
    int32_t TaskID = 0;
    int32_t Instanz = 1;
    int32_t IndexNr = 0;
    std::unique_ptr<TFuncObj> CloneObj;           // result of Clone; the caller moves it out
    std::array<QByteArray, 9> InputInfo;          // 1..8, element 0 unused
    std::array<QByteArray, 9> OutputInfo;         // 1..8, element 0 unused
    std::array<TKlemmeObjPos*, 9> InKlemmeObj{};  // owned by the diagram
    std::array<TKlemmeObjPos*, 9> OutKlemmeObj{}; // owned by the diagram
    QWidget* Panel = nullptr;                     // owned by the diagram

    // A block's Clone creates an object of its own class into CloneObj
    // (when it is still empty), runs the inherited Clone, then copies its
    // own fields. The base creates a plain TFuncObj when nothing did.
    virtual void Clone();
    virtual void DispParams();
    virtual void ReDispParams();
    virtual void WriteParams(TParamSink& out);
    virtual void ReadParams(const TReadParam& p);
    // Sets one parameter by number, as a new configuration or a check does
    // (p.Value a scalar); false when the block has no such parameter. A block
    // with a table sets the entry; others take it as from a file and are
    // asked back whether they kept it.
    virtual bool SetParam(const TReadParam& p);
    virtual QByteArray XMLPrintParams(const TPrintContext& pc);
    // What the blocks printed after this one need from it (default: nothing).
    virtual void PassPrintContext(TPrintContext& pc) const;
    virtual void SetInterfaceInfo();
    virtual void WriteTemplate();
    virtual void ReadTemplate();
    // The subtype key of the block's template element: -1, except where a
    // block's element depends on its kind (card type, bus).
    virtual int32_t TemplateModuleType2() { return -1; }
};

class TSensorFunc : public TFuncObj
{
public:
    TSensorFunc();

    int32_t Klemme = 0;
    int32_t ImageNr = -1;

    void Clone() override;
    void ReDispParams() override;
    void SetInterfaceInfo() override;
    virtual int32_t GetImageNr();
};

// Globals of the block unit.
extern int32_t StationUTCLag;
// The form of the printout in progress, set by the one that makes it: the
// station-description XML instead of the text, nested in a sensor element.
extern bool XMLPrintMode;
extern bool XMLPrintNested;
// The IP transmission the station description is exported for (empty: none).
extern QByteArray SelectedExportTransmission;
extern TTemplateFunc* TemplateFuncObj;

// Helpers.
QByteArray SecToTimeStr24(int64_t seconds);
double TextToFloatLimited(const QByteArray& text, int n, double def);
char KlemmeNrToLetter(int index);
char KlemmeNrToLetterByFamily(int index);
void TreeNodeAddTerminalTag(int a, const QByteArray& text, bool withNone);
void TreeNodeSetVirtTerminalList(const QByteArray& caption, const QVector<int>& values);
QByteArray ParamValueText(const ParamVariant& value, bool xmlStyle);
// Label: an integer is a language text id, a string is taken as it is.
// A list's line at index, empty outside the list.
QByteArray LineAt(const QList<QByteArray>& lines, int index);
// The printout's first row of a block: its name.
void PrintBlockLine(QByteArray& S, const QByteArray& typText);
void ParamPrintLine(QByteArray& S, int Mode, const QByteArray& Tag, int Level, const ParamVariant& PrintValue,
                    const ParamVariant& XMLValue, const ParamVariant& Label);

// Pure forms of the caption helpers (used by the two above on the caption
// of CurrentFuncNode).
QByteArray AddTerminalTagToCaption(const QByteArray& caption, int a, const QByteArray& text, bool withNone);
QByteArray VirtTerminalListCaption(const QByteArray& caption, const QVector<int>& values);
