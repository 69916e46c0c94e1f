// The IP set-up wizard offscreen, opened from the main window's menu and
// driven through its pool controls: the page engine and the transmission
// and server path with its finish.
#include "WizardIPComFixture.h"
#include "common/Win1252.h"

namespace {
class FrmWizardIPComTest : public WizardIPComFixture
{
};
} // namespace

TEST_F(FrmWizardIPComTest, FirstPageStartsEmptyAndNextWaitsForTheName)
{
    NewKorvo();
    // Name lists are CR LF separated; one connection is offered in combo 1.
    IPConnectionNames = "Connection A\r\n";
    OpenTransmissionPath();
    EXPECT_TRUE(wiz->isVisible());
    EXPECT_TRUE(edit(1)->text().isEmpty());
    // Next stays off for an empty or blank-only name, and Back is off on the first page.
    EXPECT_FALSE(nextEnabled());
    EXPECT_FALSE(wiz->BitBtnZurueck->isEnabled());
    EXPECT_EQ(combo(1)->currentText(), "Connection A");
    edit(1)->setText("   ");
    EXPECT_FALSE(nextEnabled());
    edit(1)->setText("Transfer");
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(ctl<QLabel>("LblEdit1")->text(), "Name (Transmission)*");
}

TEST_F(FrmWizardIPComTest, RefusedNameKeepsThePageAndItsPathSegment)
{
    NewKorvo();
    IPConnectionNames = "Connection A\r\n";
    IPTransmissionNames = "Transfer\r\n";
    OpenTransmissionPath();
    const QString path = wiz->LblPfad->text();
    EXPECT_EQ(path, "> Connection?");
    // The name check ignores case, so "transfer" matches the listed "Transfer" and the message
    // quotes the typed form. Step, text and path stay as they were at 101.
    edit(1)->setText("transfer");
    dialogs.MessageAnswers.enqueue(mrOk);
    next();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Transmission transfer already exists! Please correct!");
    EXPECT_EQ(wiz->Step, 101);
    EXPECT_EQ(edit(1)->text(), "transfer");
    EXPECT_EQ(wiz->LblPfad->text(), path);
    EXPECT_FALSE(wiz->BitBtnZurueck->isEnabled());
}

TEST_F(FrmWizardIPComTest, ExistingServerSkipsToTimingAndBackReturns)
{
    NewKorvo();
    IPConnectionNames = "Connection A\r\n";
    OpenTransmissionPath();
    edit(1)->setText("Transfer");
    next();
    ASSERT_EQ(wiz->Step, 102);
    // With no server names, the choice to use an existing server is disabled and a new server is
    // preselected.
    EXPECT_FALSE(radio(2)->isEnabled()) << "no server to use";
    EXPECT_TRUE(radio(1)->isChecked());
    back();
    ASSERT_EQ(wiz->Step, 101);
    EXPECT_FALSE(wiz->BitBtnZurueck->isEnabled());
    EXPECT_EQ(wiz->LblPfad->text(), "> Connection?");

    // Server names are read when step 102 is shown again, so adding them after going back enables
    // the existing-server choice.
    IPServerNames = "Web\r\nMail\r\n";
    next();
    ASSERT_EQ(wiz->Step, 102);
    EXPECT_TRUE(radio(2)->isEnabled());
    radio(2)->setChecked(true);
    EXPECT_FALSE(edit(1)->isEnabled());
    EXPECT_TRUE(combo(1)->isEnabled());
    combo(1)->setCurrentIndex(1);
    // Picking an existing server skips the server pages to step 150 and stores its name. Back from
    // 150 lands on 102 with the choice kept.
    next();
    EXPECT_EQ(wiz->Step, 150);
    EXPECT_EQ(wiz->IPTrans->ServerName1, "Mail");
    back();
    EXPECT_EQ(wiz->Step, 102);
    EXPECT_TRUE(radio(2)->isChecked());
}

