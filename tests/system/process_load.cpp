// A process that loads the computer in one way, for the process lists' tests:
//   process_load spin NAME      keeps one core busy
//   process_load hold MIB NAME  holds MIB mebibytes, every page of them touched
// It gives itself NAME (what /proc/<pid>/stat shows), prints "ready" once
// loading, and runs until it is killed.
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    const bool spin = argc == 3 && std::strcmp(argv[1], "spin") == 0;
    const bool hold = argc == 4 && std::strcmp(argv[1], "hold") == 0;
    if (!spin && !hold) {
        std::fprintf(stderr, "usage: process_load spin NAME | hold MIB NAME\n");
        return 2;
    }
    prctl(PR_SET_NAME, argv[argc - 1], 0, 0, 0);
    std::vector<char> held;
    if (hold) {
        held.resize(std::strtoul(argv[2], nullptr, 10) << 20);
        const long page = sysconf(_SC_PAGESIZE);
        for (std::size_t i = 0; i < held.size(); i += static_cast<std::size_t>(page))
            held[i] = 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    volatile unsigned long turns = 0;
    for (;;) {
        if (spin)
            turns = turns + 1;
        else
            pause();
    }
}
