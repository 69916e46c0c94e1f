#include "app/FrmLPBase.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "support/QueuedDialogService.h"

#include <gtest/gtest.h>

namespace {

int countTyp(TTreeNodes& t, int typ)
{
    int n = 0;
    for (TTreeNode* x = t.GetFirstNode(); x; x = x->GetNext())
        n += x->Data() && x->Data()->TypNr == typ;
    return n;
}

QList<QByteArray> channelNrs(TTreeNodes& t)
{
    QList<QByteArray> r;
    for (TTreeNode* x = t.GetFirstNode(); x; x = x->GetNext())
        if (auto* k = dynamic_cast<TKanalFunc*>(x->Data()))
            r.append(k->Nr);
    return r;
}

} // namespace

TEST(NewConfig, DefaultTreeOfEachFamily)
{
    struct Case
    {
        const char* family;
        void (TFrmLPBase::*select)();
        int serialPorts;
        int interfaces;
        QList<QByteArray> channels;
    };
    const Case cases[] = {
        {"Brixomat", &TFrmLPBase::MnuBrixomat1Click, 2, 0, {"0001"}},
        {"Zelvane", &TFrmLPBase::MnuZelvaneClick, 1, 0, {"0001"}},
        {"Ruv", &TFrmLPBase::MnuZelvaneRUVClick, 1, 0, {"0010", "0260", "0250"}},
        {"Korvo 1000", &TFrmLPBase::MnuKX1000Click, 0, 3, {"0810"}},
        {"Korvo 500", &TFrmLPBase::MnuRA500Click, 0, 1, {"0810"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        TQueuedDialogService dialogs;
        for (int i = 0; i < 4; ++i)
            dialogs.MessageAnswers.enqueue(mrYes);
        auto w = std::make_unique<TFrmLPBase>();
        (w.get()->*c.select)();
        w->BrixConfigChanged = w->BrixParamsChanged = false;
        w->MnuNeueKonfigClick();
        TTreeNodes& t = w->FuncTreeNodes;
        EXPECT_EQ(t.GetFirstNode()->Data()->TypNr, TypStation);
        EXPECT_EQ(countTyp(t, TypSerialPort), c.serialPorts);
        EXPECT_EQ(countTyp(t, TypIPInterface), c.interfaces);
        EXPECT_EQ(channelNrs(t), c.channels);
        EXPECT_EQ(countTyp(t, TypStore), c.channels.size());
        EXPECT_EQ(t.Selected(), t.GetFirstNode());
        EXPECT_TRUE(w->BrixConfigChanged && w->BrixParamsChanged);
    }
}

TEST(NewConfig, UnsavedChangesAndNoKeepTheOldTree)
{
    TQueuedDialogService dialogs;
    TFrmLPBase w;
    TTreeNode* old = w.FuncTreeNodes.AddObject(nullptr, "Old", std::make_unique<TKanalFunc>());
    w.BrixConfigChanged = true;
    dialogs.MessageAnswers.enqueue(mrNo);
    w.MnuNeueKonfigClick();
    EXPECT_EQ(dialogs.Messages.value(0).Text, "Ignore changes?");
    EXPECT_EQ(w.FuncTreeNodes.GetFirstNode(), old);
    EXPECT_EQ(w.FuncTreeNodes.Count(), 1);
}