TEST_F(FrmWizardIPComTest, HttpServerPageSchemesPortsAndLogin)
{
    NewKorvo();
    IPConnectionNames = "Connection A\r\n";
    OpenTransmissionPath();
    edit(1)->setText("Transfer");
    next();
    edit(1)->setText("Cloud");
    next();
    ASSERT_EQ(wiz->Step, 103);
    // HTTPS sets port 443 and its scheme label. With basic authentication off, the login edits are
    // disabled and only the address is needed.
    radio(2)->setChecked(true); // HTTPS
    next();
    ASSERT_EQ(wiz->Step, 110);
    EXPECT_EQ(edit(2)->text(), "443");
    EXPECT_EQ(ctl<QLabel>("LabelX")->text(), "https://");
    // Basic authentication off: no user or password needed.
    EXPECT_FALSE(check(1)->isChecked());
    EXPECT_FALSE(edit(3)->isEnabled());
    EXPECT_FALSE(nextEnabled()) << "address missing";
    edit(1)->setText("https://host");
    EXPECT_TRUE(nextEnabled());
    // Authentication on needs both user and password before Next is enabled. The password edit is
    // masked on this page and plain again after Back.
    check(1)->setChecked(true);
    EXPECT_FALSE(nextEnabled());
    edit(3)->setText("user");
    edit(4)->setText("secret");
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(edit(4)->echoMode(), QLineEdit::Password);
    back();
    ASSERT_EQ(wiz->Step, 103);
    // Back stores the page's port before leaving.
    EXPECT_EQ(wiz->IPServ->HTTPServerPort, 443);
    EXPECT_EQ(edit(4)->echoMode(), QLineEdit::Normal) << "the pool edit is plain again";
    radio(1)->setChecked(true); // HTTP
    next();
    ASSERT_EQ(wiz->Step, 110);
    EXPECT_EQ(edit(2)->text(), "80");
    // Going back to HTTP shows the address without its scheme, with port 80 and the http label.
    EXPECT_EQ(edit(1)->text(), "host");
    EXPECT_EQ(ctl<QLabel>("LabelX")->text(), "http://");
    // Leaving the page stores scheme and host joined, the port and the login.
    next();
    EXPECT_EQ(wiz->IPServ->HTTPServerAdr, "http://host");
    EXPECT_EQ(wiz->IPServ->HTTPServerPort, 80);
    EXPECT_EQ(wiz->IPServ->HTTPUsername, "user");
    EXPECT_EQ(wiz->IPServ->HTTPBasicAuthentication, 1);
}

TEST_F(FrmWizardIPComTest, TimingChannelsAndFormatPages)
{
    NewKorvo();
    IPConnectionNames = "Connection A\r\n";
    OpenTransmissionPath();
    ToCyclePageWithNewServer("host");
    // The cycle page opens on 8h. 8h is stored as 28800 s and the 01:30 offset as 5400 s.
    EXPECT_EQ(combo(2)->currentText().trimmed(), "8h");
    ctl<QTimeEdit>("TimePicker1")->setTime(QTime(1, 30, 0));
    next();
    EXPECT_EQ(wiz->IPTrans->DataCycle, 28800);
    EXPECT_EQ(wiz->IPTrans->DataCycleOffset, 5400);
    ASSERT_EQ(wiz->Step, 151);
    auto* list = ctl<QListWidget>("CheckListBox1");
    ASSERT_GE(list->count(), 2);
    // The first channel is checked by default. Checking the last adds its four-character number,
    // 0902, after the first one's.
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "the first channel by default";
    QListWidgetItem* last = list->item(list->count() - 1);
    EXPECT_EQ(last->checkState(), Qt::Unchecked);
    last->setCheckState(Qt::Checked);
    next();
    EXPECT_EQ(wiz->IPTrans->DataChanToSend, ToAnsi(list->item(0)->text().left(4)) + "0902");
    ASSERT_EQ(wiz->Step, 152);
    EXPECT_EQ(wiz->BitBtnWeiter->text(), "Finish");
    // Step 152 is the last page, so the button reads Finish; the format starts at ZAVML.
    EXPECT_EQ(combo(1)->currentIndex(), IPTFormatZAVML);
    EXPECT_TRUE(check(2)->isEnabled());
    EXPECT_FALSE(check(1)->isEnabled());
    EXPECT_EQ(combo(3)->currentIndex(), 2) << "GZIP";

    // Formats 4 and 6 keep the compression; custom-built resets it.
    combo(1)->setCurrentIndex(IPTFormatQys);
    // Compression 1 set under Qys stays when CSV is chosen, and CSV leaves check 2 off. ZAVBin
    // disables compression and enables check 1; custom-built puts compression back to 0.
    combo(3)->setCurrentIndex(1);
    combo(1)->setCurrentIndex(IPTFormatCSV);
    EXPECT_EQ(combo(3)->currentIndex(), 1);
    EXPECT_FALSE(check(2)->isChecked());
    combo(1)->setCurrentIndex(IPTFormatZAVBin);
    EXPECT_FALSE(combo(3)->isEnabled());
    EXPECT_TRUE(check(1)->isEnabled());
    combo(1)->setCurrentIndex(IPTFormatCustom);
    EXPECT_EQ(combo(3)->currentIndex(), 0);
    // Back with custom-built chosen locks the channel list and check 1, leaves check 1 on, and
    // marks the question text.
    back();
    ASSERT_EQ(wiz->Step, 151);
    EXPECT_EQ(wiz->BitBtnWeiter->text(), "Next");
    EXPECT_TRUE(check(1)->isChecked());
    EXPECT_FALSE(check(1)->isEnabled());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(wiz->LblFrage->text().endsWith("( Custom-built! )"));

    // "  ---" chosen stores 0, and showing the page again makes it 8 h.
    back();
    ASSERT_EQ(wiz->Step, 150);
    // Index 0 is stored as cycle 0 when leaving by Back; showing step 150 again replaces it with
    // the 8h default.
    combo(2)->setCurrentIndex(0);
    back();
    EXPECT_EQ(wiz->IPTrans->DataCycle, 0);
    next();
    EXPECT_EQ(combo(2)->currentText().trimmed(), "8h");
}

