// The chart of a sensor page measuring cyclically on the simulated bus
// through the page's own measurement.
#include "DevicePageBus.h"
#include "common/MessageDlg.h"
#include "sensortool/ui/ChartingFrame.h"
#include "sensortool/ui/GraphValueFrame.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>

namespace {
QByteArray Measurement(const char* name, const char* prefix, const QByteArray& answers)
{
    return QByteArray("<COMMAND><NAME>") + name + "</NAME><TYPE>MEASUREMENT</TYPE><GETCOMMANDS><GETCOMMAND>" +
           "<NAME>g</NAME><PREFIX>" + prefix + "</PREFIX><GETANSWERS>" + answers +
           "</GETANSWERS></GETCOMMAND></GETCOMMANDS></COMMAND>\r\n";
}

QByteArray FloatAnswer(const char* name)
{
    return QByteArray("<ANSWER><NAME>") + name + "</NAME><TYPE>FLOAT</TYPE></ANSWER>";
}

// What the sensor answers to its n-th measurement: values, data, seconds
// announced; no values at all fails the measurement.
struct Step
{
    int Values;
    const char* Data;
    int Seconds;
};

class ChartBus : public DevicePageBus
{
protected:
    void Start(QList<Step> script)
    {
        script_ = std::move(script);
        const QByteArray definition =
            "<BASICCOMMANDS>\r\n" + Measurement("Measure", "M", FloatAnswer("Temp") + FloatAnswer("Hum")) +
            Measurement("Measure1", "M1", FloatAnswer("Press")) + "</BASICCOMMANDS>\r\n";
        DevicePageBus::Start(definition, "13ZAV     QT200 100", [this](SimSdi12Sensor& s) {
            s.Extra = [](const QByteArray& body) -> std::optional<QByteArray> {
                if (body == "OOV")
                    return QByteArray("V 1.0");
                return std::nullopt;
            };
            // A measurement the adapter repeats (a late answer on a busy
            // machine) gets the same step again: the script moves on only
            // once the values of a step were fetched.
            s.OnData = [this](SimSdi12Sensor&, int) { fetched_ = true; };
            s.BeforeMeasure = [this](SimSdi12Sensor& sensor) {
                if (fetched_.exchange(false) || next_ == 0)
                    ++next_;
                const int n = next_ - 1;
                if (n >= script_.size())
                    return false;
                sensor.ValueCount = script_[n].Values;
                sensor.MeasureSeconds = script_[n].Seconds;
                sensor.Data = {QByteArray(script_[n].Data)};
                return true;
            };
        });
        chart_ = page_.ChartPage;
        ASSERT_TRUE(chart_);
    }

    QList<QByteArray> Rows() const
    {
        QFile f(chart_->ChartValuesFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> rows = f.readAll().split('\n');
        rows.removeAll(QByteArray());
        for (QByteArray& r : rows)
            r = r.mid(20); // without date and time
        return rows;
    }

    TGraphValueFrame* Channel(const char* name) const
    {
        for (TGraphValueFrame* f : chart_->ChartChannels)
            if (f->ChannelName == QLatin1String(name))
                return f;
        return nullptr;
    }

    QList<Step> script_;
    std::atomic<int> next_{0};
    std::atomic<bool> fetched_{false};
    TChartingFrame* chart_ = nullptr;
};
} // namespace

TEST_F(ChartBus, CyclesMeasureEveryChartedCommandThroughThePage)
{
    Start({{2, "+1.5-2.25", 1}, {1, "+9999999", 1}, {2, "-0.5+4", 2}, {1, "+3,5", 1}});
    ASSERT_EQ(chart_->ChartCommands.size(), 2);
    chart_->RepeatEdit->setText(QStringLiteral("2"));
    chart_->StartMeasurementButtonClick();
    EXPECT_EQ(Sent(), (QList<QByteArray>{"0M!", "0D0!", "0M1!", "0D0!", "0M!", "0D0!", "0M1!", "0D0!"}));
    EXPECT_EQ(Rows(), (QList<QByteArray>{"+1.5;-2.25;+9999999;\r", "-0.5;+4;+3,5;\r"}));
    TGraphValueFrame* hum = Channel("Hum");
    ASSERT_TRUE(hum);
    EXPECT_EQ(hum->RecordCount(), 2);
    EXPECT_EQ(hum->GetValue(1), 4.0f);
    EXPECT_EQ(chart_->PointCount, 2);
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
    EXPECT_EQ(chart_->StartMeasurementButton->text(), QStringLiteral("Start"));
}

TEST_F(ChartBus, AFailedMeasurementEndsTheRunAfterItsCycle)
{
    Start({{2, "+1-2", 1}, {1, "+3", 1}, {0, "", 0}});
    dialogs_.MessageAnswers.enqueue(mrOk);
    chart_->InfinitecheckBox->setChecked(true);
    chart_->StartMeasurementButtonClick();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Measurement not successful"));
    // The second cycle's row holds its time alone.
    EXPECT_EQ(Rows(), (QList<QByteArray>{"+1;-2;+3;\r", "\r"}));
    EXPECT_FALSE(chart_->MeasurementRunning);
    EXPECT_FALSE(CancelRequested);
    EXPECT_EQ(chart_->RepeatEdit->text(), QStringLiteral("1"));
}
