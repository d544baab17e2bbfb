#include "toolkit/safefile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toolkit {

namespace {

// The calls as the system makes them.
class SystemCalls final : public WriteCalls {
public:
    SystemCalls() = default;
};

WriteCalls *replacement = nullptr;

// Large enough that a write of a drawing is a handful of calls, small enough
// that a full disk is found before much more is asked of it.
constexpr std::size_t kChunk = 1 << 16;

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISCHR(mode))
        return FileKind::CharDevice;
    if (S_ISBLK(mode))
        return FileKind::BlockDevice;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Unknown;
}

WriteResult failure(WriteProblem problem, int error = 0)
{
    WriteResult result;
    result.problem = problem;
    result.error = error;
    return result;
}

WriteResult fromErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return failure(WriteProblem::NoSpace, error);
    case EACCES:
    case EPERM:
        return failure(WriteProblem::PermissionDenied, error);
    case EROFS:
        return failure(WriteProblem::ReadOnly, error);
    case ENOENT:
    case ENOTDIR:
        return failure(WriteProblem::NoFolder, error);
    case ENAMETOOLONG:
        return failure(WriteProblem::NameTooLong, error);
    default:
        return failure(WriteProblem::Failed, error);
    }
}

// The permissions a new file gets: the umask, read without changing it.
mode_t newFileMode()
{
    mode_t mask = 022;
    if (FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            unsigned int value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return static_cast<mode_t>(0666 & ~mask);
}

// Where the bytes go: the target itself, or where a link to a plain file
// leads, so that the link stays a link.
QByteArray resolvedTarget(const QByteArray &path)
{
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char *real = ::realpath(path.constData(), nullptr);
    if (real == nullptr)
        return path;
    QByteArray resolved(real);
    std::free(real); // NOLINT(cppcoreguidelines-no-malloc): realpath's own allocation
    return resolved;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

bool FileStatus::sameFileAs(const FileStatus &other) const
{
    return kind != FileKind::Missing && other.kind != FileKind::Missing && kind == other.kind
           && device == other.device && inode == other.inode;
}

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

FileStatus fileStatus(const QByteArray &nativePath)
{
    FileStatus status;
    struct stat found {};
    if (::stat(nativePath.constData(), &found) != 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            status.kind = FileKind::Missing;
            break;
        case ELOOP:
            status.kind = FileKind::LinkLoop;
            break;
        case EACCES:
            status.kind = FileKind::Unreachable;
            break;
        default:
            status.kind = FileKind::Unknown;
            break;
        }
        return status;
    }
    status.kind = kindOf(found.st_mode);
    status.device = found.st_dev;
    status.inode = found.st_ino;
    return status;
}

FileStatus fileStatus(const QString &path)
{
    return fileStatus(nativeName(path));
}

ssize_t WriteCalls::write(int descriptor, const char *data, std::size_t size)
{
    return ::write(descriptor, data, size);
}

int WriteCalls::fsync(int descriptor)
{
    return ::fsync(descriptor);
}

int WriteCalls::close(int descriptor)
{
    return ::close(descriptor);
}

int WriteCalls::rename(const char *from, const char *to)
{
    return ::rename(from, to);
}

WriteCalls &WriteCalls::current()
{
    static SystemCalls system;
    if (replacement != nullptr)
        return *replacement;
    return system;
}

void WriteCalls::replace(WriteCalls *calls)
{
    replacement = calls;
}

WriteResult writeWhole(const QString &path, const QByteArray &contents)
{
    return writeWhole(nativeName(path), contents);
}

WriteResult writeMade(const QByteArray &nativePath, const QByteArray &contents)
{
    if (contents.isEmpty())
        return failure(WriteProblem::Failed, 0);
    return writeWhole(nativePath, contents);
}

WriteResult writeMade(const QString &path, const QByteArray &contents)
{
    return writeMade(nativeName(path), contents);
}

WriteResult writeWhole(const QByteArray &nativePath, const QByteArray &contents)
{
    if (nativePath.isEmpty())
        return failure(WriteProblem::NoFolder, ENOENT);
    // A link to nothing would be replaced by a file, and anything but a plain
    // file (a device, a pipe) by a plain file: both are refused.
    struct stat link {};
    const bool isLink = ::lstat(nativePath.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    const FileStatus status = fileStatus(nativePath);
    if (status.kind == FileKind::LinkLoop || status.kind == FileKind::Unknown
        || (status.kind == FileKind::Missing && isLink)
        || (status.kind != FileKind::Missing && status.kind != FileKind::Regular
            && status.kind != FileKind::Unreachable)) {
        WriteResult refused = failure(WriteProblem::NotAFile);
        refused.kind = status.kind;
        return refused;
    }
    if (status.kind == FileKind::Unreachable)
        return failure(WriteProblem::PermissionDenied, EACCES);

    const QByteArray target = resolvedTarget(nativePath);
    // A file the user may not write is not replaced behind their back.
    if (status.kind == FileKind::Regular && ::access(target.constData(), W_OK) != 0)
        return fromErrno(errno);
    mode_t mode = newFileMode();
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0)
        mode = existing.st_mode & 07777;

    QByteArray temporary = folderOf(target) + '/' + '.' + baseNameOf(target) + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return fromErrno(errno);

    WriteCalls &calls = WriteCalls::current();
    const auto abandon = [&](int error, bool open) {
        if (open)
            calls.close(descriptor);
        ::unlink(temporary.constData());
        return fromErrno(error);
    };
    if (::fchmod(descriptor, mode) != 0)
        return abandon(errno, true);

    const char *data = contents.constData();
    auto left = static_cast<std::size_t>(contents.size());
    while (left > 0) {
        const ssize_t written = calls.write(descriptor, data, std::min(left, kChunk));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return abandon(errno, true);
        if (written == 0) // nothing taken and no reason given: a full disk
            return abandon(ENOSPC, true);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // A file system that cannot flush this kind of file says EINVAL: its
    // bytes are where the system keeps them, as for any file there.
    if (calls.fsync(descriptor) != 0 && errno != EINVAL)
        return abandon(errno, true);
    if (calls.close(descriptor) != 0 && errno != EINTR)
        return abandon(errno, false);
    if (calls.rename(temporary.constData(), target.constData()) != 0)
        return abandon(errno, false);
    return {};
}

} // namespace toolkit
