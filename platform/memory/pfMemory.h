// Memory status of the machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pf {

// Physical memory in bytes, lowered to the control group's limit when one is set.
std::uint64_t GetTotalPhysicalMemory();

// Asks that a large block, not yet written, be backed by large pages where
// the system offers them: its first writes then fault once per large page
// rather than once per page. Only a hint; the block is the same either way.
void AdviseLargePages(void* block, std::size_t bytes);

} // namespace pf
