// The I/O module card: its packed parameter string, what it stores and
// reads back, its templates and printout, and its pages.
#include "MeasurementTestTree.h"
#include "app/FrmLPBase.h"
#include "app/OnlineServices.h"
#include "blocks/measurement/FrameOutSwitchStatus.h"
#include "blocks/measurement/FrameZelCard.h"
#include "blocks/measurement/OutSwitchFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/ZelCardFunc.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/ConfigCheck.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/TemplateFunc.h"
#include "support/QueuedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Returns null for a null node, so a failed read back reaches ASSERT_TRUE instead of crashing.
TZelCardFunc* cardOf(TTreeNode* n)
{
    return n ? dynamic_cast<TZelCardFunc*>(n->Data()) : nullptr;
}

// Collects the combo box texts in order so a whole list can be compared at once.
QStringList itemsOf(const QComboBox* c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

// The card of a template text, made as the main window's drop makes it
// (by element and card type) and read from the template.
std::unique_ptr<TZelCardFunc> droppedCard(TTemplateFunc& tf, const QByteArray& text)
{
    // A main window is made only so that its CreateBlockForDrop builds each block the way a drop
    // would.
    auto w = std::make_unique<TFrmLPBase>();
    // A CRLF is appended before the template is analysed.
    tf.RdStr = text + "\r\n";
    tf.RdAnalyseTemplate();
    // ReadTemplateBlocks calls the lambda with the two type numbers of each element, and the
    // lambda returns the block to fill.
    std::vector<TTemplateBlock> blocks = ReadTemplateBlocks(
        tf, [&](int32_t type, int32_t type2) { return w->CreateBlockForDrop({}, type, type2); });
    // Anything other than exactly one I/O card yields null, which the callers check with
    // ASSERT_TRUE.
    if (blocks.size() != 1 || !dynamic_cast<TZelCardFunc*>(blocks[0].Obj.get()))
        return nullptr;
    // The dynamic_cast above has already checked the type, so release followed by static_cast
    // hands the same object to the returned owner.
    return std::unique_ptr<TZelCardFunc>(static_cast<TZelCardFunc*>(blocks[0].Obj.release()));
}

// ---- the packed string ----

TZelCardFields serialFields()
{
    TZelCardFields f;
    f.ModulTyp = 2;
    f.Baudrate = 5;
    f.Datenbits = 8;
    f.Parity = 2;
    f.Stopbits = 1;
    f.KomTiming = 3;
    f.GeberNr = "A(1)";
    f.Momentanwert = 1;
    f.SyncTime = 1;
    f.StabilLagTime = 70;
    return f;
}

// The plausibility check sets the card channel by number; it is stored as set.
TEST(ZelCard, TheCardChannelIsSetByNumber)
{
    MeasurementTree t("027");
    // Type 0 with sub-type 0 is the generic card.
    auto card = TZelCardFunc::CreateExt(0, 0);
    // Parameter 4 is the card channel, as the check test further down reads back from the written
    // parameters.
    EXPECT_TRUE(SetBlockParamInt(card.get(), 4, 3, 3));
    EXPECT_EQ(card->CardKanal, 3);
}

TEST(ZelCardParamStr, SerialLineWord)
{
    const TZelCardFields f = serialFields();
    // The serial settings of serialFields are packed into one 16-bit line word, compared here as a
    // number.
    EXPECT_EQ(ZelSerialLineWord(f), 0x3685);
    const QByteArray s = PackZelCardParams(f);
    // The packed string is made of two-byte words with the four raw bytes of the sensor number
    // between them, 12 bytes in all. That is the serial size listed in the layout cases.
    EXPECT_EQ(s.toHex(), QByteArray("0001") + "3685" + QByteArray("A(1)").toHex() + "0001" + "0046");
}

TEST(ZelCardParamStr, BaroUnitFloatsAndLineWord)
{
    TZelCardFields f;
    f.ModulTyp = 8;
    f.DimensionDruck = 1;
    QByteArray s = PackZelCardParams(f);
    // The barometric layout is 26 bytes long.
    ASSERT_EQ(s.size(), 26);
    // Bytes 6 to 9 change with DimensionDruck, and bytes 14 and 15 hold the line word.
    EXPECT_EQ(s.mid(6, 4).toHex(), "00007a44");
    EXPECT_EQ(s.mid(14, 2).toHex(), "0485");
    f.DimensionDruck = 0;
    s = PackZelCardParams(f);
    EXPECT_EQ(s.mid(6, 4).toHex(), "0000803f");
}

// Every layout: its length, the fields it gives back, and a string one
// byte short read without a fault (the last field keeps its value).
TEST(ZelCardParamStr, LayoutsRoundTripAndShortStringsStayInside)
{
    TZelCardFields analog;
    analog.ModulTyp = 1;
    analog.MessMode = 9;
    analog.StabilLagTime = 30;
    analog.RangeCheck = 1;
    TZelCardFields status;
    status.ModulTyp = 4;
    status.ModulSubTyp = 1;
    status.Schaltfunktion = 1;
    status.StabilLagTime = 7;
    TZelCardFields current;
    current.ModulTyp = 4;
    current.SkalWert4mA = -2.5f;
    current.SkalWert20mA = 40;
    current.IfError = 2;
    TZelCardFields baro;
    baro.ModulTyp = 8;
    baro.MessMode = 14;
    baro.StabilLagTime = 20;
    baro.RangeCheck = 1;
    baro.ModbusAdr = 17;
    baro.Gravitation = 9.8f;
    baro.Wasserdichte = 1250;
    const struct
    {
        TZelCardFields fields;
        int size;
    } cases[] = {{analog, 14}, {serialFields(), 12}, {status, 6}, {current, 10}, {baro, 26}};
    // Each case packs, unpacks, repacks and compares. It then unpacks a string one byte short.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray s = PackZelCardParams(c.fields);
        ASSERT_EQ(s.size(), c.size);
        TZelCardFields back;
        // ModulTyp and ModulSubTyp are set before unpacking because they choose the layout. For an
        // unknown type the string is kept as it is.
        back.ModulTyp = c.fields.ModulTyp;
        back.ModulSubTyp = c.fields.ModulSubTyp;
        UnpackZelCardParams(s, back);
        // Repacking what was unpacked must give the same bytes, so no field is lost or moved.
        EXPECT_EQ(PackZelCardParams(back), s);
        // A copy on the heap of exactly the short length, so that the
        // sanitizer sees a read past it.
        const QByteArray shortStr(s.constData(), s.size() - 1);
        TZelCardFields cut;
        cut.ModulTyp = c.fields.ModulTyp;
        cut.ModulSubTyp = c.fields.ModulSubTyp;
        UnpackZelCardParams(shortStr, cut);
        const QByteArray repacked = PackZelCardParams(cut);
        // The short string leaves the last field at its default. Only the final four bytes may
        // differ from the full string.
        EXPECT_NE(repacked, s);
        EXPECT_EQ(repacked.left(c.size - 4), s.left(c.size - 4));
    }
}

