// How long reading a configuration file takes for a directory shaped to make
// the reader search: channel records that each add a top-level node, then as
// many records of a function no block takes. Prints its read time divided by
// that of a normal configuration of the same size (about 128 kB) per family
// whose pointers reach that far.
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/ConfigReader.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"
#include "tests/support/CraftedConfigBin.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

constexpr int TargetSize = 128 * 1024;

void selectFamily(int dt)
{
    DeviceType27Flag = dt == 27;
    DeviceType28Flag = dt == 28;
}

// Starts the records of one block, with a link entry as the writer gives the
// blocks below a channel.
void head(ConfigBinEncoder& enc, int funcNr, int instNr)
{
    enc.KonfigElement = {uint8_t(funcNr), uint8_t(instNr), enc.LinkListPtr, 0, -1};
    enc.AddLinkList({{uint8_t(2), uint8_t(funcNr), uint8_t(instNr)}, {}});
    enc.WriteParam(1, ConfigBin::TagUInt16, ParamVariant(1));
}

ParamVariant floats(int count)
{
    QVector<ParamVariant> e;
    for (int i = 0; i < count; ++i)
        e.append(ParamVariant::fromSingle(0.5f * float(i)));
    return ParamVariant::fromArray(ParamVariant::Type::Single, e);
}

// A station and `channels` channels, each with a measuring cycle, a sensor
// and processing blocks, every block with a few typed values.
QByteArray normalFile(int channels)
{
    ConfigBinEncoder enc;
    enc.KonfigElement = {1, 1, -1, 0, -1};
    enc.WriteParam(1, ConfigBin::TagUInt16, ParamVariant(1));
    enc.WriteParam(2, ConfigBin::TagString, ParamVariant::fromString("Station Nord"));
    enc.WriteParam(3, ConfigBin::TagInt32, ParamVariant(-120));
    for (int k = 1; k <= channels; ++k) {
        head(enc, 16, k);
        enc.WriteParam(2, ConfigBin::TagString, ParamVariant::fromString(QByteArray::number(k)));
        enc.WriteParam(3, ConfigBin::TagString, ParamVariant::fromString("Pegel " + QByteArray::number(k)));
        for (int typNr : {32, 49, 53, 81, 128, 144, 161, 162, 163, 170}) {
            head(enc, typNr, k);
            enc.WriteParam(2, ConfigBin::TagInt32, ParamVariant(900));
            enc.WriteParam(3, ConfigBin::TagFloat, ParamVariant::fromDouble(0.001));
            if (typNr == 49)
                enc.WriteParam(4, ConfigBin::TagArrayFloat, floats(8));
        }
    }
    return enc.Assemble(ConfigBinFamily::current(), 1000, 2000, "bench");
}

// The largest file of the shape that stays within TargetSize (an empty file:
// the encoder refused that many entries).
QByteArray largest(const std::function<QByteArray(int)>& build, int most)
{
    int lo = 1;
    int hi = most;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const QByteArray file = build(mid);
        if (!file.isEmpty() && file.size() <= TargetSize)
            lo = mid;
        else
            hi = mid - 1;
    }
    return build(lo);
}

// Directory entries of a file.
int entries(const QByteArray& file)
{
    ConfigBinHeader h;
    ConfigBinReadHeader(file, &h);
    return int((h.directoryEnd - ConfigBinFamily::current().pointerBase - ConfigBin::HeaderSize) /
               ConfigBin::EntrySize);
}

// Best of a few reads, in milliseconds.
double readTime(const QByteArray& file)
{
    double best = 0;
    for (int run = 0; run < 9; ++run) {
        TTreeNodes tree;
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        QElapsedTimer timer;
        timer.start();
        ReadConfigBinData(tree, file, false);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Freed memory stays with the program: each read after the first then
    // measures the reader, not the kernel handing out fresh pages.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    // The second family's pointers end at 32 kB: no normal file of this size.
    for (int dt : {25, 28}) {
        selectFamily(dt);
        // Instances are one byte: at most 255 channels.
        const QByteArray normal = largest(normalFile, 255);
        const QByteArray crafted = largest(ManyNodesConfigBin, ConfigBin::KonfigListeSize / 2);
        const double n = readTime(normal);
        const double c = readTime(crafted);
        std::printf(
            "family %d: normal %lld bytes %d records %7.2f ms, crafted %lld bytes %d records %7.2f ms, "
            "ratio %.2f\n",
            dt, static_cast<long long>(normal.size()), entries(normal), n,
            static_cast<long long>(crafted.size()), entries(crafted), c, c / n);
        ResetProgramState();
        ResetFuncTreeState();
    }
    return 0;
}
