// The interval blocks (mean, total, extremes, wind mean): their pages'
// interval rules, what they store on each family, their captions, the
// interval they hand down to the storing block in printouts, templates,
// and their round trips through pages, files and templates.
#include "MeasurementTestTree.h"
#include "blocks/measurement/ExtremaFunc.h"
#include "blocks/measurement/MittelWindFunc.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SummeFunc.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>
#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// The round-trip test adds blocks in this order and finds them again by module index, so the index
// and the type must stay paired.
const int IntervalTypes[] = {TypMean, TypTotal, TypWindMean, TypExtrema};

// Builds a record of data type 5, which holds 32-bit values here. Intervals such as 86400 do not
// fit 16 bits.
P U32(uint16_t nr, int32_t v)
{
    return {nr, 5, ParamVariant::fromInt32(v)};
}

// Yields null when the node holds a block of another class.
template <class B> B* blockOf(TTreeNode* n)
{
    return dynamic_cast<B*>(n->Data());
}

// Collects every entry's text, so that two combo boxes can be compared list against list.
QStringList items(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

QTime hms(int h, int m, int s)
{
    return QTime(h, m, s);
}

// Only the golden group "interval" is checked here, with the measurement test creators registered.
const golden::Claim IntervalGoldenGroups{"interval"};

TEST(IntervalGolden, EveryFamilyEncodesItsGoldenBytes)
{
    golden::CheckGoldenFiles(IntervalGoldenGroups, RegisterMeasurementTestCreators);
}

// ---- mean ----

TEST(MeanBlock, NewBlockStoresItsDefaultsAndShowsItsInterval)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypMean);
    ASSERT_TRUE(blockOf<TMittelungFunc>(n));
    // The first record is the interval of 3600 seconds, which the caption shows as 01:00:00. The
    // first three records are 32-bit and the fourth is 16-bit.
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U32(2, 3600), U32(3, 1), U32(4, 0), U16(5, 0)}));
    t.showAndLeave(n);
    // The caption is the type text, two spaces and the interval as hh:mm:ss in brackets. The quick
    // refresh must build the same string.
    EXPECT_EQ(n->Text(), "Mean  [01:00:00]");
    EXPECT_EQ(t.quickCaption(n), "Mean  [01:00:00]");
}

TEST(MeanBlock, MinimumValidValuesAtMostOnePerFiveSeconds)
{
    // At most one valid value is allowed per five seconds of interval. 60 s allows 12, so 500 is
    // cut to 12. 3600 s allows 720, and 86400 s allows exactly 17280. A value of 7, below the
    // limit, stays.
    const struct
    {
        const char* interval;
        int entered, stored;
    } cases[] = {
        {"00:01:00", 500, 12}, {"01:00:00", 1000, 720}, {"24:00:00", 17280, 17280}, {"00:01:00", 7, 7}};
    for (const auto& c : cases) {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypMean);
        t.select(n);
        t.ctl<QComboBox>("CmbBoxMittelIntervall")->setCurrentText(c.interval);
        auto* spin = t.ctl<QSpinBox>("SpinEditMittelAnzGutWerte");
        spin->setValue(c.entered);
        // The clamp is applied on the redisplay, so the spin box shows the cut value before the
        // page is left.
        n->Data()->ReDispParams();
        EXPECT_EQ(spin->value(), c.stored) << c.interval;
        t.leave();
        EXPECT_EQ(blockOf<TMittelungFunc>(n)->AnzGutWerte, c.stored) << c.interval;
    }
}

TEST(MeanBlock, TheOffsetStaysBelowTheIntervalWhenTheUserChangesEither)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypMean);
    t.select(n);
    auto* offset = t.ctl<QTimeEdit>("DateTimePickerMittelIntervallOffset");
    // An offset equal to the one-hour interval is pulled back to 59:59, one second below it, and
    // leaving stores 3599.
    offset->setTime(hms(1, 0, 0));
    EXPECT_EQ(offset->time(), hms(0, 59, 59));
    t.leave();
    EXPECT_EQ(blockOf<TMittelungFunc>(n)->IntervallOffset, 3599);

    // The offset is set straight on the block to check that the picker shows it on the next
    // select.
    blockOf<TMittelungFunc>(n)->IntervallOffset = 45;
    t.select(n);
    offset = t.ctl<QTimeEdit>("DateTimePickerMittelIntervallOffset");
    EXPECT_EQ(offset->time(), hms(0, 0, 45));
    // Shortening the interval to 30 s also pulls the 45 s offset down to 29, one below the new
    // interval.
    t.ctl<QComboBox>("CmbBoxMittelIntervall")->setCurrentText("00:00:30");
    EXPECT_EQ(offset->time(), hms(0, 0, 29));
    t.leave();
    EXPECT_EQ(blockOf<TMittelungFunc>(n)->Intervall, 30);
    EXPECT_EQ(blockOf<TMittelungFunc>(n)->IntervallOffset, 29);
}

