// The position converter, the virtual terminal list and the confirmation.
#include "app/SmallDialogs.h"
#include "ModalDriver.h"
#include "app/FrmLongitudeLatitudeCalc.h"
#include "common/NumUtils.h"
#include "support/QueuedDialogService.h"
#include "support/SelectedRowPixels.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Plain copy of a TDmsValue's five parts, so expected results can be written as brace lists,
// compared with == and printed by gtest on a mismatch.
struct Fields
{
    // Degrees, minutes, whole seconds and tenths of a second, in the order of TDmsValue's Grad,
    // Min, Sec and SecDez.
    int grad, min, sec, dez;
    // The sign is kept apart from the degrees, which are non-negative in every expected value
    // below.
    bool negative;
};

Fields Of(const TDmsValue& v)
{
    return {v.Grad, v.Min, v.Sec, v.SecDez, v.Negative};
}

bool operator==(const Fields& a, const Fields& b)
{
    return a.grad == b.grad && a.min == b.min && a.sec == b.sec && a.dez == b.dez && a.negative == b.negative;
}

// Lets gtest print a Fields in failure messages, for example 47° 30' 0" 0 + for 47.5.
std::ostream& operator<<(std::ostream& os, const Fields& f)
{
    return os << f.grad << "° " << f.min << "' " << f.sec << "\" " << f.dez << (f.negative ? " -" : " +");
}

} // namespace

TEST(PositionConverter, DecimalDegreesToFields)
{
    const struct
    {
        double value;
        // Largest degree count allowed, 90 or 180; input beyond it is clamped, so -200 with 180
        // gives 180 degrees with the sign set and 95 with 90 gives 90.
        int limit;
        Fields fields;
    } cases[] = {
        {47.5, 90, {47, 30, 0, 0, false}},
        {-200, 180, {180, 0, 0, 0, true}},
        {95, 90, {90, 0, 0, 0, false}},
        {-12.25, 90, {12, 15, 0, 0, true}},
        // A fraction just below a whole minute comes out as that minute.
        {47.05, 90, {47, 3, 0, 0, false}},
        {8.12345, 180, {8, 7, 24, 4, false}},
    };
    // Worked value: for 8.12345, 0.12345 × 60 = 7.407 minutes and 0.407 × 60 = 24.42 seconds,
    // giving 7' 24" and a tenth of 4.
    for (const auto& c : cases) {
        // Puts the input value into any failure message, since all cases share one EXPECT.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Of(DecimalToDms(c.value, c.limit)), c.fields);
    }
}

TEST(PositionConverter, FieldsToDecimalCarryAndRound)
{
    // CarryDms normalises in place: 60 seconds make one more minute, and the 60 minutes that
    // result make one more degree.
    TDmsValue v{47, 59, 60, 0, false};
    CarryDms(v, 90);
    EXPECT_EQ(Of(v), (Fields{48, 0, 0, 0, false})) << "seconds 60 carry into the minutes";
    // A tenth of -1 borrows through every field: 10° 0' 0" -1 becomes 9° 59' 59" 9.
    v = {10, 0, 0, -1, false};
    CarryDms(v, 90);
    EXPECT_EQ(Of(v), (Fields{9, 59, 59, 9, false}));
    // At the 90 degree limit the minutes, seconds and tenths are dropped while the sign stays.
    v = {90, 12, 30, 5, true};
    CarryDms(v, 90);
    EXPECT_EQ(Of(v), (Fields{90, 0, 0, 0, true}));
    EXPECT_EQ(DmsToDecimal(v, 90), -90.0);
    // DmsToDecimal also normalises its argument: a negative degree count is cleared with the
    // minutes, so the result is 0 and every field reads zero.
    v = {-1, 5, 0, 0, false};
    EXPECT_EQ(DmsToDecimal(v, 90), 0.0);
    EXPECT_EQ(Of(v), (Fields{0, 0, 0, 0, false}));
    // 0.2" = 0.0000555...°: five decimals.
    v = {1, 0, 0, 2, false};
    EXPECT_DOUBLE_EQ(DmsToDecimal(v, 90), 1.00006);
    // 0.9" is 0.00025° exactly at the fifth decimal's half: ties go to even.
    v = {0, 0, 0, 9, false};
    EXPECT_DOUBLE_EQ(DmsToDecimal(v, 180), 0.00025);

    // FormatCoordinate follows the program-wide DecimalSeparator, which is set back at the end so
    // later tests see a point.
    DecimalSeparator = ',';
    EXPECT_EQ(FormatCoordinate(47.5), "47,5");
    // Output is rounded to five decimals (8.123456 gives 8,12346), and a whole number keeps one
    // decimal, as 0,0 shows.
    EXPECT_EQ(FormatCoordinate(-8.123456), "-8,12346");
    EXPECT_EQ(FormatCoordinate(0), "0,0");
    DecimalSeparator = '.';
}

