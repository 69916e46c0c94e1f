/*
 * Runs a peer program as a child process whose standard input and output are one given descriptor,
 * with standard error going to a file or to /dev/null. WaitFinished reaps the child, and the
 * destructor kills and reaps one that is still running.
 */
#include "PtyPeerProcess.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

PtyPeerProcess::~PtyPeerProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool PtyPeerProcess::Start(const QString& program, const QStringList& args, int stdioFd,
                           const QString& workDir, const QString& stderrFile)
{
    // storage owns the argument bytes and argv points into it, so storage must outlive
    // posix_spawn.
    std::vector<QByteArray> storage;
    storage.push_back(program.toLocal8Bit());
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdioFd, 0);
    posix_spawn_file_actions_adddup2(&actions, stdioFd, 1);
    const QByteArray dir = workDir.toLocal8Bit();
    if (!dir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    const QByteArray err = stderrFile.isEmpty() ? QByteArray("/dev/null") : stderrFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv[0] is used as a path without a PATH search, so program must name the file itself.
    const int r = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0)
        pid_ = -1;
    return pid_ > 0;
}

int PtyPeerProcess::WaitFinished(int timeoutMs)
{
    if (pid_ <= 0)
        return -1;
    QElapsedTimer t;
    t.start();
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            // An exit by signal gives -1, the same as a time-out.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // After timeoutMs the child is killed and reaped, so no zombie process stays behind.
        if (t.elapsed() > timeoutMs) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        QThread::msleep(5);
    }
}
