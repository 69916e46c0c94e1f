// One main for every test executable: a QApplication exists for widget tests
// (offscreen platform), and each test starts from a clean global state.
#include "GoldenFiles.h"
#include "StateReset.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each library's reset of the program-wide state it owns. A test program has
// those of the libraries it links (a library makes every program that links
// it take its reset: tavik_state_reset in CMakeLists.txt); the others stay null.
void ResetSensorToolState() __attribute__((weak));
void ResetDataState() __attribute__((weak));
void ResetOperationsState() __attribute__((weak));
void ResetStationBlocksState() __attribute__((weak));
void ResetMeasurementBlocksState() __attribute__((weak));
void ResetAppState() __attribute__((weak));
void ResetCommState() __attribute__((weak));
void ResetConfigState() __attribute__((weak));
void ResetCommonState() __attribute__((weak));
void ResetPlatformState() __attribute__((weak));

void ResetLinkedLibraries()
{
    // Upper libraries first: they may still point into the lower ones.
    for (void (*reset)() : {ResetSensorToolState, ResetDataState, ResetOperationsState,
                            ResetStationBlocksState, ResetMeasurementBlocksState, ResetAppState,
                            ResetCommState, ResetConfigState, ResetCommonState, ResetPlatformState})
        if (reset != nullptr)
            reset();
}

namespace {

// Before every test: what an earlier test left changed cannot reach it.
class TStateResetListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ResetLinkedLibraries(); }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's own settings, data and lock files stay out of reach.
    QTemporaryDir home;
    for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.filePath(QString::fromLatin1(var));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, QFile::encodeName(dir));
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // tavik_test names the program of tests/<name> "test_<name>".
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (program.startsWith(QLatin1String("test_")))
        program.remove(0, 5);
    golden::RegisterClaimCheck(program);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TStateResetListener);
    return RUN_ALL_TESTS();
}
