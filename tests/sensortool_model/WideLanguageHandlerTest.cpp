/*
 * Tests language text lookup: one built-in table indexed by id and a per-language offset with
 * German as the fallback, Chinese texts loaded from files whose encoding follows their byte order
 * mark, ampersand handling, and translation of widgets from ids stored as tags. Tests set
 * SensorToolLanguageOffset or install their own table before looking texts up.
 */
#include "sensortool/model/WideLanguageHandler.h"

#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

namespace {
class WideLanguage : public SensorToolTest
{
};

// Little-endian UTF-16 with the FF FE mark, low byte first for each code unit.
QByteArray Utf16WithBom(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}
} // namespace

TEST_F(WideLanguage, BuiltInTableServesEveryLanguageAndFallsBackToGerman)
{
    struct Case
    {
        int offset;
        int id;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 3, u"Fehler"},
        {10000, 3, u"Error"},
        {20000, 3, u"Erreur"},
        {30000, 3, u"Error"},
        {10000, 480, u"Neue Zykluszeit"}, // German only
        {30000, 1111, u"Neue Schnittstelle gefunden"},
        {10000, 616, u"COM port can not be opended: COM "},
        {10000, 9999, u""},
        {10000, 0, u""},
    };
    // Offset 0 gives German, and an id without text at another offset falls back to it (480,
    // 1111); an unknown id or id 0 gives an empty string.
    for (const Case& c : cases) {
        SensorToolLanguageOffset = c.offset;
        EXPECT_EQ(GetLanguageText(c.id), QString::fromUtf16(c.text)) << c.id << " at " << c.offset;
    }
}

TEST_F(WideLanguage, ChineseTextsComeFromTheFilesBesideTheProgram)
{
    TestTempDir dir;
    // Simplified: UTF-16 with BOM; the line with a blank before "=" is no match.
    ASSERT_TRUE(
        dir.write("zh-CHS.txt", Utf16WithBom(QStringLiteral("65 =错误\r\n65=森特雷尔\r\n3=错误\r\n"))));
    // Traditional: UTF-8 with BOM.
    ASSERT_TRUE(dir.write("zh-CHT.txt", "\xEF\xBB\xBF" + QStringLiteral("3=錯誤\n").toUtf8()));
    // Loads zh-CHS.txt for offset 50000 and zh-CHT.txt for offset 40000 from the given directory.
    LoadChineseTexts(dir.path());

    SensorToolLanguageOffset = 50000;
    EXPECT_EQ(GetLanguageText(65), QStringLiteral("森特雷尔"));
    EXPECT_EQ(GetLanguageText(3), QStringLiteral("错误"));
    EXPECT_EQ(GetLanguageText(13), QStringLiteral("Unbekannt")); // not in the file: German
    SensorToolLanguageOffset = 40000;
    EXPECT_EQ(GetLanguageText(3), QStringLiteral("錯誤"));
}

TEST_F(WideLanguage, ChineseFileWithoutByteOrderMarkIsWindows1252AndAMissingOneGivesGerman)
{
    TestTempDir dir;
    // Without a mark the bytes are read as Windows-1252, giving "Déjà".
    ASSERT_TRUE(dir.write("zh-CHS.txt", "7=D\xE9j\xE0\r\n"));
    LoadChineseTexts(dir.path());
    SensorToolLanguageOffset = 50000;
    EXPECT_EQ(GetLanguageText(7), QStringLiteral("Déjà"));
    SensorToolLanguageOffset = 40000; // no zh-CHT.txt
    EXPECT_EQ(GetLanguageText(3), QStringLiteral("Fehler"));
    EXPECT_EQ(GetLanguageText(10), QStringLiteral("Beenden"));
}

TEST_F(WideLanguage, AmpersandIsDroppedOnlyOutsideMenus)
{
    TLangTable table;
    table.SetTexts(9, "&Datei", "&File && more");
    InstallSensorToolTexts(&table);
    SensorToolLanguageOffset = 10000;
    // A single & is dropped and "&&" is kept as written; the menu version keeps both.
    EXPECT_EQ(GetLanguageText(9), QStringLiteral("File && more"));
    EXPECT_EQ(GetMenuLanguageText(9), QStringLiteral("&File && more"));
    SensorToolLanguageOffset = 0;
    EXPECT_EQ(GetLanguageText(9), QStringLiteral("Datei"));
}

