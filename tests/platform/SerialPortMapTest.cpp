/*
 * Tests the map from port numbers to device paths. The first test checks how found device names
 * are filtered and sorted. The second checks how newly seen devices get numbers. The third checks
 * reading and writing the SerialPorts section of an ini file. Each map here has auto-fill turned
 * off before use, so it holds only the paths the test sets or loads.
 */
#include "platform/SerialPortMap.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using platform::SerialPortMap;

TEST(SerialPortMap, MachinePortsAreOrderedByKindAndNumber)
{
    const QStringList found = {"/dev/ttyUSB1", "/dev/ttyS10", "/dev/ttyACM0", "/dev/ttyS2",
                               "/dev/ttyUSB0", "/dev/tty0",   "/dev/ttyS1x",  "/dev/ttyprintk"};
    // Only ttyS, ttyUSB and ttyACM names that end in digits alone are kept, and they are grouped
    // in that kind order. ttyS10 comes after ttyS2, so the numbers compare as numbers and not as
    // text.
    EXPECT_EQ(SerialPortMap::SortSerialDevices(found),
              QStringList({"/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"}));
}

TEST(SerialPortMap, NewDevicesGetFreeNumbersAndKnownOnesKeepTheirs)
{
    SerialPortMap map;
    map.SetAutoFill(false);
    map.SetDevicePath(2, "/dev/ttyUSB0");
    // Number 2 is already taken by ttyUSB0, so the other three devices take the free numbers 1, 3
    // and 4 in sorted order. The call returns true because the map changed.
    EXPECT_TRUE(map.AssignNewDevices({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyACM1"}));
    EXPECT_EQ(map.Ports(),
              (QMap<int, QString>{
                  {1, "/dev/ttyS0"}, {2, "/dev/ttyUSB0"}, {3, "/dev/ttyACM0"}, {4, "/dev/ttyACM1"}}));
    // A device that went away keeps its number; nothing new, nothing changes.
    EXPECT_FALSE(map.AssignNewDevices({"/dev/ttyACM1"}));
    EXPECT_EQ(map.DevicePath(3), "/dev/ttyACM0");
    EXPECT_EQ(map.DevicePath(9), QString());
}

TEST(SerialPortMap, ConfigFileIsReadAndWrittenBack)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("ports.ini", "[SerialPorts]\n"
                                       "COM3=/dev/ttyUSB0\n"
                                       "com12=/dev/ttyS1\n"
                                       "COM0=/dev/ttyS0\n"
                                       "COM5=\n"
                                       "Printer=/dev/lp0\n"));
    SerialPortMap map;
    map.SetAutoFill(false);
    map.SetConfigFile(dir.file("ports.ini"));
    // Keys are matched without regard to case, so com12 counts. COM0, a key with an empty path and
    // a key that is not COM<n> are all left out.
    EXPECT_EQ(map.Ports(), (QMap<int, QString>{{3, "/dev/ttyUSB0"}, {12, "/dev/ttyS1"}}));

    map.SetDevicePath(3, QString());
    map.SetDevicePath(4, "/dev/pts/9");
    ASSERT_TRUE(map.Save());
    SerialPortMap again;
    again.SetAutoFill(false);
    again.SetConfigFile(dir.file("ports.ini"));
    // Clearing number 3 removes it from the saved file, and the reloaded map has the new entry 4
    // beside the untouched 12.
    EXPECT_EQ(again.Ports(), (QMap<int, QString>{{4, "/dev/pts/9"}, {12, "/dev/ttyS1"}}));
}
