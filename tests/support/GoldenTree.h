#pragma once
// Golden configuration files: for each logger family, a tree with one block
// of every registered block class (fields set away from their defaults
// through the block's own ReadParams), encoded the way the writer does. The
// bytes are kept as hex text under tests/data/golden, one file per group of
// blocks and family ("<group>-<family code>.hex"), so that a change of a
// block's table or code that changes what it stores shows up byte by byte.
// Header only: used by test programs that link the config library.
//
// A fixture starts with "# types" and the function numbers it holds; the
// tree is built from that list, so that a new block class gets a fixture of
// its own and the existing ones stay as they are. Each test program checks
// the groups of the libraries it registers (CheckGoldenFiles with a Claim,
// see GoldenFiles.h: a group no test claims fails the run). Setting the
// environment variable TAVIK_WRITE_GOLDEN to a group name writes
// "<group>-<code>.hex" for every registered block class no fixture holds yet.
#include "common/DeviceFamily.h"
#include "config/ConfigFileTestState.h"
#include "config/ConfigReader.h"
#include "config/ConfigTestDriver.h"
#include "config/FuncFactory.h"
#include "config/PlaceholderFunc.h"
#include "support/GoldenFiles.h"
#include "support/ParamCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace golden {

// Function numbers whose creator gives a block class of its own (not a
// placeholder) on the selected family.
inline std::vector<int> registeredTypes()
{
    std::vector<int> types;
    for (int typNr = 0; typNr <= 255; ++typNr) {
        auto f = CreateFuncObj(typNr, false, 1);
        if (f && !dynamic_cast<TKeptParamsBlock*>(f.get()) && !dynamic_cast<TPlaceholderFunc*>(f.get()))
            types.push_back(typNr);
    }
    return types;
}

// A value of the stored tag that differs per parameter number, handed over
// as the reader hands it.
inline ParamVariant pokeValue(const TCapturedParam& p)
{
    const int base = p.ParamNr + 2;
    switch (p.Datentyp) {
    case 2:
    case 3:
    case 4:
    case 5:
        return StoredParamValue(p.Datentyp, ParamVariant::fromInt32(base));
    case 6:
        return ParamVariant::fromSingle(float(base) + 0.25f);
    case 10:
    case 20:
        return StoredParamValue(p.Datentyp, ParamVariant::fromString("10" + QByteArray::number(base)));
    default:
        return p.Value; // arrays as written
    }
}

// A new block of typNr with every parameter it stores read in as pokeValue.
inline std::unique_ptr<TFuncObj> pokedBlock(int typNr)
{
    std::unique_ptr<TFuncObj> f = CreateFuncObj(typNr, false, 1);
    std::vector<TCapturedParam> params = CaptureWriteParams(*f);
    for (TCapturedParam& p : params)
        if (p.Datentyp < 12 || p.Datentyp > 16)
            p.Value = pokeValue(p);
    for (const TCapturedParam& c : params) {
        TReadParam p;
        p.Nr = c.ParamNr;
        p.Instanz = uint16_t(f->Instanz);
        p.Tag = c.Datentyp;
        p.Family = TLoggerFamily::Current();
        if (c.Datentyp >= 12 && c.Datentyp <= 16)
            p.Array = c.Value;
        else
            p.Value = c.Value;
        p.Raw = c.Value;
        f->ReadParams(p);
    }
    return f;
}

inline bool isChannelModule(int typNr, int deviceType)
{
    return FuncFactoryRoute(typNr, deviceType, 1) == TFuncRoute::ChannelModule;
}

// The station's fixed blocks as the reader creates them, the station (1)
// and a channel (16) when the list lacks them, and each listed block; the
// channel modules hang below the channel.
inline void buildTree(TTreeNodes& t, int deviceType, const std::vector<int>& types)
{
    auto add = [&](TTreeNode* parent, std::unique_ptr<TFuncObj> obj) {
        const QByteArray caption = obj->TypText;
        return parent ? t.AddChildObject(parent, caption, std::move(obj))
                      : t.AddObject(nullptr, caption, std::move(obj));
    };
    auto fixed = [&](int typNr, int arg, int inst) {
        auto obj = CreateFuncObj(typNr, false, arg);
        obj->Instanz = inst;
        return add(nullptr, std::move(obj));
    };
    // Two numbers may make blocks of one class (54 is 48 outside the
    // Brixomat loggers): they are told apart by their instance, as the
    // writer numbers them.
    std::map<int32_t, int32_t> instances;
    auto block = [&](int typNr) {
        std::unique_ptr<TFuncObj> f = pokedBlock(typNr);
        f->Instanz = ++instances[f->TypNr];
        return f;
    };
    auto listed = [&](int typNr) { return std::find(types.begin(), types.end(), typNr) != types.end(); };

    add(nullptr, listed(1) ? block(1) : CreateFuncObj(1, false, 1));
    // The serial ports come with the station; when the port block is listed
    // they carry its poked fields.
    auto port = [&](int inst) {
        if (!listed(TypSerialPort))
            return fixed(TypSerialPort, inst, inst);
        std::unique_ptr<TFuncObj> f = pokedBlock(TypSerialPort);
        f->Instanz = inst;
        return add(nullptr, std::move(f));
    };
    // The display block (11) and the time synchronisation (229) stand at
    // their fixed places, poked when listed and as stand-ins that store
    // nothing otherwise, so fixtures written before their classes existed
    // keep their bytes.
    auto companion = [&](int typNr) {
        if (listed(typNr))
            return add(nullptr, block(typNr));
        auto obj = std::make_unique<TPlaceholderFunc>(typNr, 0);
        obj->Instanz = 1;
        return add(nullptr, std::move(obj));
    };
    const bool ip = deviceType != 25 && deviceType != 27;
    if (deviceType == 25) {
        port(1);
        port(2);
    } else if (deviceType == 27) {
        port(1);
    } else {
        for (int kind : IPListerKinds)
            fixed(0, kind, 1);
        companion(229);
    }
    fixed(3, 0, 1);
    companion(11);
    for (int typNr : types)
        if (typNr != 1 && typNr != TypSerialPort && typNr != 16 && typNr != 11 && !(ip && typNr == 229) &&
            !isChannelModule(typNr, deviceType))
            add(nullptr, block(typNr));
    TTreeNode* channel = add(nullptr, listed(16) ? block(16) : CreateFuncObj(16, false, 1));
    for (int typNr : types)
        if (isChannelModule(typNr, deviceType))
            add(channel, block(typNr));
}

