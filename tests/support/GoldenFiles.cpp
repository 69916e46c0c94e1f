/*
 * Checks that the golden folder, the Owners table and the names given to Claim objects agree for
 * one test program. Each Claim adds its names to one process-wide list as it is constructed.
 * ClaimFaults reads the folder, maps each file to its table name and reports strays, owned names
 * nobody claims or no file holds, and claims the table gives another program. RegisterClaimCheck
 * adds a gtest that fails with that list, so the claims have to be built before the test runs.
 */
#include "GoldenFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace golden {

namespace {

QStringList& Claimed()
{
    // A function-local static is built on first use, so Claim objects created during the static
    // initialisation of other files find it ready.
    static QStringList names;
    return names;
}

bool IsGroup(QStringView name)
{
    // Whole file names carry an extension and so a dot; group names have none.
    return !name.contains(u'.');
}

const Owner* OwnerOf(const QString& name)
{
    for (const Owner& o : Owners)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

// The table's name for a file of the folder: "<group>" for
// "<group>-<family code>.hex" on one of the families, else the file's name.
QString TableNameOf(const QString& file)
{
    if (!file.endsWith(QLatin1String(".hex")))
        return file;
    const QString stem = file.chopped(4);
    // Example: "blocks-0252.hex" gives the code "0252", a family code, so the name is "blocks";
    // "stored-data-hex.txt" is returned whole.
    const QString code = stem.section(u'-', -1);
    const bool family = std::any_of(std::begin(Families), std::end(Families),
                                    [&](const Family& f) { return code == QLatin1String(f.code); });
    return family ? stem.section(u'-', 0, -2) : file;
}

class TGoldenClaimCheck : public ::testing::Test
{
public:
    explicit TGoldenClaimCheck(QString program) : program_(std::move(program)) {}
    // The faults are joined into one string, so a failure shows all of them at once.
    void TestBody() override { EXPECT_EQ(ClaimFaults(program_).join(u'\n').toStdString(), ""); }

private:
    QString program_;
};

} // namespace

QString FixtureDir()
{
    return QStringLiteral(TAVIK_TEST_DATA_DIR "/golden");
}

QString FilePath(const QString& name)
{
    return FixtureDir() + u'/' + name;
}

Claim::Claim(std::initializer_list<const char*> names)
{
    for (const char* n : names)
        names_ << QString::fromLatin1(n);
    // Every Claim appends to the shared list; the same name claimed twice appears twice.
    Claimed() << names_;
}

QStringList ClaimFaults(const QString& program)
{
    QStringList faults;
    const QDir dir(FixtureDir());
    QStringList present;
    for (const QString& file :
         dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // A group's name has no dot, a whole file's has one.
        const QString name = TableNameOf(file);
        // A folder, an unlisted name, or a kind that does not match the file fails. Example: a
        // file named plainly "blocks" maps to itself, a group name, but it was not derived from a
        // ".hex" file, so it is reported.
        if (QFileInfo(dir.filePath(file)).isDir() || !OwnerOf(name) || IsGroup(name) != (name != file))
            faults << file + QStringLiteral(
                                 ": no test compares it (name it in golden::Owners and claim it in a test)");
        else
            present << name;
    }
    for (const Owner& o : Owners) {
        // Table entries of other programs are skipped; their files were checked above.
        if (program != QLatin1String(o.program))
            continue;
        const QString name = QLatin1String(o.name);
        if (!Claimed().contains(name))
            faults << name + QStringLiteral(": no test of ") + program + QStringLiteral(" claims it");
        if (!present.contains(name))
            faults << name + QStringLiteral(": no such golden file");
    }
    for (const QString& name : Claimed()) {
        const Owner* owner = OwnerOf(name);
        // The claims of every test linked into this program are checked, not only the tests a run
        // selects.
        if (!owner || program != QLatin1String(owner->program))
            faults << name + QStringLiteral(": claimed here, but golden::Owners does not give it to ") +
                          program;
    }
    return faults;
}

void RegisterClaimCheck(const QString& program)
{
    const bool owns = std::any_of(std::begin(Owners), std::end(Owners),
                                  [&](const Owner& o) { return program == QLatin1String(o.program); });
    // Programs that neither own nor claim golden files get no check test.
    if (!owns && Claimed().isEmpty())
        return;
    ::testing::RegisterTest("GoldenFiles", "EveryFileIsCompared", nullptr, nullptr, __FILE__, __LINE__,
                            [program]() -> ::testing::Test* { return new TGoldenClaimCheck(program); });
}

} // namespace golden