TEST(ZelCardParamStr, UnknownCardTypeKeepsItsString)
{
    TZelCardFields f;
    f.ModulTyp = 5;
    f.ParamStr = QByteArray("\x01\x02\x03", 3);
    // Type 5 has no known layout, so packing returns the stored ParamStr byte for byte.
    EXPECT_EQ(PackZelCardParams(f), f.ParamStr);
    UnpackZelCardParams("\xFF\xFF", f);
    // Unpacking for type 5 reads no field, so MessMode keeps 4, the value a fresh field set holds.
    EXPECT_EQ(f.MessMode, 4);
}

TEST(ZelCardParamStr, SerialReadClampsTheBaudIndex)
{
    TZelCardFields f;
    f.ModulTyp = 2;
    // The string holds only two words: a first word and then the line word.
    UnpackZelCardParams(QByteArray::fromHex("0002"
                                            "008f"),
                        f);
    // The baud index in this line word is above the highest allowed, so it is clamped to 6.
    EXPECT_EQ(f.Baudrate, 6);
    EXPECT_EQ(f.Datenbits, 8);
    EXPECT_EQ(f.Momentanwert, 2);
    EXPECT_EQ(f.GeberNr, "0001"); // not in the string
}

// ---- the block ----

TEST(ZelCard, NewAnalogCard)
{
    MeasurementTree t("02800");
    auto f = TZelCardFunc::CreateExt(1, 0);
    // CreateExt chooses the defaults by card type and sub-type: analog gets MessMode 4, type 8
    // gets 1, and 4/1 gets TaskID 3. Type 0 gets the generic text "I/O card".
    EXPECT_EQ(f->ImageNr, -1);
    EXPECT_EQ(f->TypText, "U/I/Pt100/...");
    EXPECT_EQ(f->MessMode, 4);
    EXPECT_EQ(f->HelpCtx, 304);
    EXPECT_EQ(f->TaskID, 2);
    EXPECT_EQ(TZelCardFunc::CreateExt(8, 0)->MessMode, 1);
    EXPECT_EQ(TZelCardFunc::CreateExt(4, 1)->TaskID, 3);
    EXPECT_EQ(TZelCardFunc::CreateExt(0, 0)->TypText, "I/O card");
    TTreeNode* n = t.add(std::move(f));
    EXPECT_EQ(t.quickCaption(n), "[G]  U/I/Pt100/... :  U 0-10V");
    // What the terminal plan reads of it.
    cardOf(n)->MessMode = 9;
    // TerminalBlockFields copies ModulTyp and MessMode from the block as they are, including the 9
    // just set.
    const TTerminalBlockFields fields = TerminalBlockFields(*n->Data());
    EXPECT_EQ(fields.ModulTyp, 1);
    EXPECT_EQ(fields.MessMode, 9);
    n->Data()->SetInterfaceInfo();
    // The input text is the terminal name followed by language text 5739. For a serial card,
    // Klemme 4 gives "L-M".
    EXPECT_EQ(n->Data()->InputInfo[1], "G " + LangBytes(5739));
    auto serial = TZelCardFunc::CreateExt(2, 0);
    serial->Klemme = 4;
    serial->SetInterfaceInfo();
    EXPECT_EQ(serial->InputInfo[1], "L-M " + LangBytes(5739));
}