inline QByteArray encode(TTreeNodes& t)
{
    cfgtest::Writer w;
    return w.write(t);
}

// "# types 1 16 32" and the bytes, 32 to a line.
inline QByteArray fixtureText(const std::vector<int>& types, const QByteArray& bytes)
{
    QByteArray s = "# types";
    for (int t : types)
        s += ' ' + QByteArray::number(t);
    s += '\n';
    for (int i = 0; i < bytes.size(); i += 32)
        s += bytes.mid(i, 32).toHex() + '\n';
    return s;
}

struct Fixture
{
    QString path;
    std::vector<int> types;
    QByteArray bytes;
};

inline Fixture parseFixture(const QString& path)
{
    Fixture f;
    f.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return f;
    QByteArray hex;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("# types")) {
            for (const QByteArray& n : line.mid(7).simplified().split(' '))
                if (!n.isEmpty())
                    f.types.push_back(n.toInt());
        } else {
            hex += line.trimmed();
        }
    }
    f.bytes = QByteArray::fromHex(hex);
    return f;
}

// The fixtures of a family, every group.
inline std::vector<Fixture> fixturesOf(const char* code)
{
    std::vector<Fixture> list;
    const QDir dir(FixtureDir());
    for (const QString& name : dir.entryList({QString("*-%1.hex").arg(QLatin1String(code))}, QDir::Files))
        list.push_back(parseFixture(dir.filePath(name)));
    return list;
}

// Selects the family of f and registers the creators the test program has.
inline void selectFamily(const Family& f, const std::function<void()>& registerCreators)
{
    cfgtest::ResetConfigFileState();
    SetFamilyFlagsFromSelDeviceNo(f.code);
    registerCreators();
}

// On every family: each fixture of the claimed groups encodes its bytes, and
// every registered block class is in a fixture of some group.
inline void CheckGoldenFiles(const Claim& claim, const std::function<void()>& registerCreators)
{
    const QStringList& groups = claim.Names();
    const QByteArray writeGroup = qgetenv("TAVIK_WRITE_GOLDEN");
    TTreeNodes tree;
    for (const Family& fam : Families) {
        SCOPED_TRACE(fam.code);
        selectFamily(fam, registerCreators);
        QSet<int> covered;
        for (const Fixture& fx : fixturesOf(fam.code)) {
            for (int t : fx.types)
                covered.insert(t);
            if (!groups.contains(QFileInfo(fx.path).fileName().section('-', 0, -2)))
                continue;
            SCOPED_TRACE(fx.path.toStdString());
            ASSERT_FALSE(fx.types.empty());
            tree.Clear();
            buildTree(tree, fam.deviceType, fx.types);
            const QByteArray bytes = encode(tree);
            ASSERT_FALSE(bytes.isEmpty());
            EXPECT_EQ(bytes.toHex().toStdString(), fx.bytes.toHex().toStdString());
        }
        std::vector<int> missing;
        for (int t : registeredTypes())
            if (!covered.contains(t))
                missing.push_back(t);
        if (!missing.empty() && !writeGroup.isEmpty()) {
            tree.Clear();
            buildTree(tree, fam.deviceType, missing);
            QFile out(FixtureDir() + "/" + QString::fromLatin1(writeGroup) + "-" + fam.code + ".hex");
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(fixtureText(missing, encode(tree)));
            continue;
        }
        for (int t : missing)
            ADD_FAILURE() << "block " << t << " has no golden file (set TAVIK_WRITE_GOLDEN to a group name)";
    }
    tree.Clear();
    cfgtest::ResetConfigFileState();
}

} // namespace golden
