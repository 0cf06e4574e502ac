#include "ProgramOutput.h"

namespace platform {

std::string programOutputToUtf8(std::string_view bytes)
{
    return std::string(bytes);
}

} // namespace platform