TEST(ZelCard, StoresItsParametersInOrder)
{
    MeasurementTree t("02800");
    auto f = TZelCardFunc::CreateExt(4, 1);
    f->Klemme = 3;
    f->StabilLagTime = 5;
    f->CardKanal = 4;
    // For card 4/1 the parameters go out as numbers 2 to 9 in order. Parameter 2 carries Klemme 3
    // and parameter 4 CardKanal 4. Parameter 5 is the six-byte packed string, and parameter 9 is
    // StabilLagTime 5.
    const std::vector<P> expected = {
        U16(2, 3), U16(3, 4),
        U16(4, 4), {5, 10, ParamVariant::fromString(QByteArray::fromHex("000100000005"))},
        U16(6, 1), U16(7, 1),
        U16(8, 0), U16(9, 5)};
    EXPECT_EQ(CaptureWriteParams(*f), expected);
    auto baro = TZelCardFunc::CreateExt(8, 0);
    baro->DimensionDruck = 1;
    baro->StabilLagTime = 30;
    const std::vector<P> params = CaptureWriteParams(*baro);
    EXPECT_EQ(FindCapturedParam(params, 6)->Value.toInt32(), 0);
    EXPECT_EQ(FindCapturedParam(params, 8)->Value.toInt32(), 1);
    EXPECT_EQ(FindCapturedParam(params, 9)->Value.toInt32(), 0);
}

TEST(ZelCard, OutputStringBeforeItsSubTypeIsReadAgain)
{
    MeasurementTree t("02800");
    auto f = TZelCardFunc::CreateExt(0, 0);
    // Parameter 5, the packed string, comes before parameter 7, which carries the sub-type. The
    // string therefore has to be unpacked again once sub-type 1 is known, or its layout would be
    // wrong.
    ReadBackParams({U16(2, 5),
                    U16(3, 4),
                    U16(4, 3),
                    {5, 10, ParamVariant::fromString(QByteArray::fromHex("000100010009"))},
                    U16(6, 0),
                    U16(7, 1),
                    U16(8, 0),
                    U16(9, 9)},
                   *f);
    EXPECT_EQ(f->ModulSubTyp, 1);
    EXPECT_EQ(f->Schaltfunktion, 1);
    EXPECT_EQ(f->StabilLagTime, 9);
    EXPECT_EQ(f->CardTypInOut, 0);
    EXPECT_EQ(f->CardKanal, 1); // assigned again by the check
    EXPECT_EQ(f->TypText, LangBytes(5963));
    // Type 4 with sub-type 1 and CardTypInOut 0 opens the status-output page.
    EXPECT_EQ(f->FrameClass, &FrameOutSwitchStatusClass);
}

TEST(ZelCard, ParametersOnlyAnOutputCardTakes)
{
    MeasurementTree t("027");
    auto f = TZelCardFunc::CreateExt(0, 0);
    // The analog card ignores the values of parameters 6 and 9. CardTypInOut stays 1 and
    // StabilLagTime stays 0, not 40.
    ReadBackParams({U16(3, 1), U16(6, 0), U16(9, 40)}, *f);
    EXPECT_EQ(f->CardTypInOut, 1);
    EXPECT_EQ(f->StabilLagTime, 0);
}

TEST(ZelCard, UnknownCardTypeIsKeptAsRead)
{
    MeasurementTree t("02800");
    // Parameter 3 carries ModulTyp 6, which has no layout. Every parameter, the three-byte string
    // included, must be written back exactly as read.
    const std::vector<P> stored = {
        U16(2, 1), U16(3, 6), U16(4, 1), {5, 10, ParamVariant::fromString(QByteArray::fromHex("0a0b0c"))},
        U16(6, 0), U16(7, 0), U16(8, 0), U16(9, 0)};
    TTreeNode* n = t.addNew(TypIOCard);
    ReadBackParams(stored, *n->Data());
    TZelCardFunc* f = cardOf(n);
    EXPECT_EQ(f->TypText, "I/O card");
    // An unknown type has no page, so the caption is just the generic TypText.
    EXPECT_EQ(f->FrameClass, nullptr);
    t.showAndLeave(n);
    EXPECT_EQ(n->Text(), "I/O card");
    EXPECT_EQ(t.quickCaption(n), "I/O card");
    EXPECT_FALSE(f->XMLPrintParams({}).isEmpty());
    EXPECT_EQ(CaptureWriteParams(*f), stored);
    // So is an output of a sub-type it does not know.
    auto output = TZelCardFunc::CreateExt(0, 0);
    // Sub-type 2 of type 4 is unknown too. Its string "xy" is written back untouched.
    ReadBackParams({U16(3, 4), {5, 10, ParamVariant::fromString("xy")}, U16(7, 2)}, *output);
    EXPECT_EQ(output->FrameClass, nullptr);
    EXPECT_EQ(output->TypText, "I/O card");
    EXPECT_EQ(FindCapturedParam(CaptureWriteParams(*output), 5)->Value.toString(), "xy");
    // The tree is written and read back, and the first module read must write the same parameters
    // as before.
    ASSERT_TRUE(t.writeAndReadBack());
    ASSERT_TRUE(cardOf(t.module(0)));
    EXPECT_EQ(CaptureWriteParams(*cardOf(t.module(0))), stored);
}

TEST(ZelCard, CheckAssignsTheCardChannel)
{
    MeasurementTree t("027");
    auto f = TZelCardFunc::CreateExt(1, 0);
    f->Klemme = 1;
    TTreeNode* n = t.add(std::move(f));
    QByteArray result;
    // CheckConfiguration gives this card, Klemme 1 on family 027, card channel 2 and stores it so
    // that it is written as parameter 4.
    CheckConfiguration(t.tree, result);
    EXPECT_EQ(cardOf(n)->CardKanal, 2);
    EXPECT_EQ(FindCapturedParam(CaptureWriteParams(*n->Data()), 4)->Value.toInt32(), 2);
    EXPECT_EQ(IOCardTypeName(8), "BARO / RS485");
    EXPECT_EQ(IOCardTypeName(5), "-?\?\?-");
}

