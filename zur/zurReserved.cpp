#include "zur/zurReserved.h"

#include <cstdio>
#include <cstdlib>

namespace AvZur {

void ObsoleteLibrary()
{
    std::fputs("Please update ZUR Library and relaunch the application.\nZUR Library is obsolete\n", stderr);
    std::fflush(stderr);
    // Not 0: the caller must not take this end for a finished run.
    std::_Exit(EXIT_FAILURE);
}

} // namespace AvZur
