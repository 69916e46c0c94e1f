/*
 * Works out the fixed RS-485 terminal pair of the serial instrument inputs from the device family
 * flags, turns it into a caption tag and a terminal list hint, and registers five serial
 * instrument block classes with the function factory. SerialTerminalPair feeds both the tag and
 * the interface texts that the single blocks build from it.
 */
#include "blocks/measurement/SerialInstrumentFuncs.h"

#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsAnemo2DThiesFunc.h"
#include "blocks/measurement/SsFendralPWSFunc.h"
#include "blocks/measurement/SsMirevoFunc.h"
#include "blocks/measurement/SsSerialRDIFunc.h"
#include "common/ProgramState.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"

#include <QComboBox>

QByteArray SerialTerminalPair()
{
    // DeviceType27Flag is tested first, so if both flags were set the pair would be "A 1-2".
    if (DeviceType27Flag)
        return "A 1-2";
    if (DeviceType28Flag)
        return "C 1-2";
    return QByteArray();
}

void AddSerialTerminalPairTag()
{
    const QByteArray pair = SerialTerminalPair();
    // An empty pair means the user picks the terminal, so no tag is added.
    if (!pair.isEmpty())
        TreeNodeAddTerminalTag(-1, pair, false);
}

void FillSerialTerminalList(QComboBox* c)
{
    FillTerminalLetters(c);
    c->setToolTip("Don't use F when HW index 'c' !");
}

namespace {

// One creator per block type: the lambda ignores its int argument and builds a default-constructed
// B each time.
template <class B> void registerClass(int typNr)
{
    RegisterFuncCreator(typNr, false, [](int) -> std::unique_ptr<TFuncObj> { return std::make_unique<B>(); });
}

} // namespace

void RegisterSerialInstrumentFuncCreators()
{
    registerClass<TSsMirevoFunc>(TypMirevo);
    registerClass<TSsFendralPWSFunc>(TypFendralPWS);
    registerClass<TSsFendralPWSSpectrumFunc>(TypFendralPWSSpectrum);
    registerClass<TSsAnemo2DThiesFunc>(TypAnemo2DThies);
    registerClass<TSsSerialRDIFunc>(TypSerialRDI);
}
