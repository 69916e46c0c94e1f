#pragma once
// A small configuration for the exports and the data-flow diagram: station
// 0042 "Pegel/Nord" with the IP transmissions "Cloud" (channels 0002 and
// 0005) and "Backup" (0001), and the channels
//   0001 "Pegel"      [cm]  a virtual terminal block writing V05, storage
//   0002 "Wärme A&B"  [°C]  a virtual sensor reading V05, storage
//   0003 "Regen"      [mm]  a separator, storage
//   0005 "Wind"       [m/s] storage
// Channels sit below the station, as the main window builds them.
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/PlaceholderFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "data/DataWindows.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <array>
#include <gtest/gtest.h>

// A block whose terminal texts are given (an extreme-value block as the
// collector of the virtual sensors reads it, or any reader or writer).
class TTerminalTextsBlock : public TFuncObj
{
public:
    TTerminalTextsBlock(int typ, std::initializer_list<QByteArray> inputs,
                        std::initializer_list<QByteArray> outputs)
    {
        TypNr = typ;
        TypText = "Terminals";
        int i = 1;
        for (const QByteArray& s : inputs)
            in_[size_t(i++)] = s;
        i = 1;
        for (const QByteArray& s : outputs)
            out_[size_t(i++)] = s;
    }
    void SetInterfaceInfo() override
    {
        InputInfo = in_;
        OutputInfo = out_;
    }

private:
    std::array<QByteArray, 9> in_, out_;
};

// An IP transmission as the station blocks encode it (name in parameter 2,
// channels in 10), writing its element only when it is the one chosen, as
// the real block does.
class TIPTransmissionStandIn : public TPlaceholderFunc
{
public:
    TIPTransmissionStandIn(const QByteArray& name, const QByteArray& channelNrs)
        : TPlaceholderFunc(14, 9), name_(name), channels_(channelNrs)
    {
        TypText = "IP transmission";
        Params.append({2, ConfigBin::TagStringNul, ParamVariant::fromString(name)});
        Params.append({10, ConfigBin::TagStringNul, ParamVariant::fromString(channelNrs)});
    }
    QByteArray XMLPrintParams(const TPrintContext&) override
    {
        if (!XMLPrintMode || SelectedExportTransmission != name_)
            return {};
        return " <IPTRANSMISSION>\r\n  <TRANSMISSIONNAME>" + name_ +
               "</TRANSMISSIONNAME>\r\n  <TRANSMISSIONSENSORS>" + channels_ +
               "</TRANSMISSIONSENSORS>\r\n </IPTRANSMISSION>\r\n";
    }

private:
    QByteArray name_, channels_;
};

class ExportTreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = prog.path() + u'/';
        DataDir = prog.path() + u'/';
        LanguageOffset = 10000;
        InstallDataWindows();
        w = std::make_unique<TFrmLP>();
        w->ExportClock = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
        BuildTree();
    }
    void TearDown() override { w.reset(); }

    TTreeNodes& tree() { return w->FuncTreeNodes; }

    TTreeNode* Channel(const QByteArray& nr, const QString& name, const QString& unit)
    {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        k->Name = ToAnsi(name);
        k->Dimension = ToAnsi(unit);
        const QByteArray caption = k->Caption();
        channels[nr] = tree().AddChildObject(stationNode, caption, std::move(k));
        return channels[nr];
    }
    TTreeNode* Block(TTreeNode* channel, std::unique_ptr<TFuncObj> b)
    {
        const QByteArray caption = b->TypText;
        return tree().AddChildObject(channel, caption, std::move(b));
    }
    TTreeNode* Transmission(const QByteArray& name, const QByteArray& channelNrs)
    {
        IPTransmissionNames += name + "\r\n";
        return tree().AddChildObject(stationNode, name,
                                     std::make_unique<TIPTransmissionStandIn>(name, channelNrs));
    }

    void BuildTree()
    {
        auto s = std::make_unique<TSystemFunc>();
        s->Nr = "0042";
        s->Name = "Pegel/Nord";
        stationNode = tree().AddObject(nullptr, "Station", std::move(s));
        Transmission("Cloud", "00020005");
        Transmission("Backup", "0001");

        TTreeNode* c1 = Channel("0001", "Pegel", "cm");
        auto writer = std::make_unique<TVirtKlemmeFunc>();
        writer->KlemmeNr = 5;
        Block(c1, std::move(writer));
        Block(c1, std::make_unique<TSpeichernFunc>());

        TTreeNode* c2 = Channel("0002", QString::fromUtf8("Wärme A&B"), QString::fromUtf8("°C"));
        auto reader = std::make_unique<TSsVirtualFunc>();
        reader->Klemme = 5;
        Block(c2, std::move(reader));
        Block(c2, std::make_unique<TSpeichernFunc>());

        TTreeNode* c3 = Channel("0003", "Regen", "mm");
        tree().AddChild(c3, SeparatorCaption);
        Block(c3, std::make_unique<TSpeichernFunc>());

        TTreeNode* c5 = Channel("0005", "Wind", "m/s");
        Block(c5, std::make_unique<TSpeichernFunc>());
    }

    TestTempDir prog;
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
    TTreeNode* stationNode = nullptr;
    QMap<QByteArray, TTreeNode*> channels;
};
