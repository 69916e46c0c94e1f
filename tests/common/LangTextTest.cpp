/*
 * Checks the lookup of language texts and the helpers built on it against a small table that the
 * fixture fills for each test. Entries hold German, English, French and Spanish texts in that
 * order, and the tests set the global LanguageOffset to pick one of them. LangText drops the first
 * accelerator and replaces the family name, while LangMenuText keeps both. The substitution and
 * item helpers and LangTranslateForm, which walks a widget tree by the ids given with SetLangTag,
 * rest on the same lookup. Parsing of the text format and the compiled-in table are tested on
 * tables of their own.
 */
#include "common/LangText.h"
#include "common/ProgramState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The ids are chosen so the lookups cover a missing language, accelerators, "&&", a doubled family
// name, '~' placeholders, and ids 100 and 102 with 101 left empty for the item lists.
class LangTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TLangTable& t = override_.table();
        // Only the German text is given, so lookups in the other languages fall back to it.
        t.SetTexts(1, "Nur Deutsch");
        t.SetTexts(2, "&Datei", "&File", "&Fichier", "&Archivo");
        t.SetTexts(3, "A && B", "A && B");
        t.SetTexts(4, "Brixomat Brixomat", "Brixomat Brixomat");
        t.SetTexts(5, "BRIXOMAT", "BRIXOMAT");
        t.SetTexts(6, "~ und ~", "~ and ~");
        t.SetTexts(7, "ohne", "without");
        t.SetTexts(8, "Name", "Nom");
        t.SetTexts(9, "Gruppe", "Group");
        t.SetTexts(100, "hundert", "hundred");
        t.SetTexts(102, "hundertzwei", "hundred two");
        t.SetTexts(110, "Seite", "Page");
    }
    // Starts as an empty TLangTable and is filled in SetUp; the lookups in these tests read the
    // table it holds.
    TLangTableOverride override_{TLangTable()};
};
} // namespace

TEST_F(LangTextTest, LookupRules)
{
    struct Case
    {
        int offset;
        int id;
        const char* expected;
    };
    // The offset picks the column: 0 German, 10000 English, 20000 French, 30000 Spanish. Id 0 and
    // an id without an entry give an empty text.
    const std::vector<Case> cases = {
        {10000, 1, "Nur Deutsch"}, // no English entry: German
        {40000, 2, "Datei"},       // an offset without entries: German
        {0, 2, "Datei"},           // only the first '&' goes
        {10000, 2, "File"},
        {20000, 2, "Fichier"},
        {30000, 2, "Archivo"},
        {10000, 3, "A & B"},    // "&&" keeps one
        {10000, 5, "BRIXOMAT"}, // case-sensitive
        {10000, 0, ""},
        {10000, 999, ""}, // missing id
    };
    for (const Case& c : cases) {
        LanguageOffset = c.offset;
        EXPECT_EQ(LangText(c.id), QString::fromUtf8(c.expected)) << "offset " << c.offset << " id " << c.id;
    }
}

// With DeviceType28Flag set and Subtype0252Flag clear, only the first "Brixomat" becomes "Korvo
// 1000". Setting Subtype02801Flag as well gives "Korvo 500".
TEST_F(LangTextTest, FamilyNameReplacedOnce)
{
    LanguageOffset = 10000;
    EXPECT_EQ(LangText(4), "Brixomat Brixomat");
    DeviceType28Flag = true;
    Subtype0252Flag = false;
    EXPECT_EQ(LangText(4), "Korvo 1000 Brixomat");
    Subtype02801Flag = true;
    EXPECT_EQ(LangText(4), "Korvo 500 Brixomat");
    // Menu texts keep both the accelerator and the word.
    EXPECT_EQ(LangMenuText(4), "Brixomat Brixomat");
    EXPECT_EQ(LangMenuText(2), "&File");
    EXPECT_EQ(LangMenuText(0), "");
    EXPECT_EQ(LangMenuText(1), "Nur Deutsch");
}

TEST_F(LangTextTest, Substitution)
{
    LanguageOffset = 10000;
    // Each argument replaces the first '~' left in the text, in turn, so a '~' inside the first
    // argument is taken by the second. "~ and ~" with "x~y" becomes "x~y and ~", and then "z"
    // gives "xzy and ~". A text without '~' comes back unchanged.
    EXPECT_EQ(LangTextSubst2(6, "x~y", "z"), "xzy and ~");
    EXPECT_EQ(LangTextSubst1(6, "1"), "1 and ~");
    EXPECT_EQ(LangTextSubst2(6, "1", "2"), "1 and 2");
    EXPECT_EQ(LangTextSubst1(7, "ignored"), "without");
    EXPECT_EQ(LangTextSubst2(7, "a", "b"), "without");
}

TEST_F(LangTextTest, TranslateItemsKeepsItemsWithoutText)
{
    LanguageOffset = 10000;
    QStringList items = {"a", "b", "c", "d"};
    // Item i takes the text of id 100 + i. Id 101 has no entry, so "b" stays, and so does "d" at
    // 103. A start id of 0 changes nothing.
    LangTranslateItems(items, 100);
    EXPECT_EQ(items, QStringList({"hundred", "b", "hundred two", "d"}));
    LangTranslateItems(items, 0);
    EXPECT_EQ(items, QStringList({"hundred", "b", "hundred two", "d"}));
}

