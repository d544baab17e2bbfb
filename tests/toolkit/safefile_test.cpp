// The safe writer: a write that fails at any byte, at the flush, the close or
// the rename leaves the old file byte for byte and no temporary, and says
// why; a real full file system does the same; a target that is not a plain
// file is refused and stays what it was; a link to a plain file stays a link.

#include "toolkit/safefile.h"

#include "support.h"
#include "toolkit/drawing.h"
#include "toolkit/drawingexport.h"
#include "toolkit/savedialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using toolkit::FileKind;
using toolkit::WriteProblem;

// The system's calls, but a full disk once `room` bytes are written, or a
// failing flush, close or rename.
class FailingCalls final : public toolkit::WriteCalls {
public:
    enum class At { Byte, Flush, Close, Rename };
    At at = At::Byte;
    qint64 room = 0;
    int error = ENOSPC;

    ssize_t write(int descriptor, const char *data, std::size_t size) override
    {
        if (at != At::Byte)
            return WriteCalls::write(descriptor, data, size);
        const auto left = static_cast<std::size_t>(std::max<qint64>(0, room - m_written));
        if (left == 0) {
            errno = error;
            return -1;
        }
        const ssize_t written = WriteCalls::write(descriptor, data, std::min(size, left));
        m_written += written;
        return written;
    }
    int fsync(int descriptor) override
    {
        WriteCalls::fsync(descriptor);
        return fail(At::Flush);
    }
    int close(int descriptor) override
    {
        WriteCalls::close(descriptor);
        return fail(At::Close);
    }
    int rename(const char *from, const char *to) override
    {
        return at == At::Rename ? fail(At::Rename) : WriteCalls::rename(from, to);
    }

private:
    int fail(At here) const
    {
        if (at != here)
            return 0;
        errno = error;
        return -1;
    }
    qint64 m_written = 0;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList everythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

class SafeFileTest : public testing_support::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        drawing.setColours(qRgb(240, 240, 240), qRgb(0, 0, 0));
        drawing.setTarget(QSize(900, 700), 1);
        drawing.setUserWidth(900);
        drawing.setUserHeight(700);
        drawing.setPenWidth(3);
        for (int i = 0; i < 4000; ++i)
            drawing.point(static_cast<float>((i * 37) % 900), static_cast<float>((i * 53) % 700), i % 16);
    }
    void TearDown() override
    {
        toolkit::WriteCalls::replace(nullptr);
        WidgetTest::TearDown();
    }
    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
    toolkit::Drawing drawing;
    const toolkit::PictureText text{.title = QStringLiteral("MORVELTA - DUE SEGMENTI"),
                                    .lines = {{QStringLiteral("1: OA 86, angolo 55"), Qt::black}},
                                    .software = QStringLiteral("MORVELTA 1.0.0")};
};

