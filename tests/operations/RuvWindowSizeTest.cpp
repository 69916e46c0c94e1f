// The size the bubbler's basic-operation page grows the main window to is
// the page's: another family and the next start get the user's size back.
#include "app/OnlineServices.h"
#include "common/MessageDlg.h"
#include "operations/OnlineOperations.h"
#include "support/ProgramRuns.h"

#include <QAction>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {

class NoRuvMigration final : public TKonfigDBMigrator
{
public:
    void MigrateKonfigDBTables() override {}
};

class RuvWindowSize : public ProgramRunsTest
{
protected:
    RuvWindowSize() : ProgramRunsTest(QSize(2400, 1600)) {}

    // One start of the program, with the real basic-operation page.
    std::unique_ptr<TFrmLP> Start()
    {
        ResetForNextRun(migrator);
        MainUnitInit();
        InstallOnlineOperations();
        auto w = std::make_unique<TFrmLP>();
        w->show();
        return w;
    }
    // The bubbler chosen as a user of the service mode can: its item is
    // hidden from others.
    void ChooseRuv(TFrmLP& w)
    {
        dialogs.MessageAnswers.enqueue(mrOk); // the bubbler's release warning
        w.MnuZelvaneRUV->setVisible(true);
        w.MnuZelvaneRUV->trigger();
        ASSERT_NE(FrameRUVBasicOp, nullptr);
    }
    QSize StoredSize(const QString& root)
    {
        QSettings s(iniFile(), QSettings::IniFormat);
        QRect g;
        ApplyPositionText(s.value(root + "/General/Position").toByteArray(), QSize(4000, 4000), g);
        return g.size();
    }

    NoRuvMigration migrator;
};

} // namespace

TEST_F(RuvWindowSize, TheUsersSizeComesBackInOtherFamiliesAndTheNextStart)
{
    auto w = Start();
    // Near the least size the tree allows, which the link lists of each
    // family widen a little: a size every family allows.
    const QSize user = w->minimumSize() + QSize(40, 0);
    w->resize(user);
    ChooseRuv(*w);
    ASSERT_NE(w->size(), user) << "the page fits the tree's least size";

    w->MnuBrixomat1->trigger();
    ASSERT_EQ(FrameRUVBasicOp, nullptr);
    EXPECT_EQ(w->size(), user);
    Stop(w);
    EXPECT_EQ(StoredSize("Software/Zav-Tellmora/TAVIK0"), user);
    w = Start();
    EXPECT_EQ(w->size(), user);

    // Closed while the page shows: the bubbler's next start too.
    ChooseRuv(*w);
    ASSERT_NE(w->size(), user);
    Stop(w);
    EXPECT_EQ(StoredSize("Software/Zav-Tellmora/TAVIM0"), user);
}
