// The sensor page's sections built from a small definition: the rows and
// their boxes, the firmware rows per bus, the service section per mode,
// opening and closing, and the value list's expand picture.
#include "sensortool/ui/SDIDeviceFrame.h"

#include "sensortool/model/BinaryCommand.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/ui/BinaryParameterFrame.h"
#include "support/CalibrationBlockFixture.h"
#include "support/QueuedDialogService.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
// Builds a VALUE command. It gets a get sub-command with prefix XG and/or a set sub-command with
// prefix XS, depending on the flags.
QByteArray Command(const char* name, bool get, bool set)
{
    QByteArray text = QByteArray("<COMMAND><NAME>") + name + "</NAME><TYPE>VALUE</TYPE>";
    if (get)
        text += "<GETCOMMANDS><GETCOMMAND><NAME>g</NAME><PREFIX>XG</PREFIX></GETCOMMAND></GETCOMMANDS>";
    if (set)
        text += "<SETCOMMANDS><SETCOMMAND><NAME>s</NAME><PREFIX>XS</PREFIX></SETCOMMAND></SETCOMMANDS>";
    return text + "</COMMAND>\r\n";
}

// One firmware command for RS485 and one for SDI-12. With SDI12Mode set, only the SDI-12 one gets
// a button.
const char* const firmwareSection = R"(
<FIRMWAREUPDATECOMMANDS>
  <COMMAND><NAME>Update RS-485</NAME><TYPE>FIRMWARE</TYPE><PREFIX>OXU+1234+9600</PREFIX><INTERFACE>RS485</INTERFACE></COMMAND>
  <COMMAND><NAME>Update SDI-12</NAME><TYPE>FIRMWARE</TYPE><PREFIX>OXU+1234</PREFIX><INTERFACE>SDI-12</INTERFACE></COMMAND>
</FIRMWAREUPDATECOMMANDS>
)";

class DeviceSections : public SensorToolEnglishTest
{
protected:
    // The fixed tab size gives the sections a known height to work with. The height test expects a
    // scroll holder of 405.
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        dir_.Install();
        SensorToolClockDivisor = 10;
        SDI12Mode = true;
        tabs_.addTab(&page_, QStringLiteral("Sensor 0"));
        tabs_.resize(1000, 700);
    }

    // The definition goes in as the conf/TST.conf override. The page is shown before
    // ApplyServiceMode so that hidden and visible states can be read.
    void Init(const QByteArray& definition)
    {
        ASSERT_TRUE(dir_.write(QStringLiteral("conf/TST.conf"), definition));
        TFoundDevicesRecord r;
        r.IdentString = QStringLiteral("13ZAV     TST 100");
        r.DeviceType = QStringLiteral("TST");
        page_.InitDevice(r);
        tabs_.show();
        page_.ApplyServiceMode();
    }

    // The three fixed rows come first (GetOnly, SetOnly, Both) and the extra "More" rows follow,
    // so Basic(20) yields 23 rows.
    QByteArray Basic(int commands = 0)
    {
        QByteArray text = "<BASICCOMMANDS>" + Command("GetOnly", true, false) +
                          Command("SetOnly", false, true) + Command("Both", true, true);
        for (int i = 0; i < commands; ++i)
            text += Command("More", true, false);
        return text + "</BASICCOMMANDS>\r\n";
    }

    // Indices follow the order of the definition: 0 is GetOnly, 1 is SetOnly, 2 is Both.
    TCommand& BasicCommand(int i) { return *page_.Model.Basic->Commands.at(i); }
    // Collects the widgets of type T inside one section whose objectName begins with prefix.
    template <class T> QList<T*> In(TSDIDeviceFrame::TSectionId id, const QString& prefix)
    {
        QList<T*> found;
        for (T* w : page_.Sections[id].Content->findChildren<T*>())
            if (w->objectName().startsWith(prefix))
                found.append(w);
        return found;
    }
    // A section counts as open when its scroll holder is not hidden.
    bool Open(TSDIDeviceFrame::TSectionId id) { return !page_.Sections[id].Holder->isHidden(); }

    TSensorProgramFolder dir_;
    TQueuedDialogService dialogs_;
    QTabWidget tabs_;
    TSDIDeviceFrame page_;
};
} // namespace