TEST_F(LangTextTest, TranslateFormByControlKind)
{
    LanguageOffset = 10000;
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* labelColon = new QLabel("Name:", &form);
    auto* labelPlain = new QLabel("Name", &form);
    auto* labelMissing = new QLabel("Keep", &form);
    auto* labelUntagged = new QLabel("Untagged", &form);
    auto* check = new QCheckBox("Name:", &form);
    auto* button = new QPushButton("x", &form);
    auto* group = new QGroupBox("g", &form);
    auto* edit = new QLineEdit("edit", &form);
    auto* combo = new QComboBox(&form);
    combo->addItems({"one", "two", "three"});
    combo->setCurrentIndex(1);
    auto* tabs = new QTabWidget(&form);
    auto* page = new QWidget;
    tabs->addTab(page, "tab");
    auto* menu = new QMenu("m", &form);
    QAction* action = menu->addAction("act");
    for (QWidget* w :
         {static_cast<QWidget*>(labelColon), static_cast<QWidget*>(labelPlain),
          static_cast<QWidget*>(labelMissing), static_cast<QWidget*>(labelUntagged),
          static_cast<QWidget*>(check), static_cast<QWidget*>(button), static_cast<QWidget*>(group),
          static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(tabs)})
        layout->addWidget(w);
    SetLangTag(labelColon, 8);
    SetLangTag(labelPlain, 8);
    SetLangTag(labelMissing, 999);
    SetLangTag(check, 8);
    SetLangTag(button, 2);
    SetLangTag(group, 9);
    SetLangTag(edit, 8);
    SetLangTag(combo, 100);
    SetLangTag(page, 110);
    SetLangTag(action, 2);
    SetLangTag(menu, 4);

    // Expected results: a label keeps a trailing colon after its translated text; an unknown id or
    // a missing tag leaves the text as it is; a button loses its accelerator while a menu action
    // keeps it; a group title gets a space on each side; the line edit and the form's caption
    // stay; combo items follow the item-list rule, and the current index is kept.
    LangTranslateForm(&form);

    EXPECT_EQ(labelColon->text(), "Nom:");
    EXPECT_EQ(labelPlain->text(), "Nom");
    EXPECT_EQ(labelMissing->text(), "Keep");
    EXPECT_EQ(labelUntagged->text(), "Untagged");
    EXPECT_EQ(check->text(), "Nom:");
    EXPECT_EQ(button->text(), "File");
    EXPECT_EQ(group->title(), " Group ");
    EXPECT_EQ(edit->text(), "edit");
    EXPECT_EQ(combo->itemText(0), "hundred");
    EXPECT_EQ(combo->itemText(1), "two");
    EXPECT_EQ(combo->itemText(2), "hundred two");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(0), "Page");
    EXPECT_EQ(action->text(), "&File");
    EXPECT_EQ(menu->title(), "Brixomat Brixomat");
    EXPECT_EQ(form.windowTitle(), ""); // each window sets its own caption
}

// The owned dialog's own caption is translated, but the walk does not go into it, so its label
// keeps its text.
TEST_F(LangTextTest, TranslateFormLeavesOwnedDialogAlone)
{
    LanguageOffset = 10000;
    QWidget form;
    auto* dialog = new QDialog(&form);
    auto* inner = new QLabel("inner", dialog);
    SetLangTag(dialog, 8);
    SetLangTag(inner, 8);
    LangTranslateForm(&form);
    EXPECT_EQ(dialog->windowTitle(), "Nom");
    EXPECT_EQ(inner->text(), "inner");
}

TEST(LangTable, ParsesEscapesAndSkipsBadLines)
{
    const QByteArray data = "id\tGerman\tEnglish\tFrench\tSpanish\r\n"
                            "12\tZeile\\nzwei\tTab\\there\t\tBarra \\\\ \\q\r\n"
                            "x\tbad\n"
                            "13\tnur\n"
                            "\n"
                            "14\ta\tb\tc\td\te\n";
    QStringList errors;
    const TLangTable t = TLangTable::Parse(data, &errors);
    EXPECT_EQ(t.Entry(12), "Zeile\nzwei");
    EXPECT_EQ(t.Entry(10012), "Tab\there");
    EXPECT_EQ(t.Entry(20012), "");
    EXPECT_EQ(t.Entry(30012), "Barra \\ \\q");
    EXPECT_EQ(t.Entry(13), "nur");
    EXPECT_EQ(t.Entry(14), "");
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(errors.size(), 2);
}

TEST(LangTable, BuiltInTableIsCompiledIn)
{
    const TLangTable t = TLangTable::LoadBuiltIn();
    EXPECT_FALSE(t.IsEmpty());
    EXPECT_EQ(t.Entry(10046), "OK");
    // Language offset and base id add up: 10001 + 1100 is the English text of id 1101.
    EXPECT_EQ(t.Entry(10001 + 1100), "Version");
}
