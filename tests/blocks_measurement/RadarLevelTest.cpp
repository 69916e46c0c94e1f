// The radar sensor: what each family stores, the mode's units and minimum
// signal proposal, the clamps of leaving the page, the caption with its
// signal-level terminal, the fixed terminal pair and the template.
#include "MeasurementTestTree.h"
#include "blocks/measurement/SsMirevoFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Null when the node holds another kind of block.
TSsMirevoFunc* radarOf(TTreeNode* n)
{
    return dynamic_cast<TSsMirevoFunc*>(n->Data());
}

TEST(RadarLevel, NewBlockStoresNineParametersAndTheKorvoInstantaneousValue)
{
    // Parameters 2 to 9 with their defaults: 45 for parameter 6, 70 for parameter 9. 02800 adds
    // parameter 10 at 1. The image number is 9 on 025 and 29 on the others.
    const std::vector<P> common = {U16(2, 0),  U16(3, 0), U16(4, 0), Single(5, 0.0f),
                                   U16(6, 45), U16(7, 0), U16(8, 0), U16(9, 70)};
    for (const auto& [family, image, korvo] :
         {std::tuple{"025", 9, false}, std::tuple{"027", 29, false}, std::tuple{"02800", 29, true}}) {
        MeasurementTree t(family);
        TTreeNode* n = t.addNew(TypMirevo);
        ASSERT_TRUE(radarOf(n)) << family;
        EXPECT_EQ(radarOf(n)->ImageNr, image) << family;
        std::vector<P> expected = common;
        if (korvo)
            expected.push_back(U16(10, 1));
        EXPECT_EQ(CaptureWriteParams(*n->Data()), expected) << family;
    }
}

TEST(RadarLevel, ChoosingTheModeProposesTheMinimumSignalLevel)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypMirevo);
    radarOf(n)->HoeheUeberPNP = 2.5f;
    radarOf(n)->MinSignalPegel = 90;
    t.select(n);
    auto* minLevel = t.ctl<QLineEdit>("EditSsMirevoMinSignalLevel");
    auto* distance = t.ctl<QLineEdit>("EditSsMirevoHoehePNP");
    auto* unit = t.ctl<QComboBox>("CmbBoxSsMirevoDimension");
    EXPECT_EQ(minLevel->text(), "90");
    EXPECT_EQ(distance->text(), "2.5");
    EXPECT_FALSE(t.ctl<QSpinBox>("SpinEditSsMirevoGeschwWinkel")->isEnabled());
    // The unit is chosen before the mode, to check that its index 1 is kept while the mode changes
    // the unit texts.
    unit->setCurrentIndex(1);

    // Mode 1 proposes minimum level 50, sets the distance to 0 and disables it, enables the angle,
    // and shows the unit as ft/s.
    t.ctl<QComboBox>("CmbBoxSsMirevoModus")->setCurrentIndex(1);
    EXPECT_EQ(minLevel->text(), "50");
    EXPECT_EQ(distance->text(), "0");
    EXPECT_FALSE(distance->isEnabled());
    EXPECT_TRUE(t.ctl<QSpinBox>("SpinEditSsMirevoGeschwWinkel")->isEnabled());
    EXPECT_EQ(unit->currentText(), "Foot [ft/s]");
    t.leave();
    EXPECT_EQ(radarOf(n)->BetriebsMode, 1);
    EXPECT_EQ(radarOf(n)->DimensionsMode, 1);
    EXPECT_EQ(radarOf(n)->HoeheUeberPNP, 0.0f);
    EXPECT_EQ(radarOf(n)->MinSignalPegel, 50);

    // Showing a velocity block keeps its level; choosing the level proposes 70.
    radarOf(n)->MinSignalPegel = 40;
    t.select(n);
    EXPECT_EQ(t.ctl<QLineEdit>("EditSsMirevoMinSignalLevel")->text(), "40");
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsMirevoDimension")->currentText(), "Foot [ft/s]");
    // Going back to mode 0 proposes 70 and turns the same unit index into "Foot [ft]".
    t.ctl<QComboBox>("CmbBoxSsMirevoModus")->setCurrentIndex(0);
    EXPECT_EQ(t.ctl<QLineEdit>("EditSsMirevoMinSignalLevel")->text(), "70");
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsMirevoDimension")->currentText(), "Foot [ft]");
    t.leave();
    EXPECT_EQ(radarOf(n)->MinSignalPegel, 70);
}

