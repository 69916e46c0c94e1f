#pragma once
// A pseudo-terminal pair for link tests: the program under test works on one
// end, a peer (a real program such as lrzsz, or a thread of the test) on the
// other. Both ends are raw, so every byte passes unchanged.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isOpen() const { return master_ >= 0 && slave_ >= 0; }
    int master() const { return master_; }
    int slave() const { return slave_; }
    QString slaveName() const { return slaveName_; }

    // Reads what arrives at `fd` until `count` bytes came or `timeoutMs` passed.
    static QByteArray ReadFor(int fd, int count, int timeoutMs);
    static bool WriteAll(int fd, const QByteArray& bytes);

private:
    int master_ = -1;
    int slave_ = -1;
    QString slaveName_;
};

// A program run with its standard input and output on one end of a pty pair;
// killed on destruction when still running.
class PtyPeerProcess
{
public:
    PtyPeerProcess() = default;
    ~PtyPeerProcess();
    PtyPeerProcess(const PtyPeerProcess&) = delete;
    PtyPeerProcess& operator=(const PtyPeerProcess&) = delete;

    // Starts `program` with `args` in `workDir` (lrzsz's rx takes only plain
    // file names); its stderr goes to `stderrFile` (or nowhere).
    bool Start(const QString& program, const QStringList& args, int stdioFd, const QString& workDir = {},
               const QString& stderrFile = {});
    // Waits for the exit; the exit code, or -1 when it did not end in time (it is then killed).
    int WaitFinished(int timeoutMs);

private:
    pid_t pid_ = -1;
};
