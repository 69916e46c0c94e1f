/*
 * Tests the keyword table that names template elements and attributes. Each row is keyed by block
 * type and subtype; keyword 1 is the element name, and higher numbers are attribute names, left
 * empty where a number has none. Lookup by name goes the other way and returns type and subtype.
 * Numbers past 25 are refused with an internal-error message.
 */
#include "config/TemplateKeywords.h"
#include "support/QueuedDialogService.h"

#include <gtest/gtest.h>

TEST(TemplateKeywords, LookupByTypeSubtypeAndNumber)
{
    struct Case
    {
        int type, subtype, nr;
        const char* expected;
    };
    const Case cases[] = {
        {161, -1, 1, "Scaling"},
        {161, -1, 4, "onlyPositive"},
        {161, -1, 5, ""},
        {48, -1, 2, ""}, // a gap in the row
        {48, -1, 3, "modeKX1000USDI12"},
        {99, 2, 1, "SDIRS485Master"},
        {99, 1, 1, "SDI12Master"},
        {99, -1, 1, ""}, // only rows of subtype 0 match a block without subtype
        {177, -1, 25, "virtualTerminalIdVelocitySurface"},
        {101, 4, 1, "AnalogCurrentOutput"}, // the first of two rows with one key wins
        {101, 4, 4, "onError"},
        {130, -1, 2, "terminaId"},
        {174, -1, 3, "periodeWidth"},
        {174, -1, 5, "virtualTerminalIdOuputOnly"},
        {116, 0, 4, "sensorLagTime"}, // last row
        {16, 7, 1, "Channel"},        // subtype 0 rows match any subtype
        {1, -1, 1, ""},               // the station has no template element
        {117, -1, 2, ""},             // element without attributes
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplateKeyword(c.type, c.subtype, c.nr), QByteArray(c.expected))
            << c.type << "/" << c.subtype << "/" << c.nr;
    // The table has 48 rows, so the last-row case above reaches its end.
    EXPECT_EQ(TemplateKeywordRowCount(), 48);
}

TEST(TemplateKeywords, NumberAbove25ReportsInternalError)
{
    TQueuedDialogService dialogs;
    // 25 is the highest number accepted; 26 returns an empty name and shows exactly one message.
    EXPECT_EQ(TemplateKeyword(177, -1, 26), QByteArray());
    EXPECT_EQ(dialogs.PlainMessages,
              QStringList{QString::fromUtf8("Interner Fehler! Nur max. 24 Attribute z.Zt. möglich!")});
}

TEST(TemplateKeywords, ModuleTypeByName)
{
    struct Case
    {
        const char* name;
        int type, subtype;
    };
    const Case cases[] = {
        {"Trigger", 32, 0},
        {"trigger", -1, 0},
        {"SDIRS485Master", 99, 2},
        {"DigitalStatusOutput", 101, 4},
        {"AnalogInputGalv", 101, 3},
        {"IpExternalInput", 116, 0},
        {"", -1, 0},
    };
    for (const Case& c : cases) {
        // The sentinel shows that the subtype is always written: a name that is not found,
        // including lower-case trigger, sets it to 0.
        int32_t sub = 12345;
        EXPECT_EQ(TemplateModuleTypeByName(c.name, sub), c.type) << c.name;
        EXPECT_EQ(sub, c.subtype) << c.name;
    }
}
