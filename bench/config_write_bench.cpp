// How long writing a configuration file takes against reading it back: an
// IP logger's configuration of about 128 kB (120 channels of six blocks
// each) is encoded and assembled by the configuration writer and read back
// into a tree, both in memory. Prints both times and write / read.
#include "common/ProgramState.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/Configuration.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

// Channel numbers run from 1 to 120 and are also the instance numbers of the blocks below each
// channel.
constexpr int Channels = 120;

// The writer's questions to a window that is not there: no check findings,
// nothing to select or show.
class TBenchHost final : public TConfigWriterHost
{
public:
    TTreeNodes Tree;
    // Handed out by reference through CnfBinFileIsOK, so the writer can set it; the bench never
    // reads it.
    bool FileOk = false;

    TTreeNodes& ConfigTree() override { return Tree; }
    bool ConfigChanged() const override { return true; }
    bool ParamsChanged() const override { return true; }
    bool& CnfBinFileIsOK() override { return FileOk; }
    void SetBusyCursor(bool) override {}
    // This is the one override with an effect: it sets the shared TreeOnlyShow.
    void SetTreeOnlyShow(bool on) override { TreeOnlyShow = on; }
    void SelectNode(TTreeNode*) override {}
    void ShowSelectedNodeExpanded() override {}
    void Beep() override {}
    void ProcessMessages() override {}
    void CheckConfiguration(QByteArray&) override {}
    void ShowCheckErrorMarks(bool) override {}
    void CheckErrorLst_Add(int, const QByteArray&, const QByteArray&, TTreeNode*) override {}
};

void BuildTree(TTreeNodes& tree)
{
    // Data() returns the node's object, cast without a check to the station type on the strength
    // of TypStation.
    auto* station = static_cast<TSystemFunc*>(
        tree.AddObject(nullptr, "Station", CreateFuncObj(TypStation, false, 1))->Data());
    station->Name = "Bench station";
    for (int k = 1; k <= Channels; ++k) {
        auto channel = CreateFuncObj(TypChannel, false, k);
        // The fields are filled only when the created object is a channel function; otherwise the
        // node goes in without them.
        if (auto* kanal = dynamic_cast<TKanalFunc*>(channel.get())) {
            // Zero-padded to four digits: channel 7 becomes 0007.
            kanal->Nr = QByteArray::number(k).rightJustified(4, '0');
            kanal->Name =
                "Water level gauge upstream of the weir, left bank, channel " + QByteArray::number(k);
            kanal->Dimension = "m";
            // Long identifiers, as exchange systems hand them out.
            for (char id : {'A', 'B', 'C'})
                kanal->UUIDStr += "urn:station:bench:" + QByteArray(150, id) + '\r';
            kanal->TreskonStr = "12.5$-2.5$analog$metre above gauge datum$m";
        }
        TTreeNode* node = tree.AddObject(nullptr, "Channel", std::move(channel));
        for (int typ : {TypMeasCycle, TypPt100, TypScaleAXB, TypVirtualTerminal, TypStore})
            tree.AddChildObject(node, "Block", CreateFuncObj(typ, false, k));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    // Sets the shared device-family flag before any encoding, so the writer and the reader use the
    // same family.
    DeviceType28Flag = true;
    // BuildTree's CreateFuncObj calls run only after these registrations.
    RegisterStationChannelFuncCreators();
    RegisterCoreFuncCreators();

    TBenchHost host;
    BuildTree(host.Tree);
    TConfiguration config;
    double write = 0, read = 0;
    QByteArray file;
    for (int run = 0; run < 15; ++run) {
        // A fresh writer for each run, over the same configuration and tree.
        TConfigWriter writer(config, host);
        writer.ProgVersion = "bench";
        // A fixed clock, so every run encodes the same time stamp.
        writer.NowUtcMSecs = [] { return qint64(1765000000000); };
        bool satellite = false, numbered = true;
        QElapsedTimer timer;
        timer.start();
        file = writer.EncodeConfigBin(satellite, numbered);
        const double w = double(timer.nsecsElapsed()) / 1e6;
        // An empty file counts as failed encoding and ends the bench before any read.
        if (file.isEmpty()) {
            std::fprintf(stderr, "encoding failed\n");
            return 1;
        }

        TTreeNodes tree;
        // Shared reader state is cleared outside the timed span, so each read starts from the same
        // state.
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        timer.restart();
        const bool ok = ReadConfigBinData(tree, file, false).ok;
        const double r = double(timer.nsecsElapsed()) / 1e6;
        if (!ok) {
            std::fprintf(stderr, "reading failed\n");
            return 1;
        }
        // The fastest write and the fastest read are kept separately and may come from different
        // runs.
        write = run == 0 ? w : std::min(write, w);
        read = run == 0 ? r : std::min(read, r);
    }
    // A ratio above 1 means writing takes longer than reading back.
    std::printf("configuration %lld bytes: write %.2f ms, read %.2f ms, together %.2f ms, ratio %.2f\n",
                static_cast<long long>(file.size()), write, read, write + read, write / read);
    return 0;
}
