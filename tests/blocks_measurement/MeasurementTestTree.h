#pragma once
// The creators a measurement test needs, and a tree of a family with them.
#include "blocks/measurement/MeasurementFuncs.h"
#include "config/CoreFuncFactory.h"
#include "config/SystemFunc.h"
#include "config/TemplateFunc.h"
#include "support/BlockRoundTrip.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>

inline void RegisterMeasurementTestCreators()
{
    RegisterCoreFuncCreators();
    RegisterStationChannelFuncCreators();
    RegisterMeasurementFuncCreators();
}

class MeasurementTree : public blocktest::BlockTree
{
public:
    explicit MeasurementTree(const char* family) : BlockTree(family, RegisterMeasurementTestCreators) {}
};

using P = TCapturedParam;

inline P U16(uint16_t nr, int32_t v)
{
    return {nr, 3, ParamVariant::fromInt32(v)};
}
inline P Single(uint16_t nr, float v)
{
    return {nr, 6, ParamVariant::fromSingle(v)};
}
inline P Text(uint16_t nr, uint16_t datentyp, const QByteArray& s)
{
    return {nr, datentyp, ParamVariant::fromString(s)};
}
inline P U32Array(uint16_t nr, const std::vector<uint32_t>& v)
{
    QVector<ParamVariant> e;
    for (uint32_t x : v)
        e.append(ParamVariant::fromUInt32(x));
    return {nr, 15, ParamVariant::fromArray(ParamVariant::Type::UInt32, e)};
}

// The one block of a template text, made as a drop from the template list
// makes it (its ReadTemplate run); nullptr when the text holds none.
inline std::unique_ptr<TFuncObj> ReadTemplateBlock(TTemplateFunc& tf, const QByteArray& text)
{
    tf.RdStr = text + "\r\n";
    tf.RdAnalyseTemplate();
    std::vector<TTemplateBlock> blocks = ReadTemplateBlocks(
        tf, [](int32_t type, int32_t) -> std::unique_ptr<TFuncObj> { return CreateFuncObj(type, false, 0); });
    return blocks.size() == 1 ? std::move(blocks[0].Obj) : nullptr;
}

// A clone of each block stores what its original stores.
inline void ExpectClonesStoreAlike(const std::vector<int>& types)
{
    for (int typNr : types) {
        SCOPED_TRACE(testing::Message() << typNr);
        std::unique_ptr<TFuncObj> f = golden::pokedBlock(typNr);
        f->Clone();
        ASSERT_TRUE(f->CloneObj);
        EXPECT_EQ(typeid(*f->CloneObj), typeid(*f));
        EXPECT_EQ(CaptureWriteParams(*f->CloneObj), CaptureWriteParams(*f));
    }
}

// The block on node n, given want, stores want again after its page is
// shown and left, as a copy, and as a template read back.
inline void ExpectPageCopyAndTemplateKeep(MeasurementTree& t, TTreeNode* n, const std::vector<P>& want)
{
    ReadBackParams(want, *n->Data());
    ASSERT_EQ(CaptureWriteParams(*n->Data()), want);
    t.showAndLeave(n);
    EXPECT_EQ(CaptureWriteParams(*n->Data()), want);

    n->Data()->Clone();
    ASSERT_TRUE(n->Data()->CloneObj);
    EXPECT_EQ(CaptureWriteParams(*n->Data()->CloneObj), want);

    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    const QByteArray text = BuildTemplateText(tf, DeviceFamilyName(false), {n->Data()});
    std::unique_ptr<TFuncObj> back = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    ASSERT_TRUE(back) << text.constData();
    EXPECT_EQ(CaptureWriteParams(*back), want) << text.constData();
}

// Gives each block the records value picks (values inside its page's lists
// and ranges), shows and leaves its page, which must change nothing, and
// checks that the file written and read back gives the same records.
inline void ExpectPagesAndFileRoundTrip(MeasurementTree& t, const char* family,
                                        std::vector<std::unique_ptr<TFuncObj>> blocks,
                                        const std::function<ParamVariant(int typNr, const P&)>& value)
{
    std::vector<int> types;
    std::vector<std::vector<P>> before;
    for (std::unique_ptr<TFuncObj>& block : blocks) {
        TTreeNode* n = t.add(std::move(block));
        const int typNr = n->Data()->TypNr;
        types.push_back(typNr);
        std::vector<P> params = CaptureWriteParams(*n->Data());
        for (P& p : params)
            if (p.Datentyp == 3 || p.Datentyp == 6)
                p.Value = value(typNr, p);
        ReadBackParams(params, *n->Data());
        t.showAndLeave(n);
        before.push_back(CaptureWriteParams(*n->Data()));
        EXPECT_EQ(before.back(), params) << family << " " << typNr;
    }
    if (types.empty())
        return;
    ASSERT_TRUE(t.writeAndReadBack()) << family;
    for (size_t i = 0; i < before.size(); ++i) {
        TTreeNode* n = t.module(int(i));
        ASSERT_TRUE(n) << family << " " << i;
        EXPECT_EQ(n->Data()->TypNr, types[i]) << family;
        EXPECT_EQ(CaptureWriteParams(*n->Data()), before[i]) << family << " " << types[i];
    }
}
