// The smart-sensor protocol input: presets fill the page only, the picture
// follows the interface on both caption paths, the sensor number and device
// address are sanitised, and the hidden trials and pause are kept as read.
#include "MeasurementTestTree.h"
#include "blocks/measurement/FrameSsZavProt.h"
#include "blocks/measurement/SsZavProtFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

TSsZavProtFunc* zavOf(TTreeNode* n)
{
    return dynamic_cast<TSsZavProtFunc*>(n->Data());
}

TEST(ZavProt, PresetsFillThePageOnly)
{
    const struct
    {
        const char* preset;
        const char* baud;
        const char* dataBits;
        const char* stopBits;
        const char* geberNr;
        bool instantaneous;
    } cases[] = {
        {"Standard", "19200", "8", "1", "0001", true},
        {"OSKEL", "19200", "8", "1", "0001", false},
        {"Ombrel 4800Bd", "4800", "7", "2", "0001", true},
        {"QRT16", "4800", "7", "2", "0010", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypZavProt);
        ASSERT_TRUE(zavOf(n));
        // These values are set so the preset visibly replaces Parity, GeraetAdresse and
        // Momentanwert. Schnittstellentyp is set so the test can show the preset leaves it alone.
        zavOf(n)->Parity = 2;
        zavOf(n)->GeraetAdresse = "0042";
        zavOf(n)->Momentanwert = 1;
        zavOf(n)->Schnittstellentyp = 2;
        t.select(n);
        auto* preset = t.ctl<QComboBox>("CmbBoxSsOP1Preset");
        // Opening the page selects no preset, whatever the block holds.
        EXPECT_EQ(preset->currentIndex(), -1);
        preset->setCurrentText(c.preset);
        // The change handler is called directly, so the test does not depend on a signal reaching
        // it.
        dynamic_cast<TFrameSsZavProt*>(t.page())->CmbBoxSsOP1PresetChange(preset);
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsOP1Baudrate")->currentText(), c.baud);
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsOP1Datenbits")->currentText(), c.dataBits);
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsOP1Stopbits")->currentText(), c.stopBits);
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsOP1Parity")->currentText(), "None");
        EXPECT_EQ(t.ctl<QLineEdit>("EditSsOP1GeberNr")->text(), c.geberNr);
        // Every preset sets the device address field to "0000", whatever the block held (here
        // "0042").
        EXPECT_EQ(t.ctl<QLineEdit>("EditSsOP1GeraetAdresse")->text(), "0000");
        EXPECT_EQ(t.ctl<QCheckBox>("ChkBoxSsOP1MomWert")->isChecked(), c.instantaneous);
        EXPECT_EQ(zavOf(n)->Parity, 2) << "the block changes only when the page is left";
        t.leave();
        EXPECT_EQ(zavOf(n)->Parity, 0);
        // The baud rate is stored as a list index: 4800 becomes 2 and 19200 becomes 4.
        EXPECT_EQ(zavOf(n)->OPBaudrate, QByteArray(c.baud) == "4800" ? 2 : 4);
        // Momentanwert is stored inverted compared with the checkbox: checked gives 0 and
        // unchecked gives 1.
        EXPECT_EQ(zavOf(n)->Momentanwert, c.instantaneous ? 0 : 1);
        EXPECT_EQ(zavOf(n)->Schnittstellentyp, 2) << "the interface is no part of a preset";
    }
}

TEST(ZavProt, PictureFollowsTheInterface)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypZavProt);
    // A new block starts with picture 8.
    EXPECT_EQ(zavOf(n)->ImageNr, 8);
    t.select(n);
    auto* interface = t.ctl<QComboBox>("CmbBoxSsOP1Schnittstelle");
    interface->setCurrentText("RS485 (2-Point, fdx)");
    dynamic_cast<TFrameSsZavProt*>(t.page())->CmbBoxSsOP1SchnittstelleChange(interface);
    // The interface handler changes ImageNr at once, before the page is left.
    EXPECT_EQ(zavOf(n)->ImageNr, 11);
    t.leave();

    // Read from a file: the first quick refresh sets the picture.
    ReadBackParams({U16(3, 1)}, *n->Data());
    // Reading parameter 3 changes the interface but not the picture, which stays 11 until a
    // caption refresh.
    EXPECT_EQ(zavOf(n)->ImageNr, 11);
    EXPECT_EQ(t.quickCaption(n), "[A]  " + zavOf(n)->TypText);
    // quickCaption, like leaving the page, sets the picture from the interface that was read: 9
    // for interface value 1.
    EXPECT_EQ(zavOf(n)->ImageNr, 9);
}

