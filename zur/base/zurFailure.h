// The library's failure without a message of its own: callers that report a
// failure's text show "Unknown exception" for it.
#pragma once

#include <exception>

namespace AvZur {

class CPlxUnknownFailure : public std::exception {
public:
    const char* what() const noexcept override { return "Unknown exception"; }
};

[[noreturn]] inline void ThrowUnknownFailure() { throw CPlxUnknownFailure(); }

} // namespace AvZur
