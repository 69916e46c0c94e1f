// Moves a 1 MiB file by XMODEM over pseudo-terminal pairs, once with our
// engine against lrzsz (sending to rx, receiving from sx) and once lrzsz
// against itself (sx to rx), and prints the times and their ratio.
#include "comm/XModem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// The process environment, handed unchanged to every child that Spawn starts.
extern char** environ;

namespace {

// A raw pseudo-terminal pair set to 115200 baud. If openpty fails, both descriptors stay -1 and
// the destructor's close calls fail with EBADF.
struct Pty
{
    int master = -1;
    int slave = -1;
    Pty()
    {
        termios raw{};
        cfmakeraw(&raw);
        // CLOCAL makes the line ignore modem control lines, and CREAD enables reading. Without
        // them, a tty's reads can block or fail.
        raw.c_cflag |= CLOCAL | CREAD;
        // lrzsz derives its time-outs from the line speed.
        cfsetispeed(&raw, B115200);
        cfsetospeed(&raw, B115200);
        if (openpty(&master, &slave, nullptr, &raw, nullptr) == 0) {
            // Close-on-exec keeps the pair's descriptors out of the children. A child still gets
            // the one descriptor that Spawn dup2s onto its 0 and 1, because dup2 clears the flag
            // on the new descriptor.
            fcntl(master, F_SETFD, FD_CLOEXEC);
            fcntl(slave, F_SETFD, FD_CLOEXEC);
        }
    }
    ~Pty()
    {
        close(master);
        close(slave);
    }
};

// Starts args[0] with fd as its stdin and stdout, stderr sent to /dev/null, and dir as its working
// directory. posix_spawn does no PATH search, so args[0] must be a full path. Returns -1 if the
// spawn fails.
pid_t Spawn(const std::vector<QByteArray>& args, int fd, const QByteArray& dir)
{
    // posix_spawn wants mutable char pointers. The local copy supplies them and keeps them valid
    // until posix_spawn returns.
    std::vector<QByteArray> store = args;
    std::vector<char*> argv;
    for (QByteArray& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fd, 0);
    posix_spawn_file_actions_adddup2(&fa, fd, 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // A glibc extension. The chdir runs in the child with the other file actions, before the exec.
    posix_spawn_file_actions_addchdir_np(&fa, dir.constData());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Blocks until pid ends. Returns true only for a normal exit with status 0. A pid of -1 from a
// failed Spawn returns false without waiting.
bool Finished(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives a process `ms` to end, then kills it.
void Reap(pid_t pid, int ms)
{
    QElapsedTimer t;
    t.start();
    // waitpid with WNOHANG returns 0 while the child runs, so the loop polls every 2 ms. It ends
    // once the child has been collected or waitpid fails.
    while (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        if (t.elapsed() > ms) {
            // When the time is up, SIGKILL is sent, then a blocking wait collects the killed child
            // so it does not stay a zombie.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        usleep(2000);
    }
}

// A callback that always returns true; every Open call gets it.
const NoAbortFunc NoAbort = [] { return true; };

// Our engine sends from the master while lrzsz rx (-c, CRC mode) writes sent.bin in dir. Returns
// the seconds until rx exits, or -1 if any step fails or the file differs.
double OursSend(const QByteArray& data, const QString& dir, bool block128)
{
    Pty pty;
    const pid_t rx = Spawn({"/usr/bin/rx", "-c", "sent.bin"}, pty.slave, dir.toLocal8Bit());
    QElapsedTimer t;
    t.start();
    FdByteStream line(pty.master);
    TXModem x(&line);
    x.DirectionRead = false;
    x.Blocksize128 = block128;
    bool ok = x.Open(NoAbort);
    // Each WriteBlock gets at most one block. The last piece is shorter: with XB_SIZE=1500 and
    // 1024-byte blocks, the pieces are 1024 and 476.
    const int piece = block128 ? 128 : 1024;
    for (qsizetype at = 0; ok && at < data.size(); at += piece) {
        const int n = int(std::min<qsizetype>(piece, data.size() - at));
        ok = x.WriteBlock(reinterpret_cast<const uint8_t*>(data.constData()) + at, n) == n;
    }
    // The timer is read only after rx has exited, so the end handshake is part of the time.
    x.Close(ok);
    ok = Finished(rx) && ok;
    const double s = t.elapsed() / 1000.0;
    QFile f(dir + "/sent.bin");
    // Only the first data.size() bytes are compared, because XMODEM pads the last block to full
    // size and the file can come out longer.
    ok = ok && f.open(QIODevice::ReadOnly) && f.readAll().left(data.size()) == data;
    QFile::remove(dir + "/sent.bin");
    return ok ? s : -1;
}

// lrzsz sx sends in.bin from the slave (-k for 1024-byte blocks) while our engine reads from the
// master. Returns seconds or -1.
double OursReceive(const QByteArray& data, const QString& dir, bool block128)
{
    Pty pty;
    const pid_t sx = Spawn(block128 ? std::vector<QByteArray>{"/usr/bin/sx", "in.bin"}
                                    : std::vector<QByteArray>{"/usr/bin/sx", "-k", "in.bin"},
                           pty.slave, dir.toLocal8Bit());
    QElapsedTimer t;
    t.start();
    FdByteStream line(pty.master);
    TXModem x(&line);
    QByteArray got;
    bool ok = x.Open(NoAbort);
    // Large enough for the biggest XMODEM block.
    uint8_t block[1024];
    int n = 0;
    // Each positive return is one block's byte count. The loop stops at 0 or below, and only 0
    // counts as a regular end.
    while (ok && (n = x.ReadBlock(block)) > 0)
        got.append(reinterpret_cast<const char*>(block), n);
    ok = ok && n == 0;
    x.Close(ok);
    ok = Finished(sx) && ok && got.left(data.size()) == data;
    return ok ? t.elapsed() / 1000.0 : -1;
}

// Both ends are lrzsz, rx on the master and sx on the slave. rx writes into the subdirectory lrzsz
// so that its in.bin does not overwrite the in.bin that sx reads.
double LrzszBoth(const QByteArray& data, const QString& dir, bool block128)
{
    Pty pty;
    const QString outDir = dir + "/lrzsz";
    // The result is ignored. On the second call the directory already exists, mkdir fails with
    // EEXIST, and the directory is reused.
    mkdir(outDir.toLocal8Bit().constData(), 0700);
    QElapsedTimer t;
    t.start();
    const pid_t rx = Spawn({"/usr/bin/rx", "-c", "in.bin"}, pty.master, outDir.toLocal8Bit());
    const pid_t sx = Spawn(block128 ? std::vector<QByteArray>{"/usr/bin/sx", "in.bin"}
                                    : std::vector<QByteArray>{"/usr/bin/sx", "-k", "in.bin"},
                           pty.slave, dir.toLocal8Bit());
    // The file is complete when rx ends. rx may flush its last ACK from the
    // pty as it exits, leaving sx waiting: sx is not waited for.
    const bool ok = Finished(rx);
    // The time is taken when rx ends, before sx is reaped.
    const double s = t.elapsed() / 1000.0;
    // sx gets 3 s after rx has ended, then it is killed.
    Reap(sx, 3000);
    QFile f(outDir + "/in.bin");
    const bool same = f.open(QIODevice::ReadOnly) && f.readAll().left(data.size()) == data;
    QFile::remove(outDir + "/in.bin");
    return ok && same ? s : -1;
}

// A negative time marks a failed run. The ratio is ours over lrzsz, so 2.4 s against 2.0 s prints
// 1.20, and a value above 1 means ours was slower.
void Report(const char* what, double ours, double theirs)
{
    if (ours < 0 || theirs < 0) {
        std::printf("%-26s failed (ours %.3f s, lrzsz %.3f s)\n", what, ours, theirs);
        return;
    }
    std::printf("%-26s ours %8.3f s   lrzsz %8.3f s   ratio %.2f\n", what, ours, theirs, ours / theirs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Unbuffered stdout, so each result line appears as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!QFile::exists(QStringLiteral("/usr/bin/sx")) || !QFile::exists(QStringLiteral("/usr/bin/rx"))) {
        std::printf("lrzsz (sx, rx) is not installed\n");
        return 1;
    }
    // Removed with its contents when main returns.
    QTemporaryDir dir;
    // XB_SIZE=<bytes> makes a quicker run.
    QByteArray data(qEnvironmentVariableIntValue("XB_SIZE") > 0 ? qEnvironmentVariableIntValue("XB_SIZE")
                                                                : (1 << 20),
                    '\0');
    // A fixed seed, so every run sends the same pseudo-random bytes (each char is the low byte of
    // a generator output).
    std::mt19937 gen(42);
    for (char& c : data)
        c = char(gen());
    QFile in(dir.filePath(QStringLiteral("in.bin")));
    // The source file must be fully written before any transfer starts.
    if (!in.open(QIODevice::WriteOnly) || in.write(data) != data.size())
        return 1;
    in.close();

    std::printf("XMODEM, %lld bytes over a pty pair (lrzsz: sx to rx); times include the end handshake,\n"
                "in which rx waits for a second of silence before it acknowledges the end\n",
                static_cast<long long>(data.size()));
    // The 1024-byte run comes first. One lrzsz reference time serves both the send and the receive
    // line of each block size.
    for (bool block128 : {false, true}) {
        const double reference = LrzszBoth(data, dir.path(), block128);
        const char* size = block128 ? "128-byte" : "1024-byte";
        // The temporary QByteArray lives until the end of the full expression, so its constData
        // stays valid while Report runs.
        Report(QByteArray(QByteArray("send, ") + size + " blocks").constData(),
               OursSend(data, dir.path(), block128), reference);
        Report(QByteArray(QByteArray("receive, ") + size + " blocks").constData(),
               OursReceive(data, dir.path(), block128), reference);
    }
    return 0;
}
