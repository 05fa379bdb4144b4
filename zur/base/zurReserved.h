// The three reserved operations that end every interface a client can reach.
// A client built for a later library that calls an operation this one lacks
// lands in one of them; there is nothing sound to return, so the process ends.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace AvZur {

// Tells the user that the library is too old and ends the process with a
// failure code (not 0: the caller must not take this end for a finished
// run). Inline, so that a client's copy of an operation needs nothing the
// library does not export.
[[noreturn]] inline void ObsoleteLibrary()
{
    std::fputs("ZUR Library is obsolete\nPlease update ZUR Library and relaunch the application.\n", stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace AvZur

#define AVZUR_RESERVED_SLOTS                                                                                 \
    virtual void reserved1() { ::AvZur::ObsoleteLibrary(); }                                                 \
    virtual void reserved2() { ::AvZur::ObsoleteLibrary(); }                                                 \
    virtual void reserved3() { ::AvZur::ObsoleteLibrary(); }
