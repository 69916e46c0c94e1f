// The core channel blocks edit on the main window's group boxes: selecting a
// block's node shows its box with the family's lists.
#include "app/FrmLP.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/CoreGroupBoxes.h"
#include "config/CoreSensorFuncs.h"
#include "config/MesstaktFunc.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

TEST(CoreGroupBoxesInWindow, SelectingABlockShowsItsBoxWithTheFamilysLists)
{
    TestTempDir dir;
    {
        TQueuedDialogService dialogs;
        TFrmLP w;
        DataDir = dir.path() + "/";
        ASSERT_TRUE(w.CoreBoxes);
        ASSERT_EQ(CoreGroupBoxes, w.CoreBoxes.get());
        // Family 02800 gives the terminal lists their sizes: 4 pulse terminals, 256 virtual
        // terminals and 255 virtual interface terminals.
        SetFamilyFlagsFromSelDeviceNo("02800");
        w.SetDeviceGUI(true);
        EXPECT_EQ(w.CoreBoxes->CmbBoxImpulseingangKlemme->count(), 4);
        EXPECT_EQ(w.CoreBoxes->CmbBoxVirtKlemmeNr->count(), 256);
        EXPECT_EQ(w.CoreBoxes->CmbBoxSsVirtSsVirtKlNr->count(), 255);

        TTreeNode* pulse =
            w.Items()->AddObject(nullptr, "Pulse input", std::make_unique<TSsImpulseingangFunc>());
        TTreeNode* cycle = w.Items()->AddObject(nullptr, "Meas. cycle", TMesstaktFunc::CreateExt(0));
        w.Items()->SetSelected(pulse);
        EXPECT_EQ(CurrentGrpBox, w.CoreBoxes->GrpBoxSsImpulseingang);
        EXPECT_FALSE(w.CoreBoxes->GrpBoxSsImpulseingang->isHidden());
        EXPECT_EQ(w.CoreBoxes->GrpBoxSsImpulseingang->title(), " Pulse input ");
        w.CoreBoxes->CmbBoxImpulseingangKlemme->setCurrentIndex(2);

        // Leaving the node commits its box.
        w.Items()->SetSelected(cycle);
        EXPECT_EQ(dynamic_cast<TSsImpulseingangFunc*>(pulse->Data())->Klemme, 2);
        EXPECT_EQ(pulse->Text(), "[E 1-2] Pulse input");
        EXPECT_TRUE(w.CoreBoxes->GrpBoxSsImpulseingang->isHidden());
        EXPECT_EQ(CurrentGrpBox, w.CoreBoxes->GrpBoxTakt);
        EXPECT_EQ(w.CoreBoxes->CmbBoxTaktIntervall->currentText(), "01:00:00");
        // The tree is cleared while the window still exists.
        w.Items()->Clear();
    }
    EXPECT_EQ(CoreGroupBoxes, nullptr);
}

TEST(CoreGroupBoxesInWindow, TheWindowTextsReachTheBoxLabels)
{
    TestTempDir dir;
    {
        TQueuedDialogService dialogs;
        TFrmLP w;
        DataDir = dir.path() + "/";
        // The labels are checked for two families in turn, since SetDeviceGUI reapplies the texts
        // for each.
        for (const char* code : {"025", "02800"}) {
            SetFamilyFlagsFromSelDeviceNo(code);
            w.SetDeviceGUI(true);
            EXPECT_EQ(w.CoreBoxes->LblSsImpulsEntprellung->text(), LangText(5763) + "  [ms]") << code;
            EXPECT_EQ(w.CoreBoxes->LblSkal2PktPunkt1->text(), LangText(746) + " 1") << code;
            EXPECT_EQ(w.CoreBoxes->LblSkal2PktPunkt2->text(), LangText(746) + " 2") << code;
        }
        // The type-28 note goes on once and off again with the family.
        EXPECT_EQ(w.CoreBoxes->ChkBoxSkalNurPositiv->text(),
                  LangText(849) + "  (only for ZAV protocol 16Bit)");
        // A second SetDeviceGUI for the same family leaves the note as it is rather than appending
        // it again.
        w.SetDeviceGUI(true);
        EXPECT_EQ(w.CoreBoxes->ChkBoxSkalNurPositiv->text(),
                  LangText(849) + "  (only for ZAV protocol 16Bit)");
        // With family 027 the two-point check box shows the plain text without the note.
        SetFamilyFlagsFromSelDeviceNo("027");
        w.SetDeviceGUI(true);
        EXPECT_EQ(w.CoreBoxes->ChkBoxSkal2PktNurPositiv->text(), LangText(849));
    }
}
