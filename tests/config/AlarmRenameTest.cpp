/*
 * Checks that renaming a block updates the entries of the global AlarmAdressArray that refer to
 * it: each case fills the array, renames Modem to GSM for one block type and compares the whole
 * array. The array is cleared at the end.
 */
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <gtest/gtest.h>

namespace {

AlarmAdressRec action(int weg, const char* name, const char* name2 = "")
{
    AlarmAdressRec a;
    a.KomWeg = weg;
    a.InstanzName = name;
    a.InstanzName2 = name2;
    return a;
}

TEST(AlarmRenameTest, RenamesEveryActionThatRefersToTheBlock)
{
    struct Case
    {
        const char* what;
        int typNr;
        QVector<AlarmAdressRec> before, after;
    };
    // As the expected arrays show, a device renames the first name on path 1, a transmission
    // renames the first name on path 2 and the second name on path 5, and an external device
    // renames the first name on path 5; other entries stay as they were.
    const Case cases[] = {
        {"a device used by two actions",
         TypIPDevice,
         {action(1, "Modem"), action(2, "Modem"), action(1, "Modem")},
         {action(1, "GSM"), action(2, "Modem"), action(1, "GSM")}},
        {"a transmission, by name and as an external device's transmission",
         TypIPTransmission,
         {action(2, "Modem"), action(5, "Modem", "Modem"), action(1, "Modem")},
         {action(2, "GSM"), action(5, "Modem", "GSM"), action(1, "Modem")}},
        {"an external device",
         TypExternalIPDevice,
         {action(5, "Modem", "Modem"), action(5, "Other")},
         {action(5, "GSM", "Modem"), action(5, "Other")}},
    };
    for (const Case& c : cases) {
        AlarmAdressArray = c.before;
        AlarmInstanzRename(c.typNr, "Modem", "GSM");
        EXPECT_EQ(AlarmAdressArray, c.after) << c.what;
    }
    AlarmAdressArray.clear();
}

} // namespace