// Showing and leaving a page takes over what it shows, nothing more.
TEST(MeanBlock, StoredValuesTheUserDoesNotTouchSurviveViewing)
{
    // Values the page cannot show must come back unchanged: an offset past the interval, an offset
    // of two days, and an interval of 2 s. On 025 the 2 s interval has no list line. On 02800 it
    // has one.
    const struct
    {
        const char* family;
        int32_t interval, offset;
    } cases[] = {
        {"025", 3600, 7200},      // offset beyond the interval, as read
        {"025", 3600, 2 * 86400}, // a day or more cannot show in the picker
        {"025", 2, 0},            // an interval the family's list lacks
        {"02800", 2, 1},
    };
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        TTreeNode* n = t.addNew(TypMean);
        auto* m = blockOf<TMittelungFunc>(n);
        m->Intervall = c.interval;
        m->IntervallOffset = c.offset;
        const std::vector<P> before = CaptureWriteParams(*m);
        t.select(n);
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxMittelIntervall")->currentIndex() < 0,
                  c.interval == 2 && c.family[2] == '5');
        t.leave();
        EXPECT_EQ(m->Intervall, c.interval) << c.family;
        EXPECT_EQ(m->IntervallOffset, c.offset) << c.family;
        // The third written record is compared in full with the one taken before the page was
        // shown.
        EXPECT_EQ(CaptureWriteParams(*m)[2], before[2]);
    }
}

TEST(MeanBlock, RuvMeasuresAtMostOnceAMinute)
{
    // On family 0271 the interval list starts at 00:01:00, so a stored 30 s matches no line.
    MeasurementTree t("0271");
    TTreeNode* n = t.addNew(TypMean);
    blockOf<TMittelungFunc>(n)->Intervall = 30; // not in the bubbler logger's list
    t.select(n);
    auto* interval = t.ctl<QComboBox>("CmbBoxMittelIntervall");
    EXPECT_EQ(interval->currentIndex(), -1);
    EXPECT_EQ(interval->itemText(0), "00:01:00");
    auto* offset = t.ctl<QTimeEdit>("DateTimePickerMittelIntervallOffset");
    // Editing the offset while no line is selected first selects the list's first line, 60 s. The
    // five minutes are then pulled down to 59 s, one below it.
    offset->setTime(hms(0, 5, 0));
    EXPECT_EQ(interval->currentText(), "00:01:00");
    EXPECT_EQ(offset->time(), hms(0, 0, 59));
    t.leave();
    EXPECT_EQ(blockOf<TMittelungFunc>(n)->Intervall, 60);
    EXPECT_EQ(blockOf<TMittelungFunc>(n)->IntervallOffset, 59);
}

TEST(MeanBlock, ShowingThePageIsNoEdit)
{
    // The host counts change notices but ignores those arriving between SaveParamsChanged and
    // RestoreParamsChanged. Only changes outside that bracket raise the count.
    struct Host : TPageHost
    {
        int changes = 0, saved = 0;
        bool inBracket = false;
        void AnyParameterChange(QObject*) override { changes += inBracket ? 0 : 1; }
        void GrpBoxExit(QObject*) override {}
        void SaveParamsChanged() override { inBracket = true; }
        void RestoreParamsChanged(bool) override { inBracket = false; }
    } host;
    // PageHost is global, so its old value is kept and restored at the end of the test.
    TPageHost* before = PageHost;
    PageHost = &host;
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypMean);
    // An offset past the interval, as a file may hold, must be displayed without any counted
    // change.
    blockOf<TMittelungFunc>(n)->IntervallOffset = 7200;
    TFuncFrame* page = t.select(n);
    page->ConnectPageProtocol();
    n->Data()->DispParams();
    EXPECT_EQ(host.changes, 0);
    // A click on the centre box outside the bracket must reach the host as at least one change.
    t.ctl<QCheckBox>("ChkBoxMittelUhrzeitIntervallMitte")->setChecked(true);
    EXPECT_GE(host.changes, 1);
    t.leave();
    PageHost = before;
}

// ---- extremes ----

