// The special-mode import of disdrometer telegram files into the chart.
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/ui/ChartingFrame.h"
#include "sensortool/ui/GraphValueFrame.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
// One telegram: time and date lines, the given field lines, the closing
// field and the 63 lines that follow it, which look like fields but are not.
QByteArray Telegram(const char* time, const char* date, const QList<QByteArray>& fields)
{
    // Field 20 carries the time and field 21 the date, and both head every telegram.
    QByteArray text = QByteArray("20:") + time + "\r\n21:" + date + "\r\n";
    for (const QByteArray& f : fields)
        text += f + ";\r\n";
    // Field 36 closes the telegram. The 63 "01:999" lines after it must not be read as channel 01,
    // which is why the single-field test finds only its own value.
    text += "36:0000;\r\n";
    for (int i = 0; i < 63; ++i)
        text += "01:999;\r\n";
    // With one field a telegram has 2 + 1 + 1 + 63 = 67 lines, the 4 + 63 the progress check
    // expects.
    return text;
}

class TelegramImport : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        // SpecialMode has to be set before InitChart, since the import group's visibility is
        // decided when the chart is built.
        SpecialMode = true;
        chart_.resize(900, 600);
        chart_.InitChart(QStringLiteral("0"));
        // Imports run with the temp directory as the current directory. The folder_ member
        // captured the previous one at construction, and TearDown restores it.
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(folder_);
        SensorToolEnglishTest::TearDown();
    }

    // Imports these files (written first when given text).
    void Import(const QList<std::pair<QString, QByteArray>>& files)
    {
        QStringList names;
        for (const auto& [name, text] : files) {
            // Null text means the name is listed but no file is written, which is how a missing
            // file is simulated.
            if (!text.isNull()) {
                ASSERT_TRUE(dir_.write(name, text));
            }
            names.append(dir_.file(name));
        }
        // The file dialog's answer is queued before the click, because the click opens the dialog
        // right away.
        dialogs_.FilesAnswers.enqueue(names);
        chart_.FendralDataStartButton->click();
    }

    TGraphValueFrame* Channel(const char* name) const
    {
        // This is a linear search by channel name and returns nullptr when no channel matches.
        for (TGraphValueFrame* f : chart_.ChartChannels)
            if (f->ChannelName == QLatin1String(name))
                return f;
        return nullptr;
    }

    QString folder_ = QDir::currentPath();
    TestTempDir dir_;
    TQueuedDialogService dialogs_;
    TChartingFrame chart_;
};
} // namespace

TEST_F(TelegramImport, TheGroupShowsInSpecialModeOnly)
{
    EXPECT_FALSE(chart_.FendralDataGrp->isHidden());
    EXPECT_EQ(chart_.FendralDataStartButton->text(), QStringLiteral("Import Fendral Data"));
    EXPECT_EQ(chart_.FendralDataStartButton->geometry().topLeft(), QPoint(5, 15));
    SpecialMode = false;
    TChartingFrame plain;
    plain.InitChart(QStringLiteral("0"));
    EXPECT_TRUE(plain.FendralDataGrp->isHidden());
}

// The button spans the group once the page is laid out, whatever width
// the page gets, and its caption is whole.
TEST_F(TelegramImport, TheButtonTakesTheGroupsWidth)
{
    chart_.show();
    for (const QSize size : {QSize(900, 600), QSize(1400, 700), QSize(700, 500)}) {
        SCOPED_TRACE(size.width());
        chart_.resize(size);
        QCoreApplication::processEvents();
        const QPushButton* button = chart_.FendralDataStartButton;
        // The button is inset 5 pixels on each side of the group's contents, so its width is 10
        // less and it starts at x = 5.
        EXPECT_EQ(button->width(), chart_.FendralDataGrp->contentsRect().width() - 10);
        EXPECT_EQ(button->x(), 5);
        // The extra 12 pixels leave room for the button's frame around its text.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 12, button->width());
        EXPECT_EQ(chart_.FendralProgressBar->width(), button->width());
        EXPECT_EQ(chart_.FendralProgessLabel->width(), button->width());
    }
}

