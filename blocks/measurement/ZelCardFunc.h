#pragma once
// One channel of a plug-in I/O module card of the Zelvane and Korvo
// loggers: analog input (also galvanically isolated), serial RS-232 input,
// barometric / RS-485 input, or, on the Korvo loggers, a current or status
// output that may also be monitored as an input. The card type, fixed at
// creation, selects the page, the type text and what goes into the packed
// parameter string (blocks/measurement/ZelCardParamStr.h). The pages of
// the input cards are in blocks/measurement/FrameZelCard.h; the outputs use
// the pages of the current and the switching output.
#include "blocks/measurement/ZelCardParamStr.h"
#include "config/DocumentServices.h"
#include "config/TableBlock.h"

#include <QList>
#include <memory>

extern const TFrameClassInfo FrameZelAnalogClass;
extern const TFrameClassInfo FrameZelSerialRS232Class;
extern const TFrameClassInfo FrameZelBaroRS485Class;

class TZelCardFunc : public TTableBlock<TZelCardFunc, TSensorFunc>, public TZelCardFields
{
public:
    TZelCardFunc();
    static TParamTable<TZelCardFunc> Params();
    // modulTyp 0 (with subTyp 0): the configuration reader's block, whose
    // parameters set both.
    static std::unique_ptr<TZelCardFunc> CreateExt(int modulTyp, int subTyp);

    // Page, type text, help topic and picture of the card type.
    void SetModulTyp();

    // A clone has every card field and the card type's texts.
    void Clone() override;
    // Each card type has a page of its own, and the caption follows it.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();
    // The packed string is kept as written.
    void WriteParams(TParamSink& out) override;
    void SetInterfaceInfo() override;
    void WriteTemplate() override;
    void ReadTemplate() override;
    int32_t TemplateModuleType2() override { return ModulTyp; }

    // The caption of the node from the fields (quick refresh).
    QByteArray QuickCaption() const;

private:
    // The output card's part of ShowMore / TakeMore.
    void showOutputParams();
    void takeOutputParams();
};

// The lists of the card pages by family.
QList<QByteArray> ZelAnalogKlemmeLines();
QList<QByteArray> ZelPairKlemmeLines();
QList<QByteArray> ZelAnalogRangeLines(bool all13);
QList<QByteArray> ZelStatusOutKlemmeLines();
QList<QByteArray> ZelCurrentOutKlemmeLines();
QList<QByteArray> ZelBaudrateLines();
QList<QByteArray> ZelBaroUnitLines();
// The measured quantities of the baro card; the raw entries with raw.
QList<QByteArray> ZelBaroMessModeLines(bool raw);
bool ZelBaroNeedsRawLines(int messMode);
// List index and MessMode of the baro card's measured quantities; -1 when none.
int ZelBaroIndexOfMessMode(int messMode);
int ZelBaroMessModeOfIndex(int index);
// Density "#0." and gravity "0.0##" as the baro page shows them.
QByteArray ZelDensityText(double v);
QByteArray ZelGravityText(double v);
// The page's rule for a sensor number: four characters of 0-9, A-Z, ( ) - _.
QByteArray ZelSensorNumber(const QByteArray& typed);

// What the terminal plan reads of a card; false when block is no card.
bool ZelCardTerminalFields(TFuncObj& block, TTerminalBlockFields& f);

// Registers the block, its tool buttons and its check setter.
void RegisterZelCardFuncCreators();