TEST(RadarLevel, LeavingThePageCorrectsWrongEntries)
{
    // Cases: minimum level 10 is raised to 30, 200 is lowered to 120, and unreadable "x" gives 70.
    // The distance "abc" gives 10 and a negative distance is kept. Suppression 30 and 49 become 0,
    // while 60 stays.
    const struct
    {
        const char* minLevel;
        int minExpected;
        const char* distance;
        float distanceExpected;
        int suppression;
        int suppressionExpected;
    } cases[] = {
        {"10", 30, "abc", 10.0f, 30, 0},
        {"200", 120, "1,25", 1.25f, 60, 60},
        {"x", 70, "-3.5", -3.5f, 49, 0},
    };
    for (const auto& c : cases) {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypMirevo);
        // The suppression is loaded by reading record 7, not through the page.
        ReadBackParams({U16(7, c.suppression)}, *n->Data());
        t.select(n);
        t.ctl<QLineEdit>("EditSsMirevoMinSignalLevel")->setText(c.minLevel);
        t.ctl<QLineEdit>("EditSsMirevoHoehePNP")->setText(c.distance);
        t.leave();
        EXPECT_EQ(radarOf(n)->MinSignalPegel, c.minExpected) << c.minLevel;
        EXPECT_FLOAT_EQ(radarOf(n)->HoeheUeberPNP, c.distanceExpected) << c.distance;
        EXPECT_EQ(radarOf(n)->DoppellaufzeitUnterdrueckung, c.suppressionExpected) << c.suppression;
    }
}

TEST(RadarLevel, LeavingTheMinimumSignalLevelClampsIt)
{
    MeasurementTree t("025");
    t.select(t.addNew(TypMirevo));
    auto* edit = t.ctl<QLineEdit>("EditSsMirevoMinSignalLevel");
    edit->setText("500");
    // editingFinished alone corrects the text to the upper bound 120, without leaving the page.
    emit edit->editingFinished();
    EXPECT_EQ(edit->text(), "120");
}

// 025 captions show "[A]". 027 and 02801 show a terminal pair. The signal-level terminal appears
// as two digits (5 gives V05) and 0 gives "[]".
TEST(RadarLevel, CaptionsOnBothPaths)
{
    const struct
    {
        const char* family;
        int terminal;
        const char* caption;
    } cases[] = {
        {"025", 0, "[A]  MIREVO  []"},
        {"025", 5, "[A]  MIREVO  [V05]"},
        {"027", 0, "[A 1-2] MIREVO  []"},
        {"02801", 5, "[C 1-2] MIREVO  [V05]"},
    };
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        TTreeNode* n = t.addNew(TypMirevo);
        radarOf(n)->VirtKlemmeNrSignalPegel = c.terminal;
        EXPECT_EQ(t.quickCaption(n), c.caption) << c.family;
        // Refreshing twice gives the same caption.
        EXPECT_EQ(t.quickCaption(n), c.caption) << c.family;
        // The full show-and-leave path must give the same caption as the quick path.
        t.showAndLeave(n);
        EXPECT_EQ(n->Text(), c.caption) << c.family;
    }
}

// Only 025 shows the terminal list. The others hide it and move the interface label to its x, with
// the terminal pair in front. The instantaneous-value box lies inside the group only on 02800.
TEST(RadarLevel, FamilyLayouts)
{
    const struct
    {
        const char* family;
        bool terminalList;
        QString lineText;
        bool instantaneous;
    } cases[] = {
        {"025", true, "RS485 (2-Point), hdx, 9600Baud, 8N1", false},
        {"027", false, "A 1-2  (RS485 (2-Point), hdx, 9600Baud, 8N1)", false},
        {"02800", false, "C 1-2  (RS485 (2-Point), hdx, 9600Baud, 8N1)", true},
    };
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        TTreeNode* n = t.addNew(TypMirevo);
        t.select(n);
        auto* list = t.ctl<QComboBox>("CmbBoxSsMirevoKlemme");
        auto* label = t.ctl<QLabel>("LblMirevoSchnittstelle");
        EXPECT_EQ(!list->isHidden(), c.terminalList) << c.family;
        EXPECT_EQ(label->text(), c.lineText) << c.family;
        if (!c.terminalList) {
            EXPECT_EQ(label->x(), list->x());
        }
        auto* box = t.ctl<QGroupBox>("GrpBoxSsMirevo");
        auto* mom = t.ctl<QCheckBox>("ChkBoxSsMomWert");
        EXPECT_EQ(mom->y() + mom->height() <= box->height(), c.instantaneous) << c.family;
        EXPECT_TRUE(mom->text().endsWith(" (MIREVO)"));
        if (c.instantaneous) {
            // Ticking the box stores 0, while a new block writes parameter 10 as 1.
            mom->setChecked(true);
            t.leave();
            EXPECT_EQ(radarOf(n)->Momentanwert, 0);
        }
    }
}