TEST(ExtremaBlock, ANewBlockIsTheDailyMinMaxOfADay)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypExtrema);
    auto* e = blockOf<TExtremaFunc>(n);
    ASSERT_TRUE(e);
    // Mode 2 is the daily min/max. The field holds 3600, yet the page shows 24:00:00 locked, and
    // the written interval record is 86400.
    EXPECT_EQ(e->Mode, 2);
    EXPECT_EQ(e->Intervall, 3600);
    t.select(n);
    auto* interval = t.ctl<QComboBox>("CmbBoxExtremaIntervall");
    EXPECT_EQ(interval->currentText(), "24:00:00");
    EXPECT_FALSE(interval->isEnabled());
    EXPECT_FALSE(t.ctl<QLabel>("LblExtremaIntervall")->isEnabled());
    EXPECT_FALSE(t.ctl<QCheckBox>("ChkBoxExtremaStoreIntervalTime")->isEnabled());
    EXPECT_FALSE(t.ctl<QComboBox>("CmbBoxExtremaVirtSsNrParallelSs")->isEnabled());
    EXPECT_FALSE(t.ctl<QComboBox>("CmbBoxExtremaVirtKlemmeNrParallelSs")->isEnabled());
    // The list for the time terminal is never shown. A later test checks that a value read from a
    // file survives.
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxExtremaVirtKlemmeNrUhrzeit")->isHidden());
    t.leave();
    EXPECT_EQ(n->Text(), "Extremes");
    const std::vector<P> params = CaptureWriteParams(*e);
    ASSERT_EQ(params.size(), 6u);
    EXPECT_EQ(params[0], U16(2, 2));
    // The daily mode writes a day as its interval, whatever the Intervall field holds.
    EXPECT_EQ(params[1], U32(3, 86400));

    // Maximum keeps the day until the user picks another interval.
    t.select(n);
    // Maximum is stored as mode 0. It unlocks the interval and the parallel sensor but keeps
    // 24:00:00 selected, and the caption then carries the interval.
    t.ctl<QComboBox>("CmbBoxExtremaMode")->setCurrentText("Maximum");
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxExtremaIntervall")->isEnabled());
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxExtremaVirtSsNrParallelSs")->isEnabled());
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxExtremaIntervall")->currentText(), "24:00:00");
    t.leave();
    EXPECT_EQ(e->Mode, 0);
    EXPECT_EQ(n->Text(), "Extremes  [24:00:00]");
    EXPECT_EQ(t.quickCaption(n), "Extremes  [24:00:00]");
    // The quick refresh leaves the daily min/max's caption alone.
    e->Mode = 2;
    // With the mode back at 2, the quick refresh leaves the node's text untouched, so the text set
    // here is still there.
    n->SetText("kept");
    EXPECT_EQ(t.quickCaption(n), "kept");
}

TEST(ExtremaBlock, TheParallelTerminalGoesWithAParallelSensor)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.addNew(TypExtrema);
    blockOf<TExtremaFunc>(n)->Mode = 0;
    t.select(n);
    auto* sensor = t.ctl<QComboBox>("CmbBoxExtremaVirtSsNrParallelSs");
    auto* terminal = t.ctl<QComboBox>("CmbBoxExtremaVirtKlemmeNrParallelSs");
    // The parallel terminal stays disabled until a parallel sensor is chosen. Choosing "---" again
    // disables it and resets it to "---".
    EXPECT_FALSE(terminal->isEnabled());
    sensor->setCurrentText("V05");
    EXPECT_TRUE(terminal->isEnabled());
    EXPECT_TRUE(t.ctl<QLabel>("LblExtremaVirtKlemmeNrParallelSs")->isEnabled());
    terminal->setCurrentText("V07");
    sensor->setCurrentText("---");
    EXPECT_FALSE(terminal->isEnabled());
    EXPECT_EQ(terminal->currentText(), "---");
    sensor->setCurrentText("V05");
    terminal->setCurrentText("V07");
    t.leave();
    // Leaving the page stores V05 and V07 as 5 and 7.
    EXPECT_EQ(blockOf<TExtremaFunc>(n)->VirtSsParallelSs, 5);
    EXPECT_EQ(blockOf<TExtremaFunc>(n)->VirtKlemmeParallelSs, 7);
}

// The terminal for the extreme's time is not offered on the page, so a
// value read from a file is kept.
TEST(ExtremaBlock, TheTimeTerminalFromAFileSurvivesViewing)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypExtrema);
    // Parameter 7 carries the time terminal. The other two records set mode 0 and an interval of
    // 600 s.
    ReadBackParams({U16(2, 0), U32(3, 600), U16(7, 3)}, *n->Data());
    t.showAndLeave(n);
    EXPECT_EQ(blockOf<TExtremaFunc>(n)->VirtKlemmeUhrzeit, 3);
    EXPECT_EQ(CaptureWriteParams(*n->Data()).back(), U16(7, 3));
    // Mode 0 with 600 s shows 00:10:00 in the caption.
    EXPECT_EQ(n->Text(), "Extremes  [00:10:00]");
}