TEST_F(FrmWizardIPComTest, FinishInsertsServerAndTransmissionWithFreeNumbers)
{
    NewKorvo();
    // One connection, one server and transmissions 1 and 2 exist. Finishing therefore gives the
    // new server number 2 and the new transmission number 3.
    addListed<TSystemIPCFunc>(TypIPConnection, "Connection A", 1);
    addListed<TSystemIPSFunc>(TypIPServer, "Archive", 1);
    addListed<TSystemIPTFunc>(TypIPTransmission, "Hourly", 1);
    addListed<TSystemIPTFunc>(TypIPTransmission, "Daily", 2);
    SelectIPCommunicationNodes();
    OpenTransmissionPath();
    ToCyclePageWithNewServer("host");
    next();
    next();
    ASSERT_EQ(wiz->Step, 152);
    EXPECT_EQ(wiz->IPTrans->ServerName1, "Cloud");
    next();
    // open() returning false means the wizard has closed after the finish.
    EXPECT_FALSE(open());
    EXPECT_EQ(listed(TypIPServer).size(), 2);
    auto* s = listedNamed<TSystemIPSFunc>(TypIPServer, "Cloud");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IndexNr, 2);
    EXPECT_EQ(s->HTTPServerAdr, "http://host");
    EXPECT_EQ(listed(TypIPTransmission).size(), 3);
    auto* t = listedNamed<TSystemIPTFunc>(TypIPTransmission, "Transfer");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->IndexNr, 3);
    EXPECT_EQ(t->ConnectionName1, "Connection A");
    // The lists are rebuilt from the tree after the finish.
    EXPECT_EQ(IPTransmissionIndexNrs, "1\r\n2\r\n3\r\n");
    // The new transmission node ends up selected, and the parameters are marked changed.
    EXPECT_TRUE(w->BrixParamsChanged);
    ASSERT_NE(w->FuncTreeNodes.Selected(), nullptr);
    EXPECT_EQ(w->FuncTreeNodes.Selected()->Data(), t);
}

