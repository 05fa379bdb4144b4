// "MAP": a material's texture image and the shots it was extracted from.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

class CqvmlTextureMap : public CxmlElement
{
public:
    CqvmlTextureMap();
    static const TqvmlAttributeTable<CqvmlTextureMap>& Attributes();

    // A map without shots is still written, since its image attribute is marked Always.
    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetImage(const std::string& image) { m_image = image; }
    const std::string& GetImage() const { return m_image; }
    // Appends with no test for duplicates, so adding shot 4 twice gives a count of 2 and lists it
    // twice.
    void AddSl(int shot) { m_shots.push_back(shot); }
    int GetSlCount() const { return static_cast<int>(m_shots.size()); }
    // Valid positions run from 0 to GetSlCount() - 1; any other is left to xmlCheckedAt to handle.
    int GetSl(int index) const { return xmlCheckedAt(m_shots, index); }

private:
    std::string m_image;
    std::vector<int> m_shots;
};