TEST(ExtremaBlock, InterfaceTexts)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TExtremaFunc e;
    // With no parallel sensor or terminal, the texts begin with "--". Once they are set, they
    // begin with the two-digit number: 7 becomes 07 and 12 stays 12.
    e.SetInterfaceInfo();
    EXPECT_EQ(e.InputInfo[1], "--Virtual Sensor");
    EXPECT_EQ(e.OutputInfo[1], "---");
    EXPECT_EQ(e.OutputInfo[2], "--Virtual Terminal");
    e.VirtSsParallelSs = 7;
    e.VirtKlemmeParallelSs = 12;
    e.SetInterfaceInfo();
    EXPECT_EQ(e.InputInfo[1], "07Virtual Sensor");
    EXPECT_EQ(e.OutputInfo[2], "12Virtual Terminal");
}

// ---- total ----

TEST(TotalBlock, TheDateOfTheIntervalEndGoesWithADayAndNotWithTheCentre)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypTotal);
    t.select(n);
    auto* interval = t.ctl<QComboBox>("CmbBoxSummeIntervall");
    auto* centre = t.ctl<QCheckBox>("ChkBoxSummeUhrzeitIntervallMitte");
    auto* date = t.ctl<QCheckBox>("ChkBoxSummeDatumIntervallEnde");
    // The date of the interval end is offered only for a 24-hour interval. Checking it clears the
    // centre box, and checking the centre clears it, so at most one stays on.
    EXPECT_FALSE(date->isEnabled());
    interval->setCurrentText("24:00:00");
    EXPECT_TRUE(date->isEnabled());
    centre->setChecked(true);
    date->setChecked(true);
    EXPECT_FALSE(centre->isChecked());
    centre->setChecked(true);
    EXPECT_FALSE(date->isChecked());
    date->setChecked(true);
    // Going back to 12 hours disables and unchecks the date box, so leaving stores both flags as
    // 0.
    interval->setCurrentText("12:00:00");
    EXPECT_FALSE(date->isEnabled());
    EXPECT_FALSE(date->isChecked());
    t.leave();
    auto* s = blockOf<TSummeFunc>(n);
    EXPECT_EQ(s->DatumIntervallEnde, 0);
    EXPECT_EQ(s->UhrzeitIntervallMitte, 0);

    // Both flags from a file: a day shows the date only, other intervals neither.
    for (const auto& [seconds, dateShown] : {std::pair{86400, true}, std::pair{3600, false}}) {
        // Both flags read as 1. With a day only the date box shows checked, with an hour neither
        // does, and the centre box is unchecked in both cases.
        s->Intervall = seconds;
        s->UhrzeitIntervallMitte = 1;
        s->DatumIntervallEnde = 1;
        t.select(n);
        EXPECT_EQ(t.ctl<QCheckBox>("ChkBoxSummeDatumIntervallEnde")->isChecked(), dateShown);
        EXPECT_FALSE(t.ctl<QCheckBox>("ChkBoxSummeUhrzeitIntervallMitte")->isChecked());
        t.leave();
    }
}

TEST(TotalBlock, WhatEachFamilyStoresAndShows)
{
    {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypTotal);
        // On 025 the total writes six records. Parameter 8, the total's terminal, is not among
        // them, and its list is hidden and empty.
        const std::vector<P> brix{U32(2, 3600), U32(3, 1), U32(4, 0), U16(5, 0), U16(6, 0), U16(7, 0)};
        EXPECT_EQ(CaptureWriteParams(*n->Data()), brix);
        t.select(n);
        EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxSummeVirtKlemmeNr")->isHidden());
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSummeVirtKlemmeNr")->count(), 0);
        t.leave();
        // The empty list keeps the field.
        EXPECT_EQ(blockOf<TSummeFunc>(n)->VirtKlemmeNrSumme, 0);
        EXPECT_EQ(CaptureWriteParams(*n->Data()), brix);
        EXPECT_EQ(n->Text(), "Total  [01:00:00]");
        // Read on any family.
        ReadBackParams({U16(8, 4)}, *n->Data());
        EXPECT_EQ(blockOf<TSummeFunc>(n)->VirtKlemmeNrSumme, 4);
    }
    {
        MeasurementTree t("02801");
        TTreeNode* n = t.addNew(TypTotal);
        // On 02801 a further record, parameter 8 for the terminal, is written last with 0.
        EXPECT_EQ(CaptureWriteParams(*n->Data()).back(), U16(8, 0));
        t.select(n);
        auto* list = t.ctl<QComboBox>("CmbBoxSummeVirtKlemmeNr");
        EXPECT_FALSE(list->isHidden());
        EXPECT_EQ(list->itemText(0), "---");
        // The terminal list runs from "---" through V255.
        EXPECT_EQ(list->itemText(list->count() - 1), "V255");
        EXPECT_EQ(list->currentText(), "---");
        t.leave();
        // The quick caption carries only the terminal, with empty brackets when none is set. The
        // full caption after leaving puts the interval in front, as the V12 case shows.
        EXPECT_EQ(t.quickCaption(n), "Total  []");
        t.select(n);
        t.ctl<QComboBox>("CmbBoxSummeVirtKlemmeNr")->setCurrentText("V12");
        t.leave();
        EXPECT_EQ(n->Text(), "Total  [01:00:00] [V12]");
        EXPECT_EQ(t.quickCaption(n), "Total  [V12]");
        // V12 is written as value 12 in the last record.
        EXPECT_EQ(CaptureWriteParams(*n->Data()).back(), U16(8, 12));
    }
}

