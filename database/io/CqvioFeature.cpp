/*
 * Writes a feature's two codes as words and turns words back into codes, through two tables
 * indexed by code.
 */
#include "database/io/CqvioFeature.h"

#include "qvml/xml/CxmlFormatter.h"

#include <array>

namespace {

const std::array<const char*, 6> kItems = {"", "cameras", "models", "materials", "locators", "markers"};
const std::array<const char*, 5> kSettings = {"", "unsupported", "disabled", "enabled", "locked"};

} // namespace

void CqvioFeature::WriteAttributes(CxmlFormatter& formatter) const {
    formatter.WriteAttribute("item", ItemName(m_item));
    // Setting 3 can be left out because it is also the member's default, so a feature read without
    // the attribute ends up with 3 again.
    if (m_setting != 3)
        formatter.WriteAttribute("setting", SettingName(m_setting));
}

std::string CqvioFeature::ItemName(int item) {
    // The range is tested on the signed value, so a negative code never reaches the cast.
    return item >= 1 && item < static_cast<int>(kItems.size()) ? kItems[static_cast<std::size_t>(item)] : "";
}

int CqvioFeature::ParseItem(const std::string& word) {
    for (std::size_t i = 1; i < kItems.size(); ++i)
        if (word == kItems[i])
            return static_cast<int>(i);
    return 0;
}

std::string CqvioFeature::SettingName(int setting) {
    return setting >= 1 && setting < static_cast<int>(kSettings.size())
               ? kSettings[static_cast<std::size_t>(setting)]
               : "";
}

int CqvioFeature::ParseSetting(const std::string& word) {
    // Starting at 0 would match an empty word and return 0; from 1 on, it falls through to 3.
    for (std::size_t i = 1; i < kSettings.size(); ++i)
        if (word == kSettings[i])
            return static_cast<int>(i);
    return 3;
}
