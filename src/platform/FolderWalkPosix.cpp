#include "FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::vector<std::string> regularFilesUnder(const std::string &folder, const std::function<bool()> &stop)
{
    std::vector<std::string> files;
    // Subfolders still to read, relative to `folder` ("" is the folder itself).
    std::vector<std::string> pending{std::string()};
    const std::string root = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        // O_NOFOLLOW: a subfolder replaced by a link meanwhile is not entered.
        const int fd = ::open((root + relative).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        while (const dirent *entry = ::readdir(dir)) {
            if (stop && stop())
                break;
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const std::string path = relative.empty() ? name : relative + '/' + name;
            if (S_ISDIR(st.st_mode))
                pending.push_back(path);
            else if (S_ISREG(st.st_mode))
                files.push_back(path);
        }
        ::closedir(dir);
        if (stop && stop())
            break;
    }
    return files;
}

} // namespace platform
