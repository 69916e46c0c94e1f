// Templates written by the real blocks: byte for byte, and a channel with
// its modules read back.
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/CoreFuncFactory.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/TemplateFunc.h"
#include "support/ParamCapture.h"
#include "support/QueuedDialogService.h"

#include <gtest/gtest.h>

namespace {

// Each test first sets the device family from a selection number and points the global
// TemplateFuncObj at this fixture's t, so the writers and readers share one template object.
// TearDown clears the pointer before t is destroyed.
class BlockTemplatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFamilyFlagsFromSelDeviceNo("02800");
        TemplateFuncObj = &t;
    }
    void TearDown() override { TemplateFuncObj = nullptr; }
    // Block factory handed to ReadTemplateBlocks. Type 16 becomes a TKanalFunc and every other
    // type number goes to CreateCoreFuncObj; the second argument is ignored.
    static std::unique_ptr<TFuncObj> create(int32_t type, int32_t)
    {
        if (type == 16)
            return std::make_unique<TKanalFunc>();
        return CreateCoreFuncObj(type);
    }
    TTemplateFunc t;
    // Collects the dialogs raised while reading; the round-trip test expects no plain message in
    // it.
    TQueuedDialogService dialogs;
};

TEST_F(BlockTemplatesTest, ScalingModule)
{
    TSkalierAXBFunc scaling;
    scaling.FaktorA = 1.5f;
    scaling.OffsetB = 0.0f;
    scaling.SkalNurPositiv = 0;
    // Lines are joined by CR LF, with none after the closing tag. A whole float is still written
    // with one decimal, and the flag value 0 is written as false.
    EXPECT_EQ(BuildTemplateText(t, DeviceFamilyName(false), {&scaling}).toStdString(),
              "<Template deviceType=\"Korvo 1000\">\r\n"
              "<Module type=\"Scaling\">\r\n"
              " <Scaling factor=\"1.5\" offset=\"0.0\" onlyPositive=\"false\" />\r\n"
              "</Module>\r\n"
              "</Template>");
}

TEST_F(BlockTemplatesTest, ChannelWithTrigger)
{
    TKanalFunc channel;
    channel.Dimension = "m";
    std::unique_ptr<TMesstaktFunc> trigger = TMesstaktFunc::CreateExt(0);
    trigger->Intervall = 3600;
    trigger->PrePostTrigger = 0;
    // A channel with only its unit set writes its initial number, name and two decimals. The
    // trigger is nested as a module inside the channel's Modules element.
    EXPECT_EQ(BuildTemplateText(t, DeviceFamilyName(false), {&channel, trigger.get()}).toStdString(),
              "<Template deviceType=\"Korvo 1000\">\r\n"
              "<Channel channelId=\"0001\" name=\"CHANNEL\" unit=\"m\" decimals=\"2\" treskonParameters=\"\" "
              "uuidList=\"\" >\r\n"
              "<Modules>\r\n"
              "<Module type=\"Trigger\">\r\n"
              " <Trigger samplingInterval=\"3600\" samplingPrePostTrigger=\"0\" />\r\n"
              "</Module>\r\n"
              "</Modules>\r\n"
              "</Channel>\r\n"
              "</Template>");
}