TEST(TotalBlock, XmlExportAndInterfaceTexts)
{
    MeasurementTree t("02800");
    LanguageOffset = 10000;
    TSummeFunc s;
    XMLPrintMode = true;
    // In XML mode a new total prints only its sensor type line, ended by CR LF.
    const QByteArray xml = s.XMLPrintParams({});
    XMLPrintMode = false;
    EXPECT_EQ(xml, " <SENSORTYPE>TOTAL</SENSORTYPE>\r\n");
    const QByteArray print = s.XMLPrintParams({});
    // The plain printout of a new block includes the row for the date of the interval end with
    // 24:00:00, and no XML tag.
    EXPECT_TRUE(print.contains("Date of stored value is end of interval  (24:00:00)")) << print.constData();
    EXPECT_FALSE(print.contains("SENSORTYPE"));
    s.SetInterfaceInfo();
    EXPECT_EQ(s.OutputInfo[1], "--Total");
    s.VirtKlemmeNrSumme = 3;
    s.SetInterfaceInfo();
    EXPECT_EQ(s.OutputInfo[1], "03Total");
}

// ---- wind mean ----

TEST(WindMeanBlock, NewBlockAndItsLists)
{
    // The last sensor in the lists is V64 on 025, V32 on 027 and V255 on 02800. The direction's
    // averaging modes number 3, or 2 on 02800.
    for (const auto& [family, last, modes] :
         {std::tuple{"025", "V64", 3}, std::tuple{"027", "V32", 3}, std::tuple{"02800", "V255", 2}}) {
        MeasurementTree t(family);
        TTreeNode* n = t.addNew(TypWindMean);
        ASSERT_TRUE(blockOf<TMittelWindFunc>(n));
        EXPECT_EQ(n->Data()->TaskID, 2);
        // The only 16-bit record holding 1 is parameter 3, which matches the direction sensor
        // shown as V01. The interval 3600 and the valid values 1 are the two 32-bit records at the
        // end.
        EXPECT_EQ(CaptureWriteParams(*n->Data()),
                  (std::vector<P>{U16(2, 0), U16(3, 1), U16(4, 0), U16(5, 0), U16(6, 0), U16(7, 0),
                                  U32(8, 3600), U32(9, 1)}));
        t.select(n);
        auto* direction = t.ctl<QComboBox>("CmbBoxMeanWindVirtSsNrDirection");
        // The direction sensor list starts at V01 with no "---" line. The speed sensor and
        // terminal lists start with "---".
        EXPECT_EQ(direction->currentText(), "V01");
        EXPECT_EQ(direction->itemText(0), "V01");
        EXPECT_EQ(direction->itemText(direction->count() - 1), last);
        auto* speed = t.ctl<QComboBox>("CmbBoxMeanWindVirtSsNrSpeed");
        EXPECT_EQ(speed->itemText(0), "---");
        EXPECT_EQ(speed->itemText(speed->count() - 1), last);
        EXPECT_EQ(items(t.ctl<QComboBox>("CmbBoxMeanWindVirtKlemmeNrDirection")), items(speed));
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxMeanWindAverageModeDirection")->count(), modes) << family;
        t.leave();
        EXPECT_EQ(CaptureWriteParams(*n->Data())[1], U16(3, 1));
    }
}

TEST(WindMeanBlock, TheDominantSectorTakesAScalarSpeed)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypWindMean);
    t.select(n);
    auto* speed = t.ctl<QComboBox>("CmbBoxMeanWindAverageModeSpeed");
    auto* direction = t.ctl<QComboBox>("CmbBoxMeanWindAverageModeDirection");
    // Choosing the dominant sector forces the speed mode to scalar and holds it there, so
    // vectorial is refused. Leaving stores speed mode 1 and direction mode 2.
    direction->setCurrentText("Dominant sector");
    EXPECT_EQ(speed->currentText(), "scalar");
    speed->setCurrentText("vectorial");
    EXPECT_EQ(speed->currentText(), "scalar");
    t.leave();
    EXPECT_EQ(blockOf<TMittelWindFunc>(n)->AverModeSpeed, 1);
    EXPECT_EQ(blockOf<TMittelWindFunc>(n)->AverModeDirection, 2);
}

