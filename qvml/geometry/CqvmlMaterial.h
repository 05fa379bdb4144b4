// "MTL": a material with id, name, opacity and one surface: the first colour or
// texture map it receives.
#pragma once

#include "qvml/geometry/CqvmlColor.h"
#include "qvml/geometry/CqvmlTextureMap.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

class CqvmlMaterial : public CxmlElement
{
public:
    CqvmlMaterial();
    static const TqvmlAttributeTable<CqvmlMaterial>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    // The material's name ("n"); the tag stays reachable through CxmlElement.
    void SetName(const std::string& name) { m_materialName = name; }
    const std::string& GetName() const { return m_materialName; }
    void SetAlpha(double alpha) { m_alpha = alpha; }
    double GetAlpha() const { return m_alpha; }

    CqvmlColor* AddColor();
    CqvmlTextureMap* AddTextureMap();
    CqvmlColor* GetColor() { return m_color; }
    const CqvmlColor* GetColor() const { return m_color; }
    CqvmlTextureMap* GetTextureMap() { return m_textureMap; }
    const CqvmlTextureMap* GetTextureMap() const { return m_textureMap; }
    // 0: a colour, 1: a texture map, 2: neither.
    int GetKind() const { return m_color ? 0 : m_textureMap ? 1 : 2; }

private:
    int m_id = 0;
    std::string m_materialName;
    double m_alpha = 1;
    CqvmlColor* m_color = nullptr;
    CqvmlTextureMap* m_textureMap = nullptr;
};
