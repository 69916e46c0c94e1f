// The phone-book window and its entry editor, offscreen, on a small phone
// book in a temporary program folder.
#include "comm/FrmKomPhoneBook.h"
#include "comm/FrmKomPhoneBookEdit.h"
#include "comm/KomObj.h"
#include "common/ProgramState.h"
#include "support/FakeKomWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SelectedRowPixels.h"
#include "support/SimIPLogger.h"
#include "support/SortArrow.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Acts on a modal dialog of type T each time one comes up.
template <class T> class ModalDriver
{
public:
    // The timer polls every 10 ms and runs inside whatever event loop is active, including the
    // nested loop of a modal exec, so the action runs while the dialog blocks the test; it keeps
    // running for the driver's whole lifetime, so every later modal dialog of type T is handled
    // too.
    explicit ModalDriver(std::function<void(T*)> act)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, act] {
            auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
            // A dialog on the stack may reuse the last one's address: mark it.
            if (!dlg || !dlg->isVisible() || dlg->property("driven").toBool())
                return;
            // Without the mark the next tick, which can come before the dialog has closed, would
            // act on the same dialog again and count it twice.
            dlg->setProperty("driven", true);
            // Tests assert Shown to prove the dialog came up, and how often.
            ++Shown;
            act(dlg);
        });
        timer_.start();
    }
    int Shown = 0;

private:
    QTimer timer_;
};

// One phone-book entry as test input; nr2, ip, https and password have defaults, so rows such as
// {"0000000001", "A", "0301"} are enough.
struct Station
{
    Station(const char* id, const char* name, const char* nr1, const char* nr2 = "", const char* ip = "",
            bool https = false, const char* password = "")
        : id(id), name(name), nr1(nr1), nr2(nr2), ip(ip), https(https), password(password)
    {
    }
    QByteArray id, name, nr1, nr2, ip;
    bool https;
    QByteArray password;
};

class PhoneBookWindowTest : public ::testing::Test
{
protected:
    // ProgDir and DataDir are program-wide; pointing both at this test's fresh folder puts the
    // phone book written here and the one the window opens in the same place, and keeps tests
    // apart.
    void SetUp() override
    {
        ProgDir = temp.path() + "/";
        DataDir = ProgDir;
    }

