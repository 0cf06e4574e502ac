#pragma once

// Reading a file the user named. Plain C++17, no Qt.
//
// The kind of a path can change between a check and an open (a FIFO renamed
// over a file), so the open itself never waits and the kind is judged on what
// was opened: only a regular file is kept.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class UserFile
{
public:
    enum class Error { None, NotFound, IsFolder, NoPermission, NotRegular, Other };

    UserFile() = default;
    ~UserFile();
    UserFile(const UserFile &) = delete;
    UserFile &operator=(const UserFile &) = delete;

    // `path` is the name as the system knows it: its own bytes on Linux (which
    // need not be valid UTF-8), UTF-8 on Windows. Never blocks on a FIFO or a
    // device. False with error() telling why.
    bool open(const std::string &path);
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] Error error() const { return failure; }
    // The size the system reports; the content may be longer or shorter.
    [[nodiscard]] std::int64_t size() const;

    // The size of the regular file at `path`, or -1 when there is none
    // (missing, a folder, a FIFO, a device). Never opens it.
    [[nodiscard]] static std::int64_t sizeOf(const std::string &path);

    // Bytes read, 0 at the end, -1 on a read error (error() is then Other).
    std::int64_t read(void *buffer, std::size_t capacity);
    void close();

private:
    std::intptr_t handle = -1;
    Error failure = Error::None;
};

} // namespace platform
