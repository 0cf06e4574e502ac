#include "StorageKind.h"
#include "WideName.h"

#include <windows.h>
#include <winioctl.h>

#include <vector>

namespace platform {

namespace {

// The device name of the volume holding `path`, such as \\?\Volume{...}, or
// empty. A network share has none: asking it would go over the network.
std::wstring volumeDevice(const std::wstring &path)
{
    std::vector<wchar_t> mount(path.size() + MAX_PATH + 1);
    if (!GetVolumePathNameW(path.c_str(), mount.data(), static_cast<DWORD>(mount.size())))
        return {};
    const std::wstring root(mount.data());
    if (root.rfind(L"\\\\", 0) == 0 && root.rfind(L"\\\\?\\", 0) != 0)
        return {};
    wchar_t volume[MAX_PATH + 1] = {};
    std::wstring device;
    if (GetVolumeNameForVolumeMountPointW(root.c_str(), volume, MAX_PATH))
        device = volume;
    else if (root.size() >= 2 && root[1] == L':')
        device = L"\\\\.\\" + root.substr(0, 2);
    // The volume is opened as a device: without the trailing backslash.
    if (!device.empty() && device.back() == L'\\')
        device.pop_back();
    return device;
}

} // namespace

bool isRotationalStorage(const std::string &path)
{
    const std::wstring wide = widened(path);
    if (wide.empty())
        return false;
    const std::wstring device = volumeDevice(wide);
    if (device.empty())
        return false;
    // No access asked for: a property query needs none, and no rights either.
    HANDLE volume = CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (volume == INVALID_HANDLE_VALUE)
        return false;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    query.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR answer{};
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(volume, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &answer,
                                    sizeof answer, &returned, nullptr);
    CloseHandle(volume);
    return ok && returned >= sizeof answer && answer.IncursSeekPenalty;
}

} // namespace platform