TEST_F(BlockTemplatesTest, ChannelWithCoreModulesSurvivesARoundTrip)
{
    auto channel = std::make_unique<TKanalFunc>();
    channel->Nr = "0042";
    // The quote, ampersand, angle brackets and apostrophe must be escaped when written and
    // restored when read.
    channel->Name = "Gauge \"A\" & <B>'s";
    // This value already holds entity text, and the round trip must return it unchanged rather
    // than decoded.
    channel->Dimension = "m&#179;/s";
    channel->Nachkommas = 3;
    channel->TreskonStr = "10$-1$FLOW$l/s$5";
    // A CR-separated list with two empty entries at its end. It is written with tabs where the CRs
    // were, as the check below shows, and must come back with CRs.
    channel->UUIDStr = "id-1\rid-2\r\r";

    std::vector<std::unique_ptr<TFuncObj>> modules;
    auto trigger = TMesstaktFunc::CreateExt(0);
    trigger->Intervall = 900;
    // A negative pre/post trigger value must also survive the round trip.
    trigger->PrePostTrigger = -60;
    modules.push_back(std::move(trigger));
    auto pulse = std::make_unique<TSsImpulseingangFunc>();
    pulse->Klemme = 2;
    pulse->Impulsfaktor = 0.1f;
    pulse->ImpulsEntprellung = 20;
    modules.push_back(std::move(pulse));
    auto scaling = std::make_unique<TSkalierAXBFunc>();
    scaling->FaktorA = 1.1f;
    scaling->OffsetB = -0.25f;
    scaling->SkalNurPositiv = 1;
    modules.push_back(std::move(scaling));
    auto twoPoint = std::make_unique<TSkalier2PktFunc>();
    twoPoint->SkalWertX1 = 4;
    twoPoint->SkalWertY1 = 0.001f;
    twoPoint->SkalWertX2 = 20;
    twoPoint->SkalWertY2 = 3600;
    modules.push_back(std::move(twoPoint));
    auto delta = std::make_unique<TSpeicherDeltaFunc>();
    delta->DeltaWert = 0.25f;
    modules.push_back(std::move(delta));
    auto store = std::make_unique<TSpeichernFunc>();
    store->MitUhrzeit = 1;
    modules.push_back(std::move(store));
    auto virt = std::make_unique<TVirtKlemmeFunc>();
    virt->KlemmeNr = 7;
    virt->PresetWert = 2.5f;
    modules.push_back(std::move(virt));
    // Added with only its initial values, so a block where nothing is set is covered too.
    modules.push_back(std::make_unique<TSsManualInFunc>());

    std::vector<TFuncObj*> blocks = {channel.get()};
    for (auto& m : modules)
        blocks.push_back(m.get());
    const QByteArray text = BuildTemplateText(t, DeviceFamilyName(false), blocks);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains("uuidList=\"id-1\tid-2\t\t\""));
    EXPECT_TRUE(text.contains("name=\"Gauge &quot;A&quot; &amp; &lt;B&gt;&apos;s\""));

    // As the template list loads a file: each line followed by CR LF.
    t.Initialize();
    t.RdStr = text + "\r\n";
    t.RdAnalyseTemplate();
    ASSERT_TRUE(t.IsTemplate);
    ASSERT_TRUE(t.IsChannel);
    // The written header has no version attribute, and such a template reads as version 1. The
    // hand-written text below, which has version 2.0, reads as version 2.
    EXPECT_TRUE(t.IsVersion1);
    // Yields one block per channel, each holding its modules in file order, all built through
    // create.
    std::vector<TTemplateBlock> read = ReadTemplateBlocks(t, create);
    ASSERT_EQ(read.size(), 1u);
    auto* back = dynamic_cast<TKanalFunc*>(read[0].Obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Nr, channel->Nr);
    EXPECT_EQ(back->Name, channel->Name);
    EXPECT_EQ(back->Dimension, channel->Dimension);
    EXPECT_EQ(back->Nachkommas, 3);
    EXPECT_EQ(back->TreskonStr, channel->TreskonStr);
    EXPECT_EQ(back->UUIDStr, channel->UUIDStr);
    ASSERT_EQ(read[0].Modules.size(), modules.size());
    for (size_t i = 0; i < modules.size(); ++i) {
        SCOPED_TRACE(modules[i]->TypText.constData());
        ASSERT_EQ(read[0].Modules[i]->TypNr, modules[i]->TypNr);
        // Parameters are compared in the form the blocks would write them, so every stored field
        // is checked without naming it.
        EXPECT_EQ(CaptureWriteParams(*read[0].Modules[i]), CaptureWriteParams(*modules[i]));
    }
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());

    // Written again, the template is the same text.
    std::vector<TFuncObj*> again = {back};
    for (auto& m : read[0].Modules)
        again.push_back(m.get());
    // Writing the read blocks again must reproduce the first text exactly, so one read loses and
    // reformats nothing.
    EXPECT_EQ(BuildTemplateText(t, DeviceFamilyName(false), again).toStdString(), text.toStdString());
}

TEST_F(BlockTemplatesTest, TwoChannelsAndUnknownModules)
{
    // The hand-written input holds an unknown module type and a Scaling module without its offset.
    // It also has a second channel with no unit or decimals and an empty Modules list.
    const QByteArray text = "<Template deviceType=\"Korvo 1000\" version=\"2.0\">\r\n"
                            "<Channel channelId=\"0001\" name=\"A\" unit=\"\" decimals=\"1\" >\r\n"
                            "<Modules>\r\n"
                            "<Module type=\"Future\">\r\n <Future x=\"1\" />\r\n</Module>\r\n"
                            "<Module type=\"Scaling\">\r\n <Scaling factor=\"2.0\" />\r\n</Module>\r\n"
                            "</Modules>\r\n"
                            "</Channel>\r\n"
                            "<Channel channelId=\"0002\" name=\"B\" >\r\n"
                            "<Modules>\r\n"
                            "</Modules>\r\n"
                            "</Channel>\r\n"
                            "</Template>\r\n";
    t.RdStr = text;
    t.RdAnalyseTemplate();
    ASSERT_TRUE(t.IsChannel);
    EXPECT_TRUE(t.IsVersion2);
    std::vector<TTemplateBlock> read = ReadTemplateBlocks(t, create);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(dynamic_cast<TKanalFunc&>(*read[0].Obj).Name, "A");
    EXPECT_EQ(dynamic_cast<TKanalFunc&>(*read[0].Obj).Nachkommas, 1);
    // The unknown module is dropped without a block, so only Scaling remains.
    ASSERT_EQ(read[0].Modules.size(), 1u);
    auto& scaling = dynamic_cast<TSkalierAXBFunc&>(*read[0].Modules[0]);
    EXPECT_FLOAT_EQ(scaling.FaktorA, 2.0f);
    // A missing attribute keeps the block's own value.
    EXPECT_FLOAT_EQ(scaling.OffsetB, 0.0f);
    EXPECT_EQ(dynamic_cast<TKanalFunc&>(*read[1].Obj).Nr, "0002");
    // An empty Modules element gives a channel with no modules.
    EXPECT_TRUE(read[1].Modules.empty());
}

} // namespace