    // Each station becomes one record, stored under its own id; the store is local, so everything
    // has been handed to it before any window is opened.
    void Write(const QList<Station>& stations)
    {
        TPhoneBookIniFile store;
        for (const Station& s : stations) {
            TPhoneBookRec rec;
            rec.MsNr = s.id;
            rec.MsName = s.name;
            rec.Nr1 = s.nr1;
            rec.Nr2 = s.nr2;
            rec.IPAdr = s.ip;
            rec.HTTPS = s.https;
            rec.Password = s.password;
            store.WritePB(s.id, rec);
        }
    }
    // Through the window's store: the file's directory is rewritten when it closes.
    static TPhoneBookRec Read(TFrmKomPhoneBook& w, const QByteArray& id)
    {
        TPhoneBookRec rec;
        w.PBIniFile->ReadPB(id, rec);
        return rec;
    }
    // Listed shows the window's ID list in memory; ListedInFile builds a new store and so shows
    // only what has reached the file, which is why it is checked after Exit.
    static QByteArrayList Listed(TFrmKomPhoneBook& w) { return w.PBIniFile->SLMsNr; }
    static QByteArrayList ListedInFile()
    {
        TPhoneBookIniFile store;
        return store.SLMsNr;
    }
    // IPMode and SelectedNo are set before show so the window fills and preselects with them;
    // waiting for exposure gives rows real geometry for the mouse and key events later.
    std::unique_ptr<TFrmKomPhoneBook> Open(bool ipMode = false, const QByteArray& selectedNo = {})
    {
        auto w = std::make_unique<TFrmKomPhoneBook>(nullptr);
        w->IPMode = ipMode;
        w->SelectedNo = selectedNo;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Column texts in display order, used to check sorting and searching.
    static QStringList Column(const TFrmKomPhoneBook& w, int column)
    {
        QStringList texts;
        for (int i = 0; i < w.LVPB->topLevelItemCount(); ++i)
            texts.append(w.LVPB->topLevelItem(i)->text(column));
        return texts;
    }
    static QString Current(const TFrmKomPhoneBook& w, int column = TFrmKomPhoneBook::ColName)
    {
        return w.LVPB->currentItem() ? w.LVPB->currentItem()->text(column) : QString();
    }
    // The single click makes the row current; the double-click at the same point then chooses it.
    static void DoubleClickRow(TFrmKomPhoneBook& w, int row)
    {
        const QPoint at = w.LVPB->visualItemRect(w.LVPB->topLevelItem(row)).center();
        QTest::mouseClick(w.LVPB->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.LVPB->viewport(), Qt::LeftButton, {}, at);
    }
    // Fills the editor and presses OK.
    static void Enter(TFrmKomPhoneBookEdit* ed, const QString& id, const QString& name, const QString& nr1)
    {
        ed->EditMsNr->setText(id);
        ed->EditMsName->setText(name);
        ed->EditNr1->setText(nr1);
        // OK ends the modal editor, so it must be the last step of a driver action.
        ed->ButOK->click();
    }

    // MessageAnswers is consumed one answer per message box in order, and Messages records each
    // box's text and buttons for the checks.
    TestTempDir temp;
    TQueuedDialogService dialogs;
};

TEST_F(PhoneBookWindowTest, NameOrderIgnoresCaseAndHeaderClicksSort)
{
    // Names B, a, c sort without regard to case as a, B, c; the Nr1 values 0301, 0202, 0101 give a
    // second order to switch to.
    Write({{"0000000001", "B", "0301", "", ""},
           {"0000000002", "a", "0202", "", ""},
           {"0000000003", "c", "0101", "", ""}});
    auto w = Open();
    EXPECT_EQ(Column(*w, 0), QStringList({"a", "B", "c"}));
    EXPECT_EQ(Current(*w), "a"); // the first row is selected

    // First click on the name column: it was already the order, so it turns.
    w->LVPBColumnClick(0);
    // Clicking the column that is already the sort order reverses it.
    EXPECT_EQ(Column(*w, 0), QStringList({"c", "B", "a"}));
    // Nr1 ascending: 0101 (c), 0202 (a), 0301 (B).
    w->LVPBColumnClick(TFrmKomPhoneBook::ColNr1);
    EXPECT_EQ(Column(*w, 0), QStringList({"c", "a", "B"}));
    EXPECT_EQ(w->LVPB->header()->sortIndicatorSection(), TFrmKomPhoneBook::ColNr1);
    w->show();
    EXPECT_EQ(RenderedSortArrow(w->LVPB->header(), TFrmKomPhoneBook::ColNr1), TSortArrow::Up);
    // A second click on Nr1 makes it descending: 0301 (B), 0202 (a), 0101 (c), and the header
    // arrow turns to Down.
    w->LVPBColumnClick(TFrmKomPhoneBook::ColNr1);
    EXPECT_EQ(Column(*w, 0), QStringList({"B", "a", "c"}));
    EXPECT_EQ(RenderedSortArrow(w->LVPB->header(), TFrmKomPhoneBook::ColNr1), TSortArrow::Down);
}

TEST_F(PhoneBookWindowTest, TypeAheadSearchesNumberOrAddressColumn)
{
    Write({{"0000000001", "A", "0301", "", "10.0.0.34"},
           {"0000000002", "B", "7345", "", "192.168.3.1"},
           {"0000000003", "C", "3400", "", "34.1.1.1"}});
    struct Case
    {
        bool ipMode;
        const char* afterThree;
        const char* afterThreeFour;
    };
    // One character matches the beginning, more anywhere in the text.
    for (const Case& c : {Case{false, "C", "B"}, Case{true, "C", "A"}}) {
        SCOPED_TRACE(c.ipMode ? "IP mode" : "dial mode");
        auto w = Open(c.ipMode);
        QTest::keyClick(w->LVPB, Qt::Key_3);
        EXPECT_TRUE(w->EditSearch->isVisible());
        // While a search is open the New button is hidden, and it comes back when Esc ends the
        // search.
        EXPECT_FALSE(w->ButNew->isVisible());
        EXPECT_EQ(Current(*w), c.afterThree);
        QTest::keyClick(w->LVPB, Qt::Key_4);
        EXPECT_EQ(w->EditSearch->text(), "34");
        EXPECT_EQ(Current(*w), c.afterThreeFour);
        // No match keeps the row; Backspace shortens, Esc ends the search.
        QTest::keyClick(w->LVPB, Qt::Key_9);
        EXPECT_EQ(Current(*w), c.afterThreeFour);
        QTest::keyClick(w->LVPB, Qt::Key_Backspace);
        EXPECT_EQ(w->EditSearch->text(), "34");
        QTest::keyClick(w->LVPB, Qt::Key_Escape);
        EXPECT_FALSE(w->EditSearch->isVisible());
        EXPECT_TRUE(w->ButNew->isVisible());
        EXPECT_TRUE(w->isVisible()); // Esc does not close the window
    }
    // A letter searches the names.
    auto w = Open();
    // A letter is upper-cased in the search field and looked up among the names.
    QTest::keyClicks(w->LVPB, "b");
    EXPECT_EQ(w->EditSearch->text(), "B");
    EXPECT_EQ(Current(*w), "B");
}

TEST_F(PhoneBookWindowTest, ChoosingInDialAndIPMode)
{
    // A has both numbers, B only an address with HTTPS, C only the second number; the cases choose
    // each row in each mode.
    Write({{"0000000001", "A", "0301", "0302", ""},
           {"0000000002", "B", "", "", "10.1.1.1", true},
           {"0000000003", "C", "", "0777", ""}});
    struct Case
    {
        const char* name;
        bool ipMode;
        bool butOKEnabled;
        int row;
        bool closes;
        QByteArray no, no2;
        bool https;
    };
    const std::vector<Case> cases = {
        {"both numbers", false, true, 0, true, "0301", "0302", false},
        {"from the menu, OK disabled", false, false, 0, true, "0301", "0302", false},
        {"no numbers keeps it open", false, true, 1, false, "", "", false},
        {"second number only", false, true, 2, true, "0777", "", false},
        {"address with HTTPS", true, true, 1, true, "10.1.1.1", "", true},
        {"no address keeps it open", true, true, 0, false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Open(c.ipMode);
        w->ButOK->setEnabled(c.butOKEnabled);
        DoubleClickRow(*w, c.row);
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(w->SelectedNo, c.no);
        EXPECT_EQ(w->SelectedNo2, c.no2);
        EXPECT_EQ(w->HTTPS, c.https);
    }
    // Enter in the table chooses as well; Exit leaves no selection.
    auto w = Open(true, "10.1.1.1");
    // SelectedNo passed in makes the row with that address current on opening.
    EXPECT_EQ(Current(*w), "B"); // the address in use is preselected
    QTest::keyClick(w->LVPB, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->SelectedNo, "10.1.1.1");
    w = Open();
    // Exit closes without a choice, so SelectedNo stays empty.
    w->ButBeenden->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->SelectedNo.isEmpty());
}

TEST_F(PhoneBookWindowTest, NewEntriesAndTheReplaceQuestion)
{
    auto w = Open();
    int n = 0;
    // The driver handles each editor in turn; n picks "First", "Second" and "Third" for the three
    // presses of New, and every time the proposed ID is 0000000001.
    ModalDriver<TFrmKomPhoneBookEdit> editor([&n](TFrmKomPhoneBookEdit* ed) {
        EXPECT_EQ(ed->windowTitle(), "Phone book - New");
        EXPECT_EQ(ed->EditMsNr->text(), "0000000001");
        Enter(ed, "12", QStringList({"First", "Second", "Third"}).value(n++), "0301");
    });
    w->ButNewClick();
    ASSERT_EQ(editor.Shown, 1);
    // The entered "12" is kept as "0000000012", padded with zeros to ten characters.
    EXPECT_EQ(Listed(*w), QByteArrayList({"0000000012"}));
    EXPECT_EQ(Read(*w, "0000000012").MsName, "First");

    // The same ID again: Cancel keeps the entry, Yes replaces it.
    dialogs.MessageAnswers << mrCancel << mrYes;
    w->ButNewClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "0000000012 already exists! Replace?");
    EXPECT_EQ(dialogs.Messages[0].Buttons, mbYes | mbCancel);
    EXPECT_EQ(Read(*w, "0000000012").MsName, "First");
    w->ButNewClick();
    EXPECT_EQ(Read(*w, "0000000012").MsName, "Third");
    EXPECT_EQ(Current(*w), "Third");
    EXPECT_EQ(w->LVPB->topLevelItemCount(), 1);
    // Exit writes the store to the file, which ListedInFile then reads back.
    w->Exit();
    EXPECT_EQ(ListedInFile(), QByteArrayList({"0000000012"}));
}

