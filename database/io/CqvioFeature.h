// "feature": a kind of document content an exporter takes, and how the export
// dialog offers it.
#pragma once

#include "qvml/xml/CxmlElement.h"

#include <string>

class CqvioFeature : public CxmlElement {
public:
    CqvioFeature() : CxmlElement("feature") {}

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    // Item codes: 1 cameras, 2 models, 3 materials, 4 locators, 5 markers.
    void SetItem(int item) { m_item = item; }
    int GetItem() const { return m_item; }
    // Setting codes: 1 unsupported, 2 disabled, 3 enabled, 4 locked.
    void SetSetting(int setting) { m_setting = setting; }
    int GetSetting() const { return m_setting; }

    // The word of a code outside the tables is empty; an unknown word gives
    // item 0 and setting 3.
    static std::string ItemName(int item);
    static int ParseItem(const std::string& word);
    static std::string SettingName(int setting);
    static int ParseSetting(const std::string& word);

private:
    int m_item = 0;
    int m_setting = 3;
};
