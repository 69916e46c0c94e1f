// Start of the sensor tool: a stub program in a temporary program folder
// notes the arguments it was started with.
#include "ModalDriver.h"
#include "app/FrmLP.h"
#include "common/FrmMultiSelector.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/FuncObj.h"
#include "config/KanalFunc.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Each test gets a new window and a temporary folder; the global ProgDir is pointed at its "prog"
// subfolder, keeping the trailing slash that FindNewestProgram is also given below.
class SentrelStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<TFrmLP>();
        ProgDir = dir.file("prog/");
        QDir(dir.path()).mkpath("prog");
        w->ExecutableFolder.clear();
    }
    // A stub that writes one argument a line into its own ".args" file.
    QString Stub(const QString& relPath, const QDateTime& time = QDateTime::currentDateTime())
    {
        const QString path = dir.file(relPath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The arguments go to a ".tmp" file that is then renamed, so the ".args" file appears only
        // when complete and ArgsOf, which waits just for it to exist, never reads half of it.
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args.tmp\" && mv \"$0.args.tmp\" "
                "\"$0.args\"\n");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        f.close();
        // setFileTime needs an open file, so the file is reopened after the permissions are set;
        // the time given decides which candidate counts as newest.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(time, QFileDevice::FileModificationTime);
        return path;
    }
    // The arguments the stub was started with; empty when it never ran.
    static QStringList ArgsOf(const QString& stub)
    {
        QFile f(stub + ".args");
        // The stub runs as its own process, so this waits up to 500 times 10 ms, about five
        // seconds; a stub that never ran leaves no file and an empty list comes back.
        for (int i = 0; i < 500 && !f.exists(); ++i)
            QThread::msleep(10);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the final newline, so "ZL\n3\n" gives two
        // entries.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    void SelectFamily(bool t27, bool t28, bool s0252)
    {
        DeviceType27Flag = t27;
        DeviceType28Flag = t28;
        Subtype0252Flag = s0252;
        // The other two subtype flags are cleared on every call, so a flag from an earlier call
        // cannot change the chosen family.
        Subtype0271Flag = Subtype02801Flag = false;
        w->SetDeviceGUI(true);
    }
    void Link(int komTyp, int com, int baud)
    {
        // The arguments are combo box indexes, not values: in these tests COM index 2 starts the
        // program with "3" and baud index 3 with "9600".
        w->CmbBoxPCKomTyp->setCurrentIndex(komTyp);
        w->CmbBoxPCComNr->setCurrentIndex(com);
        w->CmbBoxPCBaudrate->setCurrentIndex(baud);
    }
    void AddRecorder(TTreeNode* root, const QByteArray& channel, int klemme)
    {
        // A channel node with TypNr 16 gets one "SDI-12" sensor child with TypNr 99; in the
        // Brixomat test the pick list shows Klemme 0 as "A" and 2 as "C".
        auto k = std::make_unique<TKanalFunc>();
        k->TypNr = 16;
        k->Nr = channel;
        TTreeNode* node = w->FuncTreeNodes.AddChildObject(root, channel, std::move(k));
        auto s = std::make_unique<TSensorFunc>();
        s->TypNr = 99;
        s->Klemme = klemme;
        w->FuncTreeNodes.AddChildObject(node, "SDI-12", std::move(s));
    }

    TestTempDir dir;
    std::unique_ptr<TFrmLP> w;
};

} // namespace

TEST_F(SentrelStart, ArgumentsByFamilyAndLink)
{
    SelectFamily(true, false, false);
    Link(0, 2, 3);
    const QString stub = Stub("prog/Sentrel");
    w->MnuSentrelClick();
    EXPECT_EQ(ArgsOf(stub), (QStringList{"ZL", "3", "9600", "A"}));
    // Removing the file makes the second ArgsOf wait for the second start instead of reading the
    // first start's arguments.
    QFile::remove(stub + ".args");

    SelectFamily(false, true, false);
    // Family 28 accepts connection type 4 with baud index 0, both refused for family 27 in the
    // next test, and passes "0" for port and baud.
    Link(4, 2, 0);
    w->MnuSentrelClick();
    EXPECT_EQ(ArgsOf(stub), (QStringList{"KRV", "0", "0", "C"}));
    EXPECT_TRUE(w->ButBedienEnde->isEnabled());
}

TEST_F(SentrelStart, RefusedLinksAndMissingProgram)
{
    const struct
    {
        bool korvo;
        int komTyp, baud;
        bool withStub;
        const char* message;
    } cases[] = {{false, 0, 3, false, "Program 'Sentrel' not found!"},
                 {true, 1, 3, true, "Only RS232 or USB allowed!"},
                 {false, 4, 3, true, "Only RS232 allowed!"},
                 {false, 0, 0, true, "Please select a baudrate!"}};
    // Each case starts from an empty prog folder, puts the stub back only when needed, and has its
    // own dialog service whose one queued Cancel answers the single expected message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QDir(dir.file("prog")).removeRecursively();
        QDir(dir.path()).mkpath("prog");
        if (c.withStub)
            Stub("prog/Sentrel");
        SelectFamily(!c.korvo, c.korvo, false);
        Link(c.komTyp, 0, c.baud);
        TQueuedDialogService d;
        d.MessageAnswers.enqueue(mrCancel);
        w->MnuSentrelClick();
        ASSERT_EQ(d.Messages.size(), 1);
        EXPECT_EQ(d.Messages[0].Text, c.message);
        EXPECT_EQ(d.Messages[0].Buttons, mbCancel);
        EXPECT_TRUE(w->ButBedienEnde->isEnabled());
    }
}

