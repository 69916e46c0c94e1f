/*
 * Drives the IP set-up wizard through a main window. SetUp builds the window, NewKorvo makes a
 * configuration, and OpenConnectionPath or OpenTransmissionPath opens the wizard through a menu
 * and finds it as a direct child. Controls are then reached by object names such as "Edit2", and
 * pages are moved by clicking the wizard's own buttons. The function tree is read back through
 * listed() and listedNamed(). wiz is a QPointer that goes null once the wizard is deleted, and
 * open() flushes deferred deletes so that this can be seen.
 */
#pragma once
// The IP set-up wizard opened from a main window with a new Korvo
// configuration, and its pool controls by name.
#include "StationTestCreators.h"
#include "app/FrmLP.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/wizard/FrmWizardIPCom.h"
#include "blocks/station/wizard/WizardIPComTree.h"
#include "common/MessageDlg.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

class WizardIPComFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterStationTestCreators();
        // A pause of 0 ms, so pages change with no delay.
        WizardSlidePauseMs = 0;
        w = std::make_unique<TFrmLP>();
    }
    // Closes a still-open wizard and flushes deferred deletes, so the wizard is gone before the
    // window that owns it is destroyed.
    void TearDown() override
    {
        if (wiz)
            wiz->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w.reset();
    }

    // A new Korvo configuration (1000, or 500) with channel 0902 added.
    void NewKorvo(bool korvo500 = false)
    {
        // The model must be chosen from its menu before MnuNeueKonfigClick builds the new
        // configuration.
        if (korvo500)
            w->MnuRA500Click();
        else
            w->MnuKX1000Click();
        w->MnuNeueKonfigClick();
        ASSERT_NE(w->FuncTreeNodes.GetFirstNode(), nullptr);
        // Channel 0902 is added at top level, with no parent node.
        w->FuncTreeNodes.AddObject(nullptr, "0902", makeChannel("0902", "Rain"));
    }
    static std::unique_ptr<TKanalFunc> makeChannel(const QByteArray& nr, const QByteArray& name)
    {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        k->Name = name;
        return k;
    }
    void OpenTransmissionPath()
    {
        w->MnuWizardIPTransmissionServerClick();
        findWizard();
        ASSERT_EQ(wiz->Step, 101);
    }
    void OpenConnectionPath()
    {
        w->MnuWizardIPConnectionDeviceClick();
        findWizard();
        ASSERT_EQ(wiz->Step, 1);
    }
    void findWizard()
    {
        // Takes only a direct child of the main window, so a nested form of the same class is not
        // matched.
        wiz = w->findChild<TFrmWizardIPCom*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(wiz, nullptr);
    }
    template <class T> T* ctl(const char* name) const
    {
        // A missing control is recorded as a non-fatal failure naming it, and the null result is
        // still returned.
        T* c = wiz->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* edit(int n) const
    {
        // Names follow the pattern Edit1, Edit2 and so on; radio(), check() and combo() use
        // RadioButton, CheckBox and ComboBox.
        return ctl<QLineEdit>(QByteArray("Edit" + QByteArray::number(n)).constData());
    }
    QRadioButton* radio(int n) const
    {
        return ctl<QRadioButton>(QByteArray("RadioButton" + QByteArray::number(n)).constData());
    }
    QCheckBox* check(int n) const
    {
        return ctl<QCheckBox>(QByteArray("CheckBox" + QByteArray::number(n)).constData());
    }
    QComboBox* combo(int n) const
    {
        return ctl<QComboBox>(QByteArray("ComboBox" + QByteArray::number(n)).constData());
    }
    bool nextEnabled() const { return wiz->BitBtnWeiter->isEnabled(); }
    void next()
    {
        // A click on a disabled button does nothing in Qt, so this fails first and reports the
        // page instead.
        ASSERT_TRUE(nextEnabled()) << "page " << wiz->Step;
        wiz->BitBtnWeiter->click();
    }
    void back() { wiz->BitBtnZurueck->click(); }
    bool open() const
    {
        // Flushes deleteLater so a closed wizard is destroyed and the QPointer clears.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !wiz.isNull();
    }
    // The children of the first list node of that kind, by caption.
    QList<TTreeNode*> listed(int typNr) const
    {
        QList<TTreeNode*> nodes;
        // Walks the whole tree in GetNext order and keeps each node whose data has that TypNr and
        // that has a parent, so top-level nodes are left out.
        for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
            if (n->Data() && n->Data()->TypNr == typNr && n->Parent())
                nodes.append(n);
        return nodes;
    }

    // A block as a configuration holds it: under the first list node of its kind.
    template <class T> T* addListed(int typNr, const QByteArray& name, int indexNr)
    {
        // Fails the test and returns nullptr when the configuration has no list node of that kind.
        TTreeNode* list = WizardListNode(nullptr, typNr);
        EXPECT_NE(list, nullptr) << typNr;
        if (!list)
            return nullptr;
        auto block = std::make_unique<T>();
        T* raw = block.get();
        block->Name = name;
        block->IndexNr = indexNr;
        // The caption reads "[index]  name", with two spaces; the tree takes ownership of the
        // block, and the returned pointer stays valid only while its node does.
        w->FuncTreeNodes.AddChildObject(list, "[" + QByteArray::number(indexNr) + "]  " + name,
                                        std::move(block));
        return raw;
    }
    template <class T> T* listedNamed(int typNr, const QByteArray& name) const
    {
        for (TTreeNode* n : listed(typNr))
            if (auto* t = dynamic_cast<T*>(n->Data()); t && t->Name == name)
                return t;
        return nullptr;
    }

    // Transmission path up to page 150 with a new HTTP server.
    void ToCyclePageWithNewServer(const QString& adr)
    {
        edit(1)->setText("Transfer");
        next();
        radio(1)->setChecked(true);
        edit(1)->setText("Cloud");
        next();
        radio(1)->setChecked(true);
        next();
        ASSERT_EQ(wiz->Step, 110);
        edit(1)->setText(adr);
        next();
        ASSERT_EQ(wiz->Step, 150);
    }

    // Holds the answers queued for message boxes and records every message shown.
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
    QPointer<TFrmWizardIPCom> wiz;
};