TEST(ZelCard, EveryCardTypeSurvivesItsPageAndTheFile)
{
    const struct
    {
        const char* family;
        int modulTyp;
        int subTyp;
        int inOut;
    } cases[] = {{"027", 1, 0, 1},   {"02800", 3, 0, 1}, {"027", 2, 0, 1},   {"02801", 8, 0, 1},
                 {"02800", 4, 0, 1}, {"02800", 4, 0, 0}, {"02801", 4, 1, 1}, {"02801", 4, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.family << " " << c.modulTyp << "/" << c.subTyp << "/" << c.inOut);
        MeasurementTree t(c.family);
        auto f = TZelCardFunc::CreateExt(c.modulTyp, c.subTyp);
        f->CardTypInOut = c.inOut;
        // Serial and barometric cards get Klemme 2 and the others 1. The remaining fields are set
        // even where a type ignores them, to show that the page and the file leave the stored
        // parameters alone.
        f->Klemme = c.modulTyp == 2 || c.modulTyp == 8 ? 2 : 1;
        f->StabilLagTime = c.modulTyp == 4 ? 3 : 30;
        f->RangeCheck = 1;
        f->Schaltfunktion = 1;
        f->SkalWert4mA = 2;
        f->SkalWert20mA = 12.5f;
        f->IfError = 1;
        f->Baudrate = 3;
        f->Datenbits = 7;
        f->Parity = 1;
        f->Stopbits = 1;
        f->GeberNr = "00AB";
        f->Momentanwert = 1;
        f->SyncTime = 1;
        f->MessMode = c.modulTyp == 8 ? 14 : 9;
        f->ModbusAdr = 12;
        f->Wasserdichte = 1010;
        f->Gravitation = 9.8f;
        TTreeNode* n = t.add(std::move(f));
        const std::vector<P> before = CaptureWriteParams(*n->Data());
        t.showAndLeave(n);
        EXPECT_EQ(CaptureWriteParams(*n->Data()), before);
        ASSERT_TRUE(t.writeAndReadBack());
        TZelCardFunc* back = cardOf(t.module(0));
        ASSERT_TRUE(back);
        EXPECT_EQ(CaptureWriteParams(*back), before);
        // Only the serial card writes its sensor number. The other cards read back with the
        // default "0001".
        EXPECT_EQ(back->GeberNr, c.modulTyp == 2 ? "00AB" : "0001");
        // Clone fills CloneObj, which must write the same parameters and keep the same text.
        back->Clone();
        ASSERT_TRUE(back->CloneObj);
        EXPECT_EQ(CaptureWriteParams(*back->CloneObj), before);
        EXPECT_EQ(back->CloneObj->TypText, back->TypText);
    }
}

TEST(ZelCard, CurrentOutputSeparatesEqualScalesAndPrintsFourMilliampsFirst)
{
    MeasurementTree t("02800");
    LanguageOffset = 10000;
    TTreeNode* n = t.add(TZelCardFunc::CreateExt(4, 0));
    t.select(n);
    // Equal scale values for 4 mA and 20 mA are moved apart on leaving: 20 mA becomes 6 while 4 mA
    // keeps 5.
    t.ctl<QLineEdit>("EditOutI4mA")->setText("5");
    t.ctl<QLineEdit>("EditOutI20mA")->setText("5");
    t.leave();
    const std::vector<P> params = CaptureWriteParams(*n->Data());
    const QByteArray s = FindCapturedParam(params, 5)->Value.toString();
    TZelCardFields back;
    back.ModulTyp = 4;
    UnpackZelCardParams(s, back);
    EXPECT_EQ(back.SkalWert4mA, 5.0f);
    EXPECT_EQ(back.SkalWert20mA, 6.0f);
    // The printout lists 4 mA before 20 mA, each with its value from column 50.
    const QList<QByteArray> lines = n->Data()->XMLPrintParams({}).split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[1].trimmed().startsWith(LangBytes(5739))) << lines[1].constData();
    EXPECT_TRUE(lines[2].startsWith("     4mA:")) << lines[2].constData();
    EXPECT_EQ(lines[2].mid(50).trimmed(), "5");
    EXPECT_TRUE(lines[3].startsWith("    20mA:")) << lines[3].constData();
    EXPECT_EQ(lines[3].mid(50).trimmed(), "6");
}

