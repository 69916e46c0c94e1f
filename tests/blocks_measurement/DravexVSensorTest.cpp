// The path velocity sensor: what each family stores, the limits of leaving
// the page, the Doppler settings it carries without a control, the fixed
// terminal pair of the Korvo loggers, captions, printout and template.
#include "MeasurementTestTree.h"
#include "blocks/measurement/DravexVSensorFunc.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Casts the node's block to the velocity-sensor type, or gives null for any other block.
TDravexVSensorFunc* sensorOf(TTreeNode* n)
{
    return dynamic_cast<TDravexVSensorFunc*>(n->Data());
}

TEST(DravexVSensor, NewBlockStoresItsDefaultsAndTheKorvoInstantaneousValue)
{
    // Parameter 3 is the path length (20), 4 the angle (45) and 7 the minimum signal level (50).
    // These defaults return when those fields are left unreadable in the next test.
    const std::vector<P> common = {U16(2, 0),       Single(3, 20.0f), Single(4, 45.0f), Single(5, 0.0f),
                                   Single(6, 0.0f), U16(7, 50),       U16(8, 0),        U16(9, 50),
                                   U16(10, 1),      U16(11, 0),       U16(12, 0),       U16(13, 0),
                                   U16(14, 0),      U16(15, 0),       U16(16, 2),       U16(17, 1)};
    // Families 025 and 0252 use picture 9 and write parameters 2 to 17. Family 02800 uses picture
    // 29 and adds parameter 18, the instantaneous value, at 1.
    for (const auto& [family, image, korvo] :
         {std::tuple{"025", 9, false}, std::tuple{"0252", 9, false}, std::tuple{"02800", 29, true}}) {
        MeasurementTree t(family);
        TTreeNode* n = t.addNew(TypDravexVSensor);
        ASSERT_TRUE(sensorOf(n)) << family;
        EXPECT_EQ(sensorOf(n)->ImageNr, image) << family;
        std::vector<P> expected = common;
        if (korvo)
            expected.push_back(U16(18, 1));
        EXPECT_EQ(CaptureWriteParams(*n->Data()), expected) << family;
    }
}

TEST(DravexVSensor, LeavingThePageLimitsTheEntries)
{
    const struct
    {
        const char* length;
        const char* angle;
        const char* start;
        const char* stop;
        const char* signal;
        float lengthExpected;
        float angleExpected;
        float startExpected;
        float stopExpected;
        int signalExpected;
    } cases[] = {
        {"1", "0", "0.5", "0.8", "-5", 2.0f, 1.0f, 0.5f, 0.5f, 0},
        {"2000", "90", "", "", "150", 1600.0f, 89.0f, 1.0f, 1.0f, 120},
        {"", "", "2", "0.25", "abc", 20.0f, 45.0f, 2.0f, 0.25f, 50},
        {"123.4567", "33.33", "-1", "x", "77", 123.4567f, 33.33f, -1.0f, -1.0f, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.angle << " " << c.start << " " << c.stop);
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypDravexVSensor);
        t.select(n);
        t.ctl<QLineEdit>("EditDravexVPathLength")->setText(c.length);
        t.ctl<QLineEdit>("EditDravexVPathAngle")->setText(c.angle);
        t.ctl<QLineEdit>("EditDravexVMinPglStart")->setText(c.start);
        t.ctl<QLineEdit>("EditDravexVMinPglStop")->setText(c.stop);
        t.ctl<QLineEdit>("EditDravexVMinSignalLevel")->setText(c.signal);
        n->Data()->ReDispParams();
        const TDravexVSensorFunc* f = sensorOf(n);
        EXPECT_EQ(f->PfadLaenge, c.lengthExpected);
        EXPECT_EQ(f->Winkel, c.angleExpected);
        EXPECT_EQ(f->MinPegelStart, c.startExpected);
        EXPECT_EQ(f->MinPegelStop, c.stopExpected);
        EXPECT_EQ(f->MinSignalPegel, c.signalExpected);
        // The page shows what was stored, in the printout's formats.
        EXPECT_EQ(t.ctl<QLineEdit>("EditDravexVPathLength")->text(),
                  QString::fromLatin1(FloatToStrDec(3, c.lengthExpected)));
        EXPECT_EQ(t.ctl<QLineEdit>("EditDravexVPathAngle")->text(),
                  QString::fromLatin1(FloatToStrDec(1, c.angleExpected)));
        EXPECT_EQ(t.ctl<QLineEdit>("EditDravexVMinSignalLevel")->text(), QString::number(c.signalExpected));
        t.leave();
    }
}

