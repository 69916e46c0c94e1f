// The limit value and status alarm blocks: their alarm target list by
// family, the page rules, captions, printouts, templates, and round trips
// through page, copy, template and file on every family.
#include "MeasurementTestTree.h"
#include "blocks/measurement/LimitStatusFunc.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "common/DeviceFamily.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TLimitWertFunc* limitWertOf(TTreeNode* n)
{
    return dynamic_cast<TLimitWertFunc*>(n->Data());
}

TLimitStatusFunc* statusOf(TTreeNode* n)
{
    return dynamic_cast<TLimitStatusFunc*>(n->Data());
}

// Two groups and three addresses or actions in the alarm book.
void fillAlarmBook()
{
    // Replaces the global alarm book. The tests below expect these entries to be listed with ids 1
    // and 2 for the groups and 10001 to 10003 for the addresses.
    AlarmGroupArray = {{.Name = "Night"}, {.Name = "Service"}};
    AlarmAdressArray = {{.Name = "Mobile A"}, {.Name = "Mobile B"}, {.Name = "Siren"}};
}

// The value of the printout line whose label (with its indentation) is
// label; "?" when there is none.
QByteArray printed(const QByteArray& print, const QByteArray& label)
{
    // The label must carry its indentation, so "    Value" (the limit) and "      Value" (the
    // gradient) are told apart. The first match wins. The value is read from column 50 on, and the
    // last character is dropped: splitting on '\n' leaves the '\r' of each "\r\n" line end in
    // place.
    for (const QByteArray& line : print.split('\n'))
        if (line.startsWith(label + ": "))
            return line.mid(50).chopped(1);
    // "?" means the line is absent. An empty string means the line is there with an empty value,
    // as for a target the book lacks.
    return "?";
}

// Each entry becomes "text=data", so a test checks both the shown name and the id it stands for.
// Headings carry 0.
QStringList listLines(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i) + "=" + c->itemData(i).toString();
    return l;
}

// Parameters run from 2 to 16. U16 has type 3 and Single has type 6. The limit defaults to 999999,
// and the gradient range defaults to 999999 above and -999999 below.
TEST(LimitValue, NewBlockStoresItsDefaults)
{
    MeasurementTree t("02801");
    TTreeNode* n = t.addNew(TypLimitValue);
    ASSERT_TRUE(limitWertOf(n));
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 0), U16(3, 0), Single(4, 999999.0f), U16(5, 0), U16(6, 0), Single(7, 0),
                              U16(8, 1), U16(9, 0), U16(10, 0), Single(11, 1), U16(12, 0), U16(13, 1),
                              U16(14, 0), Single(15, 999999.0f), Single(16, -999999.0f)}));
}