TEST(ZavProt, SensorNumberAndAddressAreSanitised)
{
    // From the cases, the sensor number is upper-cased, loses dots and is cut or zero-padded to
    // four characters. "1.5" becomes "0015" and "ab-12x" becomes "AB-1". "0", and ".." once its
    // dots are gone, both end as "0001".
    const struct
    {
        const char* geberIn;
        const char* geberOut;
        const char* addressIn;
        const char* addressOut;
    } cases[] = {
        {"0", "0001", "0", "0000"},
        {"ab-12x", "AB-1", "x.y", "00XY"},
        {"1.5", "0015", "", "0001"},
        {"..", "0001", "0000", "0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geberIn);
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypZavProt);
        t.select(n);
        t.ctl<QLineEdit>("EditSsOP1GeberNr")->setText(c.geberIn);
        t.ctl<QLineEdit>("EditSsOP1GeraetAdresse")->setText(c.addressIn);
        // ReDispParams cleans the typed text and shows the result in the field before the page is
        // left.
        n->Data()->ReDispParams();
        EXPECT_EQ(t.ctl<QLineEdit>("EditSsOP1GeberNr")->text(), c.geberOut);
        t.leave();
        // Leaving stores the cleaned texts, so the block and the field agree.
        EXPECT_EQ(zavOf(n)->GeberNr, c.geberOut);
        EXPECT_EQ(zavOf(n)->GeraetAdresse, c.addressOut);
    }
    // Reading sanitises too; "0000" stays a sensor number there.
    MeasurementTree t("025");
    TSsZavProtFunc f;
    // Parameter 8 carries the sensor number and parameter 10 the device address, both as strings.
    ReadBackParams({P{8, 10, ParamVariant::fromString("ab-12x")}, P{10, 10, ParamVariant::fromString("0")}},
                   f);
    EXPECT_EQ(f.GeberNr, "AB-1");
    EXPECT_EQ(f.GeraetAdresse, "0000");
}

TEST(ZavProt, HiddenTrialsAndPauseAreWrittenAsRead)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypZavProt);
    // Parameters 11 and 12 have no visible control; the trial count spin box is hidden, as checked
    // below. The values 5 and 25 must still survive the page.
    ReadBackParams({U16(11, 5), U16(12, 25)}, *n->Data());
    t.showAndLeave(n);
    EXPECT_TRUE(t.write().size() > 0);
    const std::vector<P> params = CaptureWriteParams(*n->Data());
    EXPECT_EQ(*FindCapturedParam(params, 11), U16(11, 5));
    EXPECT_EQ(*FindCapturedParam(params, 12), U16(12, 25));
    std::vector<uint16_t> expected;
    // Every parameter from 2 through 15 is written, once each and in this order.
    for (int nr = 2; nr <= 15; ++nr)
        expected.push_back(uint16_t(nr));
    EXPECT_EQ(CapturedParamNumbers(params), expected);
    // A new block writes its sensor number as "0001".
    EXPECT_EQ(*FindCapturedParam(params, 8), (P{8, 10, ParamVariant::fromString("0001")}));
}

TEST(ZavProt, PageAndPrintout)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypZavProt);
    // These values are set before selecting so the page shows them, and leaving must write them
    // back unchanged.
    zavOf(n)->KomTiming = 3;
    zavOf(n)->Datenbits = 7;
    zavOf(n)->Stopbits = 2;
    t.select(n);
    EXPECT_EQ(t.ctl<QLabel>("LblOP1KomTiming")->text(), "Timeout of communication");
    EXPECT_TRUE(t.ctl<QSpinBox>("SpinEditSsOP1AnzVersuche")->isHidden());
    // The protocol type is shown but cannot be changed.
    EXPECT_FALSE(t.ctl<QComboBox>("CmbBoxSsOP1ProtTyp")->isEnabled());
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxOP1KomTiming")->currentText(), "x3");
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsOP1Datenbits")->currentText(), "7");
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsOP1Stopbits")->currentText(), "2");
    t.leave();
    EXPECT_EQ(zavOf(n)->KomTiming, 3);
    EXPECT_EQ(zavOf(n)->Datenbits, 7);
    const QByteArray print = zavOf(n)->XMLPrintParams({});
    for (const char* text : {"Smart sensor", "RS232C / V.24", "19200", "None", "0001", "x3"})
        EXPECT_TRUE(print.contains(text)) << text << "\n" << print.constData();
    // The text "0000" must appear nowhere in the printout.
    EXPECT_FALSE(print.contains("0000"));
}

} // namespace