TEST(PositionConverter, DialogConvertsAndCarriesAndCancelLeavesNoValues)
{
    // The coordinates are set before show, and showing fills the spin boxes from them, as the
    // check on 10 degrees confirms.
    TFrmLongitudeLatitudeCalc dlg(nullptr);
    dlg.Latitude = 10;
    dlg.Longitude = 20;
    dlg.show();
    EXPECT_EQ(dlg.SpinEditLatGrad->value(), 10);
    dlg.EditLatitude->setText("47,5");
    // editingFinished is emitted by hand because setText does not emit it; the edit takes a comma
    // although DecimalSeparator is a point here.
    dlg.EditLatitude->editingFinished();
    EXPECT_EQ(dlg.SpinEditLatGrad->value(), 47);
    EXPECT_EQ(dlg.SpinEditLatMin->value(), 30);
    EXPECT_EQ(dlg.SpinEditLatSec->value(), 0);
    EXPECT_EQ(dlg.SpinEditLatSecDez->value(), 0);
    EXPECT_EQ(dlg.CmbBoxLatRichtung->currentText(), "North");
    EXPECT_DOUBLE_EQ(dlg.Latitude, 47.5);

    dlg.EditLongitude->setText("-200");
    dlg.EditLongitude->editingFinished();
    EXPECT_EQ(dlg.SpinEditLonGrad->value(), 180);
    EXPECT_EQ(dlg.CmbBoxLonRichtung->currentText(), "West");
    EXPECT_DOUBLE_EQ(dlg.Longitude, -180);

    // Stepping up from 59 seconds wraps to 0 and carries into the minutes: 47° 31' is 47 + 31/60 =
    // 47.516666…, stored and shown as 47.51667.
    dlg.SpinEditLatSec->setValue(59);
    dlg.SpinEditLatSec->stepUp();
    EXPECT_EQ(dlg.SpinEditLatSec->value(), 0);
    EXPECT_EQ(dlg.SpinEditLatMin->value(), 31);
    EXPECT_DOUBLE_EQ(dlg.Latitude, 47.51667);
    EXPECT_EQ(dlg.EditLatitude->text(), "47.51667");

    // Choosing the second direction entry flips the sign of the latitude.
    dlg.CmbBoxLatRichtung->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(dlg.Latitude, -47.51667);

    // Cancel clears ReturnValues and overwrites both coordinates with -9999999, so the edited
    // values are not left in them.
    dlg.ButCancel->click();
    EXPECT_FALSE(dlg.ReturnValues);
    EXPECT_EQ(dlg.Latitude, -9999999);
    EXPECT_EQ(dlg.Longitude, -9999999);
}

TEST(PositionConverter, OkKeepsTheValues)
{
    TFrmLongitudeLatitudeCalc dlg(nullptr);
    dlg.Latitude = 90;
    dlg.Longitude = -8.5;
    TModalDriver driver;
    // The queued action is applied to the dialog while exec runs; clicking OK ends exec.
    driver.Actions.enqueue([](QWidget* d) { static_cast<TFrmLongitudeLatitudeCalc*>(d)->ButOK->click(); });
    dlg.exec();
    EXPECT_TRUE(dlg.ReturnValues);
    EXPECT_EQ(dlg.Latitude, 90);
    EXPECT_EQ(dlg.Longitude, -8.5);
    // -8.5 degrees appears as 8° 30', the sign going to the direction box.
    EXPECT_EQ(dlg.SpinEditLonMin->value(), 30);
}