// Family 02800 words the target as an action and adds a PLC section with its own id 20001.
// Families 025 and 0271 word it as an address and have no PLC section.
TEST(LimitValue, TargetListAndLabelByFamily)
{
    const struct
    {
        const char* family;
        const char* label;
        QStringList lines;
    } cases[] = {
        {"02800",
         "Execute action (group)",
         {"---  (Action groups)=0", "Night=1", "Service=2", "---  (Actions)=0", "Mobile A=10001",
          "Mobile B=10002", "Siren=10003", "---  (PLC Actions)=0", "Alarm PLC=20001"}},
        {"025",
         "Send alarm to address (group)",
         {"---  (Address groups)=0", "Night=1", "Service=2", "---  (Addresses)=0", "Mobile A=10001",
          "Mobile B=10002", "Siren=10003"}},
        {"0271",
         "Send alarm to address (group)",
         {"---  (Address groups)=0", "Night=1", "Service=2", "---  (Addresses)=0", "Mobile A=10001",
          "Mobile B=10002", "Siren=10003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        MeasurementTree t(c.family);
        LanguageOffset = 10000;
        fillAlarmBook();
        // Both block types share one target list and one label for each family. Each pass adds a
        // new block to the same tree and selects it.
        for (auto [typNr, list, label] :
             {std::tuple{TypLimitValue, "CmbBoxLimitWertAlarmAdrGrpID", "LblLimitWertAlarmAdrGrpID"},
              std::tuple{TypStatusAlarm, "CmbBoxLimitSttsAlarmAdrGrpID", "LblLimitSttsAlarmAdrGrpID"}}) {
            t.select(t.addNew(typNr));
            EXPECT_EQ(listLines(t.ctl<QComboBox>(list)), c.lines);
            EXPECT_EQ(t.ctl<QLabel>(label)->text(), c.label);
        }
    }
}

// The caption puts the direction and value in brackets. When the stored id names an entry in the
// book, the caption adds that entry's name in parentheses, two blanks after.
TEST(LimitValue, StoredTargetSelectsItsEntryAndIsPrinted)
{
    const struct
    {
        int32_t stored;
        const char* shown;
        int32_t kept; // after leaving the page
        const char* caption;
    } cases[] = {
        {10002, "Mobile B", 10002, "Limit / threshold  [>= 999999]  (Mobile B)"},
        {2, "Service", 2, "Limit / threshold  [>= 999999]  (Service)"},
        {20001, "Alarm PLC", 20001, "Limit / threshold  [>= 999999]  (Alarm PLC)"},
        // A deleted target shows the first entry and is no longer referred to.
        {10009, "---  (Action groups)", 0, "Limit / threshold  [>= 999999]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MeasurementTree t("02800");
        LanguageOffset = 10000;
        fillAlarmBook();
        TTreeNode* n = t.addNew(TypLimitValue);
        // The field is set directly, without the page, the way a file read would leave it.
        limitWertOf(n)->AlarmAdrGrpID = c.stored;
        // The printout is taken before the page has run. For 10009 the target line is still
        // printed, but with an empty value rather than "?".
        const QByteArray print = n->Data()->XMLPrintParams({});
        EXPECT_EQ(printed(print, "    Send alarm to address (group)"), c.kept ? c.shown : "")
            << print.constData();
        t.select(n);
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxLimitWertAlarmAdrGrpID")->currentText(), c.shown);
        // Leaving the page writes the combo's choice back to the block. For 10009 the combo fell
        // back to its first line, a heading with data 0, so 0 is stored and the caption loses its
        // parentheses.
        t.leave();
        EXPECT_EQ(limitWertOf(n)->AlarmAdrGrpID, c.kept);
        EXPECT_EQ(n->Text(), c.caption);
    }
}

// The cases show these corrections. A negative hysteresis or gradient becomes positive (-2.5 gives
// 2.5). Text that does not parse gives 1 ("abc" for the value, "x" for the hysteresis). A comma
// works as the decimal mark ("-3,5" gives -3.5). A lower bound not below the upper becomes upper
// minus 1 (12 or 10 under 10 give 9).
TEST(LimitValue, PageCorrectsWhatIsEntered)
{
    const struct
    {
        const char *value, *hysteresis, *gradient, *upper, *lower;
        float outValue, outHysteresis, outGradient, outUpper, outLower;
    } cases[] = {
        {"5", "-2.5", "-0.5", "10", "12", 5, 2.5f, 0.5f, 10, 9},
        {"abc", "0", "1", "10", "10", 1, 0, 1, 10, 9},
        {"-3,5", "x", "2", "-1", "-4", -3.5f, 1, 2, -1, -4},
        // No room for "minus one" far from zero: the lower bound stays below anyway.
        {"1", "0", "1", "20000000", "30000000", 1, 0, 1, 2e7f, 19999998.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        MeasurementTree t("027");
        LanguageOffset = 10000;
        TTreeNode* n = t.addNew(TypLimitValue);
        t.select(n);
        t.ctl<QLineEdit>("EditLimitWertValue")->setText(c.value);
        t.ctl<QLineEdit>("EditLimitWertValHysterese")->setText(c.hysteresis);
        t.ctl<QLineEdit>("EditLimitWertGrdValue")->setText(c.gradient);
        t.ctl<QLineEdit>("EditLimitWertGrdBereichOben")->setText(c.upper);
        t.ctl<QLineEdit>("EditLimitWertGrdBereichUnten")->setText(c.lower);
        t.ctl<QComboBox>("CmbBoxLimitWertDirection")->setCurrentIndex(1);
        // Redisplaying while the page is still open must already show the corrected hysteresis,
        // for example 2.5 for "-2.5", in the five-decimal form of FloatToStrDec.
        n->Data()->ReDispParams();
        // The page shows what was stored.
        EXPECT_EQ(t.ctl<QLineEdit>("EditLimitWertValHysterese")->text().toStdString(),
                  FloatToStrDec(5, c.outHysteresis).toStdString());
        t.leave();
        const TLimitWertFunc& f = *limitWertOf(n);
        EXPECT_EQ(f.LimitValue, c.outValue);
        EXPECT_EQ(f.LimitHysterese, c.outHysteresis);
        EXPECT_EQ(f.GradientValue, c.outGradient);
        EXPECT_EQ(f.GradientBereichOben, c.outUpper);
        EXPECT_EQ(f.GradientBereichUnten, c.outLower);
        EXPECT_EQ(f.LimitDir, 1);
        const QByteArray caption = "Limit / threshold  [<= " + FloatToStrDec(5, c.outValue) + "]";
        // The tree's caption and the quick caption must agree.
        EXPECT_EQ(n->Text(), caption);
        EXPECT_EQ(t.quickCaption(n), caption);
    }
}

// GradientBereichAktiv is stored as 1 while GradientAktiv stays 0. This checks that the range
// controls also depend on the gradient check box.
TEST(LimitValue, GradientControlsFollowTheirBoxes)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypLimitValue);
    limitWertOf(n)->GradientBereichAktiv = 1;
    t.select(n);
    const char* gradient[] = {"LblLimitWertGrdValue",        "CmbBoxLimitWertGrdDirection",
                              "EditLimitWertGrdValue",       "LblLimitWertGrdTotzeit",
                              "SpinEditLimitWertGrdTotzeit", "ChkBoxLimitWertGrdBereichAktiv"};
    const char* range[] = {"LblLimitWertGrdBereichOben", "EditLimitWertGrdBereichOben",
                           "LblLimitWertGrdBereichUnten", "EditLimitWertGrdBereichUnten"};
    auto expectEnabled = [&](bool g, bool r) {
        for (const char* name : gradient)
            EXPECT_EQ(t.ctl<QWidget>(name)->isEnabled(), g) << name;
        for (const char* name : range)
            EXPECT_EQ(t.ctl<QWidget>(name)->isEnabled(), r) << name;
    };
    // The range box is ticked, but without the gradient check nothing of it counts.
    expectEnabled(false, false);
    t.ctl<QCheckBox>("ChkBoxLimitWertGradientAktiv")->setChecked(true);
    expectEnabled(true, true);
    t.ctl<QCheckBox>("ChkBoxLimitWertGrdBereichAktiv")->setChecked(false);
    expectEnabled(true, false);
    // The mode list is disabled at this point.
    EXPECT_FALSE(t.ctl<QComboBox>("CmbBoxLimitWertModus")->isEnabled());
    // The gradient directions are arrows of the page's font; the stored index is unchanged.
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxLimitWertGrdDirection")->itemText(1), QStringLiteral("\u2198"));
    // The stored value is the line index, 2, not the arrow text.
    t.ctl<QComboBox>("CmbBoxLimitWertGrdDirection")->setCurrentIndex(2);
    t.leave();
    EXPECT_EQ(limitWertOf(n)->GradientAktiv, 1);
    EXPECT_EQ(limitWertOf(n)->GradientBereichAktiv, 0);
    EXPECT_EQ(limitWertOf(n)->GradientDir, 2);
}

// The block is built on its own, outside the tree. The tree is still constructed before it, as in
// the other tests.
TEST(LimitValue, PrintoutOnlyInThePrintout)
{
    MeasurementTree t("02800");
    LanguageOffset = 10000;
    fillAlarmBook();
    TLimitWertFunc f;
    f.AlarmAdrGrpID = 10002;
    f.GradientAktiv = 1;
    f.GradientDir = 2;
    f.GradientValue = 0.25f;
    // XMLPrintMode is a global. In that mode the printout is empty, and it is set back to false at
    // once so later calls print normally.
    XMLPrintMode = true;
    EXPECT_EQ(f.XMLPrintParams({}), "");
    XMLPrintMode = false;
    QByteArray print = f.XMLPrintParams({});
    EXPECT_TRUE(print.startsWith("  Limit / threshold")) << print.constData();
    EXPECT_EQ(printed(print, "    Mode"), "Standard");
    EXPECT_EQ(printed(print, "    Value"), ">= 999999");
    // With GradientDir 2 the gradient value needs trimming to compare. With direction 1 the
    // printout gives "<= 0.25" (checked below).
    EXPECT_EQ(printed(print, "      Value").trimmed(), "0.25");
    EXPECT_EQ(printed(print, "      Operating range"), "?");
    EXPECT_EQ(printed(print, "    Send alarm to address (group)"), "Mobile B");
    f.GradientDir = 1;
    f.GradientBereichAktiv = 1;
    print = f.XMLPrintParams({});
    EXPECT_EQ(printed(print, "      Value"), "<= 0.25");
    // With the range flag set, the dead time and lower limit print at their defaults, 1 and
    // -999999.
    EXPECT_EQ(printed(print, "      Dead time [meas.cycles]"), "1");
    EXPECT_EQ(printed(print, "      Lower limit"), "-999999");
    f.GradientAktiv = 0;
    print = f.XMLPrintParams({});
    // Once GradientAktiv is 0, both the gradient lines and the operating range go, even though
    // GradientBereichAktiv is still 1.
    EXPECT_FALSE(print.contains("Gradient")) << print.constData();
    EXPECT_FALSE(print.contains("Operating range")) << print.constData();
}

// A default block (LimitDir 0) writes isUpperLimit="true" and gradientCheck="false". Case 1
// removes the attribute together with its trailing blank, so the text stays well formed, and reads
// back as direction 1. Case 2 replaces the text with itself as a control. Case 3 switches the
// gradient on.
TEST(LimitValue, TemplateUpperLimitFlag)
{
    const struct
    {
        const char* from;
        const char* to;
        int32_t dir;
        int32_t gradient;
    } cases[] = {
        {"isUpperLimit=\"true\" ", "", 1, 0},
        {"isUpperLimit=\"true\"", "isUpperLimit=\"true\"", 0, 0},
        {"gradientCheck=\"false\"", "gradientCheck=\"true\"", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        MeasurementTree t("025");
        TTemplateFunc tf;
        // The template code works through the global TemplateFuncObj. It points at this loop's
        // local tf and is set back to nullptr after the read.
        TemplateFuncObj = &tf;
        TLimitWertFunc f;
        f.LimitValue = 12.5f;
        QByteArray text = BuildTemplateText(tf, "Brixomat", {&f});
        ASSERT_TRUE(text.contains(c.from)) << text.constData();
        text.replace(c.from, c.to);
        std::unique_ptr<TFuncObj> back = ReadTemplateBlock(tf, text);
        TemplateFuncObj = nullptr;
        auto* l = dynamic_cast<TLimitWertFunc*>(back.get());
        ASSERT_TRUE(l) << text.constData();
        EXPECT_EQ(l->LimitDir, c.dir);
        EXPECT_EQ(l->GradientAktiv, c.gradient);
        EXPECT_EQ(l->LimitValue, 12.5f);
    }
}

// Parameters 2 to 7 are numbers and parameter 8 is text of type 20. Family 02801 names the block
// "Status action" and the others "Status alarm". With no target, the caption is just the name.
TEST(StatusAlarm, NewBlockNameAndDefaultsByFamily)
{
    const struct
    {
        const char* family;
        const char* name;
    } cases[] = {{"025", "Status alarm"}, {"027", "Status alarm"}, {"02801", "Status action"}};
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        LanguageOffset = 10000;
        TTreeNode* n = t.addNew(TypStatusAlarm);
        ASSERT_TRUE(statusOf(n));
        EXPECT_EQ(n->Data()->TypText, c.name);
        EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 0), U16(3, 0), U16(4, 1), U16(5, 1),
                                                                  U16(6, 0), U16(7, 1), Text(8, 20, "")}));
        t.showAndLeave(n);
        EXPECT_EQ(n->Text(), c.name);
    }
}

