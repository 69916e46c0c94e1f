// The station description of each logger family's new configuration, as a
// user makes it: from the File menu with the real blocks, with the channel
// nodes open or folded, and after a round trip through the configuration
// database. Every channel with storage is one SENSOR, whatever the tree shows.
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/FuncTreeModel.h"
#include "blocks/measurement/MeasurementFuncs.h"
#include "blocks/station/StationFuncs.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"
#include "data/DataWindows.h"
#include "data/KonfigDBWindow.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct TExportFamily
{
    const char* name;
    void (TFrmLPBase::*select)();
};

const TExportFamily ExportFamilies[] = {
    {"Brixomat", &TFrmLPBase::MnuBrixomat1Click}, {"Brixomat2", &TFrmLPBase::MnuBrixomat2Click},
    {"Zelvane", &TFrmLPBase::MnuZelvaneClick},    {"Ruv", &TFrmLPBase::MnuZelvaneRUVClick},
    {"Korvo1000", &TFrmLPBase::MnuKX1000Click},   {"Korvo500", &TFrmLPBase::MnuRA500Click},
};

// What a SENSOR element holds: the fields named by their tags.
using TSensorFields = QMap<QString, QString>;

QList<TSensorFields> SensorsOf(const QString& xml)
{
    QList<TSensorFields> sensors;
    QXmlStreamReader r(xml);
    int depth = 0, sensorDepth = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (r.name() == QLatin1String("SENSOR")) {
                sensors.append(TSensorFields());
                sensorDepth = depth;
            } else if (sensorDepth >= 0 && depth == sensorDepth + 1) {
                const QString tag = r.name().toString();
                sensors.last()[tag] = r.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (r.isEndElement()) {
            if (depth == sensorDepth)
                sensorDepth = -1;
            --depth;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return sensors;
}

class StationExportOfFamilies : public ::testing::TestWithParam<TExportFamily>
{
protected:
    void SetUp() override
    {
        ProgDir = prog.path() + u'/';
        LanguageOffset = 10000;
        InstallDataWindows();
        RegisterCoreFuncCreators();
        RegisterStationChannelFuncCreators();
        RegisterStationFuncCreators();
        RegisterMeasurementFuncCreators();
        w = std::make_unique<TFrmLP>();
        // The window takes the user's data folder at its start; each family keeps its own
        // configuration database here, apart from the families before it.
        DataDir = prog.path() + u'/';
        w->show();
        for (int i = 0; i < 4; ++i)
            dialogs.MessageAnswers.enqueue(mrOk); // the notices some families show
        (w.get()->*GetParam().select)();
        w->MnuNeueKonfigClick();
        dialogs.MessageAnswers.clear();
        dialogs.Messages.clear();
        w->BrixConfigChanged = w->BrixParamsChanged = false;
    }
    void TearDown() override { w.reset(); }

    // The channels of the tree that store (number, name), in tree order.
    QList<QPair<QString, QString>> StoringChannels()
    {
        QList<QPair<QString, QString>> out;
        TKanalFunc* channel = nullptr;
        for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->GetNext()) {
            TFuncObj* f = StoredBlockOf(n);
            if (auto* k = dynamic_cast<TKanalFunc*>(f))
                channel = k;
            else if (f && f->TypNr == TypStore && channel)
                out.append({FromAnsi(channel->Nr), FromAnsi(channel->Name).trimmed()});
        }
        return out;
    }
    QList<TTreeNode*> ChannelNodes()
    {
        QList<TTreeNode*> nodes;
        for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
            if (StoredBlockOf(n) && StoredBlockOf(n)->TypNr == TypChannel)
                nodes.append(n);
        return nodes;
    }
    // A click on the node's line and the Left key, as the user folds it.
    void Fold(TTreeNode* node)
    {
        // The basic-operation page of a bubbler hides the tree: folded as the tree keeps it.
        if (!w->FuncTree->isVisible()) {
            node->Collapse(false);
            w->FuncTreeNodes.SetSelected(node);
            return;
        }
        const QModelIndex index = w->FuncTreeModel->indexOf(node);
        const QRect at = w->FuncTree->visualRect(index);
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(w->FuncTree->viewport(), Qt::LeftButton, {}, at.center());
        QTest::keyClick(w->FuncTree, Qt::Key_Left);
        ASSERT_FALSE(node->Expanded());
    }
    // File > Export Solvyn 3 (XML), all channels, saved under a name.
    QString ExportXml()
    {
        QObject user;
        WhenReady(user, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* selector = qobject_cast<TFrmExportSelector*>(top);
                    selector && selector->isVisible()) {
                    selector->findChild<QPushButton*>("ButOK")->click();
                    return true;
                }
            return false;
        });
        const QString file = prog.file(QStringLiteral("station%1.xml").arg(++exports));
        dialogs.FileAnswers.enqueue(file);
        w->findChild<QAction*>("MnuExportKonfigJx3XML")->trigger();
        return FromAnsi(prog.read(QFileInfo(file).fileName()));
    }
    void ExpectEveryStoringChannelIsASensor(const QString& xml)
    {
        const QList<TSensorFields> sensors = SensorsOf(xml);
        const QList<QPair<QString, QString>> channels = StoringChannels();
        ASSERT_FALSE(channels.isEmpty());
        ASSERT_EQ(sensors.size(), channels.size()) << xml.toStdString();
        for (int i = 0; i < sensors.size(); ++i) {
            SCOPED_TRACE(channels[i].first.toStdString());
            for (const char* tag : {"SENSORID", "SENSORNAME", "UNIT", "RIGHTDIGITS"})
                EXPECT_TRUE(sensors[i].contains(QLatin1String(tag))) << tag;
            EXPECT_EQ(sensors[i].value("SENSORID"), channels[i].first);
            EXPECT_EQ(sensors[i].value("SENSORNAME"), channels[i].second);
            EXPECT_FALSE(sensors[i].value("RIGHTDIGITS").isEmpty());
        }
        // No internal message on the way.
        EXPECT_EQ(dialogs.PlainMessages, QStringList());
        EXPECT_TRUE(dialogs.Messages.isEmpty());
    }

    TestTempDir prog;
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
    int exports = 0;
};

} // namespace