// Each format's bytes, as the program writes them; the old file that each
// failed write must leave as it was.
TEST_F(SafeFileTest, AWriteThatFailsAnywhereLeavesTheOldFileByteForByte)
{
    const QByteArray old = QByteArray("the file the user had\n").repeated(500);
    const struct {
        const char *name;
        std::function<toolkit::WriteResult(const QString &)> save;
        QByteArray bytes;
    } formats[] = {
        {"x.png", [&](const QString &p) { return toolkit::saveDrawing(drawing, p, toolkit::ImageFormat::Png, text); },
         toolkit::drawingFile(drawing, toolkit::ImageFormat::Png, text)},
        {"x.svg", [&](const QString &p) { return toolkit::saveDrawing(drawing, p, toolkit::ImageFormat::Svg, text); },
         toolkit::drawingFile(drawing, toolkit::ImageFormat::Svg, text)},
        {"x.pdf", [&](const QString &p) { return toolkit::saveDrawing(drawing, p, toolkit::ImageFormat::Pdf, text); },
         {}},
        // A table and a lesson are bytes made above the toolkit, written alike.
        {"x.csv", [](const QString &p) { return toolkit::saveFile(p, QByteArray("1;2;3\n").repeated(30000)); },
         QByteArray("1;2;3\n").repeated(30000)},
        {"x.morvelta", [](const QString &p) { return toolkit::saveFile(p, QByteArray("{\"format\": 1}")); },
         QByteArray("{\"format\": 1}")},
    };
    for (const auto &format : formats) {
        SCOPED_TRACE(format.name);
        const QString path = file(format.name);
        put(path, old);
        // A PDF carries the moment it was made: its size is what counts.
        const qint64 size = format.bytes.isEmpty() ? toolkit::drawingFile(drawing, toolkit::ImageFormat::Pdf, text).size()
                                                   : format.bytes.size();
        ASSERT_GT(size, 0);
        std::set<qint64> boundaries = {0, 1, 4095, 4096, 4097, 8192, 12288, 16384, 65535, 65536, 65537,
                                       size / 2, size - 1};
        for (const qint64 room : boundaries) {
            if (room >= size)
                continue;
            SCOPED_TRACE(room);
            FailingCalls calls;
            calls.room = room;
            toolkit::WriteCalls::replace(&calls);
            const toolkit::WriteResult result = format.save(path);
            toolkit::WriteCalls::replace(nullptr);
            EXPECT_EQ(result.problem, WriteProblem::NoSpace);
            EXPECT_EQ(contents(path), old);
            EXPECT_EQ(everythingIn(folder.path()), QStringList(QLatin1String(format.name)));
        }
        const struct {
            FailingCalls::At at;
            int error;
            WriteProblem problem;
        } later[] = {{FailingCalls::At::Flush, ENOSPC, WriteProblem::NoSpace},
                     {FailingCalls::At::Flush, EIO, WriteProblem::Failed},
                     {FailingCalls::At::Close, EDQUOT, WriteProblem::NoSpace},
                     {FailingCalls::At::Rename, EACCES, WriteProblem::PermissionDenied}};
        for (const auto &failing : later) {
            SCOPED_TRACE(static_cast<int>(failing.at));
            FailingCalls calls;
            calls.at = failing.at;
            calls.error = failing.error;
            toolkit::WriteCalls::replace(&calls);
            const toolkit::WriteResult result = format.save(path);
            toolkit::WriteCalls::replace(nullptr);
            EXPECT_EQ(result.problem, failing.problem);
            EXPECT_EQ(result.error, failing.error);
            EXPECT_EQ(contents(path), old);
            EXPECT_EQ(everythingIn(folder.path()), QStringList(QLatin1String(format.name)));
        }
        // And with nothing failing, the new file takes its place whole.
        ASSERT_TRUE(format.save(path).ok());
        if (!format.bytes.isEmpty()) {
            EXPECT_EQ(contents(path), format.bytes);
        }
        EXPECT_EQ(everythingIn(folder.path()), QStringList(QLatin1String(format.name)));
        QFile::remove(path);
    }
}

