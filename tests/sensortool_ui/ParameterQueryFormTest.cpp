// The parameter entry dialog on sub-commands built from a small definition:
// the row per parameter, the parameter string per control and type, the
// FLOAT range check and the date and time defaults.
#include "sensortool/ui/ParameterQueryForm.h"

#include "common/NumUtils.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// One command whose SET sub-commands each ask a different set of parameters.
const char* const fixtureDefinition = R"(
<BASICCOMMANDS>
  <COMMAND>
    <SETCOMMANDS>
      <SETCOMMAND><NAME>Float</NAME><PREFIX>XF</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Level</NAME><TYPE>FLOAT</TYPE><PRECISION>1</PRECISION>
          <RANGEMIN>+0.5</RANGEMIN><RANGEMAX>+2.0</RANGEMAX><WRITEVIRTUAL>3</WRITEVIRTUAL></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>Int</NAME><PREFIX>XI</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Count</NAME><TYPE>INT16</TYPE><GUIELEMENT>EDITFIELD</GUIELEMENT></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>Text</NAME><PREFIX>XT</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Label</NAME><TYPE>STRING</TYPE></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>ComboNumber</NAME><LANGUAGETAG>-1</LANGUAGETAG><PREFIX>XC</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Mode</NAME><LANGUAGETAG>-1</LANGUAGETAG><GUIELEMENT>COMBOBOX</GUIELEMENT><WRITEVIRTUAL>4</WRITEVIRTUAL>
          <VALUETABLE><ITEM><NAME>Zero</NAME><VALUE>+0</VALUE></ITEM>
                      <ITEM><NAME>One</NAME><LANGUAGETAG>7</LANGUAGETAG><VALUE>+1</VALUE></ITEM></VALUETABLE>
        </PARAMETER>
        <PARAMETER><NAME>Rate</NAME><TYPE>UINT16</TYPE><DEFAULTVALUE>12</DEFAULTVALUE></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>ComboText</NAME><PREFIX>XS</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Mode</NAME><GUIELEMENT>COMBOBOX</GUIELEMENT>
          <VALUETABLE><ITEM><NAME>Zero</NAME><VALUE>+0</VALUE></ITEM></VALUETABLE></PARAMETER>
        <PARAMETER><NAME>Tag</NAME><TYPE>STRING</TYPE><DEFAULTVALUE>12</DEFAULTVALUE></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>Box</NAME><PREFIX>XB</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Enable</NAME><GUIELEMENT>CHECKBOX</GUIELEMENT><WRITEVIRTUAL>5</WRITEVIRTUAL></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>Clock</NAME><PREFIX>XK</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Date</NAME><TYPE>STRING</TYPE><LENGTH>19</LENGTH>
          <DEFAULTVALUE>DATE:YYYY-MM-DD&amp;T&amp;TIME:HH:NN:SS</DEFAULTVALUE></PARAMETER>
        <PARAMETER><NAME>Time</NAME><TYPE>STRING</TYPE><LENGTH>5</LENGTH>
          <DEFAULTVALUE>&amp;T&amp;TIME:HH:NN:SS</DEFAULTVALUE></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>Plain</NAME><PREFIX>XP</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Offset</NAME><TYPE>FLOAT</TYPE>
          <RANGEMIN>0</RANGEMIN><RANGEMAX>10</RANGEMAX><WRITEVIRTUAL>6</WRITEVIRTUAL></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>Relative</NAME><PREFIX>XR</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Step</NAME><TYPE>FLOAT</TYPE><PRECISION>1</PRECISION><READVIRTUAL>7</READVIRTUAL>
          <RANGEMIN>1</RANGEMIN><RANGEMAX>5</RANGEMAX></PARAMETER>
      </PARAMETERS></SETCOMMAND>
      <SETCOMMAND><NAME>ComboOnly</NAME><PREFIX>XO</PREFIX><PARAMETERS>
        <PARAMETER><NAME>Mode</NAME><GUIELEMENT>COMBOBOX</GUIELEMENT>
          <VALUETABLE><ITEM><NAME>Zero</NAME><VALUE>+0</VALUE></ITEM>
                      <ITEM><NAME>One</NAME><VALUE>+1</VALUE></ITEM></VALUETABLE></PARAMETER>
      </PARAMETERS></SETCOMMAND>
    </SETCOMMANDS>
    <NAME>Settings</NAME>
    <TYPE>VALUE</TYPE>
  </COMMAND>
