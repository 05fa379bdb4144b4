// A private folder for the files the converter fuzz entries write, made once
// per process under the temporary folder, and a writer of whole files into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The folder with its trailing "/"; empty when it could not be made.
const std::string& fuzzScratchFolder();
// Writes the bytes as the file name in the folder; false when it could not.
bool fuzzWriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);
