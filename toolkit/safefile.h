#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <cstddef>

// Writing a file so that nothing the user had is lost to a failed write, and
// telling what a path names before it is opened. Every file the program
// writes goes through writeWhole: the bytes go to a temporary file beside the
// target, every write, the flush to the disk and the close are checked, and
// only then does the temporary take the target's place. On any failure the
// target is as it was, the temporary is gone, and the result says why.
//
// Paths come in two forms: as Qt holds them (QString), and as the system
// holds them (the bytes of a name, which need not be text in any encoding).
// A name given on the command line keeps its bytes.

namespace toolkit {

// What a path names, following links.
enum class FileKind {
    Missing,      // nothing there (a link to nothing counts as nothing)
    Regular,      // a plain file
    Folder,
    Pipe,         // a named pipe (FIFO)
    CharDevice,   // a character device (/dev/null, a terminal)
    BlockDevice,  // a disk
    Socket,
    LinkLoop,     // links that lead back to themselves
    Unreachable,  // a folder on the way cannot be searched (permission denied)
    Unknown,      // any other refusal of the system
};

struct FileStatus {
    FileKind kind = FileKind::Missing;
    dev_t device = 0; // with the inode, which file it is, through any path or link
    ino_t inode = 0;
    bool sameFileAs(const FileStatus &other) const;
};

// What the path names, without opening it: a pipe or a device is never
// opened to find out.
FileStatus fileStatus(const QByteArray &nativePath);
FileStatus fileStatus(const QString &path);

// The bytes of a name as the system holds it.
QByteArray nativeName(const QString &path);

enum class WriteProblem {
    None,
    NoSpace,          // the disk (or the user's quota) is full
    PermissionDenied, // the folder or the file may not be written
    ReadOnly,         // the file system is mounted read-only
    NoFolder,         // the folder to write in does not exist
    NotAFile,         // the target exists and is not a plain file: see kind
    NameTooLong,
    Failed,           // any other error of the system: see error
};

struct WriteResult {
    WriteProblem problem = WriteProblem::None;
    FileKind kind = FileKind::Regular; // what the target is, for NotAFile
    int error = 0;                     // the system's error number, when there was one
    bool ok() const { return problem == WriteProblem::None; }
    explicit operator bool() const { return ok(); }
};

// Writes the whole file as described above. A target that is a link to a
// plain file is replaced where the link leads, and the link stays; a target
// that exists and is not a plain file (a folder, a pipe, a device, a link to
// one of those, a link to nothing) is refused before anything is written.
// An existing file keeps its permissions; a new one gets those the user's
// umask allows.
WriteResult writeWhole(const QByteArray &nativePath, const QByteArray &contents);
WriteResult writeWhole(const QString &path, const QByteArray &contents);
// The same for bytes that may have failed to be made: empty ones write
// nothing and fail.
WriteResult writeMade(const QByteArray &nativePath, const QByteArray &contents);
WriteResult writeMade(const QString &path, const QByteArray &contents);

// The calls that a write makes to the system, which a test may put its own
// in place of, to fail a write at any byte or at the flush, the close or the
// rename, as a full disk, a broken disk or a network file system would.
class WriteCalls {
public:
    virtual ~WriteCalls() = default;
    virtual ssize_t write(int descriptor, const char *data, std::size_t size);
    virtual int fsync(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const char *from, const char *to);

    // The calls in use; the system's own unless a test has replaced them.
    static WriteCalls &current();
    // Puts other calls in place (nullptr brings the system's back).
    static void replace(WriteCalls *calls);

protected:
    WriteCalls() = default;
    WriteCalls(const WriteCalls &) = default;
    WriteCalls &operator=(const WriteCalls &) = default;
};

} // namespace toolkit