TEST(DravexVSensor, DopplerSettingsAreCarriedAndPrinted)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypDravexVSensor);
    // A new block's printout has no Doppler section.
    const QByteArray plain = n->Data()->XMLPrintParams({});
    EXPECT_FALSE(plain.contains("Doppler")) << plain.constData();

    // Parameters 8, 9 and 15 have no control on the page, so showing and leaving the page must
    // write them back unchanged.
    ReadBackParams({U16(8, 1), U16(9, 61), U16(15, 9)}, *n->Data());
    t.showAndLeave(n);
    const std::vector<P> written = CaptureWriteParams(*n->Data());
    for (const P& p : {U16(8, 1), U16(9, 61), U16(15, 9)})
        EXPECT_NE(std::find(written.begin(), written.end(), p), written.end()) << p.ParamNr;
    const QByteArray print = n->Data()->XMLPrintParams({});
    EXPECT_TRUE(print.contains("Doppler measurement mode")) << print.constData();
    EXPECT_TRUE(print.contains("61")) << print.constData();
    // The Doppler terminal shows in the caption's list.
    EXPECT_EQ(n->Text(), "[A,V01]  Dravex Velocity sensor  [V09]");
}

TEST(DravexVSensor, CaptionsAndTerminalByFamily)
{
    // On family 025 the caption letter follows the terminal (0 is A, 8 is J). The 028 families
    // always show C 1-2. The closing list holds the flow and signal terminals, and any that are 0
    // are left out.
    const struct
    {
        const char* family;
        int klemme;
        int flowV;
        int signal;
        const char* caption;
    } cases[] = {
        {"025", 0, 2, 0, "[A,V01]  Dravex Velocity sensor  [V02]"},
        {"025", 8, 0, 5, "[J,V01]  Dravex Velocity sensor  [V05]"},
        {"02800", 0, 0, 0, "[C 1-2,V01] Dravex Velocity sensor  []"},
        {"02801", 3, 2, 4, "[C 1-2,V01] Dravex Velocity sensor  [V02,V04]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        MeasurementTree t(c.family);
        LanguageOffset = 10000;
        TTreeNode* n = t.addNew(TypDravexVSensor);
        TDravexVSensorFunc* f = sensorOf(n);
        f->Klemme = c.klemme;
        f->VirtKlemmeNrFlowV = c.flowV;
        f->VirtKlemmeNrSignalLevel = c.signal;
        EXPECT_EQ(t.quickCaption(n), c.caption);
        EXPECT_EQ(t.quickCaption(n), c.caption);
        t.select(n);
        // Families whose number starts with "028" hide the terminal list and show the fixed pair
        // label in its place, at the same x.
        const bool korvo = QByteArray(c.family).startsWith("028");
        auto* list = t.ctl<QComboBox>("CmbBoxDravexVKlemme");
        auto* pair = t.ctl<QLabel>("LblDravexVKlemmeDL1k");
        EXPECT_EQ(list->isHidden(), korvo);
        EXPECT_EQ(pair->isHidden(), !korvo);
        EXPECT_EQ(pair->text(), "C 1-2");
        if (korvo) {
            EXPECT_EQ(pair->x(), list->x());
        }
        auto* mom = t.ctl<QCheckBox>("ChkBoxSsMomWert");
        EXPECT_EQ(mom->isHidden(), !korvo);
        EXPECT_TRUE(mom->text().endsWith(" (Dravex)"));
        // Ticking the box stores 0 in Momentanwert. On the other families the box is hidden and
        // the value stays 1.
        if (korvo)
            mom->setChecked(true);
        t.leave();
        EXPECT_EQ(n->Text(), c.caption);
        EXPECT_EQ(f->Klemme, c.klemme);
        EXPECT_EQ(f->Momentanwert, korvo ? 0 : 1);
        const QByteArray print = f->XMLPrintParams({});
        // The printout names the fixed pair and the instantaneous value only on the 028 families,
        // and the terminal block otherwise.
        EXPECT_TRUE(print.contains(korvo ? "C 1-2" : "Terminal block")) << print.constData();
        EXPECT_EQ(print.contains("Instantaneous value"), korvo) << print.constData();
    }
}

// Lists that show no line (numbers beyond the family's lists) keep their fields.
TEST(DravexVSensor, NumbersBeyondTheListsAreKept)
{
    // On family 027, sensor and terminal numbers 40 to 42 match no list line, so the lists show
    // nothing and leaving the page keeps the stored numbers.
    MeasurementTree t("027");
    TTreeNode* n = t.addNew(TypDravexVSensor);
    TDravexVSensorFunc* f = sensorOf(n);
    f->VirtSsNrPegel = 40;
    f->VirtKlemmeNrFlowV = 41;
    f->VirtKlemmeNrSignalLevel = 42;
    t.select(n);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxDravexVVirtSsPegel")->currentIndex(), -1);
    t.leave();
    EXPECT_EQ(f->VirtSsNrPegel, 40);
    EXPECT_EQ(f->VirtKlemmeNrFlowV, 41);
    EXPECT_EQ(f->VirtKlemmeNrSignalLevel, 42);
}

TEST(DravexVSensor, InterfaceTexts)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TDravexVSensorFunc f;
    f.Klemme = 2;
    f.VirtSsNrPegel = 3;
    f.VirtKlemmeNrFlowV = 4;
    f.VirtKlemmeNrSignalLevel = 12;
    // Each text is prefixed with its two-digit number, or "--" when the number is 0, as it is for
    // the TAbs and TDiff defaults. Terminal 2 shows as C.
    f.SetInterfaceInfo();
    EXPECT_EQ(f.InputInfo[1], "C Terminal block");
    EXPECT_EQ(f.InputInfo[2], "03Virtual Sensor Water level");
    EXPECT_EQ(f.OutputInfo[1], "04Flow velocity");
    EXPECT_EQ(f.OutputInfo[2], "--t absolute (mean) [10\xb5s]");
    EXPECT_EQ(f.OutputInfo[3], "--t difference [100ns]");
    EXPECT_EQ(f.OutputInfo[4], "12Signal level [dB]");
}

