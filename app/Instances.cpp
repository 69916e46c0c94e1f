/*
 * Implements the instance locks with flock on files: TNamedMutex opens the .lock file of its name,
 * tries a non-blocking exclusive lock to learn whether another process holds the file, and then
 * keeps a shared lock until its descriptor is closed in the destructor. InstanceLocks keeps both
 * mutexes in a function-local static, so they last until the process ends.
 */
#include "app/Instances.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool SecondInstanceFlag = false;
QString InstanceLockFolder;

namespace {
QString LockFolder(const QString& folder)
{
    // An explicit folder comes first, then InstanceLockFolder, then the runtime location.
    if (!folder.isEmpty())
        return folder;
    if (!InstanceLockFolder.isEmpty())
        return InstanceLockFolder;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

int Flock(int fd, int op)
{
    int r;
    // flock is retried when a signal interrupts it.
    do {
        r = ::flock(fd, op);
    } while (r != 0 && errno == EINTR);
    return r;
}
} // namespace

QString UserRuntimeFolder()
{
    return LockFolder({});
}

TNamedMutex::TNamedMutex(const QString& name, const QString& folder)
{
    const QString dir = LockFolder(folder);
    QDir().mkpath(dir);
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(name + QStringLiteral(".lock")));
    // Mode 0600 keeps the file to the user; O_CLOEXEC keeps started programs from inheriting the
    // descriptor and with it the lock.
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return; // no runtime folder: behave as the only instance
    if (Flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        // Turning the exclusive lock into a shared one lets later starts fail their exclusive test
        // while this process runs.
        Flock(fd_, LOCK_SH);
        return;
    }
    alreadyExisted_ = true;
    // Another instance may be between its exclusive test and its shared
    // hold; the blocking shared lock waits for that moment only.
    Flock(fd_, LOCK_SH);
}

TNamedMutex::~TNamedMutex()
{
    if (fd_ >= 0)
        ::close(fd_);
}

TInstanceLocks& InstanceLocks()
{
    static TInstanceLocks locks;
    return locks;
}

void MainUnitInit()
{
    InstanceLocks().First = std::make_unique<TNamedMutex>(QStringLiteral("TAVIK0EXISTSMUTEX"));
    SecondInstanceFlag = InstanceLocks().First->AlreadyExisted();
}

bool CreateSecondInstanceMutex()
{
    InstanceLocks().Second = std::make_unique<TNamedMutex>(QStringLiteral("TAVIK0EXISTSMUTEX2"));
    return InstanceLocks().Second->AlreadyExisted();
}
