// The three reserved operations that end every interface a client can reach.
// A client built for a later library that calls an operation this one lacks
// lands in one of them; there is nothing sound to return, so the process ends.
#pragma once

namespace AvZur {

// Tells the user that the library is too old and ends the process with a
// failure code.
[[noreturn]] void ObsoleteLibrary();

} // namespace AvZur

#define AVZUR_RESERVED_SLOTS                                                                                 \
    virtual void reserved1() { ::AvZur::ObsoleteLibrary(); }                                                 \
    virtual void reserved2() { ::AvZur::ObsoleteLibrary(); }                                                 \
    virtual void reserved3() { ::AvZur::ObsoleteLibrary(); }
