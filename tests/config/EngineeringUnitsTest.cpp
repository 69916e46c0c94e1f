/*
 * Tests loading engineering units from a directory that holds a properties file, which maps output
 * types to unit ids, and an XML file of units. LoadEngineeringUnits fills the globals SubclassList
 * and EUnitList, and every case here expects both to be set or both to be null. TreskonUnitItems
 * builds the items of a unit picker from these lists, and FreeEngineeringUnits drops them.
 * TearDown frees the lists, so each test starts without loaded units.
 */
#include "config/EngineeringUnits.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the fixture cannot be opened; the first test asserts both are
// non-empty, so a missing fixture fails there instead of passing as "not loaded".
QByteArray fixture(const char* name)
{
    QFile f(QString(TAVIK_TEST_DATA_DIR) + "/eunits/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EngineeringUnitsTest : public ::testing::Test
{
protected:
    void TearDown() override { FreeEngineeringUnits(); }
};

TEST_F(EngineeringUnitsTest, ListsLoadedOrBothAbsent)
{
    const QByteArray subs = fixture("subclasses.properties");
    const QByteArray units = fixture("eunits.xml");
    ASSERT_FALSE(subs.isEmpty());
    ASSERT_FALSE(units.isEmpty());
    const struct
    {
        const char* name;
        QList<QPair<QString, QByteArray>> files;
        bool loaded;
    } cases[] = {
        {"both files", {{"subclasses.properties", subs}, {"eunits.xml", units}}, true},
        {"names in another case", {{"SUBCLASSES.PROPERTIES", subs}, {"EUnits.XML", units}}, true},
        {"unit file missing", {{"subclasses.properties", subs}}, false},
        {"type file missing", {{"eunits.xml", units}}, false},
        {"only comment lines",
         {{"subclasses.properties", "# a\r\n#b=1\r\n\r\n"}, {"eunits.xml", units}},
         false},
        {"no usable unit",
         {{"subclasses.properties", subs},
          {"eunits.xml", "<eunits><eunit ID=\"1\" measureUnit=\"\"/></eunits>"}},
         false},
        {"empty unit file", {{"subclasses.properties", subs}, {"eunits.xml", ""}}, false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh temporary directory, so no file from an earlier case is found.
        TestTempDir dir;
        // "names in another case" expects the files to be found whatever the case of their names.
        for (const auto& [name, bytes] : c.files)
            ASSERT_TRUE(dir.write(name, bytes));
        LoadEngineeringUnits(dir.path());
        EXPECT_EQ(SubclassList != nullptr, c.loaded) << c.name;
        EXPECT_EQ(EUnitList != nullptr, c.loaded) << c.name;
    }
}

TEST_F(EngineeringUnitsTest, UnreadableElementsAreSkipped)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("subclasses.properties", fixture("subclasses.properties")));
    ASSERT_TRUE(dir.write("eunits.xml", fixture("eunits.xml")));
    LoadEngineeringUnits(dir.path());
    ASSERT_TRUE(SubclassList && EUnitList);
    // Both lists read back as "key=values" lines ending in CRLF, with keys and values kept in the
    // order of the file.
    EXPECT_EQ(SubclassList->Text(), "LEVEL=1,7,x,2\r\nFLOW=5\r\n");
    // A unit without a name is left out; character references are decoded;
    // names of attributes count with their case; the element without
    // attributes ends the list (the unit after it is not read).
    EXPECT_EQ(EUnitList->Text(), "1=m\r\nabc=bad\r\n2=\xB0"
                                 "C & more\r\n=lower\r\n5= l/s\r\n");
}

TEST_F(EngineeringUnitsTest, UnitItemsOfAnOutputType)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("subclasses.properties", fixture("subclasses.properties")));
    ASSERT_TRUE(dir.write("eunits.xml", fixture("eunits.xml")));
    LoadEngineeringUnits(dir.path());
    // Reduces the items to text and id pairs so that whole lists compare in one check.
    auto texts = [](const QList<TTreskonUnitItem>& items) {
        QList<QPair<QByteArray, int>> r;
        for (const auto& i : items)
            r.append({i.Text, i.ID});
        return r;
    };
    using L = QList<QPair<QByteArray, int>>;
    const L all = {{"m", 1},
                   {"\xB0"
                    "C & more",
                    2},
                   {" l/s", 5}};
    // The first line's type and the first unit are found; an unknown id is
    // passed over and a part that is no number ends the preferred units;
    // units whose ID is no number are not offered.
    EXPECT_EQ(texts(TreskonUnitItems(" LEVEL ")), L({{" ---", 0}, {"m", 1}, {" ---", 0}}) + all);
    EXPECT_EQ(texts(TreskonUnitItems("FLOW")), L({{" ---", 0}, {" l/s", 5}, {" ---", 0}}) + all);
    // A type missing from the properties file gets no preferred units, only the leading " ---"
    // item and the full list.
    EXPECT_EQ(texts(TreskonUnitItems("OTHER")), L({{" ---", 0}}) + all);
    FreeEngineeringUnits();
    // Without loaded lists, only the single " ---" item is left.
    EXPECT_EQ(texts(TreskonUnitItems("LEVEL")), L({{" ---", 0}}));
}

TEST_F(EngineeringUnitsTest, ShippedFilesLoad)
{
    // Reads the files from the share directory next to the test data, with no copy into a
    // temporary directory.
    LoadEngineeringUnits(QString(TAVIK_TEST_DATA_DIR) + "/../../share");
    ASSERT_TRUE(SubclassList && EUnitList);
    EXPECT_EQ(SubclassList->Values("DISCHARGE"), "10,11");
    EXPECT_EQ(EUnitList->Values("10"), "m\xB3/s");
}

} // namespace