</BASICCOMMANDS>
)";

class ParameterQuery : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        // The definition writes '&' as "&amp;", and the text is replaced as a whole before
        // parsing. The DEFAULTVALUE texts then reach the model with plain '&' part separators, the
        // same form the date test passes straight to ExpandDefaultValue.
        QByteArray text = fixtureDefinition;
        text.replace("&amp;", "&");
        // An ASSERT in SetUp ends the test on failure, and the model's Error text is streamed so
        // the cause shows in the test output.
        ASSERT_TRUE(BuildCommandModel(StripCommentLines(text), model_)) << model_.Error.toStdString();
        // Sub and Slot both go through model_.Basic, so it must exist before any test body runs.
        ASSERT_TRUE(model_.Basic);
    }

    // Searches the SET sub-commands of the first basic command by Name. When nothing matches, it
    // records a non-fatal failure and returns nullptr.
    TSubCommand* Sub(const QByteArray& name) const
    {
        for (const auto& sub : model_.Basic->Commands.front()->SetCommands) {
            if (sub->Name == name)
                return sub.get();
        }
        ADD_FAILURE() << "no sub-command " << name.constData();
        return nullptr;
    }

    // A shown dialog for the sub-command, as the device page fills it.
    std::unique_ptr<TParameterQueryForm> Open(const QByteArray& name)
    {
        // Builds a fresh form per call, so each call starts with unchanged controls even for the
        // same sub-command.
        auto form = std::make_unique<TParameterQueryForm>();
        // The clock is set before AddParameter because date and time defaults are expanded while
        // the rows are added. The Clock test checks the edits against this fixed moment.
        form->SetClock([] { return QDateTime(QDate(2024, 5, 1), QTime(12, 30, 5)); });
        TSubCommand* sub = Sub(name);
        // InitQuery comes first; the test on ComboNumber reads the name passed here back as window
        // title and title panel text.
        form->InitQuery(sub->DisplayName(), sub);
        // Parameters are added in definition order, so InputControls index i is the control of
        // parameter i, which Control and the per-row edits rely on.
        for (const auto& p : sub->Parameters)
            form->AddParameter(p.get());
        // Shown so that visibility checks after OK or Cancel mean something, and so the focus
        // chain and the timer are live.
        form->show();
        return form;
    }

    // The number is the WRITEVIRTUAL or READVIRTUAL value from the definition, used directly as
    // the index into SharedSlots.
    TValue& Slot(int number) const { return model_.Basic->SharedSlots[size_t(number)]; }

    template <class T> static T* Control(TParameterQueryForm& form, int i)
    {
        // QList::value yields null for an index out of range, and qobject_cast yields null for a
        // control of another type. Both cases end in the EXPECT below.
        auto* c = qobject_cast<T*>(form.InputControls.value(i));
        EXPECT_NE(c, nullptr) << "control " << i;
        return c;
    }

    // Where Tab goes from w.
    static QWidget* NextTabStop(QWidget* w)
    {
        // Walks the focus chain from w until it returns to w. It skips widgets without Tab focus
        // or hidden in the window, and gives null if no other stop exists.
        for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(w->window()))
                return next;
        }
        return nullptr;
    }

    TCommandModel model_;
    // Collects the messages the form shows; tests read them through PlainMessages and Messages and
    // clear them before the click they check.
    TQueuedDialogService dialogs_;
};
} // namespace

TEST_F(ParameterQuery, RowsFollowTheDefinitionsControls)
{
    auto form = Open("ComboNumber");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ComboNumber"));
    EXPECT_EQ(form->TitlePanel->text(), QStringLiteral("ComboNumber"));
    EXPECT_EQ(form->OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(form->CancelButton->text(), QStringLiteral("Cancel"));
    ASSERT_EQ(form->ParameterPanels.size(), 2);
    EXPECT_EQ(form->ParameterPanels[0]->y(), 0);
    // Rows stack 40 apart from 0, so after two rows the next free top is 2 × 40 = 80.
    EXPECT_EQ(form->ParameterPanels[1]->y(), 40);
    EXPECT_EQ(form->NextPanelTop, 80);
    auto* combo = Control<QComboBox>(*form, 0);
    ASSERT_TRUE(combo);
    // The combo box is editable, so a value outside the value table can be typed; the Enter test
    // relies on this.
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), GetLanguageText(7)) << "an item's language text";
    EXPECT_EQ(combo->currentIndex(), 0);
    auto* edit = Control<QLineEdit>(*form, 1);
    ASSERT_TRUE(edit);
    // Rate's DEFAULTVALUE 12 is prefilled; the combo row above starts on item 0.
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(edit->geometry(), QRect(250, 10, 180, 20));
    EXPECT_EQ(form->ParameterPanels[1]->findChild<QLabel*>()->text(), QStringLiteral("Rate"));

    auto box = Open("Box");
    auto* check = Control<QCheckBox>(*box, 0);
    ASSERT_TRUE(check);
    // A CHECKBOX parameter starts unchecked.
    EXPECT_FALSE(check->isChecked());
}