TEST_F(FrmWizardIPComTest, RefusedFinishRunsBackToTheFirstPageAndInsertsNothing)
{
    struct Case
    {
        const char* name;
        QByteArray transmissionNames, transmissionNrs;
        QString message;
    };
    // Both refusals are detected at finish time: either the name list changed after the first
    // page, or all eight numbers are taken. IPTransmissionNames is set only before the last next,
    // so the first page accepts the name.
    const Case cases[] = {
        {"name taken meanwhile", "Transfer\r\n", {}, "Transmission Transfer already exists! Please correct!"},
        {"no free number",
         {},
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n",
         "Maximum number reached! (8 Transmissions)"},
    };
    NewKorvo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPConnectionNames = "Connection A\r\n";
        IPTransmissionNames.clear();
        IPTransmissionIndexNrs = c.transmissionNrs;
        dialogs.Messages.clear();
        OpenTransmissionPath();
        ToCyclePageWithNewServer("host");
        next();
        next();
        IPTransmissionNames = c.transmissionNames;
        dialogs.MessageAnswers.enqueue(mrOk);
        next();
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, c.message);
        // A refusal keeps the wizard open at step 101 with the typed name kept, the path restarted
        // and SpeedFast off. Nothing is added to either list.
        EXPECT_TRUE(open());
        EXPECT_EQ(wiz->Step, 101);
        EXPECT_FALSE(wiz->SpeedFast);
        EXPECT_TRUE(wiz->LblPfad->text().startsWith("> "));
        EXPECT_EQ(edit(1)->text(), "Transfer");
        EXPECT_TRUE(listed(TypIPServer).isEmpty());
        EXPECT_TRUE(listed(TypIPTransmission).isEmpty());
        // The wizard is closed so the next case opens a fresh one.
        wiz->close();
        EXPECT_FALSE(open());
    }
}

TEST_F(FrmWizardIPComTest, CancelLeavesTheTreeUntouched)
{
    NewKorvo();
    IPConnectionNames = "Connection A\r\n";
    // Cancel after entering a new server adds no node and leaves the changed flag off.
    const int nodes = w->FuncTreeNodes.Count();
    w->BrixParamsChanged = false;
    OpenTransmissionPath();
    ToCyclePageWithNewServer("host");
    wiz->BitBtnAbbrechen->click();
    EXPECT_FALSE(open());
    EXPECT_EQ(w->FuncTreeNodes.Count(), nodes);
    EXPECT_FALSE(w->BrixParamsChanged);
}

TEST_F(FrmWizardIPComTest, LongPathKeepsItsStartAndEnd)
{
    NewKorvo();
    IPConnectionNames = "Connection A\r\n";
    OpenTransmissionPath();
    // With a path caption of over 400 characters, the label keeps the start with dots, the end and
    // the new step. It fits within the headline width less 80 pixels.
    wiz->PfadCaption = QByteArray("Xy") + QByteArray(400, 'm') + "   > The end";
    wiz->LblPfad->clear();
    edit(1)->setText("Transfer");
    next();
    const QString shown = wiz->LblPfad->text();
    EXPECT_TRUE(shown.startsWith("Xy..... ")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("   > The end   > Server?")) << shown.toStdString();
    EXPECT_LT(wiz->LblPfad->fontMetrics().horizontalAdvance(shown), wiz->PanelHeadline->width() - 80 + 1);
}

TEST_F(FrmWizardIPComTest, AddPfadAppendsAStepToThePath)
{
    NewKorvo();
    IPConnectionNames = "Connection A\r\n";
    OpenTransmissionPath();
    wiz->PfadCaption = "> Alpha";
    // The separator "   > " is added, and the step keeps its leading blank but loses its trailing
    // one. The label shows the same text.
    wiz->AddPfad(" Beta ");
    EXPECT_EQ(wiz->PfadCaption, "> Alpha   >  Beta");
    EXPECT_EQ(wiz->LblPfad->text(), "> Alpha   >  Beta");
}

TEST_F(FrmWizardIPComTest, LongPathDropsWholeAnswersNeverPartOfOne)
{
    NewKorvo();
    IPConnectionNames = "Connection A\r\n";
    OpenTransmissionPath();
    // Alpha and the over-long answer are both replaced by one "....."; Gamma delta and the new
    // step stay whole.
    wiz->PfadCaption = "> Alpha   > " + QByteArray(300, 'b') + "   > Gamma delta";
    edit(1)->setText("Transfer");
    next();
    EXPECT_EQ(wiz->LblPfad->text(), "> .....   > Gamma delta   > Server?");
}
