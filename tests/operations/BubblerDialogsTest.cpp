// The bubbler's small dialogs: the sensor settings with their ranges and
// the purge at once, the gravity calculator, and the dialog that hosts a
// block's settings page.
#include "BubblerLinkFixture.h"

#include "app/BubblerParams.h"
#include "app/FrmLPBase.h"
#include "common/NumUtils.h"
#include "config/FuncFrame.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"
#include "config/MesstaktFunc.h"
#include "operations/FrmRUVBasicOpFrame.h"
#include "operations/FrmRUVBasicOpVEK.h"
#include "support/WhenReady.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>

// ---- the gravity calculator ----

TEST(GravityCalculator, Welmec1980Formula)
{
    // Checks 50° at 200 m against 9.81008 and the equator at sea level against 9.780318. The pole
    // must give that value times 1.0053024, and the sign of the latitude must not matter.
    EXPECT_NEAR(double(GravityWelmec1980(50, 200)), 9.81008, 0.000005);
    EXPECT_NEAR(double(GravityWelmec1980(0, 0)), 9.780318, 1e-9);
    EXPECT_NEAR(double(GravityWelmec1980(90, 0)), 9.780318 * 1.0053024, 1e-9);
    EXPECT_NEAR(double(GravityWelmec1980(-50, 200)), double(GravityWelmec1980(50, 200)), 1e-12);
}

TEST(GravityCalculator, ShowsTheDesignValuesResultAndHoldsTheEdits)
{
    // A point separator makes shown texts compare with ".".
    DecimalSeparator = '.';
    TFrmRUVGFormel calc(nullptr);
    // The calculator opens on the result for 50° and 200 m, 9.81008, shown with three decimals.
    EXPECT_EQ(calc.LblGravitation2->text(), "9.810");
    EXPECT_NEAR(calc.Gravitation, 9.81008f, 0.00001f);
    EXPECT_EQ(calc.windowTitle(), "Calculate  Acceleration of gravity  [m/s\u00B2]");
    EXPECT_EQ(calc.LblGeoBreite->text(), "Latitude  [ \u00B0 ]");

    // Latitude is held to -90..90 and altitude to -400..6000; text that is no number becomes 45
    // and 0. Edits show at least one decimal and at most three (50.12345 becomes 50.123), and Grad
    // takes the shown latitude.
    const struct
    {
        const char *latitude, *altitude;
        const char *shownLatitude, *shownAltitude, *result;
    } cases[] = {
        {"0", "0", "0.0", "0.0", "9.780"},    {"90", "0", "90.0", "0.0", "9.832"},
        {"120", "0", "90.0", "0.0", "9.832"}, {"-95", "-1000", "-90.0", "-400.0", "9.833"},
        {"abc", "x", "45.0", "0.0", "9.806"}, {"50.12345", "7000", "50.123", "6000.0", "9.792"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latitude);
        calc.EditGeoBreite->setText(c.latitude);
        calc.EditHoehe->setText(c.altitude);
        calc.ButCalc->click();
        EXPECT_EQ(calc.EditGeoBreite->text(), c.shownLatitude);
        EXPECT_EQ(calc.EditHoehe->text(), c.shownAltitude);
        EXPECT_EQ(calc.LblGravitation2->text(), c.result);
        EXPECT_EQ(calc.Grad, std::stod(c.shownLatitude));
    }
}

TEST(GravityCalculator, EnterComputesWithoutClosingAndCancelGivesNoResult)
{
    DecimalSeparator = '.';
    TFrmRUVGFormel calc(nullptr);
    calc.show();
    calc.EditGeoBreite->setText("0");
    // Return in the latitude edit only computes; the dialog stays open.
    QTest::keyClick(calc.EditGeoBreite, Qt::Key_Return);
    EXPECT_EQ(calc.LblGravitation2->text(), "9.780");
    EXPECT_TRUE(calc.isVisible());
    // Cancel closes the calculator and sets Gravitation to -1.
    calc.ButCancel->click();
    EXPECT_FALSE(calc.isVisible());
    EXPECT_EQ(calc.Gravitation, -1.0f);
}

// ---- the sensor settings ----