TEST_F(PhoneBookWindowTest, EditingKeepsOrAddsAndDeleteAsks)
{
    Write({{"0000000001", "A", "0301", "", ""}, {"0000000002", "B", "0302", "", ""}});
    auto w = Open();
    QString newId;
    // The editor opens on the current row and saves the typed ID with the name plus "x", so each
    // edit is visible in the name.
    ModalDriver<TFrmKomPhoneBookEdit> editor([&](TFrmKomPhoneBookEdit* ed) {
        EXPECT_EQ(ed->windowTitle(), "Phone book - Edit");
        Enter(ed, newId, ed->EditMsName->text() + "x", ed->EditNr1->text());
    });
    // Same ID: the entry changes in place.
    newId = "0000000001";
    w->ButEditClick();
    EXPECT_EQ(Read(*w, "0000000001").MsName, "Ax");
    // A free ID: a second entry, the old one stays.
    newId = "5";
    // A (now "Ax") is still current, so the copy under 0000000005 becomes "Axx" and A itself
    // stays.
    w->ButEditClick();
    EXPECT_EQ(Listed(*w), QByteArrayList({"0000000001", "0000000002", "0000000005"}));
    EXPECT_EQ(Read(*w, "0000000005").MsName, "Axx");
    EXPECT_EQ(Read(*w, "0000000001").MsName, "Ax");
    EXPECT_EQ(w->LVPB->topLevelItemCount(), 3);
    // The ID of another row: the replace question.
    newId = "0000000002";
    // Saving under the ID of another row asks to replace it; after Yes the replaced entry holds
    // the edited name and is the current row.
    dialogs.MessageAnswers << mrYes;
    w->ButEditClick();
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(Read(*w, "0000000002").MsName, Current(*w));

    dialogs.Messages.clear();
    w->LVPB->setCurrentItem(w->LVPB->topLevelItem(0));
    const QString name = Current(*w);
    const QString id = Current(*w, TFrmKomPhoneBook::ColID);
    // The first delete gets No and keeps all three rows; the second gets Yes.
    dialogs.MessageAnswers << mrNo << mrYes;
    w->ButDeleteClick();
    EXPECT_EQ(w->LVPB->topLevelItemCount(), 3);
    w->ButDeleteClick();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    // The question starts with the name and ID of the current row.
    EXPECT_TRUE(
        dialogs.Messages[0].Text.startsWith("Do you really want to delete " + name + " / " + id + " / "));
    EXPECT_EQ(w->LVPB->topLevelItemCount(), 2);
    EXPECT_FALSE(Listed(*w).contains(id.toLatin1()));
    // After the delete the first row becomes current.
    EXPECT_EQ(w->LVPB->currentItem(), w->LVPB->topLevelItem(0));
}

