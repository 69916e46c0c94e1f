/*
 * Checks the file helpers. StreamToText reads the rest of a stream into text with every line ended
 * by CR LF. TextToStream writes in pieces of at most 256 bytes and reports a refused write. The
 * path helpers cover trailing separators, extension replacement, free file names, forced deletion,
 * file size and stream release. LimitedDevice records each write's length and refuses any write
 * that would exceed its limit, so chunking and failure can be observed.
 */
#include "common/FileUtils.h"

#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A device that accepts only so many bytes, as a full disk does.
class LimitedDevice : public QIODevice
{
public:
    // Opens itself write-only so it can be passed straight to TextToStream.
    explicit LimitedDevice(qint64 limit) : limit_(limit) { open(QIODevice::WriteOnly); }
    QByteArray data;
    QList<qint64> writes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The length is recorded before the limit check, so a refused write still appears in writes.
    // Such a write returns -1 and stores nothing.
    qint64 writeData(const char* d, qint64 len) override
    {
        writes.append(len);
        if (data.size() + len > limit_)
            return -1;
        data.append(d, len);
        return len;
    }

private:
    qint64 limit_;
};

} // namespace

TEST(FileUtils, StreamToTextUsesListLineRules)
{
    struct C
    {
        QByteArray in, out;
    };
    // Each bare LF, bare CR or CR LF becomes one CR LF, and an unterminated last line gets one. So
    // "a\r\rb" becomes a, an empty line, then b, each ended by CR LF.
    const std::vector<C> cases = {
        {"a\nb\rc\r\n", "a\r\nb\r\nc\r\n"},
        {"a", "a\r\n"},
        {"", ""},
        {"a\r\rb", "a\r\n\r\nb\r\n"},
        {QByteArray("ab\0cd\n", 6), "ab\r\n"}, // a 0 byte ends the text
        // Lines already ending in CR LF, alone or before lines that do not.
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\r\nb\nc\r", "a\r\nb\r\nc\r\n"},
        {"a\r\n\r\r\n", "a\r\n\r\n\r\n"},
        {QByteArray("a\r\n\0b", 5), "a\r\n"},
    };
    for (const C& c : cases) {
        QBuffer buf;
        buf.setData(c.in);
        buf.open(QIODevice::ReadOnly);
        // The text starts as "old" to show that the call replaces its contents. The return value
        // is the length of the new text.
        QByteArray text = "old";
        EXPECT_EQ(StreamToText(buf, text), c.out.size());
        EXPECT_EQ(text, c.out);
    }
    // Only the rest of the stream from its position is read.
    QBuffer buf;
    buf.setData("skip\nkeep");
    buf.open(QIODevice::ReadOnly);
    // seek(5) places the read just after "skip\n", so only "keep" comes back.
    buf.seek(5);
    QByteArray text;
    StreamToText(buf, text);
    EXPECT_EQ(text, "keep\r\n");
}

TEST(FileUtils, TextToStreamWritesChunksOf256)
{
    QByteArray text(600, 'x');
    text[599] = 'y';
    LimitedDevice dev(10000);
    EXPECT_TRUE(TextToStream(text, dev, text.size()));
    EXPECT_EQ(dev.data, text);
    // 600 bytes give two full 256-byte writes and 600 − 512 = 88 for the last.
    EXPECT_EQ(dev.writes, (QList<qint64>{256, 256, 88}));

    LimitedDevice none(10000);
    // A length of 0 writes nothing and still counts as success.
    EXPECT_TRUE(TextToStream(text, none, 0));
    EXPECT_TRUE(none.data.isEmpty());

    // A length beyond the text never reads past it.
    LimitedDevice past(10000);
    EXPECT_TRUE(TextToStream("abc", past, 1000));
    EXPECT_EQ(past.data, "abc");

    LimitedDevice full(300);
    // With a 300-byte limit, the second chunk would bring the data to 512, so that write is
    // refused and the call returns false.
    EXPECT_FALSE(TextToStream(text, full, text.size()));
}

TEST(FileUtils, PathHelpers)
{
    QString p;
    // An empty path becomes just the separator, and a path that already ends in one is left
    // unchanged.
    AddBackslash(p);
    EXPECT_EQ(p, "/");
    p = "/data";
    AddBackslash(p);
    EXPECT_EQ(p, "/data/");
    AddBackslash(p);
    EXPECT_EQ(p, "/data/");

    struct C
    {
        QString name, ext, expected;
    };
    // The name is trimmed first and only the last extension is swapped. An empty extension removes
    // it, dot included.
    const std::vector<C> cases = {
        {" /x/conf.bin ", "txt", "/x/conf.txt"}, {"/x/conf.tar.gz", "zip", "/x/conf.tar.zip"},
        {"/x/conf", "bin", "/x/conf.bin"},       {"/x/conf.bin", "", "/x/conf"},
        {"/x.v2/conf", "bin", "/x.v2/conf.bin"}, // a dot in a folder name is no extension
    };
    for (const C& c : cases)
        EXPECT_EQ(ReplaceFileExt(c.name, c.ext), c.expected) << c.name.toStdString();
}

TEST(FileUtils, FreeFileNameCountsUp)
{
    TestTempDir dir;
    const QString name = dir.file("data.txt");
    // A free name comes back trimmed but otherwise unchanged. Once it is taken, a bracketed
    // counter goes before the extension and counts past names already used.
    EXPECT_EQ(FreeFileName(" " + name + " "), name);
    ASSERT_TRUE(dir.write("data.txt", "1"));
    EXPECT_EQ(FreeFileName(name), dir.file("data[1].txt"));
    ASSERT_TRUE(dir.write("data[1].txt", "2"));
    EXPECT_EQ(FreeFileName(name), dir.file("data[2].txt"));

    // Only the name's own extension moves behind the counter.
    ASSERT_TRUE(dir.write("a.txt.txt", ""));
    EXPECT_EQ(FreeFileName(dir.file("a.txt.txt")), dir.file("a.txt[1].txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("f.txt"));
    ASSERT_TRUE(dir.write("f.txt/g.txt", ""));
    EXPECT_EQ(FreeFileName(dir.file("f.txt/g.txt")), dir.file("f.txt/g[1].txt"));
    ASSERT_TRUE(dir.write("noext", ""));
    EXPECT_EQ(FreeFileName(dir.file("noext")), dir.file("noext[1]"));
}

TEST(FileUtils, DeleteAndSize)
{
    TestTempDir dir;
    const QString f = dir.file("ro.bin");
    ASSERT_TRUE(dir.write("ro.bin", QByteArray(54016, '\x01')));
    EXPECT_EQ(FileSizeByName(f), 54016);
    ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner));
    // The read-only file is still removed. A second call on the now missing file returns false,
    // and FileSizeByName then throws FileIOError.
    EXPECT_TRUE(DeleteFileForced(f));
    EXPECT_FALSE(QFileInfo::exists(f));
    EXPECT_FALSE(DeleteFileForced(f));
    EXPECT_THROW(FileSizeByName(f), FileIOError);

    auto stream = std::make_unique<QFile>(dir.file("s.txt"));
    ASSERT_TRUE(stream->open(QIODevice::WriteOnly));
    stream->write("x");
    // Releasing leaves the pointer null, and the byte written through the stream is then in the
    // file.
    FreeFileStream(stream);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(dir.read("s.txt"), "x");
    FreeFileStream(stream); // nothing when there is none
}
