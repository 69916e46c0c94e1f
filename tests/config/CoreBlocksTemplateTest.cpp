// The core channel blocks in block templates: the element each writes and
// what a block dropped from a template takes back.
#include "CoreBlocksDescribe.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/TemplateFunc.h"
#include "support/QueuedDialogService.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class CoreBlocksTemplate : public ::testing::Test
{
protected:
    // Blocks write their template text into the object that TemplateFuncObj points at, so every
    // test writes through this fixture's t. The pointer is cleared in TearDown so that no later
    // test sees the destroyed object.
    void SetUp() override { TemplateFuncObj = &t; }
    void TearDown() override { TemplateFuncObj = nullptr; }

    // Builds the complete template for the blocks under the current family's name, which is "Korvo
    // 1000" for 02800. The result is empty when no block has a template element.
    QByteArray write(const std::vector<TFuncObj*>& blocks)
    {
        return BuildTemplateText(t, DeviceFamilyName(false), blocks);
    }

    // Analyses the text and creates its blocks as dropping it on the tree does.
    std::vector<TTemplateBlock> read(const QByteArray& text)
    {
        // The text from write has no line break after "</Template>", and the appended CRLF gives
        // that last line one as well.
        t.RdStr = text + "\r\n";
        t.RdAnalyseTemplate();
        // Type 16 becomes a channel and every other type comes from the core factory. Each
        // resulting TTemplateBlock holds one top-level object with its Modules.
        return ReadTemplateBlocks(t, [](int32_t type, int32_t) -> std::unique_ptr<TFuncObj> {
            if (type == 16)
                return std::make_unique<TKanalFunc>();
            return CreateCoreFuncObj(type);
        });
    }

    TTemplateFunc t;
};

// Joins with CRLF and adds no trailing break, matching what write returns.
QByteArray lines(std::initializer_list<const char*> l)
{
    QByteArrayList list;
    for (const char* s : l)
        list << s;
    return list.join("\r\n");
}

} // namespace

TEST_F(CoreBlocksTemplate, ScalingModuleAndChannelWithTriggerAreWrittenExactly)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    TSkalierAXBFunc scaling;
    scaling.FaktorA = 1.5f;
    // Only the factor is set here; the offset and flag show their defaults, written as "0.0" and
    // "false".
    EXPECT_EQ(write({&scaling}).toStdString(),
              lines({"<Template deviceType=\"Korvo 1000\">", "<Module type=\"Scaling\">",
                     " <Scaling factor=\"1.5\" offset=\"0.0\" onlyPositive=\"false\" />", "</Module>",
                     "</Template>"})
                  .toStdString());

    TKanalFunc channel;
    channel.Nr = "0001";
    channel.Name = "CHANNEL";
    channel.Dimension = "m";
    channel.Nachkommas = 2;
    // A fresh cycle of mode 0 has an interval of 3600 and a trigger of 0, as the expected
    // attributes show.
    auto trigger = TMesstaktFunc::CreateExt(0);
    EXPECT_EQ(
        write({&channel, trigger.get()}).toStdString(),
        lines(
            {"<Template deviceType=\"Korvo 1000\">",
             "<Channel channelId=\"0001\" name=\"CHANNEL\" unit=\"m\" decimals=\"2\" treskonParameters=\"\" "
             "uuidList=\"\" >",
             "<Modules>", "<Module type=\"Trigger\">",
             " <Trigger samplingInterval=\"3600\" samplingPrePostTrigger=\"0\" />", "</Module>", "</Modules>",
             "</Channel>", "</Template>"})
            .toStdString());
}

