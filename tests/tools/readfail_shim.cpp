// Preloaded into a process to fail reads of one file the way a dying disk
// does: read() of that file gives EIO from a byte offset on (a read that
// straddles it stops short first). With ZELVARIX_SHIM_FAIL_DIGEST set,
// OpenSSL's EVP_DigestUpdate reports failure instead.
//   ZELVARIX_SHIM_FAIL_PATH    the file (matched by device and inode)
//   ZELVARIX_SHIM_FAIL_OFFSET  the first byte that cannot be read
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using ReadFn = ssize_t (*)(int, void *, size_t);
using DigestUpdateFn = int (*)(void *, const void *, size_t);

pthread_once_t once = PTHREAD_ONCE_INIT;
ReadFn realRead = nullptr;
bool hasTarget = false;
dev_t targetDevice = 0;
ino_t targetInode = 0;
off_t failAt = 0;

void setUp()
{
    realRead = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
    const char *path = getenv("ZELVARIX_SHIM_FAIL_PATH");
    const char *offset = getenv("ZELVARIX_SHIM_FAIL_OFFSET");
    struct stat st;
    if (path && offset && stat(path, &st) == 0) {
        hasTarget = true;
        targetDevice = st.st_dev;
        targetInode = st.st_ino;
        failAt = static_cast<off_t>(atoll(offset));
    }
}

bool isTarget(int fd)
{
    struct stat st;
    return hasTarget && fstat(fd, &st) == 0 && st.st_dev == targetDevice && st.st_ino == targetInode;
}

} // namespace

extern "C" ssize_t read(int fd, void *buf, size_t count)
{
    pthread_once(&once, setUp);
    if (isTarget(fd)) {
        const off_t at = lseek(fd, 0, SEEK_CUR);
        if (at >= failAt) {
            errno = EIO;
            return -1;
        }
        if (static_cast<off_t>(count) > failAt - at)
            count = static_cast<size_t>(failAt - at);
    }
    return realRead(fd, buf, count);
}

extern "C" int EVP_DigestUpdate(void *ctx, const void *data, size_t count)
{
    if (getenv("ZELVARIX_SHIM_FAIL_DIGEST"))
        return 0;
    static const auto real = reinterpret_cast<DigestUpdateFn>(dlsym(RTLD_NEXT, "EVP_DigestUpdate"));
    return real ? real(ctx, data, count) : 0;
}