TEST(ZelCard, OutputPagesByUse)
{
    MeasurementTree t("02800");
    TTreeNode* status = t.add(TZelCardFunc::CreateExt(4, 1));
    cardOf(status)->CardTypInOut = 0;
    t.select(status);
    EXPECT_EQ(itemsOf(t.ctl<QComboBox>("CmbBoxOutSwitchStatusKlemme")).size(), 12);
    EXPECT_TRUE(t.ctl<QLabel>("LblOutSwitchStatusKlemme")->text().endsWith("   ( 100 mA )"));
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxOutSwitchStatusFunction")->isHidden());
    // The status page shows the lag time as 1, and leaving stores that 1 in place of the card's
    // default.
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditOutSwitchStatusLagTime")->value(), 1);
    EXPECT_TRUE(t.ctl<QGroupBox>("GrpBoxOutSwitchStatus")->title().endsWith("Monitoring "));
    t.leave();
    EXPECT_EQ(cardOf(status)->StabilLagTime, 1);
    EXPECT_EQ(cardOf(status)->HelpCtx, 311);
    EXPECT_EQ(status->Text(), LangBytes(5963) + " Monitoring [G 1-2]");

    TTreeNode* current = t.add(TZelCardFunc::CreateExt(4, 0));
    // Klemme 5 selects "X", the sixth entry of S to X.
    cardOf(current)->Klemme = 5;
    t.select(current);
    EXPECT_EQ(itemsOf(t.ctl<QComboBox>("CmbBoxOutIKlemme")), QStringList({"S", "T", "U", "V", "W", "X"}));
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxOutIKlemme")->currentText(), "X");
    EXPECT_TRUE(t.ctl<QSpinBox>("SpinEditOutILagTime")->isHidden());
    auto* box = t.ctl<QGroupBox>("GrpBoxOutI420mA");
    // The group box height follows the position of the error label, with 25 pixels added below it.
    EXPECT_EQ(box->height(), t.ctl<QLabel>("LblOutIIfError")->y() + 25);
    t.leave();
    EXPECT_EQ(current->Text(), LangBytes(5900) + " [X]");
}

TEST(ZelCard, SerialTemplateKeepsTheInstantaneousValue)
{
    MeasurementTree t("027");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    auto f = TZelCardFunc::CreateExt(2, 0);
    f->Momentanwert = 1;
    f->Baudrate = 4;
    QByteArray text = BuildTemplateText(tf, "Zelvane", {f.get()});
    EXPECT_TRUE(text.contains("<SerialInput ")) << text.constData();
    // droppedCard builds the card through the drop path, so the element's type numbers alone have
    // to choose a serial card.
    std::unique_ptr<TZelCardFunc> back = droppedCard(tf, text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ModulTyp, 2);
    EXPECT_EQ(back->Momentanwert, 1);
    EXPECT_EQ(back->Baudrate, 4);
    // A sensor number of another length is brought to four characters.
    back = droppedCard(
        tf, text.replace("sensorId=\"0001\"", "sensorId=\"ab\"").replace("baudrate=\"4\"", "baudrate=\"9\""));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GeberNr, "00AB");
    EXPECT_EQ(back->Baudrate, 6);
    TemplateFuncObj = nullptr;
}

TEST(ZelCard, OutputTemplatesNameTheirElements)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    auto status = TZelCardFunc::CreateExt(4, 1);
    status->CardTypInOut = 0;
    status->StabilLagTime = 4;
    status->Schaltfunktion = 1;
    const QByteArray text = BuildTemplateText(tf, "Korvo", {status.get()});
    // The status output element carries terminal, card type, switch function, delay and
    // CardTypInOut.
    EXPECT_TRUE(text.contains("<DigitalStatusOutput terminalId=\"0\" cardType=\"4\" on=\"1\" delay=\"4\" "
                              "ioType=\"0\" />"))
        << text.constData();
    std::unique_ptr<TZelCardFunc> back = droppedCard(tf, text);
    TemplateFuncObj = nullptr;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ModulSubTyp, 1);
    EXPECT_EQ(back->CardTypInOut, 0);
    EXPECT_EQ(back->StabilLagTime, 4);
    EXPECT_EQ(back->Schaltfunktion, 1);
    EXPECT_EQ(TZelCardFunc::CreateExt(6, 0)->TemplateModuleType2(), 6);
}

TEST(ZelCard, ButtonsMakeTheirCards)
{
    // No tree is used here, so the family flags and block creators are set up directly.
    SetFamilyFlagsFromSelDeviceNo("02800");
    RegisterMeasurementTestCreators();
    auto w = std::make_unique<TFrmLPBase>();
    const struct
    {
        const char* button;
        int modulTyp;
        int subTyp;
        int inOut;
    } cases[] = {{"ToolButtonZelAnalog", 1, 0, 1},           {"ToolButtonZelAnalogGalv", 3, 0, 1},
                 {"ToolButtonZelSerialRS232", 2, 0, 1},      {"ToolButtonZelBaroRS485", 8, 0, 1},
                 {"ToolButtonOutStatus", 4, 1, 1},           {"ToolButtonMonitoringOutStatus", 4, 1, 0},
                 {"ToolButtonMonitoringOutI420mA", 4, 0, 0}, {"ToolButtonOutI420mA", 4, 0, 1}};
    for (const auto& c : cases) {
        // The block is handed to owned before ASSERT_TRUE can return, so it is freed on every
        // path.
        auto* f = dynamic_cast<TZelCardFunc*>(w->CreateBlockForDrop(c.button, 0, 0).release());
        std::unique_ptr<TZelCardFunc> owned(f);
        ASSERT_TRUE(f) << c.button;
        EXPECT_EQ(f->ModulTyp, c.modulTyp) << c.button;
        EXPECT_EQ(f->ModulSubTyp, c.subTyp) << c.button;
        EXPECT_EQ(f->CardTypInOut, c.inOut) << c.button;
    }
}

// ---- the analog page ----