// A terminal beyond the family's list (read from a file) is kept.
TEST(RadarLevel, SignalLevelTerminalBeyondTheListIsKept)
{
    MeasurementTree t("027");
    TTreeNode* n = t.addNew(TypMirevo);
    radarOf(n)->VirtKlemmeNrSignalPegel = 40;
    t.select(n);
    // A value with no line shows no selection (-1), and leaving keeps 40.
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsMirevoVirtKlemmeNrSignalPegel")->currentIndex(), -1);
    t.leave();
    EXPECT_EQ(radarOf(n)->VirtKlemmeNrSignalPegel, 40);
}

// Level mode on 025 prints the distance and "V07". It has no instantaneous line. Interface texts
// start with the terminal letter or the two-digit terminal.
TEST(RadarLevel, PrintoutAndInterfaceTexts)
{
    {
        MeasurementTree t("025");
        LanguageOffset = 10000;
        TSsMirevoFunc f;
        f.Klemme = 2;
        f.HoeheUeberPNP = 1.5f;
        f.VirtKlemmeNrSignalPegel = 7;
        const QByteArray print = f.XMLPrintParams({});
        for (const char* part :
             {"C (RS485 (2-Point), hdx, 9600Baud, 8N1)", "Gauge", "Meter [m]", "1.5", "V07"})
            EXPECT_TRUE(print.contains(part)) << part << "\n" << print.constData();
        EXPECT_FALSE(print.contains("Instantaneous value"));
        f.SetInterfaceInfo();
        EXPECT_EQ(f.InputInfo[1], "C Terminal block");
        EXPECT_EQ(f.OutputInfo[1], "07Virtual Terminal ID of signal level");
    }
    {
        MeasurementTree t("02801");
        LanguageOffset = 10000;
        TSsMirevoFunc f;
        // Velocity mode on 02801 prints the angle, omits the distance, and prints "---" where
        // level mode showed "V07". Terminal 0 gives "--" in the interface text.
        f.BetriebsMode = 1;
        f.Winkel = 33;
        f.Momentanwert = 0;
        const QByteArray print = f.XMLPrintParams({});
        for (const char* part :
             {"C 1-2  (RS485", "Flow velocity", "Meter [m/s]", "Angle", "33", "---", "Instantaneous value"})
            EXPECT_TRUE(print.contains(part)) << part << "\n" << print.constData();
        EXPECT_FALSE(print.contains("Distance over"));
        f.SetInterfaceInfo();
        EXPECT_EQ(f.OutputInfo[1], "--Virtual Terminal ID of signal level");
    }
}

// The template writes mode, unit, distance, angle, signal terminal, minimum level and
// instantaneous value. Terminal and suppression read back as 0, and once copied over, both writes
// match.
TEST(RadarLevel, TemplateNumbersItsAttributesApartFromTheParameters)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TSsMirevoFunc f;
    f.Klemme = 3;
    f.BetriebsMode = 1;
    f.DimensionsMode = 1;
    f.HoeheUeberPNP = 2.5f;
    f.Winkel = 30;
    f.DoppellaufzeitUnterdrueckung = 60;
    f.VirtKlemmeNrSignalPegel = 9;
    f.MinSignalPegel = 55;
    f.Momentanwert = 0;
    const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {&f});
    EXPECT_TRUE(text.contains(" <Mirevo mode=\"1\" unitIndex=\"1\" distanceOverLevelReferencePoint=\"2.5\" "
                              "angle=\"30\" virtualTerminalIdSignalLevel=\"9\" minSignalLevel=\"55\" "
                              "instValue=\"0\" />"))
        << text.constData();
    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    auto* back = dynamic_cast<TSsMirevoFunc*>(block.get());
    ASSERT_TRUE(back);
    // The terminal and the suppression are not part of the template.
    EXPECT_EQ(back->Klemme, 0);
    EXPECT_EQ(back->DoppellaufzeitUnterdrueckung, 0);
    back->Klemme = f.Klemme;
    back->DoppellaufzeitUnterdrueckung = f.DoppellaufzeitUnterdrueckung;
    EXPECT_EQ(CaptureWriteParams(*back), CaptureWriteParams(f));
}

} // namespace