TEST_F(ParameterQuery, ParameterStringPerControlAndType)
{
    struct Case
    {
        QByteArray sub;
        // Rows past the end of edits keep their default or first item, as in ComboNumber's
        // "+0+12": the first item's value, then Rate's default with a sign.
        QStringList edits; // per row; empty: the row as it is
        QByteArray expected;
    };
    // Numeric entries are trimmed and non-negative ones gain a '+', while "1e-3" passes unchanged.
    // Commas become dots for every type, as in " a,b " to "a.b". "2.04" passes the 2.0 maximum
    // because PRECISION 1 rounds it to 2.0, but the string keeps the entry as typed. Typing an
    // item's name in a combo gives its value ("One" to "+1"); other combo text is kept unsigned,
    // even with a leading space. ComboText's STRING default "12" is appended without a sign, and a
    // check box adds nothing.
    const Case cases[] = {
        {"Int", {"-3"}, "-3"},
        {"Int", {"3"}, "+3"},
        {"Int", {"1e-3"}, "1e-3"},
        {"Int", {"\t7 "}, "+7"},
        {"Text", {" a,b "}, "a.b"},
        {"Float", {"1,5"}, "+1.5"},
        {"Float", {"2.04"}, "+2.04"},
        {"ComboNumber", {}, "+0+12"},
        {"ComboText", {}, "+012"},
        {"ComboOnly", {"One"}, "+1"},
        {"ComboOnly", {"7"}, "7"},
        {"ComboOnly", {" 7,5"}, " 7.5"},
        {"Box", {}, ""},
    };
    for (const Case& c : cases) {
        auto form = Open(c.sub);
        for (int i = 0; i < c.edits.size(); ++i) {
            // Each control takes its edit the way its type accepts text: setText for a line edit,
            // setEditText for a combo box.
            if (auto* edit = qobject_cast<QLineEdit*>(form->InputControls[i]))
                edit->setText(c.edits[i]);
            else if (auto* combo = qobject_cast<QComboBox*>(form->InputControls[i]))
                combo->setEditText(c.edits[i]);
        }
        // A valid entry closes the dialog with Accepted, and ParameterString holds the row strings
        // concatenated in row order.
        form->OKButton->click();
        EXPECT_FALSE(form->isVisible()) << c.sub.constData() << " " << c.expected.constData();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->ParameterString, c.expected) << c.sub.constData();
    }
    // None of the valid cases shows a message.
    EXPECT_TRUE(dialogs_.PlainMessages.isEmpty());
}

TEST_F(ParameterQuery, ComboValueAndEntriesReachTheirSlots)
{
    auto form = Open("ComboNumber");
    // Index 1 is the item "One", whose VALUE "+1" goes to ComboNumber's WRITEVIRTUAL slot 4. Rate
    // has no write slot.
    Control<QComboBox>(*form, 0)->setCurrentIndex(1);
    form->OKButton->click();
    EXPECT_EQ(form->ParameterString, "+1+12");
    EXPECT_EQ(Slot(4).Value, "+1");
    EXPECT_TRUE(Slot(4).Set);

    auto box = Open("Box");
    Control<QCheckBox>(*box, 0)->setChecked(true);
    box->OKButton->click();
    EXPECT_FALSE(Slot(5).Set) << "a check box stores nothing";
}