TEST(DravexVSensor, TemplateNumbersItsAttributesApartFromTheParameters)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TDravexVSensorFunc f;
    f.Klemme = 3;
    f.PfadNummer = 4;
    f.PfadLaenge = 120.5f;
    f.Winkel = 30.0f;
    f.MinPegelStart = 0.75f;
    f.MinPegelStop = 0.5f;
    f.MinSignalPegel = 60;
    f.AnzHoldIfError = 5;
    f.VirtSsNrPegel = 6;
    f.VirtKlemmeNrFlowV = 7;
    f.VirtKlemmeNrTAbs = 8;
    f.VirtKlemmeNrTDiff = 9;
    f.VirtKlemmeNrSignalLevel = 10;
    f.Momentanwert = 0;
    const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {&f});
    // Momentanwert 0 is written as instValue="true". The attribute order is not the parameter
    // order: the terminal is left out, and holdOnError and pathNumber come last.
    EXPECT_TRUE(
        text.contains("<DravexVSensor pathLength=\"120.5\" pathAngle=\"30.0\" minWaterLevelStart=\"0.75\" "
                      "minWaterLevelStop=\"0.5\" minWaterLevelSignal=\"60\" virtualSensorWaterLevel=\"6\" "
                      "virtualTerminalFlowVelocity=\"7\" virtualTerminalTabs=\"8\" "
                      "virtualTerminalTdiff=\"9\" virtualTerminalSignalLevel=\"10\" holdOnError=\"5\" "
                      "pathNumber=\"4\" instValue=\"true\" />"))
        << text.constData();
    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    auto* back = dynamic_cast<TDravexVSensorFunc*>(block.get());
    ASSERT_TRUE(back);
    // The terminal is not part of the template.
    EXPECT_EQ(back->Klemme, 0);
    // The terminal is copied over by hand so that the parameter comparison covers only what the
    // template carries.
    back->Klemme = f.Klemme;
    EXPECT_EQ(CaptureWriteParams(*back), CaptureWriteParams(f));

    // Without the instantaneous value a new block keeps its 1.
    f.Momentanwert = 1;
    const QByteArray off = BuildTemplateText(tf, "Korvo 1000", {&f});
    std::unique_ptr<TFuncObj> offBlock = ReadTemplateBlock(tf, off);
    TemplateFuncObj = nullptr;
    ASSERT_TRUE(dynamic_cast<TDravexVSensorFunc*>(offBlock.get()));
    EXPECT_EQ(dynamic_cast<TDravexVSensorFunc*>(offBlock.get())->Momentanwert, 1);
}

TEST(DravexVSensor, PagesAndFileRoundTripOnBrixomatAndKorvo)
{
    for (const char* family : {"025", "02800"}) {
        MeasurementTree t(family);
        std::vector<std::unique_ptr<TFuncObj>> blocks;
        blocks.push_back(CreateFuncObj(TypDravexVSensor, false, 1));
        // The values stay inside the limits of leaving the page: length 250.125, angle 60.5, and a
        // stop of 0.75 below a start of 1.25, so nothing is corrected. Every other parameter gets
        // ParamNr mod 10 plus 1, so parameter 7 gets 8.
        ExpectPagesAndFileRoundTrip(t, family, std::move(blocks), [](int, const P& p) {
            switch (p.ParamNr) {
            case 3:
                return ParamVariant::fromSingle(250.125f);
            case 4:
                return ParamVariant::fromSingle(60.5f);
            case 5:
                return ParamVariant::fromSingle(1.25f);
            case 6:
                return ParamVariant::fromSingle(0.75f);
            case 18: // the instantaneous value is 0 or 1
                return ParamVariant::fromInt32(0);
            default:
                return ParamVariant::fromInt32(int32_t(p.ParamNr) % 10 + 1);
            }
        });
        ExpectClonesStoreAlike({TypDravexVSensor});
    }
}

} // namespace