// The Korvo loggers do not offer the dominant sector: one read from a
// file shows no line and is kept.
TEST(WindMeanBlock, ADominantSectorOnAKorvoLoggerIsKept)
{
    MeasurementTree t("02801");
    TTreeNode* n = t.addNew(TypWindMean);
    // Direction mode 2 has no line on 02801, so no line is selected, and leaving keeps the field
    // at 2.
    blockOf<TMittelWindFunc>(n)->AverModeDirection = 2;
    t.select(n);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxMeanWindAverageModeDirection")->currentIndex(), -1);
    t.leave();
    EXPECT_EQ(blockOf<TMittelWindFunc>(n)->AverModeDirection, 2);
}

TEST(WindMeanBlock, CaptionsOnBothPathsAndTheValidValuesClamp)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypWindMean);
    t.showAndLeave(n);
    // The input sensors, speed then direction, stand in front of the caption, and the output
    // terminals stand behind it. Unset inputs show "---", and unset terminals leave the brackets
    // empty.
    EXPECT_EQ(n->Text(), "[---,V01]  Mean wind  []");
    t.select(n);
    t.ctl<QComboBox>("CmbBoxMeanWindVirtSsNrSpeed")->setCurrentText("V01");
    t.ctl<QComboBox>("CmbBoxMeanWindVirtSsNrDirection")->setCurrentText("V02");
    t.ctl<QComboBox>("CmbBoxMeanWindVirtKlemmeNrSpeed")->setCurrentText("V03");
    t.ctl<QComboBox>("CmbBoxMeanWindVirtKlemmeNrDirection")->setCurrentText("V04");
    t.ctl<QComboBox>("CmbBoxMeanWindIntervall")->setCurrentText("00:01:00");
    // On a 60 s interval, 20 valid values are cut to 12, the same five-second rule as the mean's.
    t.ctl<QSpinBox>("SpinEditMeanWindAnzGutWerte")->setValue(20);
    t.leave();
    EXPECT_EQ(n->Text(), "[V01,V02]  Mean wind  [V03,V04]");
    EXPECT_EQ(t.quickCaption(n), "[V01,V02]  Mean wind  [V03,V04]");
    auto* w = blockOf<TMittelWindFunc>(n);
    EXPECT_EQ(w->AnzGutWerte, 12);
    EXPECT_EQ(w->Intervall, 60);
    w->VirtSsNrSpeed = 0;
    w->VirtKlemmeNrSpeed = 0;
    w->VirtKlemmeNrDirection = 0;
    // The quick caption follows the fields at once: speed sensor 0 shows "---", and terminals at 0
    // give empty brackets.
    EXPECT_EQ(t.quickCaption(n), "[---,V02]  Mean wind  []");
    w->SetInterfaceInfo();
    EXPECT_EQ(w->InputInfo[1], "--Wind speed");
    // Input texts begin with the sensor number: 0 gives "--" and 2 gives "02".
    EXPECT_EQ(w->InputInfo[2], "02Wind direction");
}

// ---- the interval handed down to the storing block ----

