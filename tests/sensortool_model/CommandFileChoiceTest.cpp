/*
 * Tests how a sensor type, a variant number and a firmware text are turned into a command
 * definition, a picture and a per-type override file. The fixture installs a program folder, fills
 * its "commands" folder with definitions of known line counts and leaves "conf" empty; each test
 * then adds files and calls the choice functions. Checks compare the chosen source name, the first
 * line of the text and the override flag. Line counting, SDI-12 version parsing and device label
 * captions are tested here as well, since the choice and the captions rest on them.
 */
#include "sensortool/model/CommandFileChoice.h"

#include "sensortool/model/CommandDefinition.h"
#include "support/FakeSensorMainWindow.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"

#include <QDir>

namespace {
// A definition text of the given number of lines whose first line names it.
QByteArray Definition(const QByteArray& tag, int lines)
{
    // Delegates to the folder helper; the text begins with the line "// tag" and CRLF, which the
    // table test uses to prove which file was read.
    return TSensorProgramFolder::Definition(tag, lines);
}

// A program folder with resource-named definitions in "commands" and an
// empty "conf".
class CommandFileChoiceTest : public SensorToolEnglishTest
{
protected:
    // The base setup must run first, and the folder must be installed before any write, because
    // every relative path below resolves against it.
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        dir_.Install();
        // Five resource-named definitions of 25 lines each, all above the line limit, so each one
        // is accepted when chosen.
        for (const char* name : {"FNXCOMMANDSXML", "FNXNEWCOMMANDSXML", "ZKP100COMMANDSXML",
                                 "ZKP100NEWCOMMANDSXML", "KESTRA2SCOMMANDSXML"})
            dir_.write(QStringLiteral("commands/%1.xml").arg(QLatin1String(name)), Definition(name, 25));
        // Lower-case file name: the lookup ignores case.
        dir_.write(QStringLiteral("commands/qn500commandsxml.txt"), Definition("QN500COMMANDSXML", 20));
        // At 30 lines this file is accepted; with the exact upper-case name it is found as well.
        dir_.write(QStringLiteral("commands/QT200COMMANDSXML.xml"), Definition("QT200COMMANDSXML", 30));
        // At 19 lines this is one line short: QN500 at 20 lines is accepted, while PQV at 19 is
        // replaced by the basic definition in the table test.
        dir_.write(QStringLiteral("commands/PQVCOMMANDSXML.xml"), Definition("PQVCOMMANDSXML", 19));
    }

    // Shared by every test; all lookups and writes resolve against this folder.
    TSensorProgramFolder dir_;
};

// All four conditions must hold; the final non-empty check keeps two empty texts from counting as
// a match with the compiled basic resource.
bool IsBasic(const TCommandFileChoice& choice)
{
    return choice.Source == QLatin1String(BasicCommandResource) && !choice.FromOverrideFile &&
           choice.Text == LoadCommandResource(QLatin1String(BasicCommandResource)) && !choice.Text.isEmpty();
}
} // namespace