TEST_F(PhoneBookWindowTest, EditorFiltersThePasswordAndCleansTheID)
{
    // Shown without a window; PBRec is filled before show, and OK writes the fields back into it.
    TFrmKomPhoneBookEdit ed(nullptr, false);
    ed.PBRec.MsNr = "0000000003";
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    EXPECT_EQ(ed.LblNr2->text(), "Dial no. 2");
    EXPECT_TRUE(ed.EditNr1->hasFocus());
    // The password filter upper-cases letters and drops "-": "ab-1" becomes "AB1".
    QTest::keyClicks(ed.PasswordEdit, "ab-1");
    EXPECT_EQ(ed.PasswordEdit->text(), "AB1");
    EXPECT_EQ(ed.PasswordEdit->echoMode(), QLineEdit::Password);
    // The eye button switches the password between hidden and plain text.
    ed.SpdButOptionsPasswordEye->click();
    EXPECT_EQ(ed.PasswordEdit->echoMode(), QLineEdit::Normal);
    // The ID is cleaned the same way before padding: "=", "]" and the line break are dropped and
    // "x" is upper-cased, so "12X" becomes "000000012X".
    ed.EditMsNr->setText("12=x]\n");
    ed.HTTPSCheckBox->setChecked(true);
    ed.ButOK->click();
    EXPECT_EQ(ed.result(), QDialog::Accepted);
    EXPECT_EQ(ed.PBRec.Password, "AB1");
    EXPECT_EQ(ed.PBRec.MsNr, "000000012X");
    EXPECT_TRUE(ed.PBRec.HTTPS);
}

