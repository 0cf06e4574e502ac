#include "SystemDigest.h"

namespace platform {

// Linux offers no digest service of its own that is faster than OpenSSL,
// which the application links directly.
struct SystemDigest::State
{
};

std::unique_ptr<SystemDigest> SystemDigest::create(DigestKind)
{
    return nullptr;
}

SystemDigest::SystemDigest(std::unique_ptr<State> s) : state(std::move(s)) {}

SystemDigest::~SystemDigest() = default;

bool SystemDigest::add(const void *, std::size_t)
{
    return false;
}

std::vector<std::uint8_t> SystemDigest::finish()
{
    return {};
}

} // namespace platform