TEST_F(CommandFileChoiceTest, TypeTableVariantsAndLineRule)
{
    // Each row gives type, variant and firmware text together with the expected source; the
    // variant and firmware columns choose between the old and new FNX and ZPK100 definitions.
    const struct
    {
        const char* type;
        int variant;
        const char* firmware;
        const char* expected; // nullptr: the basic definition
    } rows[] = {
        {"qn500x", 0, "", "QN500COMMANDSXML"},
        {"XQN50", 0, "", "QN500COMMANDSXML"},
        {"FNX", 1, "", "FNXNEWCOMMANDSXML"},
        {"fnx", 0, "", "FNXCOMMANDSXML"},
        {"FNX", 7, "", "FNXCOMMANDSXML"},
        {"ZPK100", 0, "ZPK100 V 6.02", "ZKP100NEWCOMMANDSXML"},
        {"ZPK100", 0, "V 5.3", "ZKP100COMMANDSXML"},
        {"ZPK100", 1, "", "ZKP100COMMANDSXML"},
        {"KEST2L", 0, "", "KESTRA2SCOMMANDSXML"},
        {"KEST2S", 0, "", "KESTRA2SCOMMANDSXML"},
        {"QT200", 0, "", "QT200COMMANDSXML"},
        // 19 lines: replaced by the basic definition.
        {"PQV", 0, "", nullptr},
        // In the table but not placed.
        {"VEK", 1, "", nullptr},
        {"SOMETHING", 0, "", nullptr},
        {"Unknown", 0, "", nullptr},
    };
    // SCOPED_TRACE adds the row's type to any failure inside the iteration.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        const TCommandFileChoice choice = ChooseCommandFile(row.type, row.variant, row.firmware);
        // Rows with no expected name must fall back to the full basic choice, covering short
        // files, listed types with no placed file and unknown types.
        if (!row.expected) {
            EXPECT_TRUE(IsBasic(choice));
            continue;
        }
        EXPECT_EQ(choice.Source, QLatin1String(row.expected));
        // The tag line written by Definition proves that the text came from the placed file and
        // not from a compiled resource.
        EXPECT_TRUE(choice.Text.startsWith("// " + QByteArray(row.expected) + "\r\n"));
        EXPECT_FALSE(choice.FromOverrideFile);
    }
}

// Resource names are derived from the table alone, whether or not a file exists; "ZPK1000" yields
// an empty name even though it begins with the listed "ZPK100".
TEST_F(CommandFileChoiceTest, ResourceNamesOfTheWholeTable)
{
    const struct
    {
        const char* type;
        int variant;
        const char* resource;
    } rows[] = {
        {"KESTRA", 0, "KESTRACOMMANDSXML"},
        {"VEK", 0, "VEKCOMMANDSXML"},
        {"Vek", 1, "VEKNEWCOMMANDSXML"},
        {"VEK", 2, "VEKCOMMANDSXML"},
        {"PQV-C", 0, "PQVCCOMMANDSXML"},
        {"PQV500", 0, "PQV500COMMANDSXML"},
        {"MVX", 0, "MVXSPEEDCOMMANDSXML"},
        {"MVX", 1, "MVXDCCOMMANDSXML"},
        {"KALMOR", 0, "KALMORCOMMANDSXML"},
        {"QM2O/QMH", 0, "QMHCOMMANDSXML"},
        {"ZPK1000", 0, ""},
        {"", 0, ""},
    };
    // The third argument is the firmware text, empty here, so only type and variant decide.
    for (const auto& row : rows)
        EXPECT_EQ(CommandResourceName(row.type, row.variant, {}), QLatin1String(row.resource)) << row.type;
}

// Type case is ignored ("qt200"), and KEST2L has no picture although KEST2S has one.
TEST_F(CommandFileChoiceTest, PictureNames)
{
    const struct
    {
        const char* type;
        const char* picture;
    } rows[] = {
        {"qt200", "QT200IMAGE"},  {"KESTRA", "KES2IMAGE"},   {"KEST2S", "KES2SIMAGE"},
        {"KEST2L", ""},           {"PQV-C", "PQVCIMAGE"},    {"qn500x", "QNIMAGE"},
        {"QM2O/QMH", "QMHIMAGE"}, {"ZPK100", "ZPK100IMAGE"}, {"Unknown", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DevicePictureName(row.type), QLatin1String(row.picture)) << row.type;
}

// The emblem is the fallback picture, so it must load by itself.
TEST_F(CommandFileChoiceTest, PicturesComeFromTheCommandsFolderElseTheEmblem)
{
    const QImage emblem = MakerEmblemPicture();
    EXPECT_FALSE(emblem.isNull());
    // No QnImage file exists yet, so even a known picture name yields the emblem; an empty name
    // does the same.
    EXPECT_EQ(LoadPictureResource(QStringLiteral("QNIMAGE")), emblem);
    EXPECT_EQ(LoadPictureResource(QString()), emblem);

    // An 8 by 6 red picture is saved as "QnImage.png"; it is found for "QNIMAGE", so the name
    // match ignores case and the extension.
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir_.file(QStringLiteral("commands/QnImage.png"))));
    // Only the size is compared; 8 by 6 differs from the emblem, which shows that the file was
    // used.
    EXPECT_EQ(LoadPictureResource(QStringLiteral("QNIMAGE")).size(), QSize(8, 6));
    // A file that is no picture falls back to the emblem.
    dir_.write(QStringLiteral("commands/FNXIMAGE.jpg"), "not a picture");
    EXPECT_EQ(LoadPictureResource(QStringLiteral("FNXIMAGE")), emblem);
}