TEST_F(PhoneBookWindowTest, EditorRefusesABadAddressAndAPasswordItCannotKeep)
{
    TFrmKomPhoneBookEdit ed(nullptr, true);
    ed.PBRec.MsNr = "0000000003";
    ed.PBRec.MsName = "Weir";
    ed.PBRec.Password = "OLD";
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    // Two answers, one for each refusal below.
    dialogs.MessageAnswers << mrOk << mrOk;

    // 999 is out of range for an address part, so OK is refused with a message naming the entry,
    // the dialog stays, and focus goes back to the address field.
    ed.EditIPAdr->setText("999.1.2.3");
    ed.ButOK->click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Weir / 0000000003: the IP address \"999.1.2.3\" is not valid.");
    EXPECT_TRUE(ed.isVisible());
    EXPECT_TRUE(ed.EditIPAdr->hasFocus());

    // Typed or pasted, "€" and "ž" never pass the filter; a password that got
    // past it anyway is refused and the old one comes back.
    ed.EditIPAdr->setText("10.0.0.5:8080");
    ed.PasswordEdit->setText(QString::fromUtf8("A\u20ac\u017e"));
    EXPECT_EQ(ed.PasswordEdit->text(), "A");
    {
        // With the edit's signals blocked, whatever filter listens to them does not run, so the
        // text reaches OK unfiltered.
        const QSignalBlocker unfiltered(ed.PasswordEdit);
        ed.PasswordEdit->setText(QString::fromUtf8("AB\u20ac"));
    }
    // OK refuses the unfiltered password, names the entry, keeps the dialog open and puts the old
    // password "OLD" back, so the next OK succeeds with it.
    ed.ButOK->click();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Text,
              "The phone book cannot keep characters such as \u20ac or \u017e in a password; the previous "
              "password stays for:\r\nWeir / 0000000003");
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.PasswordEdit->text(), "OLD");

    ed.ButOK->click();
    EXPECT_EQ(ed.result(), QDialog::Accepted);
    EXPECT_EQ(ed.PBRec.Password, "OLD");
    EXPECT_EQ(ed.PBRec.IPAdr, "10.0.0.5:8080");
}

TEST_F(PhoneBookWindowTest, EditAndDeleteNeedASelectedEntry)
{
    // Edit and Delete, on buttons and in the popup menu, are always enabled together; the lambda
    // checks that and returns the shared state.
    const auto enabled = [](const TFrmKomPhoneBook& w) {
        const bool e = w.ButEdit->isEnabled();
        EXPECT_EQ(w.ButDelete->isEnabled(), e);
        EXPECT_EQ(w.PMnuEdit->isEnabled(), e);
        EXPECT_EQ(w.PMnuDelete->isEnabled(), e);
        return e;
    };
    {
        auto w = Open();
        EXPECT_FALSE(enabled(*w)); // an empty phone book
        w->Exit();
    }
    Write({{"0000000001", "A", "0301"}});
    auto w = Open();
    EXPECT_TRUE(enabled(*w));
    w->LVPB->clearSelection();
    EXPECT_FALSE(enabled(*w));
    // Delete with no row selected asks nothing, which the single message counted below confirms.
    w->ButDeleteClick(); // nothing to delete: no question
    w->LVPB->setCurrentItem(w->LVPB->topLevelItem(0));
    EXPECT_TRUE(enabled(*w));
    dialogs.MessageAnswers << mrYes;
    w->ButDeleteClick();
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(w->LVPB->topLevelItemCount(), 0);
    // Deleting the last row leaves nothing selected, so all four controls are disabled again.
    EXPECT_FALSE(enabled(*w));
}

