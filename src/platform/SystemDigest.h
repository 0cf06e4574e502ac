#pragma once

// Message digests that the operating system itself provides. Plain C++17, no
// Qt. On Windows they come from the system's cryptography library, which uses
// the processor's SHA instructions, so the application ships no OpenSSL; on
// Linux the application uses OpenSSL and none is offered here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

enum class DigestKind { Md5, Sha1, Sha256, Sha384, Sha512, Sha3_256, Sha3_512 };

class SystemDigest
{
public:
    // Null when this system does not offer `kind`.
    [[nodiscard]] static std::unique_ptr<SystemDigest> create(DigestKind kind);

    ~SystemDigest();
    SystemDigest(const SystemDigest &) = delete;
    SystemDigest &operator=(const SystemDigest &) = delete;

    // False once any call has failed; the digest is then never produced.
    bool add(const void *data, std::size_t length);
    // The raw digest, or empty when the system failed at any step.
    [[nodiscard]] std::vector<std::uint8_t> finish();

    struct State;

private:
    explicit SystemDigest(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

} // namespace platform
