// The value elements of a PREFS element, one writer and one reader per kind.
// A reader takes the last element of its kind whose key matches byte for byte;
// elements of other kinds never match.
#pragma once

#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"

#include <cstdint>
#include <string>
#include <vector>

class CqvmlPreferences;
class CqtCodecSettings;

// Each adds one element at the end; false, and nothing added, when it cannot be made.
bool writeColorValue(CqvmlPreferences& prefs, const std::string& key, const CqvColor& value);
bool writeIntegerValue(CqvmlPreferences& prefs, const std::string& key, int value);
bool writeBooleanValue(CqvmlPreferences& prefs, const std::string& key, bool value);
bool writeRealValue(CqvmlPreferences& prefs, const std::string& key, double value);
bool writeStringValue(CqvmlPreferences& prefs, const std::string& key, const CqvString& value);
bool writeBinaryValue(CqvmlPreferences& prefs, const std::string& key, const unsigned char* data, int count);
bool writeCodecSettings(CqvmlPreferences& prefs, const std::string& key, const CqtCodecSettings& settings);

// Each answers true and stores the value when an element of its kind has the key.
bool readColorValue(const CqvmlPreferences& prefs, const std::string& key, CqvColor& value);
bool readIntegerValue(const CqvmlPreferences& prefs, const std::string& key, int& value);
bool readIntegerValue(const CqvmlPreferences& prefs, const std::string& key, std::uint32_t& value);
bool readBooleanValue(const CqvmlPreferences& prefs, const std::string& key, bool& value);
bool readRealValue(const CqvmlPreferences& prefs, const std::string& key, double& value);
bool readStringValue(const CqvmlPreferences& prefs, const std::string& key, CqvString& value);
// The bytes the element really holds, at most its declared count; emptied first.
bool readBinaryValue(const CqvmlPreferences& prefs, const std::string& key,
                     std::vector<unsigned char>& bytes);