TEST_F(CoreBlocksTemplate, ElementsOfTheBlocks)
{
    // Each block is written alone, which gives exactly five lines: template open, module open, the
    // element, module close and template close.
    struct Case
    {
        const char* family;
        std::function<std::unique_ptr<TFuncObj>()> create;
        const char* element;
    };
    const std::vector<Case> cases = {
        {"02800", [] { return std::make_unique<TSsManualInFunc>(); }, " <ManualInput />"},
        {"02800",
         [] {
             auto f = std::make_unique<TSpeicherDeltaFunc>();
             f->DeltaWert = 0.25f;
             f->Mode0NichtSpeichern = 1;
             return f;
         },
         // The value comes first, the reverse of the file's parameter numbers.
         " <DeltaStorage deltaValue=\"0.25\" dropZeroValues=\"true\" />"},
        {"02800", [] { return std::make_unique<TSpeicherDeltaFunc>(); },
         " <DeltaStorage deltaValue=\"0.001\" dropZeroValues=\"false\" />"},
        {"02800",
         [] {
             auto f = std::make_unique<TSsImpulseingangFunc>();
             f->Impulsfaktor = 1.1f;
             return f;
         },
         " <DigitalPulseInput terminalId=\"0\" pulseFactor=\"1.100000024\" debounceTime=\"8\" />"},
        {"0271", [] { return std::make_unique<TSsImpulseingangFunc>(); },
         " <DigitalPulseInput terminalId=\"0\" pulseFactor=\"1.0\" />"},
        {"02800", [] { return TSsUSupplyFunc::CreateExt(2); }, " <AnalogUSupply modeKX1000USDI12=\"2\" />"},
        {"027", [] { return TSsUSupplyFunc::CreateExt(0); }, " <AnalogUSupply />"},
        {"0271",
         [] {
             auto f = TMesstaktFunc::CreateExt(1);
             f->Tagesoffset = 2;
             return f;
         },
         " <Trigger samplingInterval=\"86400\" samplingPrePostTrigger=\"0\" TIMEOFFSET=\"2\" "
         "RUVPURGEMODE=\"1\" />"},
        {"02800", [] { return std::make_unique<TVirtKlemmeFunc>(); },
         " <VirtKlemme virtualTerminalId=\"0\" valuePreset=\"-999999.0\" />"},
        {"02800", [] { return std::make_unique<TSsVirtualFunc>(); },
         " <VirtualSensor virtualTerminalId=\"1\" />"},
        {"02800", [] { return std::make_unique<TSpeichernFunc>(); }, " <Storage withTime=\"false\" />"},
        {"02800", [] { return std::make_unique<TSkalier2PktFunc>(); },
         " <ScalingTwoPoint x1=\"0.0\" y1=\"0.0\" x2=\"100.0\" y2=\"100.0\" onlyPositive=\"false\" />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        SetFamilyFlagsFromSelDeviceNo(c.family);
        auto block = c.create();
        const QByteArray text = write({block.get()});
        // Splitting on '\n' leaves each line's '\r' in place, hence the "\r" added to the expected
        // element.
        const QByteArrayList l = text.split('\n');
        ASSERT_EQ(l.size(), 5) << text.toStdString();
        EXPECT_EQ(l[2].toStdString(), std::string(c.element) + "\r");
    }
}

TEST_F(CoreBlocksTemplate, BlocksWithoutTemplateSaySo)
{
    SetFamilyFlagsFromSelDeviceNo("025");
    TQueuedDialogService dialogs;
    TSsPt100Func pt;
    TSsNTC6kFunc ntc;
    // Pt100 and NTC blocks have no template element: WriteTemplate empties the buffer instead of
    // leaving old text in it, and the template built from them alone is empty.
    for (TFuncObj* f : std::initializer_list<TFuncObj*>{&pt, &ntc}) {
        t.WrStr = "left over";
        f->WriteTemplate();
        EXPECT_TRUE(t.WrStr.isEmpty());
        EXPECT_TRUE(write({f}).isEmpty());
    }
    // Reading reports through the queued dialog service, using the block's caption in the message.
    pt.ReadTemplate();
    EXPECT_EQ(dialogs.PlainMessages, QStringList{"Pt100: Not implemented (yet)!"});
}

TEST_F(CoreBlocksTemplate, ChannelWithItsCoreModulesSurvivesTheRoundTrip)
{
    // Two Korvo families and Ruv, because the cycle's day offset and the pulse debounce travel in
    // the template only on some families.
    for (const char* family : {"02800", "02801", "0271"}) {
        SCOPED_TRACE(family);
        SetFamilyFlagsFromSelDeviceNo(family);
        std::vector<std::unique_ptr<TFuncObj>> blocks;
        auto channel = std::make_unique<TKanalFunc>();
        channel->Nr = "0042";
        channel->Name = "A&B <pegel>";
        channel->Dimension = "m";
        blocks.push_back(std::move(channel));
        auto cycle = TMesstaktFunc::CreateExt(0);
        cycle->Intervall = 900;
        cycle->PrePostTrigger = -30;
        cycle->Tagesoffset = 3; // written on Ruv only
        blocks.push_back(std::move(cycle));
        auto pulse = std::make_unique<TSsImpulseingangFunc>();
        pulse->Klemme = 1;
        pulse->Impulsfaktor = 0.125f;
        pulse->ImpulsEntprellung = 20;
        blocks.push_back(std::move(pulse));
        blocks.push_back(TSsUSupplyFunc::CreateExt(1));
        auto virt = std::make_unique<TSsVirtualFunc>();
        virt->Klemme = 17;
        blocks.push_back(std::move(virt));
        blocks.push_back(std::make_unique<TSsManualInFunc>());
        auto axb = std::make_unique<TSkalierAXBFunc>();
        axb->FaktorA = -0.5f;
        axb->OffsetB = 12.75f;
        axb->SkalNurPositiv = 1;
        blocks.push_back(std::move(axb));
        auto two = std::make_unique<TSkalier2PktFunc>();
        two->SkalWertX1 = 4;
        two->SkalWertY1 = 0;
        two->SkalWertX2 = 20;
        two->SkalWertY2 = 10;
        blocks.push_back(std::move(two));
        auto delta = std::make_unique<TSpeicherDeltaFunc>();
        delta->Mode0NichtSpeichern = 1;
        delta->DeltaWert = 0.5f;
        blocks.push_back(std::move(delta));
        auto vk = std::make_unique<TVirtKlemmeFunc>();
        vk->KlemmeNr = 9;
        vk->PresetWert = 3.25f;
        blocks.push_back(std::move(vk));
        auto store = std::make_unique<TSpeichernFunc>();
        store->MitUhrzeit = 1;
        store->TimeOffsetStorage = 60; // not part of the template
        blocks.push_back(std::move(store));

        std::vector<TFuncObj*> raw;
        QStringList expected;
        for (auto& b : blocks) {
            raw.push_back(b.get());
            // The channel itself is checked through Nr and Name below; only its modules are
            // compared with describe.
            if (b->TypNr != 16)
                expected << coretest::describe(*b);
        }
        // expected[0] is the cycle and expected[1] the pulse input, since the channel is left out
        // of the list. Off Ruv the day offset is not carried and reads back as 0. On Ruv the
        // debounce is not carried and reads back as the default 8.
        const bool ruv = DeviceType27Flag;
        // Family settings that the template of another family does not carry.
        if (!ruv)
            expected[0].replace(" day 3 ", " day 0 ");
        else
            expected[1].replace(" debounce 20", " debounce 8");
        // The store block is last; its time offset is not part of the template, so it reads back
        // as 0.
        expected.last().replace(" offset 60", " offset 0");

        const QByteArray text = write(raw);
        ASSERT_FALSE(text.isEmpty());
        const std::vector<TTemplateBlock> back = read(text);
        // The whole template reads back as one entry: the channel, with the other blocks as its
        // modules.
        ASSERT_EQ(back.size(), 1u);
        auto* k = dynamic_cast<TKanalFunc*>(back[0].Obj.get());
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->Nr, "0042");
        // The name with '&' and '<' must survive the XML escaping on writing and the decoding on
        // reading.
        EXPECT_EQ(k->Name, "A&B <pegel>");
        QStringList got;
        for (const auto& m : back[0].Modules)
            got << coretest::describe(*m);
        EXPECT_EQ(got.join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

TEST_F(CoreBlocksTemplate, ReadingSetsNamesAndModesFromTheAttributes)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    auto supply = read(lines({"<Template deviceType=\"Korvo 1000\">", "<Module type=\"AnalogUSupply\">",
                              " <AnalogUSupply modeKX1000USDI12=\"2\" />", "</Module>", "</Template>"}));
    ASSERT_EQ(supply.size(), 1u);
    // The mode attribute also chooses the block's caption and help context, not only its mode
    // field.
    EXPECT_EQ(supply[0].Obj->TypText, "U SDI-12");
    EXPECT_EQ(supply[0].Obj->HelpCtx, 0);

    // A daily purge cycle always runs once a day.
    SetFamilyFlagsFromSelDeviceNo("0271");
    // Five days is set first, so that the check at the end shows reading replaced the global
    // value.
    BubblerPurgeInterval = 5 * 86400;
    auto daily =
        read(lines({"<Template deviceType=\"Ruv\">", "<Module type=\"Trigger\">",
                    " <Trigger samplingInterval=\"600\" RUVPURGEMODE=\"1\" />", "</Module>", "</Template>"}));
    ASSERT_EQ(daily.size(), 1u);
    auto* cycle = dynamic_cast<TMesstaktFunc*>(daily[0].Obj.get());
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->ExtraMode, 1);
    // With RUVPURGEMODE 1 the stored interval of 600 gives way to one day, and the global purge
    // interval follows it.
    EXPECT_EQ(cycle->Intervall, 86400);
    EXPECT_EQ(BubblerPurgeInterval, 86400);

    // Missing attributes keep the new block's defaults; a flag reads true only when set.
    SetFamilyFlagsFromSelDeviceNo("02800");
    auto scaling =
        read(lines({"<Template deviceType=\"Korvo 1000\">", "<Module type=\"Scaling\">",
                    " <Scaling offset=\"2,5\" onlyPositive=\"yes\" />", "</Module>", "</Template>"}));
    ASSERT_EQ(scaling.size(), 1u);
    // The factor is missing and keeps its default 1. The offset "2,5" reads as 2.5 with a decimal
    // comma, and "yes" sets the flag.
    EXPECT_TRUE(coretest::describe(*scaling[0].Obj).endsWith(" a 1 b 2.5 pos 1"))
        << coretest::describe(*scaling[0].Obj).toStdString();
}