TEST(ZelAnalogPage, RangesOutsideServiceMode)
{
    MeasurementTree t("027");
    ServiceMode = false;
    TTreeNode* n = t.add(TZelCardFunc::CreateExt(1, 0));
    t.select(n);
    auto* ranges = t.ctl<QComboBox>("CmbBoxZelAnalogMessMode");
    // Outside service mode, 10 ranges are listed. A stored range beyond them, 12 below, makes the
    // list grow to 13 so it can be shown.
    EXPECT_EQ(ranges->count(), 10);
    EXPECT_EQ(ranges->currentText(), "U 0-10V");
    EXPECT_EQ(itemsOf(t.ctl<QComboBox>("CmbBoxZelAnalogKlemme")), QStringList({"C", "D", "E", "F"}));
    EXPECT_TRUE(t.ctl<QPushButton>("ButZelAnalogServiceModeChange")->isHidden());
    t.leave();
    cardOf(n)->MessMode = 12;
    t.select(n);
    // Selecting again reuses the same combo box object.
    EXPECT_EQ(ranges = t.ctl<QComboBox>("CmbBoxZelAnalogMessMode"), ranges);
    EXPECT_EQ(ranges->count(), 13);
    EXPECT_EQ(ranges->currentText(), "Temp. int.");
    t.ctl<QSpinBox>("SpinEditZelAnalogLagTime")->setValue(4);
    t.ctl<QComboBox>("CmbBoxZelAnalogKlemme")->setCurrentIndex(2);
    t.leave();
    // The lag spin value 4 is stored as 40. Terminal index 2 is "E", which is why the caption
    // shows "[E]".
    EXPECT_EQ(cardOf(n)->StabilLagTime, 40);
    EXPECT_EQ(n->Text(), "[E]  U/I/Pt100/... :  Temp. int.");
    // A range beyond the list keeps its value.
    cardOf(n)->MessMode = 20;
    t.showAndLeave(n);
    EXPECT_EQ(cardOf(n)->MessMode, 20);
}

TEST(ZelAnalogPage, ServiceSwitchTurnsThePlainCardIntoTheIsolatedOne)
{
    MeasurementTree t("02800");
    ServiceMode = true;
    TTreeNode* n = t.add(TZelCardFunc::CreateExt(1, 0));
    t.select(n);
    auto* button = t.ctl<QPushButton>("ButZelAnalogServiceModeChange");
    EXPECT_FALSE(button->isHidden());
    // The click changes ModulTyp from 1 to 3 at once and updates the text, help context, group
    // title and caption without leaving the page.
    button->click();
    EXPECT_EQ(cardOf(n)->ModulTyp, 3);
    EXPECT_EQ(cardOf(n)->TypText, "U/I/Pt100/...galv.");
    EXPECT_EQ(cardOf(n)->HelpCtx, 305);
    EXPECT_EQ(t.ctl<QGroupBox>("GrpBoxZelAnalog")->title(), " U/I/Pt100/...galv. ");
    EXPECT_EQ(n->Text(), "[G]  U/I/Pt100/...galv. :  U 0-10V");
    // ServiceMode is global and is switched off again for the tests that follow.
    ServiceMode = false;
}

// ---- the serial page ----

TEST(ZelSerialPage, OmbrelPreset)
{
    MeasurementTree t("02801");
    TTreeNode* n = t.add(TZelCardFunc::CreateExt(2, 0));
    cardOf(n)->StabilLagTime = 50;
    t.select(n);
    auto* preset = t.ctl<QComboBox>("CmbBoxZelSerialPreset");
    EXPECT_EQ(preset->currentIndex(), -1);
    // The preset at index 2 sets baud 4, 7 data bits, parity 0, 1 stop bit and Momentanwert 1. The
    // lag time of 50 is left alone.
    preset->setCurrentIndex(2);
    static_cast<TFrameZelSerialRS232*>(t.page())->CmbBoxZelSerialPresetChange(preset);
    t.leave();
    TZelCardFunc* f = cardOf(n);
    EXPECT_EQ(f->Baudrate, 4);
    EXPECT_EQ(f->Datenbits, 7);
    EXPECT_EQ(f->Parity, 0);
    EXPECT_EQ(f->Stopbits, 1);
    EXPECT_EQ(f->Momentanwert, 1);
    EXPECT_EQ(f->StabilLagTime, 50);
    // The caption lists the terminals, then the sensor number after a semicolon.
    EXPECT_EQ(n->Text(), "[G-H;0001]  Serial RS232");
}

TEST(ZelSerialPage, SensorNumberRule)
{
    const struct
    {
        const char* typed;
        const char* stored;
    } cases[] = {{"ab", "00AB"}, {"12345", "1234"}, {"0000", "0001"}, {"..", "0001"}, {"a-_(", "A-_("}};
    for (const auto& c : cases) {
        MeasurementTree t("027");
        TTreeNode* n = t.add(TZelCardFunc::CreateExt(2, 0));
        t.select(n);
        t.ctl<QLineEdit>("EditZelSerialGeberNr")->setText(c.typed);
        n->Data()->ReDispParams();
        EXPECT_EQ(t.ctl<QLineEdit>("EditZelSerialGeberNr")->text(), c.stored);
        EXPECT_EQ(cardOf(n)->GeberNr, c.stored) << c.typed;
        t.leave();
        // On family 027 the new serial card's terminals read "C-D".
        EXPECT_EQ(t.quickCaption(n), QByteArray("[C-D;") + c.stored + "]  Serial RS232");
    }
}

