#include "FolderWalk.h"

#include "WideName.h"

#include <windows.h>

namespace platform {

std::vector<std::string> regularFilesUnder(const std::string &folder, const std::function<bool()> &stop)
{
    std::vector<std::string> files;
    std::vector<std::string> pending{std::string()};
    const std::string root =
        folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + '\\';
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        const std::wstring pattern = widened(root + relative + (relative.empty() ? "*" : "\\*"));
        if (pattern.empty())
            continue;
        WIN32_FIND_DATAW found;
        const HANDLE find =
            FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (stop && stop())
                break;
            const std::string name = narrowed(found.cFileName);
            // A name that is not valid UTF-16 could not be opened again by its UTF-8.
            if (name.empty() || name == "." || name == "..")
                continue;
            const DWORD attributes = found.dwFileAttributes;
            const bool reparse = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
            // Links and junctions may lead anywhere; devices are no files. A
            // file of another reparse point (held in the cloud, deduplicated)
            // is a file of the folder all the same.
            if (attributes & FILE_ATTRIBUTE_DEVICE)
                continue;
            const std::string path = relative.empty() ? name : relative + '\\' + name;
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!reparse)
                    pending.push_back(path);
            } else if (!reparse
                       || (found.dwReserved0 != IO_REPARSE_TAG_SYMLINK && found.dwReserved0 != IO_REPARSE_TAG_MOUNT_POINT)) {
                files.push_back(path);
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
        if (stop && stop())
            break;
    }
    // Listed with "/" between folders, as on every system.
    for (std::string &file : files)
        for (char &c : file)
            if (c == '\\')
                c = '/';
    return files;
}

} // namespace platform