TEST_F(DeviceSections, BoxesFollowTheSubCommands)
{
    Init(Basic());
    const struct
    {
        int command;
        bool getShown, getEnabled, getChecked, setShown, setEnabled, setChecked;
    } rows[] = {
        {0, true, false, true, false, false, false}, // GET only (a hidden Set box is never enabled here)
        {1, false, false, false, true, false, true}, // SET only
        {2, true, true, true, true, true, false},    // both
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        TCommand& c = BasicCommand(row.command);
        // Both boxes and the button exist even for a command without a get or a set part. They are
        // only hidden.
        ASSERT_TRUE(c.GetCheckBox && c.SetCheckBox && c.CommandButton);
        EXPECT_EQ(!c.GetCheckBox->isHidden(), row.getShown);
        if (row.getShown) {
            EXPECT_EQ(c.GetCheckBox->isEnabled(), row.getEnabled);
            EXPECT_EQ(c.GetCheckBox->isChecked(), row.getChecked);
        }
        EXPECT_EQ(!c.SetCheckBox->isHidden(), row.setShown);
        if (row.setShown) {
            EXPECT_EQ(c.SetCheckBox->isEnabled(), row.setEnabled);
            EXPECT_EQ(c.SetCheckBox->isChecked(), row.setChecked);
        }
        // Each row's button is labelled with its command's Name.
        EXPECT_EQ(c.CommandButton->text(), QString::fromLatin1(c.Name));
    }
    EXPECT_EQ(In<QPushButton>(TSDIDeviceFrame::sBasic, QStringLiteral("DisplayAll")).size(), 1);
    // The column headers with their texts.
    QStringList headers;
    for (QLabel* l : page_.Sections[TSDIDeviceFrame::sBasic].Content->findChildren<QLabel*>())
        headers << l->text();
    EXPECT_TRUE(headers.contains(QStringLiteral("Request")));
    EXPECT_TRUE(headers.contains(QStringLiteral("Write")));
    // No extended section: its panel stays hidden and has no display-all row.
    EXPECT_TRUE(page_.Sections[TSDIDeviceFrame::sExtended].Panel->isHidden());
    EXPECT_TRUE(In<QPushButton>(TSDIDeviceFrame::sExtended, QStringLiteral("DisplayAll")).isEmpty());
}

TEST_F(DeviceSections, FirmwareRowsFollowTheBusOfTheTimeOfBuilding)
{
    Init(Basic() + firmwareSection);
    ASSERT_TRUE(page_.Model.Firmware);
    // Command 0 is the RS485 update, so under SDI12Mode it gets no button.
    EXPECT_FALSE(page_.Model.Firmware->Commands[0]->CommandButton);
    EXPECT_TRUE(page_.Model.Firmware->Commands[1]->CommandButton);
    // The firmware section has no DisplayAll row, yet its panel is shown.
    EXPECT_TRUE(In<QPushButton>(TSDIDeviceFrame::sFirmware, QStringLiteral("DisplayAll")).isEmpty());
    EXPECT_FALSE(page_.Sections[TSDIDeviceFrame::sFirmware].Panel->isHidden());
}

TEST_F(DeviceSections, ServiceSectionFollowsTheModeOnlyWhenTheTextHasOne)
{
    Init(Basic() + "<SERVICECOMMANDS>" + Command("Svc", true, false) + "</SERVICECOMMANDS>\r\n");
    auto& service = page_.Sections[TSDIDeviceFrame::sService];
    // The service panel stays hidden until service mode is on. Once shown, it still starts closed.
    EXPECT_TRUE(service.Panel->isHidden());
    SensorToolServiceMode = true;
    page_.ApplyServiceMode();
    EXPECT_FALSE(service.Panel->isHidden());
    EXPECT_FALSE(Open(TSDIDeviceFrame::sService));
    SensorToolServiceMode = false;
    page_.ApplyServiceMode();
    EXPECT_TRUE(service.Panel->isHidden());

    // This page's definition has no SERVICECOMMANDS, so its service panel stays hidden even in
    // service mode.
    TSDIDeviceFrame other;
    dir_.write(QStringLiteral("conf/TST.conf"), Basic());
    TFoundDevicesRecord r;
    r.DeviceType = QStringLiteral("TST");
    other.InitDevice(r);
    SensorToolServiceMode = true;
    other.ApplyServiceMode();
    EXPECT_TRUE(other.Sections[TSDIDeviceFrame::sService].Panel->isHidden());
}