TEST_F(SentrelStart, NewestOfTwoAndTheSiblingFolder)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Both an empty folder and one that does not exist give an empty result; this call does not
    // return the stub in the "Sentrel" folder beside them.
    EXPECT_TRUE(TFrmLP::FindNewestProgram(dir.file("prog/"), "Sentrel").isEmpty());
    const QString sibling = Stub("Sentrel/sentrel_v1");
    EXPECT_EQ(TFrmLP::FindNewestProgram(dir.file("missing/"), "Sentrel"), QString());

    SelectFamily(true, false, false);
    Link(0, 0, 3);
    // With prog still empty, the menu start still runs the stub in the "Sentrel" folder next to
    // prog; COM index 0 gives "1".
    w->MnuSentrelClick();
    EXPECT_EQ(ArgsOf(sibling), (QStringList{"ZL", "1", "9600", "A"}));

    // The three names differ from "sentrel" in case and suffix; the newest, the text file, is
    // passed over, and the stub 10 seconds old wins over the one 100 seconds old.
    const QString older = Stub("prog/SENTREL_a", now.addSecs(-100));
    const QString newer = Stub("prog/Sentrel_b", now.addSecs(-10));
    Stub("prog/sentrel_plain.txt", now); // not executable once its mode is reset
    QFile::setPermissions(dir.file("prog/sentrel_plain.txt"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(TFrmLP::FindNewestProgram(dir.file("prog/"), "sentrel"), newer);
    w->MnuSentrelClick();
    EXPECT_EQ(ArgsOf(newer).size(), 4);
    EXPECT_FALSE(QFile::exists(older + ".args"));
}

TEST_F(SentrelStart, PathWithBlanksStaysOneArgument)
{
    // The stub writes beside its own path, so the arguments only appear when the whole path was
    // started as one program; baud index 4 gives "19200".
    const QString stub = Stub("prog/My Sentrel Tool");
    SelectFamily(true, false, false);
    Link(0, 0, 4);
    w->MnuSentrelClick();
    EXPECT_EQ(ArgsOf(stub), (QStringList{"ZL", "1", "19200", "A"}));
}

TEST_F(SentrelStart, BrixomatRecorderFromThePickList)
{
    const QString stub = Stub("prog/Sentrel");
    // Subtype 0252 alone selects Brixomat, started with "BM"; the recorder picked from a list
    // decides the last argument.
    SelectFamily(false, false, true);
    Link(0, 0, 4);
    auto st = std::make_unique<TFuncObj>();
    st->TypNr = 1;
    TTreeNode* root = w->FuncTreeNodes.AddObject(nullptr, "Station", std::move(st));
    {
        // A tree without a recorder.
        TQueuedDialogService d;
        d.MessageAnswers.enqueue(mrCancel);
        w->MnuSentrelClick();
        ASSERT_EQ(d.Messages.size(), 1);
        EXPECT_EQ(d.Messages[0].Text, "Brixomat: No SDI-12 Recorder configured!");
    }
    AddRecorder(root, "0001", 0);
    AddRecorder(root, "0003", 2);
    QStringList lines;
    TModalDriver driver;
    // The driver runs this when the modal picker opens: it records every line, selects the second
    // one, "0003", and confirms.
    driver.Actions.enqueue([&](QWidget* dialog) {
        auto* pick = qobject_cast<TFrmMultiSelector*>(dialog);
        ASSERT_NE(pick, nullptr);
        for (int i = 0; i < pick->ListBoxMultiSelector->count(); ++i)
            lines.append(pick->ListBoxMultiSelector->item(i)->text());
        pick->ListBoxMultiSelector->setCurrentRow(1);
        pick->ButOK->click();
    });
    w->MnuSentrelClick();
    EXPECT_EQ(lines, (QStringList{"0001 :  A", "0003 :  C"}));
    // Recorder "0003" with Klemme 2 gives "C"; the third argument is "9600" here, although the
    // same baud index 4 gave "19200" for family 27.
    EXPECT_EQ(ArgsOf(stub), (QStringList{"BM", "1", "9600", "C"}));
}

TEST_F(SentrelStart, RefusedStartIsReported)
{
    Stub("prog/Sentrel");
    SelectFamily(true, false, false);
    Link(0, 0, 3);
    // The start is replaced by one that fails with an error text, so no process runs and the
    // message must carry both the program name and that text.
    w->StartProgram = [](const QString&, const QStringList&, QString& error) {
        error = "No such file or directory";
        return false;
    };
    TQueuedDialogService d;
    d.MessageAnswers.enqueue(mrCancel);
    w->MnuSentrelClick();
    ASSERT_EQ(d.Messages.size(), 1);
    EXPECT_TRUE(d.Messages[0].Text.contains("Sentrel"));
    EXPECT_TRUE(d.Messages[0].Text.endsWith("No such file or directory"));
}