// A real full disk: a small tmpfs, where root may mount one.
TEST_F(SafeFileTest, OnAFullFileSystemTheOldFileStaysAsItWas)
{
    const QString disk = file("disco");
    const testing_support::SmallDisk fillsUp(disk);
    if (!fillsUp.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (root is needed)";
    const QString path = disk + QStringLiteral("/x.png");
    const QByteArray old = QByteArray("an older picture\n").repeated(700); // 12 KB
    put(path, old);
    // Fill the disk up to a few kilobytes.
    {
        QFile filler(disk + QStringLiteral("/riempitivo"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    QFile::resize(disk + QStringLiteral("/riempitivo"), QFileInfo(disk + QStringLiteral("/riempitivo")).size() - 8192);
    const QStringList before = everythingIn(disk);

    drawing.setTarget(QSize(1600, 1200), 1);
    for (const toolkit::ImageFormat format : {toolkit::ImageFormat::Png, toolkit::ImageFormat::Svg,
                                              toolkit::ImageFormat::Pdf}) {
        SCOPED_TRACE(static_cast<int>(format));
        const toolkit::WriteResult result = toolkit::saveDrawing(drawing, path, format, text);
        EXPECT_EQ(result.problem, WriteProblem::NoSpace);
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(everythingIn(disk), before);
    }
    // A small file that fits only in part.
    const toolkit::WriteResult small = toolkit::saveFile(path, QByteArray(10000, 'y'));
    EXPECT_EQ(small.problem, WriteProblem::NoSpace);
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(everythingIn(disk), before);
}

TEST_F(SafeFileTest, ATargetThatIsNoPlainFileIsRefusedAndStaysWhatItWas)
{
    const QByteArray pipe = QFile::encodeName(file("tubo.png"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("cartella.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), file("nulla.png")));
    ASSERT_TRUE(QFile::link(file("tubo.png"), file("verso-il-tubo.png")));
    ASSERT_TRUE(QFile::link(file("manca.png"), file("verso-niente.png")));
    ASSERT_TRUE(QFile::link(file("anello.png"), file("anello.png")));
    const struct {
        QString path;
        FileKind kind;
    } rows[] = {
        {file("tubo.png"), FileKind::Pipe},       {file("cartella.png"), FileKind::Folder},
        {file("nulla.png"), FileKind::CharDevice}, {file("verso-il-tubo.png"), FileKind::Pipe},
        {file("verso-niente.png"), FileKind::Missing}, {file("anello.png"), FileKind::LinkLoop},
    };
    const QStringList before = everythingIn(folder.path());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const toolkit::WriteResult result = toolkit::saveDrawing(drawing, row.path, toolkit::ImageFormat::Png, text);
        EXPECT_EQ(result.problem, WriteProblem::NotAFile);
        EXPECT_EQ(result.kind, row.kind);
        EXPECT_EQ(everythingIn(folder.path()), before);
    }
    struct stat found {};
    ASSERT_EQ(::stat(pipe.constData(), &found), 0);
    EXPECT_TRUE(S_ISFIFO(found.st_mode));
    ASSERT_EQ(::stat("/dev/null", &found), 0);
    EXPECT_TRUE(S_ISCHR(found.st_mode));

    EXPECT_EQ(toolkit::saveFile(file("manca/x.csv"), "1").problem, WriteProblem::NoFolder);
    EXPECT_EQ(toolkit::saveFile(QString(), "1").problem, WriteProblem::NoFolder);
}

TEST_F(SafeFileTest, ALinkStaysALinkAndAFileKeepsItsPermissions)
{
    put(file("vero.csv"), "prima");
    ASSERT_TRUE(QFile::link(file("vero.csv"), file("collegamento.csv")));
    ASSERT_EQ(::chmod(QFile::encodeName(file("vero.csv")).constData(), 0640), 0);
    ASSERT_TRUE(toolkit::saveFile(file("collegamento.csv"), "dopo").ok());
    EXPECT_EQ(QFileInfo(file("collegamento.csv")).symLinkTarget(), file("vero.csv"));
    EXPECT_EQ(contents(file("vero.csv")), "dopo");
    struct stat found {};
    ASSERT_EQ(::stat(QFile::encodeName(file("vero.csv")).constData(), &found), 0);
    EXPECT_EQ(found.st_mode & 07777, 0640U);
    EXPECT_EQ(everythingIn(folder.path()), QStringList({QStringLiteral("collegamento.csv"), QStringLiteral("vero.csv")}));

    // The same file through two names is one file; two files are two.
    EXPECT_TRUE(toolkit::fileStatus(file("collegamento.csv")).sameFileAs(toolkit::fileStatus(file("vero.csv"))));
    put(file("altro.csv"), "dopo");
    EXPECT_FALSE(toolkit::fileStatus(file("altro.csv")).sameFileAs(toolkit::fileStatus(file("vero.csv"))));
    EXPECT_FALSE(toolkit::fileStatus(file("manca.csv")).sameFileAs(toolkit::fileStatus(file("manca.csv"))));

    // A file the user may not write is not replaced (root may write any).
    ASSERT_EQ(::chmod(QFile::encodeName(file("altro.csv")).constData(), 0444), 0);
    if (::geteuid() != 0) {
        EXPECT_EQ(toolkit::saveFile(file("altro.csv"), "mai").problem, WriteProblem::PermissionDenied);
        EXPECT_EQ(contents(file("altro.csv")), "dopo");
    }
}

} // namespace
