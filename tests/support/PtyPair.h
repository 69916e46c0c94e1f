#pragma once
// A pseudo-terminal pair: code under test opens the device at slavePath() as
// its serial port; the test plays the far end through the master side.
#include <QByteArray>
#include <QString>

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0; }
    QString slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }
    // The fixture's own descriptor of the slave side; it keeps the line alive
    // between opens and lets a test look at the line settings.
    int slaveFd() const { return slave_; }

    // Sends bytes to the code under test.
    bool write(const QByteArray& bytes);
    // Whatever has arrived, without waiting.
    QByteArray readAvailable();
    // Reads until `count` bytes came or `timeoutMs` passed.
    QByteArray readCount(int count, int timeoutMs = 2000);
    // Reads until the data end with `end` or `timeoutMs` passed.
    QByteArray readUntil(const QByteArray& end, int timeoutMs = 2000);
    // Hangs up: closes the master side (the slave then sees the line gone).
    void closeMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