TEST(StatusAlarm, StatusBitOnlyOnBrixomat)
{
    const struct
    {
        const char* family;
        bool shown;
        int32_t stored; // after bit 16 is chosen where it can be
    } cases[] = {{"025", true, 15}, {"0252", true, 15}, {"027", false, 6}, {"02800", false, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        MeasurementTree t(c.family);
        LanguageOffset = 10000;
        TTreeNode* n = t.addNew(TypStatusAlarm);
        // Only parameter 3 is read in; the rest keep their defaults.
        ReadBackParams({U16(3, 6)}, *n->Data());
        t.select(n);
        EXPECT_EQ(!t.ctl<QSpinBox>("SpinEditLimitSttsBitNr")->isHidden(), c.shown);
        EXPECT_EQ(!t.ctl<QLabel>("LblLimitSttsBitNr")->isHidden(), c.shown);
        // The page shows the bit one higher than it is stored: stored 6 shows 7, and choosing 16
        // stores 15. Where the control is hidden, the stored 6 stays.
        EXPECT_EQ(t.ctl<QSpinBox>("SpinEditLimitSttsBitNr")->value(), 7);
        if (c.shown)
            t.ctl<QSpinBox>("SpinEditLimitSttsBitNr")->setValue(16);
        t.leave();
        EXPECT_EQ(FindCapturedParam(CaptureWriteParams(*n->Data()), 3)->Value.toInt32(), c.stored);
        EXPECT_EQ(n->Data()->XMLPrintParams({}).contains("Status bit"), c.shown);
        // The file round trip keeps the same stored bit. The block is module 0, since it is the
        // only block in the tree.
        ASSERT_TRUE(t.writeAndReadBack());
        EXPECT_EQ(statusOf(t.module(0))->BitNr, c.stored);
    }
}

TEST(StatusAlarm, PageStoresTrimmedTextAndTargetCaption)
{
    MeasurementTree t("02800");
    LanguageOffset = 10000;
    fillAlarmBook();
    TTreeNode* n = t.addNew(TypStatusAlarm);
    t.select(n);
    // Entered text is limited to 50 characters.
    EXPECT_EQ(t.ctl<QLineEdit>("EditLimitSttsTextSMS")->maxLength(), 50);
    t.ctl<QLineEdit>("EditLimitSttsTextSMS")->setText("  Pump failed  ");
    t.ctl<QComboBox>("CmbBoxLimitSttsAlarmAdrGrpID")->setCurrentIndex(1);
    t.ctl<QCheckBox>("ChkBoxLimitSttsAlarmAtEnd")->setChecked(true);
    t.ctl<QSpinBox>("SpinEditLimitSttsAlarmwert")->setValue(0);
    t.ctl<QSpinBox>("SpinEditLimitSttsToleranzzeit")->setValue(12);
    t.leave();
    EXPECT_EQ(n->Text(), "Status action  (Night)");
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 1), U16(3, 0), U16(4, 1), U16(5, 0), U16(6, 1), U16(7, 12),
                              Text(8, 20, "Pump failed")}));
    XMLPrintMode = true;
    EXPECT_EQ(n->Data()->XMLPrintParams({}), "");
    XMLPrintMode = false;
    const QByteArray print = n->Data()->XMLPrintParams({});
    EXPECT_EQ(printed(print, "    Send alarm to address (group)"), "Night");
    EXPECT_EQ(printed(print, "    Text SMS"), "Pump failed");
    EXPECT_EQ(printed(print, "    Alarm also at limit end"), "Yes");
    // A heading chosen: the name alone.
    t.select(n);
    t.ctl<QComboBox>("CmbBoxLimitSttsAlarmAdrGrpID")->setCurrentIndex(3);
    t.leave();
    EXPECT_EQ(n->Text(), "Status action");
    EXPECT_EQ(statusOf(n)->AlarmAdrGrpID, 0);
}