// A one-line override file is used although the commands folder enforces a minimum line count, so
// the line rule does not apply to override files.
TEST_F(CommandFileChoiceTest, OverrideFileWinsEvenWhenShort)
{
    dir_.write(QStringLiteral("conf/QT200.conf"), "<BASICCOMMANDS></BASICCOMMANDS>\r\n");
    const TCommandFileChoice choice = ChooseCommandFile(QStringLiteral("QT200"), 0, {});
    EXPECT_TRUE(choice.FromOverrideFile);
    EXPECT_EQ(choice.Text, QByteArray("<BASICCOMMANDS></BASICCOMMANDS>\r\n"));
    // Source holds the full path of the override file and not a resource name.
    EXPECT_EQ(choice.Source, dir_.file(QStringLiteral("conf/QT200.conf")));
    // The standard sensor's type always gets the basic definition.
    dir_.write(QStringLiteral("conf/Unknown.conf"), "<BASICCOMMANDS></BASICCOMMANDS>\r\n");
    EXPECT_TRUE(IsBasic(ChooseCommandFile(QStringLiteral("Unknown"), 0, {})));
}

// The fake window gathers log lines, which is how the single log entry per refused override is
// counted.
TEST_F(CommandFileChoiceTest, RefusedOrEmptyOverrideFallsBackToTheTableWithALogLine)
{
    TFakeSensorMainWindow window;
    // Both a text the reader refuses and an empty file must drop back to the table choice.
    for (const QByteArray& content : {QByteArray("?%&#@q83hf0a9"), QByteArray()}) {
        // Clearing before each round makes the count at the end belong to that content only.
        window.Lines.clear();
        dir_.write(QStringLiteral("conf/QT200.conf"), content);
        const TCommandFileChoice choice = ChooseCommandFile(QStringLiteral("QT200"), 0, {});
        EXPECT_FALSE(choice.FromOverrideFile);
        EXPECT_EQ(choice.Source, QStringLiteral("QT200COMMANDSXML"));
        EXPECT_EQ(window.Lines.size(), 1);
    }
}

// Each slash and dot in the type becomes an underscore; "../../etc/x" has six such characters
// before "etc", which gives "______etc_x.conf" inside conf.
TEST_F(CommandFileChoiceTest, OverridePathStaysInsideConf)
{
    const QString conf = dir_.path() + QStringLiteral("/conf/");
    EXPECT_EQ(OverrideFilePath(QStringLiteral("QM2O/QMH")), conf + QStringLiteral("QM2O_QMH.conf"));
    EXPECT_EQ(OverrideFilePath(QStringLiteral("../../etc/x")), conf + QStringLiteral("______etc_x.conf"));
    // Hyphens are kept as they are, and an empty type gives an empty path rather than a bare
    // ".conf".
    EXPECT_EQ(OverrideFilePath(QStringLiteral("PQV-C")), conf + QStringLiteral("PQV-C.conf"));
    EXPECT_EQ(OverrideFilePath(QString()), QString());

    // The sanitised name is the one that is read: a file named "QM2O_QMH.conf" is used for type
    // "QM2O/QMH".
    dir_.write(QStringLiteral("conf/QM2O_QMH.conf"), "<A>1</A>");
    EXPECT_TRUE(ChooseCommandFile(QStringLiteral("QM2O/QMH"), 0, {}).FromOverrideFile);
}