TEST(VirtualTerminalList, RowsOfUsedNumbersAndTheClipboard)
{
    TAnsiStringList lines;
    // Lines are read in pairs, one row per pair numbered V001, V002 and so on; a pair of two empty
    // lines adds no row but still uses its number, and the odd last line is dropped.
    for (const char* line : {"0001 / 0002 / ", "", "", "", "", "0007 / ", ""})
        lines.Add(line);
    TQueuedDialogService dialogs;
    TFrmPrtVirtTermSs dlg(nullptr);
    dlg.ViTermSsResultLst = &lines;
    dlg.show();
    ASSERT_EQ(dlg.ListViewVirtTermSs->topLevelItemCount(), 2)
        << "the empty pair has no row, the odd line none";
    const QTreeWidgetItem* first = dlg.ListViewVirtTermSs->topLevelItem(0);
    EXPECT_EQ(first->text(0), "V001");
    // The trailing " / " of each line is cut off for its cell.
    EXPECT_EQ(first->text(1), "0001 / 0002");
    EXPECT_EQ(first->text(2), "");
    const QTreeWidgetItem* sensorOnly = dlg.ListViewVirtTermSs->topLevelItem(1);
    EXPECT_EQ(sensorOnly->text(0), "V003");
    EXPECT_EQ(sensorOnly->text(2), "0007");
    EXPECT_GE(dlg.minimumWidth(), 600);

    // The copy reports with a message whose answer is queued, so the dialog service returns at
    // once.
    dialogs.MessageAnswers.enqueue(mrOk);
    dlg.ButServiceSaveToFile->click();
    // One tab-separated line per row with CRLF endings; an empty cell is nothing between two tabs.
    EXPECT_EQ(QApplication::clipboard()->text(), "V001\t0001 / 0002\t\r\nV003\t\t0007\r\n");
    EXPECT_EQ(dialogs.Messages.value(0).Text, "Copied to clipboard! (formatted for EXCEL)");

    // An empty list copies nothing and says nothing.
    TAnsiStringList none;
    dlg.ViTermSsResultLst = &none;
    // Rebuilt by hand because show filled the list before the pointer changed.
    dlg.FillList();
    dlg.ButServiceSaveToFile->click();
    // Still only the earlier message: with no rows nothing is copied and nothing is said.
    EXPECT_EQ(dialogs.Messages.size(), 1);
}

TEST(ConfirmCommand, PickersFollowTheCheckBoxWhichKeepsItsState)
{
    TConfirmCommandForm form(nullptr);
    TModalDriver driver;
    // One action per exec call, used in order.
    driver.Actions.append({[](QWidget* d) {
                               auto* f = static_cast<TConfirmCommandForm*>(d);
                               // The date picker starts disabled on today's date; ticking the box
                               // enables the pickers, the time picker included.
                               EXPECT_FALSE(f->DatePicker->isEnabled());
                               EXPECT_EQ(f->DatePicker->date(), QDate::currentDate());
                               f->StartDateCheckBox->setChecked(true);
                               EXPECT_TRUE(f->TimePicker->isEnabled());
                               f->YesButton->click();
                           },
                           [](QWidget* d) {
                               auto* f = static_cast<TConfirmCommandForm*>(d);
                               // The second run opens with the box still ticked, so the form keeps
                               // its state between exec calls.
                               EXPECT_TRUE(f->StartDateCheckBox->isChecked());
                               f->NoButton->click();
                           }});
    EXPECT_EQ(form.exec(), mrYes);
    EXPECT_EQ(form.windowTitle(), "Confirm");
    EXPECT_EQ(form.exec(), mrNo);
}

TEST(VirtualTerminalList, TheClickedRowShowsItsText)
{
    TAnsiStringList lines;
    // Two pairs give two rows; the second holds 0003 and 0004.
    for (const char* line : {"0001 / 0002 / ", "", "0003 / ", "0004 / "})
        lines.Add(line);
    TFrmPrtVirtTermSs dlg(nullptr);
    dlg.ViTermSsResultLst = &lines;
    dlg.show();
    QTreeWidget* list = dlg.ListViewVirtTermSs;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QModelIndex second = list->model()->index(1, 0);
    // Clicks the centre of the second row in viewport coordinates, as a user would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    ASSERT_EQ(list->currentIndex().row(), 1);
    // Reads the rendered pixels: more than 10 text pixels means the selected row's text is still
    // drawn over its highlight.
    EXPECT_GT(SelectedRowTextPixels(list, second), 10);
    EXPECT_TRUE(SelectedRowIsHighlighted(list, second));
}