TEST_F(DeviceSections, OpeningOneClosesTheOthersAndTallRowsScroll)
{
    // With 23 rows, the basic section is taller than its holder can show. A single Ext row keeps
    // the extended section short.
    Init(Basic(20) + "<EXTENDEDCOMMANDS>" + Command("Ext", true, true) + "</EXTENDEDCOMMANDS>\r\n");
    for (int i = 0; i < TSDIDeviceFrame::SectionCount; ++i)
        EXPECT_FALSE(Open(TSDIDeviceFrame::TSectionId(i))) << i;
    auto& basic = page_.Sections[TSDIDeviceFrame::sBasic];
    auto& extended = page_.Sections[TSDIDeviceFrame::sExtended];
    const int b = basic.Button->height();
    // Clearing the list leaves only the heights recorded from this click onwards.
    page_.SectionHeightSteps.clear();
    basic.Button->click();
    EXPECT_TRUE(Open(TSDIDeviceFrame::sBasic));
    // The holder stops at 405, and the panel adds the button height plus 10.
    EXPECT_EQ(basic.Holder->height(), 405);
    EXPECT_EQ(basic.Panel->height(), b + 405 + 10);
    EXPECT_FALSE(basic.ArrowUp->isHidden());
    EXPECT_TRUE(basic.ArrowDown->isHidden());
    // The intermediate heights go up in steps of 50 from the closed height.
    const QList<int> opening = page_.SectionHeightSteps.mid(page_.SectionHeightSteps.size() - 9);
    QList<int> expected;
    // (target - closed) / 50 = 8 steps, then the target.
    for (int c = 0; c < 8; ++c)
        expected << b + 10 + 50 * c;
    expected << b + 415;
    EXPECT_EQ(opening, expected);

    // Opening the extended section closes basic back to its closed height b+10 and swaps its
    // arrows.
    extended.Button->click();
    EXPECT_TRUE(Open(TSDIDeviceFrame::sExtended));
    EXPECT_FALSE(Open(TSDIDeviceFrame::sBasic));
    EXPECT_EQ(basic.Panel->height(), b + 10);
    EXPECT_FALSE(basic.ArrowDown->isHidden());
    // A short section: as high as its rows, which need no scrolling.
    QApplication::processEvents();
    EXPECT_LT(extended.Holder->height(), 405);
    EXPECT_EQ(extended.ScrollBox->verticalScrollBar()->maximum(), 0);
    // Every DisplayAll button in the short section ends inside its holder's visible height.
    for (QPushButton* b : In<QPushButton>(TSDIDeviceFrame::sExtended, QStringLiteral("DisplayAll")))
        EXPECT_LE(b->mapTo(extended.Holder, QPoint(0, b->height())).y(), extended.Holder->height());
    extended.Button->click();
    EXPECT_FALSE(Open(TSDIDeviceFrame::sExtended));
}

