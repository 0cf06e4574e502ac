#include "LogFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

LogFile openLogFile(const std::string &path)
{
    // O_NONBLOCK: opening a FIFO with no reader would otherwise wait forever.
    // O_NOFOLLOW: a symbolic link is refused rather than its target emptied
    // or, when it dangles, created wherever it points.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW,
                          0666);
    if (fd < 0)
        return kNoLogFile;
    // Only a regular file: a pipe with a reader that goes away would kill
    // the process with SIGPIPE at the next line, a device could block. Only a
    // file of one name: another hard link's data would go with the emptying.
    // Checked on the open file before it is emptied, so nothing swapped in
    // under the name between the two is emptied instead.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1 || ::ftruncate(fd, 0) != 0) {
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

std::string startedAs(const char *argv0)
{
    return argv0 ? std::string(argv0) : std::string();
}

std::string environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace platform
