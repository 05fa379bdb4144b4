/*
 * Prints an object as header, body and footer, with the class name and body supplied by virtual
 * calls, so a derived class usually overrides only those two. Nested objects pass NextIndent down,
 * and the cap keeps deep graphs from drifting ever further right.
 */
#include "calibration/graph/nodes/CqvPrintable.h"

#include <cstdint>

namespace {
constexpr int kMaxIndent = 40;
}

void CqvSelfPrintable::PrintBody(std::ostream&, int) const {}

void CqvPrintable::PrintBody(std::ostream&, int) const {}

void CqvPrintable::Print(std::ostream& out, int indentation) const {
    PrintHeader(out, indentation);
    PrintBody(out, NextIndent(indentation));
    PrintFooter(out, indentation);
}

void CqvPrintable::PrintHeader(std::ostream& out, int indentation) const {
    // The address goes through a signed type, so one with its top bit set prints as a negative
    // decimal number.
    const auto address = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(this));
    WriteIndent(out, indentation) << GetClassName() << " (" << static_cast<long long>(address) << ")"
                                  << std::endl;
}

void CqvPrintable::PrintFooter(std::ostream& out, int indentation) const {
    WriteIndent(out, indentation) << std::endl;
}

std::ostream& operator<<(std::ostream& out, const CqvPrintable& printable) {
    printable.Print(out, 0);
    return out;
}

std::ostream& WriteIndent(std::ostream& out, int indentation) {
    if (indentation > kMaxIndent)
        indentation = kMaxIndent;
    // A negative indentation writes nothing.
    for (int i = 0; i < indentation; ++i)
        out.put(' ');
    return out;
}

int NextIndent(int indentation) {
    // 10 gives 12, while 39 and 40 both give 40.
    return indentation + 2 > kMaxIndent ? kMaxIndent : indentation + 2;
}