TEST_F(DeviceSections, ValueListShowsTheExpandPictureFromTheFourthColumn)
{
    Init(Basic());
    // With three columns there is no picture, and the list fills the tab's width.
    page_.ValueListView->setColumnCount(3);
    page_.FrameResize();
    const int tabWidth = page_.ValueTabSheet->width();
    EXPECT_EQ(page_.ValueListView->width(), tabWidth);
    EXPECT_TRUE(page_.ListViewExpandImage->isHidden());
    EXPECT_TRUE(page_.ListViewCollapseImage->isHidden());

    page_.ValueListView->setColumnCount(4);
    // With four columns whose last tag is 100004, the expand picture appears. The list shrinks by
    // the picture's width plus 3, and column 3 is squeezed to width 0.
    SetColumnTags(page_.ValueListView, {1, 2, 3, 100004});
    page_.FrameResize();
    const int pictureWidth = page_.ListViewExpandImage->width();
    EXPECT_EQ(page_.ValueListView->width(), tabWidth - pictureWidth - 3);
    EXPECT_FALSE(page_.ListViewExpandImage->isHidden());
    EXPECT_EQ(page_.ListViewExpandImage->x(), tabWidth - pictureWidth);
    EXPECT_EQ(page_.ValueListView->columnWidth(3), 0);

    // Clicking the picture changes the tags to 1..4, swaps in the collapse picture and gives
    // column 3 a width.
    page_.ListViewExpandImageClick();
    EXPECT_EQ(ColumnTags(page_.ValueListView), (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(page_.ListViewCollapseImage->isHidden());
    EXPECT_TRUE(page_.ListViewExpandImage->isHidden());
    EXPECT_GT(page_.ValueListView->columnWidth(3), 0);
}

TEST_F(DeviceSections, SectionsStackInOneFixedOrder)
{
    Init(Basic() + "<EXTENDEDCOMMANDS>" + Command("Ext", true, true) + "</EXTENDEDCOMMANDS>\r\n" +
         firmwareSection);
    // Stacking twice must not change the order, so a repeated call starts again from the same
    // order.
    page_.StackSectionPanels();
    page_.StackSectionPanels();
    QApplication::processEvents();
    const int basicTop = page_.Sections[TSDIDeviceFrame::sBasic].Panel->y();
    const int extendedTop = page_.Sections[TSDIDeviceFrame::sExtended].Panel->y();
    const int terminalTop = page_.Sections[TSDIDeviceFrame::sTerminal].Panel->y();
    const int firmwareTop = page_.Sections[TSDIDeviceFrame::sFirmware].Panel->y();
    EXPECT_LT(basicTop, extendedTop);
    EXPECT_LT(extendedTop, terminalTop);
    EXPECT_LT(terminalTop, firmwareTop);
}

TEST_F(DeviceSections, BinaryRowsExceptOnBrixomatAndZelvaneLinks)
{
    const QByteArray binary =
        "<BINARYCOMMANDS><COMMAND>" + QByteArray(CalibrationCommandXml) + "</COMMAND></BINARYCOMMANDS>\r\n";
    // The calibration command forms one binary group. Its row starts with the get box checked and
    // the set box clear.
    Init(Basic() + binary);
    ASSERT_EQ(page_.Model.BinaryGroups.size(), 1u);
    const TBinaryCommand& command = *page_.Model.BinaryGroups[0]->BinaryCommand;
    ASSERT_TRUE(command.CommandButton && command.GetCheckBox && command.SetCheckBox);
    // The row lies below the column headers.
    QLabel* request = nullptr;
    for (QLabel* l : page_.Sections[TSDIDeviceFrame::sBinary].Content->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Request"))
            request = l;
    ASSERT_TRUE(request);
    // The layout is activated so that the row's y position is real before it is compared with the
    // header's bottom edge.
    page_.Sections[TSDIDeviceFrame::sBinary].Content->layout()->activate();
    EXPECT_GT(command.CommandButton->y(), request->geometry().bottom());
    EXPECT_TRUE(command.GetCheckBox->isChecked());
    EXPECT_FALSE(command.SetCheckBox->isChecked());
    EXPECT_FALSE(page_.Sections[TSDIDeviceFrame::sBinary].Panel->isHidden());
    EXPECT_EQ(page_.BinaryPage->BinaryCmdGroups.size(), 1);

    // The binary section's button switches the display to the binary tab.
    page_.Sections[TSDIDeviceFrame::sBinary].Button->click();
    EXPECT_EQ(page_.DisplayPageControl->currentWidget(), page_.BinaryTabSheet);

    // A Zelvane link: the firmware question fails at once, no binary groups.
    TGlobalConnectionHandler zelvane{0, {}, 0, 0};
    // This link type is the Zelvane case described in the comment above. It yields no binary
    // groups and a hidden binary panel.
    zelvane.ConnectionType = 2;
    TSDIDeviceFrame other;
    other.SetConnection(&zelvane);
    TFoundDevicesRecord r;
    r.DeviceType = QStringLiteral("TST");
    other.InitDevice(r);
    EXPECT_TRUE(other.Model.BinaryGroups.empty());
    EXPECT_TRUE(other.Sections[TSDIDeviceFrame::sBinary].Panel->isHidden());
}
