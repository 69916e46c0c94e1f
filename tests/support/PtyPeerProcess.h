#pragma once
// A real peer program (lrzsz's sx and rx, for instance) for link tests.
#include <QString>
#include <QStringList>
#include <sys/types.h>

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
