// In each of the four languages, every window of the stored data comes with
// captions of the text table, none cut, on every tab: the read-out windows,
// raw-data management with a chart and a text list, the export settings,
// the configuration database, and the data-flow diagram's block panels.
#include "ExportTreeFixture.h"

#include "common/LangText.h"
#include "common/ProgramState.h"
#include "data/DataMChildWindows.h"
#include "data/DataMExportSettings.h"
#include "data/DataManagementWindow.h"
#include "data/DataReadWindow.h"
#include "data/FlowDiagramWindow.h"
#include "data/KonfigDBWindow.h"
#include "data/StorageReadWindow.h"
#include "support/CaptionWalk.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>

namespace {

std::string DataCaptionsLanguage(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"German", "English", "French", "Spanish"};
    return names[info.param / 10000];
}

// The diagram's boxes whose text needs more room than the box has, as
// "text (needs w x h, has w x h)".
QStringList DiagramPanelsCut(TFlowDiagramWindow* diagram)
{
    QStringList out;
    for (QFrame* box : diagram->Canvas->findChildren<QFrame*>()) {
        const QString text = TFlowDiagramWindow::BoxText(box);
        if (text.isEmpty())
            continue;
        const QRect room = box->contentsRect();
        const QRect need = QFontMetrics(TFlowDiagramWindow::BoxTextFont(box))
                               .boundingRect(room, TFlowDiagramWindow::BoxTextFlags(box), text);
        if (need.width() > room.width() || need.height() > room.height())
            out << QStringLiteral("diagram box: \"%1\" (needs %2 x %3, has %4 x %5)")
                       .arg(text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return out;
}

class DataWindowCaptions : public ExportTreeFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        ExportTreeFixture::SetUp();
        LanguageOffset = GetParam();
        ServiceMode = true; // every control shows
        ASSERT_TRUE(QDir(prog.path()).mkpath("RAWDATA"));
    }
    void TearDown() override
    {
        ServiceMode = false;
        ExportTreeFixture::TearDown();
    }
    // values: labels that show values, left out; shown: labels whose text is
    // no caption but must not be cut either.
    void Walk(const char* name, QWidget* window, const QSet<QString>& values = {},
              const QSet<QString>& shown = {})
    {
        window->show();
        QApplication::processEvents();
        // The read-out's Read button has the words its Part gives it in
        // German and English; INFO is the logger's event channel.
        const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset,
                                      KeptCaptionNames() << "Auslesen"
                                                         << "Download data"
                                                         << "INFO");
        for (const QString& l : lexicon.UnexplainedOnEveryTab(window, values + shown))
            // (Window titles are checked with the titles themselves.)
            if (!l.contains(QStringLiteral(" (title): ")))
                untranslated << QLatin1String(name) + QStringLiteral(": ") + l;
        for (const QString& l : CutCaptionsOnEveryTab(window, values))
            cut << QLatin1String(name) + QStringLiteral(": ") + l;
    }
    QStringList untranslated, cut;
};

} // namespace

TEST_P(DataWindowCaptions, EveryWindow)
{
    const QSet<QString> dates = {"LblStartDate", "LblEndDate", "LblDTFrom", "LblDTto"};
    for (bool fendral : {false, true}) {
        TStorageReadWindow storage(nullptr);
        storage.IsFendral = fendral;
        Walk(fendral ? "Fendral read-out" : "storage read-out", &storage, dates);
    }
    {
        TDataReadWindow read(nullptr);
        // The status line as a read-out shows it: a request without blanks.
        read.ShowStatusLine(
            QStringLiteral("3: getdata.xml?start=20260101000000&end=20261231235959&channels=0001"
                           "&method=chunk"));
        Walk("read-out", &read, dates, {"LblStatusLine"});
    }
    {
        TDataManagementWindow management(nullptr);
        Walk("raw-data management", &management);
    }
    {
        TFrmDataMGrafik chart(nullptr);
        chart.MsNr = "0000012345";
        chart.SsNr = "0001";
        Walk("chart", &chart);
    }
    for (bool events : {false, true}) {
        TFrmDataMTextlist list(nullptr);
        list.RTF = events;
        Walk("text list", &list);
    }
    {
        TFrmDataMExportSettings settings(nullptr);
        Walk("export settings", &settings, {"LblCSVPreview"});
    }
    {
        TKonfigDBWindow database(nullptr);
        Walk("configuration database", &database);
    }
    {
        // A channel whose name fills its panel's line and more.
        Channel("0007", QStringLiteral("CHANNEL WATER LEVEL UPSTREAM LEFT"), QStringLiteral("cm"));
        w->MnuShowFlowDiagramClick();
        auto* diagram = dynamic_cast<TFlowDiagramWindow*>(FlowDiagramForm);
        ASSERT_TRUE(diagram);
        Walk("data-flow diagram", diagram);
        // The block panels are drawn inside the diagram's scroll area: each
        // text is whole within its panel.
        cut << DiagramPanelsCut(diagram);
    }
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, DataWindowCaptions, ::testing::Values(0, 10000, 20000, 30000),
                         DataCaptionsLanguage);
