#include "zur/zurReserved.h"

#include <cstdio>
#include <cstdlib>

namespace AvZur {

void ObsoleteLibrary()
{
    std::fputs("ZUR Library is obsolete\nPlease update ZUR Library and relaunch the application.\n", stderr);
    std::fflush(stderr);
    // Not 0: the caller must not take this end for a finished run.
    std::_Exit(EXIT_FAILURE);
}

} // namespace AvZur
