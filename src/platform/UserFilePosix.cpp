#include "UserFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

UserFile::Error fromErrno(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return UserFile::Error::NotFound;
    case EACCES:
    case EPERM:
        return UserFile::Error::NoPermission;
    case EISDIR:
        return UserFile::Error::IsFolder;
    default:
        return UserFile::Error::Other;
    }
}

} // namespace

UserFile::~UserFile()
{
    close();
}

bool UserFile::open(const std::string &path)
{
    close();
    failure = Error::None;
    if (path.empty() || path.find('\0') != std::string::npos) {
        failure = Error::NotFound;
        return false;
    }
    // O_NONBLOCK: a FIFO without a writer would hold the open forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure = fromErrno(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        failure = Error::Other;
    } else if (S_ISDIR(st.st_mode)) {
        failure = Error::IsFolder;
    } else if (!S_ISREG(st.st_mode)) {
        failure = Error::NotRegular;
    } else {
        // A regular file: reads may now wait for the disk as usual.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            failure = Error::Other;
    }
    if (failure != Error::None) {
        ::close(fd);
        return false;
    }
    handle = fd;
    return true;
}

std::int64_t UserFile::sizeOf(const std::string &path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool UserFile::isOpen() const
{
    return handle >= 0;
}

std::int64_t UserFile::size() const
{
    struct stat st {};
    if (handle < 0 || ::fstat(static_cast<int>(handle), &st) != 0)
        return 0;
    return static_cast<std::int64_t>(st.st_size);
}

std::int64_t UserFile::read(void *buffer, std::size_t capacity)
{
    if (handle < 0)
        return -1;
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle), buffer, capacity);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failure = Error::Other;
        return static_cast<std::int64_t>(got);
    }
}

void UserFile::close()
{
    if (handle >= 0)
        ::close(static_cast<int>(handle));
    handle = -1;
}

} // namespace platform
