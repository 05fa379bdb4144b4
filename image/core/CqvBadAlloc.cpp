#include "image/core/CqvBadAlloc.h"

const char* CqvBadAlloc::what() const noexcept {
    return "bad allocation";
}