namespace {

class SensorDialogTest : public BubblerLinkTest
{
protected:
    void SetUp() override
    {
        BubblerLinkTest::SetUp();
        DecimalSeparator = '.';
    }
    // The dialog as it opens on the current settings.
    std::unique_ptr<TFrmRUVBasicOpVEK> Open() { return std::make_unique<TFrmRUVBasicOpVEK>(nullptr); }
    // setText alone doesn't emit editingFinished, so the signal is raised by hand to run the check
    // done when an edit is left.
    static void Leave(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
};

} // namespace

TEST_F(SensorDialogTest, OpensOnTheCurrentSettings)
{
    // Density 998.4 shows as 998 and gravity with three decimals. An interval of 2 days + 5 s
    // shows as 2 days, and a purge duration of 190 s as 3 minutes.
    BubblerParams.MeanWaterTemp = 12.5f;
    BubblerParams.WaterDensity = 998.4f;
    BubblerParams.Gravity = 9.8123f;
    BubblerParams.PurgeDuration = 190;
    BubblerPurgeInterval = 2 * 86400 + 5;
    auto dlg = Open();
    EXPECT_EQ(dlg->EditMeanWaterTemp->text(), "12.5");
    EXPECT_EQ(dlg->EditWaterDensity->text(), "998");
    EXPECT_EQ(dlg->EditGravity->text(), "9.812");
    EXPECT_EQ(dlg->SpinEditPurgeDay->value(), 2);
    EXPECT_EQ(dlg->SpinEditPurgeMin->value(), 3);
    EXPECT_EQ(dlg->GroupBoxPurge->title(), " Purge ");
    EXPECT_EQ(dlg->ButPurgeNow->text(), "Now!");
    // "Now!" is hidden unless RuvServiceItemsFlag is set when the dialog opens.
    EXPECT_TRUE(dlg->ButPurgeNow->isHidden());
    RuvServiceItemsFlag = true;
    EXPECT_FALSE(Open()->ButPurgeNow->isHidden());
}

TEST_F(SensorDialogTest, LeavingAnEditHoldsItsRange)
{
    auto dlg = Open();
    // Density is held to 500..2000, with 1000 for text that is no number. Temperature is held to
    // -20..55 with one decimal, so -5.25 becomes -5.3. Gravity starts at 9.7 with three decimals,
    // and an empty edit gives 9.81.
    const struct
    {
        QLineEdit* edit;
        const char *typed, *shown;
    } cases[] = {
        {dlg->EditWaterDensity, "400", "500"},    {dlg->EditWaterDensity, "2500", "2000"},
        {dlg->EditWaterDensity, "abc", "1000"},   {dlg->EditMeanWaterTemp, "70", "55.0"},
        {dlg->EditMeanWaterTemp, "-30", "-20.0"}, {dlg->EditMeanWaterTemp, "-5.25", "-5.3"},
        {dlg->EditGravity, "9.6", "9.7"},         {dlg->EditGravity, "9.8066", "9.807"},
        {dlg->EditGravity, "", "9.81"},
    };
    for (const auto& c : cases) {
        Leave(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), c.shown) << c.typed;
    }
}

TEST_F(SensorDialogTest, OkTakesTheValuesWithinTheirRangesAndThePurgeSettings)
{
    auto dlg = Open();
    // Typed and confirmed at once, without leaving the edits.
    dlg->EditMeanWaterTemp->setText("70");
    dlg->EditWaterDensity->setText("400");
    dlg->EditGravity->setText("9.805");
    dlg->SpinEditPurgeDay->setValue(3);
    dlg->SpinEditPurgeMin->setValue(2);
    // OK applies the same limits to texts never left: 70 becomes 55 and 400 becomes 500. 3 days
    // give 3 * 86400 s and 2 minutes 120 s, and the parameter string is built from the stored
    // values.
    dlg->ButtonOK->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(BubblerParams.MeanWaterTemp, 55.0f);
    EXPECT_FLOAT_EQ(BubblerParams.WaterDensity, 500.0f);
    EXPECT_FLOAT_EQ(BubblerParams.Gravity, 9.805f);
    EXPECT_EQ(BubblerPurgeInterval, 3 * 86400);
    EXPECT_EQ(BubblerParams.PurgeDuration, 120);
    EXPECT_TRUE(BuildBubblerParamStr().startsWith("OXT+55.000;OXR+00.500;OXG+09.805;"));
}

TEST_F(SensorDialogTest, PurgeNowReachesTheSensor)
{
    RuvServiceItemsFlag = true;
    StartLogger();
    // Over the open link, then through the operation that opens it for the purge.
    for (const bool linkOpen : {true, false}) {
        SCOPED_TRACE(linkOpen);
        // Purges are counted from this point, so each pass sees only its own.
        const qsizetype before = sensor->Purges().size();
        if (linkOpen)
            OpenLink();
        auto dlg = Open();
        dlg->SpinEditPurgeMin->setValue(0);
        dlg->ButPurgeNow->click(); // no duration: only a beep
        EXPECT_EQ(sensor->Purges().size(), before);
        dlg->SpinEditPurgeMin->setValue(2);
        dlg->ButPurgeNow->click();
        // Exactly one purge, of 120 s, for the 2 minutes set.
        EXPECT_EQ(sensor->Purges().mid(before), QList<int>{120});
        // The purge itself is no setting.
        EXPECT_EQ(BubblerParams.PurgeDuration, 0);
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
        // The port ends as it was found: open when opened here, closed again when the purge had to
        // open it.
        EXPECT_EQ(kom->PortIsOpen, linkOpen);
        // The link opened in this pass is closed so the next pass starts without it.
        if (linkOpen) {
            kom->CloseVerbindung();
            kom->ClosePort();
        }
    }
    // The purge command reached the sensor once per pass, two times in all.
    EXPECT_EQ(SensorCommands("0OXP2+120!"), 2);
}

