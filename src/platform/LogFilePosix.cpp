#include "LogFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

LogFile openLogFile(const char *path)
{
    // O_NONBLOCK: opening a FIFO with no reader would otherwise wait forever.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return kNoLogFile;
    // Only a regular file: a pipe with a reader that goes away would kill
    // the process with SIGPIPE at the next line, a device could block.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return kNoLogFile;
    }
    return fd;
}

void appendToLogFile(LogFile file, const char *data, std::size_t size)
{
    if (file == kNoLogFile)
        return;
    const int fd = static_cast<int>(file);
    // A regular file takes the whole line at once unless the disk is full;
    // a short write then only continues what it could not finish.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace platform
