#pragma once
// Every file under tests/data/golden is compared by some test, and a run
// fails on one that is not. The table below gives each group of golden
// configuration files ("<group>-<family code>.hex", one per family) and
// each other golden file the test program that compares it; the tests that
// compare them say so with a Claim next to them. A test program that owns
// or claims golden files gets the test "GoldenFiles.EveryFileIsCompared"
// (registered by the test main), which fails on a file the table does not
// name (a stray file, or a group written on a family no test compares), on
// a name of this program's that no test of it claims (a group dropped from a
// test's list) and on a claim the table does not give this program.
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace golden {

struct Family
{
    const char* code; // family code of SetFamilyFlagsFromSelDeviceNo
    int deviceType;
};
inline constexpr Family Families[] = {{"025", 25},  {"0252", 25},  {"027", 27},
                                      {"0271", 27}, {"02800", 28}, {"02801", 28}};

struct Owner
{
    const char* name;    // a group of ".hex" files, or a whole file name
    const char* program; // the test program (tests/<program>) comparing it
};
inline constexpr Owner Owners[] = {
    {"blocks", "config"},
    {"measurement", "blocks_measurement"},
    {"iocard", "blocks_measurement"},
    {"modbus", "blocks_measurement"},
    {"brixomatinputs", "blocks_measurement"},
    {"calculation", "blocks_measurement"},
    {"limit", "blocks_measurement"},
    {"flow", "blocks_measurement"},
    {"sdi", "blocks_measurement"},
    {"tables", "blocks_measurement"},
    {"interval", "blocks_measurement"},
    {"serialinstruments", "blocks_measurement"},
    {"station", "blocks_station"},
    {"ipdevice", "blocks_station"},
    {"channelcomm", "blocks_station"},
    {"ipserver", "blocks_station"},
    {"ipcommunication", "blocks_station"},
    {"plc", "blocks_station"},
    {"sattrans", "blocks_station"},
    {"unigatestorage", "blocks_station"},
    {"externaldevice", "blocks_station"},
    {"displaysync", "blocks_station"},
    {"ipinterface", "blocks_station"},
    {"iplister", "blocks_station"},
    {"alarm", "blocks_station"},
    {"maintenance", "blocks_station"},
    {"stored-data-hex.txt", "comm"},
    {"stored-data-bcd.txt", "comm"},
    {"zml-two-channels.txt", "data"},
};

// The folder of the golden files.
QString FixtureDir();
// FixtureDir()/name.
QString FilePath(const QString& name);

// Groups or file names a test compares. Defined at namespace scope beside
// the test, so that it counts whatever tests a run selects.
class Claim
{
public:
    Claim(std::initializer_list<const char*> names);
    const QStringList& Names() const { return names_; }

private:
    QStringList names_;
};

// What EveryFileIsCompared reports for program: stray files, owned names no
// claim holds, claims the table does not give program, table names without a
// file. Empty when all is well.
QStringList ClaimFaults(const QString& program);

// Registers GoldenFiles.EveryFileIsCompared when program (the test program's
// name, "config" for test_config) owns or claims golden files.
void RegisterClaimCheck(const QString& program);

} // namespace golden