TEST_F(CommandFileChoiceTest, LineCountsAndSdi12Versions)
{
    // CR, LF and CRLF each end one line, and trailing text without a break still counts, so
    // "a\nb\rc" gives 3 and "\r\n\r\n" gives 2, not 4.
    EXPECT_EQ(CountTextLines(""), 0);
    EXPECT_EQ(CountTextLines("a"), 1);
    EXPECT_EQ(CountTextLines("a\r\nb\r\n"), 2);
    EXPECT_EQ(CountTextLines("a\nb\rc"), 3);
    EXPECT_EQ(CountTextLines("\r\n\r\n"), 2);

    // The first two characters are read as digits, as in "13ZAV" giving 13; fewer than two, a
    // non-digit or a sign such as "+1" gives the default 12.
    EXPECT_EQ(SDI12VersionFromIdentification(QStringLiteral("13ZAV     FNX  100")), 13);
    EXPECT_EQ(SDI12VersionFromIdentification(QStringLiteral("14")), 14);
    EXPECT_EQ(SDI12VersionFromIdentification(QStringLiteral("1")), 12);
    EXPECT_EQ(SDI12VersionFromIdentification(QStringLiteral("x3ZAV")), 12);
    EXPECT_EQ(SDI12VersionFromIdentification(QStringLiteral("+1ZAV")), 12);
    EXPECT_EQ(SDI12VersionFromIdentification(QString()), 12);
}

// The arguments are type, identification, address, firmware, SDI-12 version and variant. With no
// firmware there is no version line; FNX with variant 1 adds the new-commands note.
TEST_F(CommandFileChoiceTest, DeviceLabelCaptions)
{
    EXPECT_EQ(DeviceLabelCaption("FNX", "13ZAV", "3", {}, 13, 1),
              QStringLiteral("\r\n  Version:\r\n  SDI-12 Address: 3 New SDI-12 commands"));
    // MVX with variant 0 adds "Velocity mode", and version 14 is shown as 1.4.
    EXPECT_EQ(DeviceLabelCaption("MVX", "13ZAV", "0", "V 2.1", 14, 0),
              QStringLiteral(
                  "\r\n  Version: V 2.1 \r\n  SDI-12 Version: 1.4\r\n  SDI-12 Address: 0 Velocity mode"));
    // Version 9 is shown as 1.2, the same text as the default 12.
    EXPECT_EQ(DeviceLabelCaption("QT200", "xx", "0", "V 1", 9, 0),
              QStringLiteral("\r\n  Version: V 1 \r\n  SDI-12 Version: 1.2\r\n  SDI-12 Address: 0"));
    // An identification of "kestra" adds a leading Kestra line, and in this case the new-commands
    // note does not appear.
    EXPECT_EQ(DeviceLabelCaption("FNX", "kestra", "1", {}, 12, 1),
              QString::fromUtf8("\r\nZAV Kestra\u00b2 \r\n  Version:\r\n  SDI-12 Address: 1"));
}

// The compiled basic definition must be non-empty, otherwise the starts-with check below could not
// tell the two sources apart.
TEST_F(CommandFileChoiceTest, PlacedDefinitionComesBeforeTheCompiledOne)
{
    const QByteArray compiled = LoadCommandResource(QStringLiteral("BASICCOMMANDXML"));
    ASSERT_FALSE(compiled.isEmpty());
    // The file has no extension and mixed case, yet the lower-case name finds it, and it is
    // preferred to the compiled one.
    dir_.write(QStringLiteral("commands/BasicCommandXml"), Definition("PLACED", 20));
    EXPECT_TRUE(LoadCommandResource(QStringLiteral("basiccommandxml")).startsWith("// PLACED"));
    // A name with neither a file nor a compiled resource gives an empty text.
    EXPECT_TRUE(LoadCommandResource(QStringLiteral("NOSUCHXML")).isEmpty());
}