TEST(ZelSerialPage, TimeOutFactorOnlyInServiceModeOnKorvo)
{
    // The time-out factor is shown only on family 02800 with ServiceMode on.
    for (const auto& [family, service, shown] :
         {std::tuple{"027", true, false}, std::tuple{"02800", false, false},
          std::tuple{"02800", true, true}}) {
        MeasurementTree t(family);
        ServiceMode = service;
        TTreeNode* n = t.add(TZelCardFunc::CreateExt(2, 0));
        t.select(n);
        EXPECT_EQ(!t.ctl<QComboBox>("CmbBoxOP1KomTiming")->isHidden(), shown) << family << service;
        EXPECT_EQ(!t.ctl<QLabel>("LblOP1KomTiming")->isHidden(), shown) << family << service;
        t.leave();
        ServiceMode = false;
    }
}

TEST(ZelSerialPage, DataBitsOutsideTheListAreKept)
{
    MeasurementTree t("027");
    TTreeNode* n = t.add(TZelCardFunc::CreateExt(2, 0));
    // Six data bits are not in the list, so nothing is shown, and leaving must keep 6.
    cardOf(n)->Datenbits = 6;
    t.showAndLeave(n);
    EXPECT_EQ(cardOf(n)->Datenbits, 6);
}

// ---- the baro page ----

class ZelBaroPage : public testing::Test
{
protected:
    void SetUp() override
    {
        LanguageOffset = 10000;
        ServiceMode = false;
    }
    // ServiceMode is reset even after a failed test, so later tests see it off.
    void TearDown() override { ServiceMode = false; }

    // Adds a barometric card with the given MessMode to the shared tree and returns its node.
    TTreeNode* addBaro(int messMode)
    {
        auto f = TZelCardFunc::CreateExt(8, 0);
        f->MessMode = messMode;
        return t.add(std::move(f));
    }
    TFrameZelBaroRS485* page() { return static_cast<TFrameZelBaroRS485*>(t.page()); }
    // The channel block of the fixture tree, whose unit and decimals the baro page may change.
    TKanalFunc* channel() { return dynamic_cast<TKanalFunc*>(t.channel->Data()); }

    // The tree member is built in the fixture's constructor, before SetUp runs.
    MeasurementTree t{"02800"};
};

TEST_F(ZelBaroPage, RawEntriesOnlyForRawQuantities)
{
    TTreeNode* n = addBaro(9);
    t.select(n);
    auto* list = t.ctl<QComboBox>("CmbBoxZelBaroRS485MessMode");
    // MessMode 9 has a named entry, index 5 in a list of 8. MessMode 10 has none, so the list
    // grows to 22 with the raw entries and selects its own.
    EXPECT_EQ(list->count(), 8);
    EXPECT_EQ(list->currentIndex(), 5);
    EXPECT_EQ(list->currentText(), "Water pressure abs. (Serie 46 X) RS485");
    EXPECT_EQ(list->itemText(4), "Water level (calculated) (Serie 36 X W) RS485");
    EXPECT_EQ(list->itemText(7), "Water level (calculated) (Serie 46 X) RS485");
    t.leave();
    cardOf(n)->MessMode = 10;
    t.select(n);
    list = t.ctl<QComboBox>("CmbBoxZelBaroRS485MessMode");
    EXPECT_EQ(list->count(), 22);
    EXPECT_EQ(list->currentText(), "10: RS485 Sonde P2");
    EXPECT_TRUE(t.ctl<QSpinBox>("SpinEditZelBaroRS485ModBusAdr")->isEnabled());
    // For MessMode 10 the Modbus address can be edited and the pressure unit cannot.
    EXPECT_FALSE(t.ctl<QComboBox>("CmbBoxZelBaroRS485BaroDimension")->isEnabled());
    t.leave();
    EXPECT_EQ(cardOf(n)->MessMode, 10);
    EXPECT_EQ(n->Text(), "[G-H]  Baro / RS485 :  10: RS485 Sonde P2");
    // A quantity outside the mapping keeps its value.
    cardOf(n)->MessMode = 25;
    t.showAndLeave(n);
    EXPECT_EQ(cardOf(n)->MessMode, 25);
}

TEST_F(ZelBaroPage, IndexAndMessModeMapping)
{
    // Index to MessMode and back gives the same index, except for the raw indices 11, 13 and 16.
    // Their modes come back as the named entries 5, 6 and 7.
    for (int i = 0; i < 22; ++i) {
        const int m = ZelBaroMessModeOfIndex(i);
        const int shown = ZelBaroIndexOfMessMode(m);
        // 9, 11 and 14 show on their named entries, never on the raw ones.
        EXPECT_EQ(shown, i == 11 ? 5 : i == 13 ? 6 : i == 16 ? 7 : i) << i;
    }
    // MessMode 0 and 20 have no entry at all.
    EXPECT_EQ(ZelBaroIndexOfMessMode(0), -1);
    EXPECT_EQ(ZelBaroIndexOfMessMode(20), -1);
}