// Unlike the limit value's, the status alarm's page keeps a target the
// alarm book lacks until another line is chosen.
TEST(StatusAlarm, ATargetTheAlarmBookLacksStaysUntilAnotherIsChosen)
{
    MeasurementTree t("02800");
    LanguageOffset = 10000;
    fillAlarmBook();
    TTreeNode* n = t.addNew(TypStatusAlarm);
    ReadBackParams({U16(2, 10009)}, *n->Data());
    t.select(n);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxLimitSttsAlarmAdrGrpID")->currentIndex(), 0);
    t.leave();
    EXPECT_EQ(statusOf(n)->AlarmAdrGrpID, 10009);
    // The caption has no parentheses because 10009 names no entry, even though the id stays
    // stored.
    EXPECT_EQ(n->Text(), "Status action");
    t.select(n);
    t.ctl<QComboBox>("CmbBoxLimitSttsAlarmAdrGrpID")->setCurrentIndex(2);
    t.leave();
    EXPECT_EQ(statusOf(n)->AlarmAdrGrpID, 2);
    EXPECT_EQ(n->Text(), "Status action  (Service)");
}

TEST(StatusAlarm, TextReadFromAFileIsTrimmed)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypStatusAlarm);
    // The 8-byte constructor keeps the embedded null. Reading drops the blanks and the null byte.
    ReadBackParams({Text(8, 20, QByteArray(" Frost \0", 8))}, *n->Data());
    EXPECT_EQ(statusOf(n)->TextSMS, "Frost");
}