TEST_P(StationExportOfFamilies, ANewConfigurationHasEveryChannelAndStaysUnchanged)
{
    ExpectEveryStoringChannelIsASensor(ExportXml());
    EXPECT_FALSE(w->BrixConfigChanged);
    EXPECT_FALSE(w->BrixParamsChanged);
}

TEST_P(StationExportOfFamilies, FoldedChannelNodesExportTheSame)
{
    const QString open = ExportXml();
    for (TTreeNode* channel : ChannelNodes())
        Fold(channel);
    const QString folded = ExportXml();
    ExpectEveryStoringChannelIsASensor(folded);
    EXPECT_EQ(folded.toStdString(), open.toStdString());
    // The selected node is folded channel when the export starts.
    Fold(ChannelNodes().last());
    EXPECT_EQ(ExportXml().toStdString(), open.toStdString());
    EXPECT_FALSE(w->BrixConfigChanged);
    EXPECT_FALSE(w->BrixParamsChanged);
}

TEST_P(StationExportOfFamilies, AConfigurationLoadedFromTheDatabaseExportsTheSame)
{
    const QString before = ExportXml();
    for (int i = 0; i < 4; ++i)
        dialogs.MessageAnswers.enqueue(mrOk);
    w->ButSpeichernClick();
    dialogs.MessageAnswers.clear();
    dialogs.Messages.clear();
    QObject user;
    WhenReady(user, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* db = qobject_cast<TKonfigDBWindow*>(top); db && db->isVisible()) {
                db->MnuOKClick();
                return true;
            }
        return false;
    });
    // Loading may show the family's notice; nothing else.
    for (int i = 0; i < 4; ++i)
        dialogs.MessageAnswers.enqueue(mrOk);
    w->ButLadenClick();
    for (const TMessageDlgRequest& m : dialogs.Messages)
        EXPECT_NE(m.Kind, mtError) << m.Text.toStdString();
    dialogs.MessageAnswers.clear();
    dialogs.Messages.clear();
    const QString after = ExportXml();
    ExpectEveryStoringChannelIsASensor(after);
    EXPECT_EQ(SensorsOf(after), SensorsOf(before));
}

INSTANTIATE_TEST_SUITE_P(Families, StationExportOfFamilies, ::testing::ValuesIn(ExportFamilies),
                         [](const auto& info) { return std::string(info.param.name); });
