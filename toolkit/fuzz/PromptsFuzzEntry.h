// The entry shared by the remembered-prompts fuzz target and the test suite,
// which replays the seed corpus through it.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a remembered-answers file, writes the answers back and
// reads them again. False when the second reading differs from the first or
// the written text is not in the file's own form.
bool tkFuzzPromptAnswers(const std::uint8_t* data, std::size_t size);