TEST_F(TelegramImport, OnePointPerTelegramWithItsDateAndTime)
{
    const QByteArray t = Telegram("12:00:00", "01.05.2024", {"01:0000.123"});
    Import({{QStringLiteral("a.txt"), t + t}});
    // All 21 channels are created even though only field 01 has data, and channel 35 takes the
    // last value index, 20.
    ASSERT_EQ(chart_.ChartChannels.size(), 21);
    TGraphValueFrame* first = Channel("01");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ChannelPrefix, QStringLiteral("M"));
    EXPECT_EQ(first->ValueIndex, 0);
    EXPECT_EQ(Channel("35")->ValueIndex, 20);
    ASSERT_EQ(first->RecordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(first->GetValueText(i), QStringLiteral("0000.123"));
        EXPECT_EQ(first->GetTime(i), QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0)));
    }
    EXPECT_EQ(chart_.ChartSeriesList[size_t(first->SeriesIndex)].Points.size(), 2u);
    EXPECT_FALSE(first->isHidden());
    // Channels that received no values stay hidden.
    EXPECT_TRUE(Channel("02")->isHidden());
    EXPECT_EQ(dialogs_.PlainMessages, QStringList{QStringLiteral("Analysing done")});
    // Two telegrams of 67 lines make 134 lines. The label shows "134 / 134" while the bar stops at
    // 133, one below the count.
    const int lines = 2 * (4 + 63);
    EXPECT_EQ(chart_.FendralProgessLabel->text(), QStringLiteral("%1 / %1").arg(lines));
    EXPECT_EQ(chart_.FendralProgressBar->value(), lines - 1);
    EXPECT_EQ(QDir(QDir::currentPath()), QDir(dir_.path()));
}

TEST_F(TelegramImport, AFieldFirstPresentLaterAndAFieldMissingLater)
{
    // "07" from the third telegram on; "01" missing in the fourth; the
    // telegrams spread over two files.
    Import({{QStringLiteral("a.txt"),
             Telegram("12:00:00", "01.05.2024", {"01:1.5"}) + Telegram("12:01:00", "01.05.2024", {"01:2.5"})},
            {QStringLiteral("b.txt"), Telegram("12:02:00", "01.05.2024", {"01:3.5", "07:0042"}) +
                                          Telegram("12:03:00", "01.05.2024", {"07:0043"})}});
    TGraphValueFrame* seven = Channel("07");
    ASSERT_TRUE(seven);
    ASSERT_EQ(seven->RecordCount(), 2);
    // Channel 07 starts with the third telegram, the first one in b.txt, at 12:02.
    EXPECT_EQ(seven->GetTime(0), QDateTime(QDate(2024, 5, 1), QTime(12, 2, 0)));
    EXPECT_EQ(seven->GetValue(1), 43.0f);
    EXPECT_FALSE(seven->isHidden());
    TGraphValueFrame* first = Channel("01");
    ASSERT_EQ(first->RecordCount(), 4);
    // The fourth telegram lacks field 01, so its record has empty text and its chart point is
    // marked as a gap.
    EXPECT_EQ(first->GetValueText(3), QString());
    const TChartSeries& line = chart_.ChartSeriesList[size_t(first->SeriesIndex)];
    ASSERT_EQ(line.Points.size(), 4u);
    EXPECT_TRUE(line.Points[3].Gap);
    EXPECT_FALSE(line.Points[2].Gap);
}

TEST_F(TelegramImport, UnreadableDatesAndFilesAreCountedNotFatal)
{
    Import({{QStringLiteral("a.txt"), Telegram("12:00:00", "01.05.2024", {"01:1"}) +
                                          Telegram("12:01:00", "32.13.2024", {"01:2"}) +
                                          Telegram("12:02:00", "01.05.2024", {"01:3"})},
            {QStringLiteral("missing.txt"), QByteArray()}});
    TGraphValueFrame* first = Channel("01");
    // The telegram dated 32.13.2024 is skipped, so only two records remain and the third
    // telegram's value moves to index 1.
    ASSERT_EQ(first->RecordCount(), 2);
    EXPECT_EQ(first->GetValueText(1), QStringLiteral("3"));
    ASSERT_EQ(dialogs_.PlainMessages.size(), 1);
    // The summary counts the skipped telegram and names the unreadable file with native
    // separators.
    EXPECT_EQ(dialogs_.PlainMessages[0],
              QStringLiteral("Analysing done\r\nTelegrams skipped (date or time unreadable): 1\r\n"
                             "Files not readable: ") +
                  QDir::toNativeSeparators(dir_.file(QStringLiteral("missing.txt"))));
}

TEST_F(TelegramImport, CancellingLeavesAnEmptyChart)
{
    Import({{QStringLiteral("a.txt"), Telegram("12:00:00", "01.05.2024", {"01:1"})}});
    ASSERT_EQ(chart_.ChartChannels.size(), 21);
    dialogs_.PlainMessages.clear();
    // An empty file list is the dialog's cancel. The chart is still cleared and the same summary
    // is shown.
    dialogs_.FilesAnswers.enqueue({});
    // The slot is called directly rather than through a button click.
    chart_.FendralDataStartButtonClick();
    EXPECT_TRUE(chart_.ChartChannels.isEmpty());
    EXPECT_TRUE(chart_.ChartSeriesList.empty());
    EXPECT_EQ(dialogs_.PlainMessages, QStringList{QStringLiteral("Analysing done")});
}