TEST_F(ZelBaroPage, CalculatedLevelOffersUnitAndDecimalsToTheChannel)
{
    channel()->Dimension = "bar";
    channel()->Nachkommas = 3;
    TTreeNode* n = addBaro(1);
    cardOf(n)->DimensionDruck = 1;
    t.select(n);
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxZelBaroRS485BaroDimension")->isEnabled());
    EXPECT_FALSE(t.ctl<QLineEdit>("EditZelBaroRS485Wasserdichte")->isEnabled());
    auto* list = t.ctl<QComboBox>("CmbBoxZelBaroRS485MessMode");
    // Index 4 is the calculated level. The handler asks whether to give the channel the unit "m"
    // with 2 decimals, and the queued Yes applies both.
    list->setCurrentIndex(4);
    // While it exists, this object records each message in Messages and answers from
    // MessageAnswers in order.
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrYes);
    page()->CmbBoxZelBaroRS485MessModeChange(list);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, " Baro / RS485 : " + LangTextSubst2(6447, "m", "2"));
    EXPECT_EQ(channel()->Dimension, "m");
    EXPECT_EQ(channel()->Nachkommas, 2);
    for (const char* name : {"EditZelBaroRS485Wasserdichte", "EditZelBaroRS485Gravitation"})
        EXPECT_TRUE(t.ctl<QLineEdit>(name)->isEnabled()) << name;
    EXPECT_TRUE(t.ctl<QPushButton>("ButZelBaroRS485CalcGravitation")->isEnabled());
    EXPECT_TRUE(t.ctl<QSpinBox>("SpinEditZelBaroRS485ModBusAdr")->isEnabled());
    EXPECT_FALSE(t.ctl<QComboBox>("CmbBoxZelBaroRS485BaroDimension")->isEnabled());
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxZelBaroRS485BaroDimension")->currentText(), "bar");
    // The channel already has them: no question.
    page()->CmbBoxZelBaroRS485MessModeChange(list);
    EXPECT_EQ(dialogs.Messages.size(), 1);
    // No keeps the channel as it is.
    list->setCurrentIndex(1);
    dialogs.MessageAnswers.enqueue(mrNo);
    page()->CmbBoxZelBaroRS485MessModeChange(list);
    EXPECT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(channel()->Dimension, "m");
    t.leave();
    EXPECT_EQ(cardOf(n)->MessMode, 2);
    EXPECT_EQ(cardOf(n)->DimensionDruck, 0);
}

TEST_F(ZelBaroPage, DensityAndGravityLimits)
{
    const struct
    {
        const char* density;
        const char* gravity;
        float storedDensity;
        float storedGravity;
    } cases[] = {{"3000", "10", 2000, 9.9f},
                 {"100", "9", 500, 9.7f},
                 {"abc", "x", 1000, 9.81f},
                 {"1234.4", "9.8", 1234.4f, 9.8f}};
    for (const auto& c : cases) {
        // Each case adds another card to the same tree and checks that card only.
        TTreeNode* n = addBaro(5);
        t.select(n);
        t.ctl<QLineEdit>("EditZelBaroRS485Wasserdichte")->setText(c.density);
        t.ctl<QLineEdit>("EditZelBaroRS485Gravitation")->setText(c.gravity);
        t.leave();
        EXPECT_FLOAT_EQ(cardOf(n)->Wasserdichte, c.storedDensity) << c.density;
        EXPECT_FLOAT_EQ(cardOf(n)->Gravitation, c.storedGravity) << c.gravity;
    }
}

// exec sets Gravitation to the given value and accepts only when that value is positive.
class FixedGravity : public TFrmRUVGFormel
{
public:
    FixedGravity(QWidget* owner, float g) : TFrmRUVGFormel(owner), g_(g) {}
    int exec() override
    {
        Gravitation = g_;
        return g_ > 0 ? Accepted : Rejected;
    }

private:
    float g_;
};

TEST_F(ZelBaroPage, GravityCalculator)
{
    TTreeNode* n = addBaro(5);
    t.select(n);
    auto* edit = t.ctl<QLineEdit>("EditZelBaroRS485Gravitation");
    EXPECT_EQ(edit->text(), "9.81");
    // CreateFrmRUVGFormel makes the calculator dialog. A rejected dialog leaves the field at 9.81.
    CreateFrmRUVGFormel = [](QWidget* owner) { return new FixedGravity(owner, -1); };
    t.ctl<QPushButton>("ButZelBaroRS485CalcGravitation")->click();
    EXPECT_EQ(edit->text(), "9.81");
    CreateFrmRUVGFormel = [](QWidget* owner) { return new FixedGravity(owner, 9.80665f); };
    t.ctl<QPushButton>("ButZelBaroRS485CalcGravitation")->click();
    // The accepted 9.80665 is shown rounded to three decimals, and that text is what leaving
    // stores.
    EXPECT_EQ(edit->text(), "9.807");
    t.leave();
    EXPECT_FLOAT_EQ(cardOf(n)->Gravitation, 9.807f);
}

TEST_F(ZelBaroPage, PrintoutLinesByQuantity)
{
    auto f = TZelCardFunc::CreateExt(8, 0);
    f->MessMode = 14;
    // MessMode 14 prints texts 6441 and 6508 and no line labelled with text 5157. MessMode 1
    // prints the reverse.
    QByteArray s = f->XMLPrintParams({});
    EXPECT_TRUE(s.contains(LangBytes(6441))) << s.constData();
    EXPECT_TRUE(s.contains(LangBytes(6508)));
    EXPECT_FALSE(s.contains(LangBytes(5157) + ":"));
    EXPECT_TRUE(s.contains("Water level (calculated) (Serie 46 X) RS485"));
    f->MessMode = 1;
    s = f->XMLPrintParams({});
    EXPECT_FALSE(s.contains(LangBytes(6441)));
    EXPECT_TRUE(s.contains(LangBytes(5157)));
}

} // namespace
