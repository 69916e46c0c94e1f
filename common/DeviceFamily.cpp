/*
 * Derives the family-dependent names, measuring-interval list and virtual-terminal list from the
 * five family flags of the program state, and sets those flags from a family code. Each function
 * reads the flags at call time and caches nothing, so SetFamilyFlagsFromSelDeviceNo must run first
 * for the answers to match the selected code.
 */
#include "common/DeviceFamily.h"

#include "common/ProgramState.h"

QByteArray DeviceFamilyName(bool shortName)
{
    QByteArray name;
    // Each type is tested together with its subtype before it is tested alone, because a subtype
    // flag only counts next to its type flag.
    if (DeviceType27Flag && Subtype0271Flag)
        name = "Ruv";
    else if (DeviceType27Flag)
        name = "Zelvane";
    else if (DeviceType28Flag && Subtype02801Flag)
        name = "Korvo 500";
    else if (DeviceType28Flag)
        name = "Korvo 1000";
    else if (Subtype0252Flag)
        name = "Brixomat 2";
    else
        name = "Brixomat";
    // Only the first blank is removed, so a name "A 500" becomes "A500"; the 0252 family's joined
    // name is then folded back to the base name.
    if (shortName) {
        const qsizetype blank = name.indexOf(' ');
        if (blank >= 0)
            name.remove(blank, 1);
        if (name == "Brixomat2")
            name = "Brixomat";
    }
    return name;
}

QByteArray ConfigBinFileName()
{
    return DisplayOnlyMode ? "BRIXCNF2.BIN" : "BRIXCNF.BIN";
}

QByteArray MeasuringIntervalList()
{
    static const char* const fast = "00:00:01\r\n00:00:02\r\n00:00:03\r\n00:00:04\r\n";
    static const char* const seconds =
        "00:00:05\r\n00:00:06\r\n00:00:10\r\n00:00:12\r\n00:00:15\r\n00:00:20\r\n00:00:30\r\n";
    static const char* const minutes =
        "00:01:00\r\n00:02:00\r\n00:03:00\r\n00:04:00\r\n00:05:00\r\n00:06:00\r\n"
        "00:10:00\r\n00:12:00\r\n00:15:00\r\n00:20:00\r\n00:30:00\r\n01:00:00\r\n"
        "02:00:00\r\n03:00:00\r\n04:00:00\r\n06:00:00\r\n08:00:00\r\n12:00:00\r\n"
        "24:00:00\r\n";
    // Type 27 with subtype 1 offers only the minute-and-longer intervals, type 28 adds the
    // one-to-four-second intervals in front, and all others start at five seconds; each list ends
    // its last entry with CR LF, so joining them needs no separator.
    if (DeviceType27Flag && Subtype0271Flag)
        return minutes;
    if (DeviceType28Flag)
        return QByteArray(fast) + seconds + minutes;
    return QByteArray(seconds) + minutes;
}

QByteArray VirtualTerminalNameList()
{
    // The default is 64 names, each ended by CR LF; type 27 has 32, and type 28 has 255 with no CR
    // LF after the last name.
    int count = 64;
    bool endAfterLast = true;
    if (DeviceType27Flag) {
        count = 32;
    } else if (DeviceType28Flag) {
        count = 255;
        endAfterLast = false;
    }
    QByteArray list;
    for (int i = 1; i <= count; ++i) {
        // rightJustified pads to two digits but does not truncate, so 5 gives "V05" and 100 gives
        // "V100".
        list += 'V' + QByteArray::number(i).rightJustified(2, '0');
        if (i < count || endAfterLast)
            list += "\r\n";
    }
    return list;
}

void SetFamilyFlagsFromSelDeviceNo(const QByteArray& code)
{
    // Every call starts from the default state (0252 subtype on, all others off), so flags from an
    // earlier code never survive: "0271" sets type 27 and subtype 1, "02801" sets type 28 and its
    // subtype, "0252" keeps the default and a bare "025" clears it.
    DeviceType27Flag = false;
    DeviceType28Flag = false;
    Subtype0252Flag = true;
    Subtype0271Flag = false;
    Subtype02801Flag = false;
    const QByteArray head = code.left(3);
    if (head == "027") {
        DeviceType27Flag = true;
        Subtype0252Flag = false;
        // The size check keeps a bare "027" from indexing past its end.
        Subtype0271Flag = code.size() > 3 && code[3] == '1';
    } else if (head == "028") {
        DeviceType28Flag = true;
        Subtype0252Flag = false;
        // For a short code mid yields fewer than two characters, so "028" or "0280" leaves the
        // subtype flag off.
        Subtype02801Flag = code.mid(3, 2) == "01";
    } else if (head == "025") {
        if (code.size() <= 3)
            Subtype0252Flag = false;
    }
}
