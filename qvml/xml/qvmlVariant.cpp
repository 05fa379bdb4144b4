/*
 * Keeps one process-wide variant, Standard until set; relaxed atomic access orders no other data
 * between threads.
 */
#include "qvml/xml/qvmlVariant.h"

#include <atomic>

namespace {

std::atomic<EqvmlVariant> g_variant{EqvmlVariant::Standard};

} // namespace

void qvmlSetVariant(EqvmlVariant variant)
{
    g_variant.store(variant, std::memory_order_relaxed);
}

EqvmlVariant qvmlGetVariant()
{
    return g_variant.load(std::memory_order_relaxed);
}
