// A property (what a scene calls a material): its name, URL, options and
// two values, and the root of its surface tree. Most of its operations find,
// or make on demand, the colour node or the map node of the tree.
#pragma once

#include <string>

#include "zur/base/CPlxColor.h"
#include "zur/base/CPlxObjectList.h"
#include "zur/materials/CPlxSurface.h"
#include "zur/materials/CTCENode.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxProperty {
public:
    CPlxProperty();
    ~CPlxProperty();
    CPlxProperty(const CPlxProperty&) = delete;
    CPlxProperty& operator=(const CPlxProperty&) = delete;

    virtual const char* getName();
    virtual void setName(const char* name);
    virtual bool getOptionB();
    virtual void setOptionB(bool on);
    virtual bool getOptionC();
    virtual void setOptionC(bool on);
    virtual double getValue1();
    // Kept within 0 to 1; true when the value was inside.
    virtual bool setValue1(double value);
    virtual double getValue2();
    // 0 when negative; true when it was not.
    virtual bool setValue2(double value);
    virtual CPlxColor getColorA();
    virtual void setColorA(const CPlxColor& color);
    virtual CPlxColor getColorB();
    virtual void setColorB(const CPlxColor& color);
    virtual void getValueA(double* value);
    virtual bool setValueA(double value);
    virtual CPlxColor getColorD();
    virtual void setColorD(const CPlxColor& color);
    virtual CPlxColor getColorC();
    virtual void setColorC(const CPlxColor& color);
    virtual const char* getMapFile();
    virtual void setMapFile(const char* file);
    // The map node's mode and P flag as one number: 0 to 6, -1 without a map node.
    virtual int getMapping();
    virtual void setMapping(int mapping);
    virtual bool getMapFrame(Vector3D* origin, Vector3D* axisU, Vector3D* axisV);
    // Sets origin and axes; axis w becomes their normalised cross product
    // when that has a length.
    virtual void setMapFrame(const Vector3D& origin, const Vector3D& axisU, const Vector3D& axisV);
    virtual bool getMapColor(CPlxColor* color);
    virtual void setMapColor(const CPlxColor& color);
    virtual bool getMapXYFlags(bool* x, bool* y);
    virtual void setMapXYFlags(bool x, bool y);
    virtual bool getMapNFlags(bool* n, bool* flag17);
    virtual void setMapNFlags(bool n, bool flag17);
    virtual bool getMapFactors(double* factorV, double* factorU);
    virtual void setMapFactors(double factorV, double factorU);
    virtual CPlxSurface* getSurface();
    virtual CPlxSurface* getSurfaceForWriting();
    AVZUR_RESERVED_SLOTS

    // Carried through the database only.
    bool getOptionA() const { return m_optionA; }
    void setOptionA(bool on) { m_optionA = on; }
    const char* getURL() const { return m_url.c_str(); }
    void setURL(const char* url) { m_url = url ? url : ""; }
    // The two values as a database holds them, without the setters' limits.
    void storeValues(double value1, double value2)
    {
        m_value1 = value1;
        m_value2 = value2;
    }
    // The root of the surface tree.
    CTCENode* node() { return &m_node; }
    CTCENode* child() { return m_child; }

    // The first colour node below the root; null when there is none.
    CColorNode* findColorNode();
    // The first map node below the root whose K flag is clear.
    CMapNode* findMapNode();
    CColorNode* colorNode();
    CMapNode* mapNode();

private:
    class CSurface final : public CPlxSurface {
    public:
        explicit CSurface(CPlxProperty& property) : m_property(property) {}
        const char* getURL() override { return m_property.getURL(); }
        void setURL(const char* url) override { m_property.setURL(url); }
        CTCENode* getNode() override { return m_property.node(); }
        CTCENode* getNodeForWriting() override { return m_property.node(); }
        CChessNode* newChessNode() override;
        CMapNode* newMapNode() override;
        CTNode* newTNode() override;
        CColorNode* newColorNode() override;

    private:
        CPlxProperty& m_property;
    };

    class CRoot final : public CTCENode {
    public:
        explicit CRoot(CPlxProperty& property) : m_property(property) {}
        int GetKind() override { return eNodeRoot; }
        CPlxProperty* AsRoot() override { return &m_property; }
        CTCENode* GetParent() override { return nullptr; }
        void SetParent(CTCENode*) override {}
        CTCENode* GetChild() override { return m_property.m_child; }
        // Takes the node without telling it its parent.
        void SetChild(CTCENode* child) override;
        void Destroy() override { PlxDeleteElement(&m_property); }
        virtual void Unused(void*) {}
        AVZUR_RESERVED_SLOTS

    private:
        CPlxProperty& m_property;
    };

    std::string m_name = "Material #0";
    std::string m_url;
    bool m_optionA = true;
    bool m_optionB = true;
    bool m_optionC = true;
    double m_value1 = -1.0;
    double m_value2 = 1.0;
    CTCENode* m_child = nullptr;
    CSurface m_surface{*this};
    CRoot m_node{*this};
};

} // namespace AvZur