// Set away from their defaults, both blocks survive page, copy, template
// and file on every family.
TEST(LimitBlocks, PageCopyTemplateAndFileOnEveryFamily)
{
    // The target 10002 (Mobile B) and the status's 2 (Service) are both in the book, and the lower
    // bound -20 is below the upper 40. Without this, the limit page would correct the values and
    // the round trip would fail.
    const std::vector<P> limit = {U16(2, 0),  U16(3, 10002),   Single(4, -12.5f), U16(5, 1),
                                  U16(6, 1),  Single(7, 0.5f), U16(8, 30),        U16(9, 1),
                                  U16(10, 1), Single(11, 2),   U16(12, 2),        U16(13, 5),
                                  U16(14, 1), Single(15, 40),  Single(16, -20)};
    const std::vector<P> status = {
        U16(2, 2), U16(3, 0), U16(4, 1), U16(5, 0), U16(6, 1), U16(7, 9), Text(8, 20, "Level high")};
    // Each family gets a fresh tree holding both blocks in this order. After reading back,
    // module(i) is compared with cases[i].
    for (const golden::Family& fam : golden::Families) {
        MeasurementTree t(fam.code);
        fillAlarmBook();
        std::vector<std::pair<int, std::vector<P>>> cases = {{TypLimitValue, limit},
                                                             {TypStatusAlarm, status}};
        for (const auto& [typNr, want] : cases) {
            SCOPED_TRACE(testing::Message() << fam.code << " " << typNr);
            TTreeNode* n = t.addNew(typNr);
            // The template leaves out the mode and the status bit, which keep their defaults.
            ExpectPageCopyAndTemplateKeep(t, n, want);
        }
        // The file is written once, after both blocks have passed the page, copy and template
        // checks.
        ASSERT_TRUE(t.writeAndReadBack()) << fam.code;
        for (size_t i = 0; i < cases.size(); ++i) {
            TTreeNode* n = t.module(int(i));
            ASSERT_TRUE(n) << fam.code << " " << i;
            EXPECT_EQ(n->Data()->TypNr, cases[i].first) << fam.code;
            EXPECT_EQ(CaptureWriteParams(*n->Data()), cases[i].second) << fam.code << " " << cases[i].first;
        }
    }
}

} // namespace