TEST_F(PhoneBookWindowTest, WindowStateText)
{
    Write({{"0000000001", "A", "0301", "", ""}});
    // PhoneBookInfo holds eight right-aligned fields of five characters, 40 in all; values[1] is
    // the window width and values[4] the width of column 2 in these cases.
    struct Case
    {
        const char* name;
        QByteArray info;
        int width, column2;
    };
    const std::vector<Case> cases = {
        {"kept sizes", "  500  800  150   60  180  120  100   60", 800, 180},
        {"not numbers: design sizes", "  500  8x0  150   60  180  120  100   60", 900, 120},
        {"short: design sizes", "  500", 900, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhoneBookInfo = c.info;
        auto w = Open();
        EXPECT_EQ(w->width(), c.width);
        EXPECT_EQ(w->LVPB->columnWidth(2), c.column2);
        // Exit writes the sizes back as a full 40-character text, even when a short or broken one
        // was read.
        w->Exit();
        ASSERT_EQ(PhoneBookInfo.size(), 40);
        int values[8];
        ASSERT_TRUE(ParsePhoneBookInfo(PhoneBookInfo, values));
        EXPECT_EQ(values[1], c.width);
        EXPECT_EQ(values[4], c.column2);
    }
}

TEST_F(PhoneBookWindowTest, TheOpenerShowsTheWindowInIPMode)
{
    Write({{"0000000001", "A", "0301", "", "10.2.2.2", true}});
    ModalDriver<TFrmKomPhoneBook> pick([](TFrmKomPhoneBook* w) {
        EXPECT_TRUE(w->IPMode);
        w->LVPB->setCurrentItem(w->LVPB->topLevelItem(0));
        w->ButOK->click();
    });
    QByteArray address;
    bool https = false;
    // The program-wide opener must be the window one; OpenPhoneBookIP shows the window modally in
    // IP mode and returns the chosen address and HTTPS flag through its reference arguments.
    ASSERT_EQ(PhoneBookOpener, &PhoneBookWindowOpener());
    PhoneBookOpener->OpenPhoneBookIP(nullptr, "", address, https);
    EXPECT_EQ(pick.Shown, 1);
    EXPECT_EQ(address, "10.2.2.2");
    EXPECT_TRUE(https);
}

// The address-book button hands the window's choice to the connection
// controls: the address and the link kind. The next operation then reaches
// the logger with the entry's password.
TEST_F(PhoneBookWindowTest, ChosenEntryReachesTheLoggerOverHttps)
{
    // The simulated logger serves HTTPS with a generated certificate and expects IPUserName with
    // the password stored in the Weir entry.
    const TSimCertificate certificate = MakeSimCertificate();
    ASSERT_TRUE(certificate.ok());
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start(certificate));
    logger.SetCredentials(IPUserName, "PW77");
    Write({{"0000000001", "Plain", "0301"}, {"0000000002", "Weir", "", "", logger.Address(), true, "PW77"}});

    // Names sort Plain, Weir, so row 1 is the logger's entry.
    ModalDriver<TFrmKomPhoneBook> pick([](TFrmKomPhoneBook* w) { DoubleClickRow(*w, 1); });
    QByteArray address;
    bool https = false;
    PhoneBookOpener->OpenPhoneBookIP(nullptr, "", address, https);
    ASSERT_EQ(address, logger.Address());
    ASSERT_TRUE(https);

    TFakeKomWindow window;
    TKomObj kom;
    kom.Window = &window;
    KomObj = &kom;
    // The link kind follows the entry's HTTPS flag; DeriveKomTypFlags must run after KomTyp is
    // set, before the port is opened.
    kom.KomPar.Port.KomTyp = https ? KomTypIPSecure : KomTypIP;
    kom.DeriveKomTypFlags();
    kom.PCIPAdrAktiv = address;
    // The generated certificate is not one the program knows, so opening asks about it; Yes
    // accepts it.
    dialogs.MessageAnswers << mrYes; // the logger's own certificate
    EXPECT_TRUE(kom.OpenPort() && kom.OpenVerbindung(false));
    EXPECT_TRUE(kom.HTTPSVerbindungAktiv);
    ASSERT_GT(logger.RequestCount(), 0);
    // The password from the entry reaches the logger as HTTP basic authentication: "Basic " and
    // the Base64 of user name, colon and password.
    EXPECT_EQ(logger.Requests().last().Headers.value("authorization"),
              "Basic " + (IPUserName + ":PW77").toBase64());
    // Closed in the reverse order of opening; KomObj is cleared because it would otherwise point
    // at the local kom after the test.
    kom.CloseVerbindung();
    kom.ClosePort();
    KomObj = nullptr;
}

} // namespace

TEST_F(PhoneBookWindowTest, ASingleEntryAndTheClickedRowShowTheirText)
{
    // A phone book of one: its row is selected at once and must be readable.
    Write({{"0000000001", "Alone", "0301", "", ""}});
    {
        auto w = Open();
        const QModelIndex only = w->LVPB->model()->index(0, 0);
        ASSERT_EQ(w->LVPB->currentIndex(), only);
        // The helper's count of text pixels in the selected row must exceed 10, so the text shows
        // against the selection highlight.
        EXPECT_GT(SelectedRowTextPixels(w->LVPB, only), 10);
    }
    Write({{"0000000001", "Alone", "0301", "", ""}, {"0000000002", "Bravo", "0302", "", ""}});
    auto w = Open();
    const QModelIndex second = w->LVPB->model()->index(1, 0);
    // A mouse click on the second row must make it current and keep its text readable too.
    QTest::mouseClick(w->LVPB->viewport(), Qt::LeftButton, {}, w->LVPB->visualRect(second).center());
    ASSERT_EQ(w->LVPB->currentIndex().row(), 1);
    EXPECT_GT(SelectedRowTextPixels(w->LVPB, second), 10);
}