TEST_F(WideLanguage, TranslateComponentTextsGivesEachKindOfControlItsText)
{
    TLangTable table;
    table.SetTexts(604, "COM-Port:", "COM port:");
    table.SetTexts(9, "&Datei", "&File");
    table.SetTexts(184, "SDI-12", "SDI-12");
    table.SetTexts(185, "RS-485", "RS-485");
    table.SetTexts(57, "Adressbereich", "Address range");
    table.SetTexts(300, "Eins", "One");
    table.SetTexts(302, "Drei", "Three");
    table.SetTexts(52, "Nr.", "Nr.");
    table.SetTexts(53, "Adresse", "Address");
    table.SetTexts(65, "ZAV Sentrel", "ZAV Sentrel");
    table.SetTexts(8, "Abbrechen", "Cancel");
    table.SetTexts(97, "Messung", "Measurement");
    InstallSensorToolTexts(&table);
    SensorToolLanguageOffset = 10000;

    // Each control takes its text from the id in its tag.
    QWidget form;
    SetLangTag(&form, 65);
    auto* label = new QLabel("COM port:", &form);
    SetLangTag(label, 604);
    auto* menu = new QMenu(&form);
    QAction* action = menu->addAction("x");
    SetLangTag(action, 9);
    auto* box = new QGroupBox(&form);
    auto* group = new QButtonGroup(box);
    group->addButton(new QRadioButton("a", box));
    group->addButton(new QRadioButton("b", box));
    // The high 16 bits hold the group box title id 57 and the low bits the first button's id 184;
    // the next button takes 185.
    SetLangTag(group, (57 << 16) | 184);
    auto* combo = new QComboBox(&form);
    combo->addItems({"a", "b", "c"});
    combo->setCurrentIndex(1);
    // Items take ids 300, 301 and 302 in order; an id without text leaves its item as it was, and
    // the current index is kept.
    SetLangTag(combo, 300);
    auto* tabs = new QTabWidget(&form);
    auto* page = new QWidget;
    tabs->addTab(page, "p");
    SetLangTag(page, 97);
    auto* list = new QTreeWidget(&form);
    list->setColumnCount(3);
    list->setHeaderLabels({"old0", "old1", "old2"});
    // 0 marks a column without a tag.
    SetColumnTags(list, {52, 0, 53});
    // A dialog of the form translates itself.
    auto* dialog = new QDialog(&form);
    auto* dialogButton = new QPushButton("keep", dialog);
    SetLangTag(dialogButton, 8);

    TranslateComponentTexts(&form);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("ZAV Sentrel"));
    EXPECT_EQ(label->text(), QStringLiteral("COM port:")); // no second colon
    EXPECT_EQ(action->text(), QStringLiteral("&File"));
    EXPECT_EQ(group->buttons()[0]->text(), QStringLiteral("SDI-12"));
    EXPECT_EQ(group->buttons()[1]->text(), QStringLiteral("RS-485"));
    EXPECT_EQ(box->title(), QStringLiteral("Address range"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("One"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("b")); // id 301 has no text
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Three"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Measurement"));
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Nr."));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("old1")); // no Tag of its own
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Address"));
    EXPECT_EQ(dialogButton->text(), QStringLiteral("keep"));

    // TranslateListViewColumns also empties the columns without a Tag.
    TranslateListViewColumns(list);
    EXPECT_EQ(list->headerItem()->text(1), QString());
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Address"));
}

// Item i gets the text of the base id plus i; items whose id has no text keep theirs.
TEST_F(WideLanguage, TranslateItemTextsKeepsItemsWithoutText)
{
    SensorToolLanguageOffset = 10000;
    QStringList items{"a", "b", "c", "d"};
    TranslateItemTexts(items, 930); // 930 Start, 931 Stop, 932 ..., 933 ...
    EXPECT_EQ(items.mid(0, 2), QStringList({"Start", "Stop"}));
    QStringList hole{"x", "y"};
    TranslateItemTexts(hole, 10); // 11 has no text
    EXPECT_EQ(hole, QStringList({"Exit", "y"}));
}
