#include "StorageKind.h"

#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

bool isRotationalBlockDevice(const std::string &sysRoot, unsigned major, unsigned minor)
{
    // dev/block/M:m is a link into the device tree; a partition's folder sits
    // inside its disk's, and only the disk has a queue. The ".." is resolved
    // after the link, so it names the disk.
    std::string device = sysRoot + "/dev/block/" + std::to_string(major) + ':' + std::to_string(minor);
    if (exists(device + "/partition"))
        device += "/..";
    std::ifstream in(device + "/queue/rotational");
    std::string answer;
    return static_cast<bool>(in >> answer) && answer == "1";
}

bool isRotationalStorage(const std::string &path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    // Files on tmpfs, overlay or NFS have a device with no block entry: not rotational.
    return isRotationalBlockDevice("/sys", major(st.st_dev), minor(st.st_dev));
}

} // namespace platform
