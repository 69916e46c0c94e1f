#pragma once
// Counting the running instances. Each instance holds a shared lock on a
// lock file in the user's runtime folder for as long as it runs; a start
// that cannot take the file exclusively knows that another instance holds
// it. Nothing is ever waited for through these locks.
#include <QString>

#include <memory>

class TNamedMutex
{
public:
    // Opens (creates) the lock file of the name in the folder (default: the
    // user's runtime folder) and holds it until destroyed.
    explicit TNamedMutex(const QString& name, const QString& folder = {});
    ~TNamedMutex();
    TNamedMutex(const TNamedMutex&) = delete;
    TNamedMutex& operator=(const TNamedMutex&) = delete;

    // Another running holder had it already when it was created.
    bool AlreadyExisted() const { return alreadyExisted_; }
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    bool alreadyExisted_ = false;
};

// The first mutex already existed when this process started.
extern bool SecondInstanceFlag;

// The instance mutexes this process holds until it ends.
struct TInstanceLocks
{
    std::unique_ptr<TNamedMutex> First;  // "TAVIK0EXISTSMUTEX"
    std::unique_ptr<TNamedMutex> Second; // "TAVIK0EXISTSMUTEX2", display-only instance
};
TInstanceLocks& InstanceLocks();

// Folder of the lock files (empty: the user's runtime folder); set by tests.
extern QString InstanceLockFolder;
// The user's runtime folder (InstanceLockFolder when set).
QString UserRuntimeFolder();

// Creates the first mutex and sets SecondInstanceFlag.
void MainUnitInit();
// Creates the second mutex; true when a display-only instance runs already.
bool CreateSecondInstanceMutex();
