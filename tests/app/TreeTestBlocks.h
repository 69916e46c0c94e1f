#pragma once
// Small blocks with pages for the main window's tree tests: a block with a
// page of its own (one edit, one combo), a block that edits on a group box,
// and a channel with its Korvo wrapper.
#include "app/FrmLPBase.h"
#include "config/FuncFrame.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

class TTestPage : public TFuncFrame
{
public:
    explicit TTestPage(QWidget* parent) : TFuncFrame(parent)
    {
        setObjectName("TestPage");
        EditValue = new QLineEdit(this);
        EditValue->setObjectName("EditValue");
        EditValue->move(100, 40);
        CmbBoxKlemme = new QComboBox(this);
        CmbBoxKlemme->setObjectName("CmbBoxKlemme");
        CmbBoxKlemme->addItems({"A", "B", "C", "D"});
        ++Created;
    }
    ~TTestPage() override { ++Destroyed; }
    QLineEdit* EditValue;
    QComboBox* CmbBoxKlemme;
    static inline int Created = 0;
    static inline int Destroyed = 0;
};

inline TFuncFrame* CreateTestPage(QWidget* owner)
{
    return new TTestPage(owner);
}
inline const TFrameClassInfo TestPageClass{"TTestPage", &CreateTestPage};

// A block with its own page: the value is shown in the edit, the caption is
// "<TypText>  [<value>]".
class TTestFunc : public TSensorFunc
{
public:
    explicit TTestFunc(int typNr = 163, const QByteArray& text = "Mean", int value = 0)
    {
        TypNr = typNr;
        TypText = text;
        FrameClass = &TestPageClass;
        HelpCtx = 42;
        Value = value;
    }
    int Value = 0;
    int DispCount = 0;
    int ReDispCount = 0;
    int QuickCount = 0;

    TTestPage* Page() const { return static_cast<TTestPage*>(Frame); }

    void DispParams() override
    {
        ++DispCount;
        PageSaveParamsChanged();
        Page()->EditValue->setText(QString::number(Value));
        Page()->CmbBoxKlemme->setCurrentIndex(Klemme);
        PageRestoreParamsChanged(false);
    }
    void ReDispParams() override
    {
        if (TreeQuickReDisp) {
            ++QuickCount;
        } else if (Frame) {
            ++ReDispCount;
            Value = Page()->EditValue->text().toInt();
            Klemme = Page()->CmbBoxKlemme->currentIndex();
        }
        if (CurrentFuncNode)
            CurrentFuncNode->SetText(TypText + "  [" + QByteArray::number(Value) + "]");
    }
};

// A block that edits on a group box of the main window.
class TTestBoxFunc : public TFuncObj
{
public:
    explicit TTestBoxFunc(QGroupBox* box)
    {
        TypNr = 1;
        TypText = "Station";
        GrpBox = box;
    }
    int DispCount = 0;
    void DispParams() override { ++DispCount; }
};

// Counts live blocks, to show that nodes free theirs.
class TCountedFunc : public TFuncObj
{
public:
    explicit TCountedFunc(int* alive) : alive_(alive) { ++*alive_; }
    ~TCountedFunc() override { --*alive_; }

private:
    int* alive_;
};

// Channel and its wrapper for the extended channel page.
inline TFuncFrame* CreateKanalPage(QWidget* owner)
{
    auto* p = new TFuncFrame(owner);
    p->setObjectName("KanalPage");
    return p;
}
inline TFuncFrame* CreateKanalXLPage(QWidget* owner)
{
    auto* p = new TFuncFrame(owner);
    p->setObjectName("KanalXLPage");
    return p;
}
inline const TFrameClassInfo KanalPageClass{"TFrameKanal", &CreateKanalPage};
inline const TFrameClassInfo KanalXLPageClass{"TFrameKanalXL", &CreateKanalXLPage};

class TTestKanalFunc : public TFuncObj
{
public:
    TTestKanalFunc()
    {
        TypNr = 16;
        TypText = "Channel";
        FrameClass = &KanalPageClass;
    }
};

class TTestKanalXLFunc : public TFuncObj
{
public:
    TTestKanalXLFunc()
    {
        TypNr = 16;
        TypText = "Channel";
        FrameClass = &KanalXLPageClass;
    }
    std::unique_ptr<TFuncObj> KanalFuncObj;
};

// Installs the wrapper for the lifetime of the object.
class TKanalXLHookScope : public TKanalXLHook
{
public:
    TKanalXLHookScope() { KanalXLHook = this; }
    ~TKanalXLHookScope() override { KanalXLHook = nullptr; }

    TFrameClass KanalFrameClass() const override { return &KanalPageClass; }
    TFrameClass KanalXLFrameClass() const override { return &KanalXLPageClass; }
    std::unique_ptr<TFuncObj> Wrap(std::unique_ptr<TFuncObj> channel, TFuncFrame*) override
    {
        auto w = std::make_unique<TTestKanalXLFunc>();
        w->KanalFuncObj = std::move(channel);
        return w;
    }
    std::unique_ptr<TFuncObj> Unwrap(TFuncObj& wrapper) override
    {
        auto* w = dynamic_cast<TTestKanalXLFunc*>(&wrapper);
        return w ? std::move(w->KanalFuncObj) : std::unique_ptr<TFuncObj>();
    }
    TFuncObj* Wrapped(TFuncObj& block) const override
    {
        auto* w = dynamic_cast<TTestKanalXLFunc*>(&block);
        return w ? w->KanalFuncObj.get() : nullptr;
    }
};