TEST_F(SensorDialogTest, GravityFromTheCalculator)
{
    // 9.8 is stored before the dialog opens; Cancel must keep it.
    BubblerParams.Gravity = 9.8f;
    auto dlg = Open();
    // One user step per showing of the calculator.
    const struct
    {
        const char* step;
        const char* gravity;
    } cases[] = {{"cancel", "9.8"}, {"close", "9.78"}, {"ok", "9.832"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        QObject user;
        const QByteArray step = c.step;
        // Returns false until the calculator exists and is visible. It then enters latitude 0, or
        // 90 for OK, computes, and ends the calculator by the case's step.
        WhenReady(user, [&dlg, step] {
            auto* calc = dlg->findChild<TFrmRUVGFormel*>();
            if (!calc || !calc->isVisible())
                return false;
            calc->EditGeoBreite->setText(step == "ok" ? "90" : "0");
            calc->ButCalc->click();
            if (step == "cancel")
                calc->ButCancel->click();
            else if (step == "close")
                calc->close();
            else
                calc->ButOK->click();
            return true;
        });
        dlg->ButGFormel->click();
        // Closing the window takes the computed 9.780 just as OK does, shown as 9.78; only Cancel
        // keeps the old value. No calculator is left after each showing.
        EXPECT_EQ(dlg->EditGravity->text(), c.gravity);
        EXPECT_EQ(dlg->findChild<TFrmRUVGFormel*>(), nullptr);
    }
}

// ---- a block's page in the host dialog ----

namespace {

// A page with one edit named EditValue, 200 wide at x 10, so the page must be at least 210 wide to
// show it.
class TValuePage : public TFuncFrame
{
public:
    explicit TValuePage(QWidget* owner) : TFuncFrame(owner)
    {
        auto* e = new QLineEdit(this);
        e->setObjectName("EditValue");
        e->setGeometry(10, 10, 200, 24);
    }
};
TFuncFrame* CreateValuePage(QWidget* owner)
{
    return new TValuePage(owner);
}
// Pairs the class name with the factory, so a block's FrameClass can create its page.
const TFrameClassInfo ValuePageClass{"TValuePage", &CreateValuePage};

class TValueBlock : public TFuncObj
{
public:
    // DispParams copies Value into the page's edit and ReDispParams copies the edit back. Value
    // starts as "first".
    TValueBlock() { FrameClass = &ValuePageClass; }
    QByteArray Value = "first";
    void DispParams() override
    {
        FindControl<QLineEdit>(Frame, "EditValue")->setText(QString::fromLatin1(Value));
    }
    void ReDispParams() override { Value = FindControl<QLineEdit>(Frame, "EditValue")->text().toLatin1(); }
};

} // namespace

TEST(BasicOpFrameHost, ShowsTheBlocksPageAndOkStoresItsValue)
{
    TTreeNodes nodes;
    auto owned = std::make_unique<TValueBlock>();
    TValueBlock* block = owned.get();
    // The node is set before the host is built; the host then shows that node's block.
    CurrentFuncNode = nodes.AddObject(nullptr, "Value", std::move(owned));
    TFrmRUVBasicOpFrame host(nullptr);
    host.show();
    TFuncFrame* page = host.Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &host);
    // The host points the block's Frame and the globals CurrentFrame and CurrentFuncObj at the
    // page and the block.
    EXPECT_EQ(block->Frame, page);
    EXPECT_EQ(CurrentFrame, page);
    EXPECT_EQ(CurrentFuncObj, block);
    auto* edit = FindControl<QLineEdit>(page, "EditValue");
    EXPECT_EQ(edit->text(), "first");
    // A minimum width of 210 covers the edit at x 10 with width 200.
    EXPECT_GE(page->minimumWidth(), 210);
    EXPECT_EQ(host.ButtonOK->text(), "OK");

    // Escape is no way out: the page goes back only with OK.
    edit->setText("second");
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_TRUE(host.isVisible());
    // Escape left the dialog open and the block's value unchanged.
    EXPECT_EQ(block->Value, "first");
    host.ButtonOK->click();
    EXPECT_FALSE(host.isVisible());
    // OK reads the edit back into Value, then drops the page and clears Frame and both globals.
    EXPECT_EQ(block->Value, "second");
    EXPECT_EQ(host.Page(), nullptr);
    EXPECT_EQ(block->Frame, nullptr);
    EXPECT_EQ(CurrentFrame, nullptr);
    EXPECT_EQ(CurrentFuncObj, nullptr);
    // nodes goes out of scope at the end of the test, so the global pointing into it is cleared.
    CurrentFuncNode = nullptr;
}