TEST_F(ParameterQuery, FloatOutsideItsRangeKeepsTheDialogOpenAndTheSlotUntouched)
{
    struct Case
    {
        QByteArray sub;
        QString entry;
        QString message;
    };
    // Both limits are listed whichever one is crossed, taken from "+0.5" and "+2.0" as 0.5 and 2.
    // With PRECISION 1, "2.06" rounds to 2.1, above 2.0, and "0,44" becomes 0.44 and rounds to
    // 0.4, below 0.5. Text that is not a number gets the shorter message instead.
    const Case refused[] = {
        {"Float", "2.06",
         "Invalid data entered!\r\nValue out of Range: Min: 0.5\r\nValue out of Range: Max: 2"},
        {"Float", "0,44",
         "Invalid data entered!\r\nValue out of Range: Min: 0.5\r\nValue out of Range: Max: 2"},
        {"Float", "abc", "Invalid data entered! Value XX.YYY!"},
        // Without a PRECISION the entry is compared as typed.
        {"Plain", "10.04",
         "Invalid data entered!\r\nValue out of Range: Min: 0\r\nValue out of Range: Max: 10"},
        {"Plain", "1e", "Invalid data entered! Value XX.YYY!"},
    };
    for (const Case& c : refused) {
        // Float writes WRITEVIRTUAL slot 3, Plain slot 6.
        const int slot = c.sub == "Float" ? 3 : 6;
        // Preset so that any write by a refused entry would show.
        Slot(slot).Value = "old";
        auto form = Open(c.sub);
        Control<QLineEdit>(*form, 0)->setText(c.entry);
        // Cleared so the check sees only this click's messages.
        dialogs_.PlainMessages.clear();
        form->OKButton->click();
        EXPECT_TRUE(form->isVisible()) << c.entry.toStdString();
        EXPECT_EQ(dialogs_.PlainMessages, QStringList{c.message}) << c.entry.toStdString();
        EXPECT_EQ(Slot(slot).Value, "old") << c.entry.toStdString();
    }

    // Corrected in the same dialog, the value goes through.
    auto form = Open("Plain");
    // 10.04 exceeds Plain's maximum 10 because no PRECISION rounds it first.
    Control<QLineEdit>(*form, 0)->setText("10.04");
    dialogs_.PlainMessages.clear();
    form->OKButton->click();
    ASSERT_TRUE(form->isVisible());
    // Trimmed on accept. The slot receives the bare "9.96", while ParameterString gets the signed
    // "+9.96".
    Control<QLineEdit>(*form, 0)->setText(" 9.96 ");
    form->OKButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ParameterString, "+9.96");
    EXPECT_EQ(Slot(6).Value, "9.96");
    // Only the one refusal above produced a message.
    EXPECT_EQ(dialogs_.PlainMessages.size(), 1);
}

TEST_F(ParameterQuery, ReadSlotIsShownAndThePlainLimitsDecide)
{
    // Relative reads READVIRTUAL slot 7, so this value is what the dialog reports on OK.
    Slot(7).Value = "2.25";
    auto form = Open("Relative");
    // PRECISION 1 rounds 5.04 to 5.0, which is within RANGEMAX 5, so OK closes the dialog.
    Control<QLineEdit>(*form, 0)->setText("5.04");
    form->OKButton->click();
    EXPECT_FALSE(form->isVisible());
    // 2.25 to one decimal, half to even.
    EXPECT_EQ(dialogs_.PlainMessages, QStringList{QStringLiteral("Read Value ist 2.2")});
    EXPECT_EQ(form->ParameterString, "+5.04");
}

TEST_F(ParameterQuery, EmptyEditKeepsTheDialogOpenWithoutAMessage)
{
    auto form = Open("ComboNumber");
    // Emptying a required edit blocks OK silently: neither message list gets an entry.
    Control<QLineEdit>(*form, 1)->clear();
    form->OKButton->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dialogs_.PlainMessages.isEmpty());
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(ParameterQuery, CancelAndEveryOtherWayOutGiveError)
{
    auto form = Open("Int");
    Control<QLineEdit>(*form, 0)->setText("5");
    form->CancelButton->click();
    EXPECT_FALSE(form->isVisible());
    // Cancel discards the typed "5" and yields "ERROR".
    EXPECT_EQ(form->ParameterString, "ERROR");

    auto closed = Open("Int");
    Control<QLineEdit>(*closed, 0)->setText("5");
    QTest::keyClick(closed.get(), Qt::Key_Escape);
    EXPECT_TRUE(closed->isVisible()) << "Escape is no way out";
    // Closing the window is treated like Cancel.
    closed->close();
    EXPECT_FALSE(closed->isVisible());
    EXPECT_EQ(closed->ParameterString, "ERROR");
}