TEST(IntervalBlocks, IntervalHandedToTheStoringBlock)
{
    MeasurementTree t("025");
    // Each case sets XMLStoreInterval, lets the block pass the context on and checks the result. A
    // mean hands on its interval (900) unless it has an offset or the centre flag, which give 0. A
    // default 3600 mean leaves 7200 alone, and 0 stays 0. A total gives 3600, or 0 with an offset.
    // A maximum gives 0 unless it stores the interval time. The daily min/max passes 600 through.
    // The wind mean gives 3600, except after 0.
    const struct
    {
        const char* what;
        std::function<std::unique_ptr<TFuncObj>()> make;
        int32_t before, after;
    } cases[] = {
        {"mean 15 min",
         [] {
             auto m = std::make_unique<TMittelungFunc>();
             m->Intervall = 900;
             return m;
         },
         10, 900},
        {"mean with offset",
         [] {
             auto m = std::make_unique<TMittelungFunc>();
             m->IntervallOffset = 60;
             return m;
         },
         10, 0},
        {"mean, centre",
         [] {
             auto m = std::make_unique<TMittelungFunc>();
             m->UhrzeitIntervallMitte = 1;
             return m;
         },
         10, 0},
        {"mean below the cycle", [] { return std::make_unique<TMittelungFunc>(); }, 7200, 7200},
        {"mean after 0", [] { return std::make_unique<TMittelungFunc>(); }, 0, 0},
        {"total with offset",
         [] {
             auto s = std::make_unique<TSummeFunc>();
             s->IntervallOffset = 5;
             return s;
         },
         600, 0},
        {"total", [] { return std::make_unique<TSummeFunc>(); }, 600, 3600},
        {"maximum",
         [] {
             auto e = std::make_unique<TExtremaFunc>();
             e->Mode = 0;
             return e;
         },
         600, 0},
        {"maximum with interval time",
         [] {
             auto e = std::make_unique<TExtremaFunc>();
             e->Mode = 0;
             e->StoreIntervalTime = 1;
             return e;
         },
         600, 3600},
        {"daily min/max", [] { return std::make_unique<TExtremaFunc>(); }, 600, 600},
        {"wind mean", [] { return std::make_unique<TMittelWindFunc>(); }, 60, 3600},
        {"wind mean after 0", [] { return std::make_unique<TMittelWindFunc>(); }, 0, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TFuncObj> b = c.make();
        TPrintContext pc;
        pc.XMLStoreInterval = c.before;
        // PassPrintContext only changes the context here. No printout is made first.
        b->PassPrintContext(pc);
        EXPECT_EQ(pc.XMLStoreInterval, c.after) << c.what;
    }
}

TEST(IntervalBlocks, ThePrintoutWalkOfAChannelStoresTheMeanInterval)
{
    MeasurementTree t("025");
    // With the channel, a cycle of 10 and a mean of 900 walked in that order, the storing block
    // prints 9000. The mean's centre flag makes it print 0, matching the 0 that PassPrintContext
    // gave above.
    auto cycle = TMesstaktFunc::CreateExt(0);
    cycle->Intervall = 10;
    TMittelungFunc mean;
    mean.Intervall = 900;
    TSpeichernFunc store;
    XMLPrintMode = true;
    // Each walk starts a fresh context, has each block print and then pass it on in tree order,
    // and finally lets the storing block print from it.
    auto walk = [&] {
        TPrintContext pc;
        for (TFuncObj* b :
             {t.channel->Data(), static_cast<TFuncObj*>(cycle.get()), static_cast<TFuncObj*>(&mean)}) {
            b->XMLPrintParams(pc);
            b->PassPrintContext(pc);
        }
        return store.XMLPrintParams(pc);
    };
    EXPECT_TRUE(walk().contains("<INTERVAL>9000</INTERVAL>"));
    mean.UhrzeitIntervallMitte = 1;
    EXPECT_TRUE(walk().contains("<INTERVAL>0</INTERVAL>"));
    // XMLPrintMode is global and is reset, so later tests print in plain mode.
    XMLPrintMode = false;
}

// ---- every family: pages, files, templates, clones ----

// Values each block keeps through its page: lines of every list, no rule
// that would correct them.
void pokeFields(TFuncObj& b)
{
    if (auto* m = dynamic_cast<TMittelungFunc*>(&b)) {
        m->Intervall = 1200;
        m->AnzGutWerte = 30;
        m->IntervallOffset = 600;
        m->UhrzeitIntervallMitte = 1;
    } else if (auto* s = dynamic_cast<TSummeFunc*>(&b)) {
        s->Intervall = 86400;
        s->AnzGutWerte = 100;
        s->IntervallOffset = 3600;
        s->DatumIntervallEnde = 1;
        s->AusgabeAktuelleSumme = 1;
        // The total writes its terminal record only where DeviceType28Flag is set. Other families
        // keep the field at 0 so that it compares equal after the round trip.
        s->VirtKlemmeNrSumme = DeviceType28Flag ? 9 : 0;
    } else if (auto* w = dynamic_cast<TMittelWindFunc*>(&b)) {
        w->VirtSsNrSpeed = 3;
        w->VirtSsNrDirection = 4;
        w->VirtKlemmeNrSpeed = 5;
        w->VirtKlemmeNrDirection = 6;
        w->AverModeSpeed = 1;
        // Direction mode 1 has a line in every family's list, unlike mode 2, which 02801 lacks.
        w->AverModeDirection = 1;
        w->Intervall = 600;
        w->AnzGutWerte = 10;
    } else if (auto* e = dynamic_cast<TExtremaFunc*>(&b)) {
        // Mode 1 is not the daily mode 2, which writes a day as its interval. The interval of
        // 21600 therefore survives as set.
        e->Mode = 1;
        e->Intervall = 21600;
        e->StoreIntervalTime = 1;
        e->VirtSsParallelSs = 7;
        e->VirtKlemmeParallelSs = 8;
    }
}

TEST(IntervalBlocks, EveryFamilyKeepsTheFieldsThroughPagesFilesAndTemplates)
{
    for (const golden::Family& fam : golden::Families) {
        SCOPED_TRACE(fam.code);
        MeasurementTree t(fam.code);
        std::vector<std::vector<P>> before;
        for (int typNr : IntervalTypes) {
            TTreeNode* n = t.addNew(typNr);
            pokeFields(*n->Data());
            const std::vector<P> poked = CaptureWriteParams(*n->Data());
            t.showAndLeave(n);
            EXPECT_EQ(CaptureWriteParams(*n->Data()), poked) << typNr;
            before.push_back(poked);

            // Clone fills CloneObj. The copy must be of the same class and write the poked
            // records, and it is reset before the next block.
            n->Data()->Clone();
            ASSERT_TRUE(n->Data()->CloneObj);
            EXPECT_EQ(typeid(*n->Data()->CloneObj), typeid(*n->Data()));
            EXPECT_EQ(CaptureWriteParams(*n->Data()->CloneObj), poked) << typNr;
            n->Data()->CloneObj.reset();

            TTemplateFunc tf;
            TemplateFuncObj = &tf;
            const QByteArray text = BuildTemplateText(tf, DeviceFamilyName(false), {n->Data()});
            std::unique_ptr<TFuncObj> back = ReadTemplateBlock(tf, text);
            TemplateFuncObj = nullptr;
            ASSERT_TRUE(back) << typNr << text.constData();
            EXPECT_EQ(CaptureWriteParams(*back), poked) << typNr << text.constData();
        }
        // All blocks went into one tree, so the file read back must give them at module indices in
        // IntervalTypes order.
        ASSERT_TRUE(t.writeAndReadBack());
        for (size_t i = 0; i < before.size(); ++i) {
            TTreeNode* n = t.module(int(i));
            ASSERT_TRUE(n);
            EXPECT_EQ(n->Data()->TypNr, IntervalTypes[i]);
            EXPECT_EQ(CaptureWriteParams(*n->Data()), before[i]) << IntervalTypes[i];
        }
    }
}

TEST(IntervalBlocks, TemplateAttributes)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TMittelungFunc m;
    m.UhrzeitIntervallMitte = 1;
    TExtremaFunc e;
    e.VirtKlemmeUhrzeit = 4;
    TSummeFunc s;
    s.VirtKlemmeNrSumme = 12;
    const QByteArray mean = BuildTemplateText(tf, "Korvo 1000", {&m});
    // The template writes the interval, valid values and offset by number, and the centre flag as
    // true or false.
    EXPECT_TRUE(mean.contains(
        "<Mean interval=\"3600\" minValidValues=\"1\" timeOffset=\"0\" useIntervalCenter=\"true\""))
        << mean.constData();
    const QByteArray extrema = BuildTemplateText(tf, "Korvo 1000", {&e});
    EXPECT_TRUE(extrema.contains(
        "<Extrema mode=\"2\" interval=\"3600\" withTime=\"false\" virtualSensorIdParallel=\"0\" "
        "virtualTerminalIdParallel=\"0\""))
        << extrema.constData();
    const QByteArray total = BuildTemplateText(tf, "Korvo 1000", {&s});
    EXPECT_TRUE(total.contains("virtualTerminalIdTotal=\"12\"")) << total.constData();

    // A Boolean attribute that is missing or false leaves its field; true sets it.
    TMittelungFunc plain;
    const QByteArray written = BuildTemplateText(tf, "Korvo 1000", {&plain});
    ASSERT_TRUE(written.contains(" useIntervalCenter=\"false\""));
    // Each row gives the attribute text put in place of the written false, the centre flag the
    // creator sets before reading, and the flag expected afterwards. A missing or false attribute
    // leaves both 1 and 0 as they were. Only true turns 0 into 1.
    for (const auto& [attribute, before, after] :
         {std::tuple{"", 1, 1}, std::tuple{" useIntervalCenter=\"false\"", 1, 1},
          std::tuple{" useIntervalCenter=\"true\"", 0, 1}, std::tuple{"", 0, 0}}) {
        QByteArray text = written;
        text.replace(" useIntervalCenter=\"false\"", attribute);
        // The edited template text, ended by CR LF, is placed in RdStr and analysed before the
        // blocks are read from it.
        tf.RdStr = text + "\r\n";
        tf.RdAnalyseTemplate();
        // The creator hands over a block that already holds the "before" value, so any field the
        // reader does not set shows through unchanged.
        std::vector<TTemplateBlock> blocks = ReadTemplateBlocks(tf, [before](int32_t, int32_t) {
            auto b = std::make_unique<TMittelungFunc>();
            b->UhrzeitIntervallMitte = before;
            return b;
        });
        ASSERT_EQ(blocks.size(), 1u) << attribute;
        auto* back = dynamic_cast<TMittelungFunc*>(blocks[0].Obj.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->UhrzeitIntervallMitte, after) << attribute << " " << before;
    }
    TemplateFuncObj = nullptr;
}

} // namespace