TEST_F(ParameterQuery, EnterAnywhereConfirms)
{
    auto form = Open("ComboNumber");
    // Return in any row's edit acts as OK, here on Rate's line edit.
    QTest::keyClick(form->InputControls[1], Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ParameterString, "+0+12");

    // Typed into the combo box: its own value, no new item, and the dialog closes.
    auto typed = Open("ComboOnly");
    auto* combo = Control<QComboBox>(*typed, 0);
    // Selecting all first makes the typed "9" replace the current item text instead of adding to
    // it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "9");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Enter);
    EXPECT_FALSE(typed->isVisible());
    EXPECT_EQ(typed->ParameterString, "9");
    EXPECT_EQ(combo->count(), 2);

    // On the Cancel button too, Enter confirms.
    auto onCancel = Open("Int");
    Control<QLineEdit>(*onCancel, 0)->setText("4");
    QTest::keyClick(onCancel->CancelButton, Qt::Key_Return);
    // ParameterString holds the entry "+4", not "ERROR", so Return on the focused Cancel button
    // still accepted.
    EXPECT_EQ(onCancel->ParameterString, "+4");
}

TEST_F(ParameterQuery, DateAndTimeDefaultsUseTheClockAndTheTimeSeparator)
{
    const QDateTime at(QDate(2024, 5, 1), QTime(12, 30, 5));
    struct Case
    {
        QByteArray value;
        QChar separator;
        QString expected;
    };
    // Parts split at '&' are expanded and joined. "DATE:" and "TIME:" parts use the fixed moment,
    // and any other part, like "T" or "abc", stays literal. Text before "DATE:" in a part ("xy")
    // is dropped. D and M give unpadded day and month and YY two year digits. Lower-case hh:mm
    // work too. The separator argument replaces ':' only between time fields. An empty default
    // stays empty.
    const Case cases[] = {
        {"DATE:YYYY-MM-DD&T&TIME:HH:NN:SS", u':', "2024-05-01T12:30:05"},
        {"&T&TIME:HH:NN:SS", u':', "T12:30:05"},
        {"&T&TIME:HH:NN:SS", u'.', "T12.30.05"},
        {"xyDATE:D.M.YY", u':', "1.5.24"},
        {"TIME:hh:mm", u':', "12:30"},
        {"+5&abc", u':', "+5abc"},
        {"", u':', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TParameterQueryForm::ExpandDefaultValue(c.value, at, c.separator), c.expected)
            << c.value.constData();

    auto form = Open("Clock");
    // The 19-character pattern result fits Date's LENGTH 19 exactly.
    EXPECT_EQ(Control<QLineEdit>(*form, 0)->text(), QStringLiteral("2024-05-01T12:30:05"));
    EXPECT_EQ(Control<QLineEdit>(*form, 1)->text(), QStringLiteral("T12:3")) << "LENGTH limits the edit";
}

TEST_F(ParameterQuery, FirstTickSetsTheTabOrderAndFocus)
{
    auto form = Open("Clock");
    // The form starts Timer1 on show and stops it after its first tick.
    EXPECT_TRUE(form->Timer1->isActive());
    QElapsedTimer t;
    t.start();
    // Polls in 10 ms steps for at most 5 s, so a timer that never stops fails the check below
    // instead of hanging.
    while (form->Timer1->isActive() && t.elapsed() < 5000)
        QTest::qWait(10);
    EXPECT_FALSE(form->Timer1->isActive());
    // After the tick, focus is on the first row's control, and Tab runs through the rows in order,
    // then OK, then Cancel.
    EXPECT_EQ(form->focusWidget(), form->InputControls[0]);
    EXPECT_EQ(NextTabStop(form->InputControls[0]), form->InputControls[1]);
    EXPECT_EQ(NextTabStop(form->InputControls[1]), form->OKButton);
    EXPECT_EQ(NextTabStop(form->OKButton), form->CancelButton);
    // Title, rows, button and margin; the button row sits 10 above the bottom.
    EXPECT_EQ(form->height(), 266);
    EXPECT_EQ(form->OKButton->y() + form->OKButton->height(), form->MainPanel->height() - 10);
    // Centred on the first and third quarter: 121 - 37.5 and 363 - 37.5, rounded.
    EXPECT_EQ(form->OKButton->x(), 84);
    EXPECT_EQ(form->CancelButton->x(), 326);
}
