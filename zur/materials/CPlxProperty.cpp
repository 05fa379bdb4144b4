/*
 * Gives flat access to a tree of surface nodes. Getters search down the child chain and fall back
 * to a fixed answer when the node is absent, so reading does not alter the tree. Setters go
 * through colorNode or mapNode, which insert a missing node: a colour node at the bottom, a map
 * node at the top. The root interface m_node and the finders share m_child, so a change through
 * one is seen by the other at once.
 */
#include "zur/materials/CPlxProperty.h"

#include <cmath>

#include "zur/materials/CChessNode.h"
#include "zur/materials/CColorNode.h"
#include "zur/materials/CMapNode.h"
#include "zur/materials/CTNode.h"

namespace AvZur {

CPlxProperty::CPlxProperty() = default;

// Destroying the top node is enough, since each node destroys what it owns.
CPlxProperty::~CPlxProperty() { DestroyNode(m_child); }

const char* CPlxProperty::getName() { return m_name.c_str(); }

void CPlxProperty::setName(const char* name) { m_name = name ? name : ""; }

bool CPlxProperty::getOptionB() { return m_optionB; }

void CPlxProperty::setOptionB(bool on) { m_optionB = on; }

bool CPlxProperty::getOptionC() { return m_optionC; }

void CPlxProperty::setOptionC(bool on) { m_optionC = on; }

// Can lie outside 0 to 1: the field starts at -1 and storeValues writes without limits.
double CPlxProperty::getValue1() { return m_value1; }

bool CPlxProperty::setValue1(double value)
{
    bool inside = true;
    // Not at least 0 takes in a value that is not a number.
    if (!(value >= 0.0)) {
        value = 0.0;
        inside = false;
    }
    if (value > 1.0) {
        value = 1.0;
        inside = false;
    }
    m_value1 = value;
    return inside;
}

double CPlxProperty::getValue2() { return m_value2; }

bool CPlxProperty::setValue2(double value)
{
    // The comparison is false for a value that is not a number, so that too is stored as 0.
    const bool inside = value >= 0.0;
    m_value2 = inside ? value : 0.0;
    return inside;
}

void CPlxProperty::CRoot::SetChild(CTCENode* child)
{
    // Without this test, setting the present child again would destroy it while m_child still
    // pointed to it.
    if (child == m_property.m_child)
        return;
    CTCENode* former = m_property.m_child;
    // The new child is in place before the old one is destroyed, so m_child does not point to a
    // dying node.
    m_property.m_child = child;
    DestroyNode(former);
}

// The factories leave m_child alone; the finders cannot see a new node until a SetChild links it.
CChessNode* CPlxProperty::CSurface::newChessNode() { return new CChessNode(m_property.node()); }
CMapNode* CPlxProperty::CSurface::newMapNode() { return new CMapNode(m_property.node()); }
CTNode* CPlxProperty::CSurface::newTNode() { return new CTNode(m_property.node()); }
CColorNode* CPlxProperty::CSurface::newColorNode() { return new CColorNode(m_property.node()); }

CPlxSurface* CPlxProperty::getSurface() { return &m_surface; }
CPlxSurface* CPlxProperty::getSurfaceForWriting() { return &m_surface; }

CColorNode* CPlxProperty::findColorNode()
{
    // Follows GetChild only, so a colour node on a second branch is not found.
    for (CTCENode* node = m_child; node; node = node->GetChild())
        if (CColorNode* color = node->AsColor())
            return color;
    return nullptr;
}

CMapNode* CPlxProperty::findMapNode()
{
    for (CTCENode* node = m_child; node; node = node->GetChild()) {
        CMapNode* map = node->AsMap();
        // A map node with the K flag set is passed over and the search goes on below it.
        if (map && !map->getKFlag())
            return map;
    }
    return nullptr;
}

CColorNode* CPlxProperty::colorNode()
{
    if (CColorNode* found = findColorNode())
        return found;
    // Starting at the root covers the empty tree: last stays &m_node and the new node becomes
    // m_child.
    CTCENode* last = &m_node;
    while (CTCENode* next = last->GetChild())
        last = next;
    // The root's SetChild sets no parent, so the constructor must name it. Any deeper node that
    // adopts the colour node replaces this parent with itself.
    CColorNode* color = new CColorNode(&m_node);
    last->SetChild(color);
    return color;
}

CMapNode* CPlxProperty::mapNode()
{
    if (CMapNode* found = findMapNode())
        return found;
    CMapNode* map = new CMapNode(&m_node);
    // The former tree goes under the new map node, not away.
    CTCENode* former = m_child;
    // Written directly because the root's SetChild would destroy the former tree, which is about
    // to move under the map node.
    m_child = nullptr;
    // A tree of t over colour becomes map over t over colour. An empty tree gets a fresh colour
    // node, so that the branch still ends in one.
    map->SetChild(former ? former : new CColorNode(map));
    m_child = map;
    return map;
}

CPlxColor CPlxProperty::getColorA()
{
    CColorNode* color = findColorNode();
    // The fallback equals a new colour node's colour A, so creating the node does not change the
    // answer.
    return color ? color->getColorA() : CPlxColor{{0, 100, 100, 100}};
}

void CPlxProperty::setColorA(const CPlxColor& color) { colorNode()->setColorA(color); }

CPlxColor CPlxProperty::getColorB()
{
    CColorNode* color = findColorNode();
    return color ? color->getColorB() : CPlxColor{};
}

void CPlxProperty::setColorB(const CPlxColor& color) { colorNode()->setColorB(color); }

void CPlxProperty::getValueA(double* value)
{
    if (!value)
        return;
    CColorNode* color = findColorNode();
    *value = color ? color->getValueA() : 6.0;
}

bool CPlxProperty::setValueA(double value) { return colorNode()->setValueA(value); }

CPlxColor CPlxProperty::getColorD()
{
    CColorNode* color = findColorNode();
    return color ? color->getColorD() : CPlxColor{};
}

void CPlxProperty::setColorD(const CPlxColor& color) { colorNode()->setColorD(color); }

CPlxColor CPlxProperty::getColorC()
{
    CColorNode* color = findColorNode();
    return color ? color->getColorC() : CPlxColor{};
}

void CPlxProperty::setColorC(const CPlxColor& color) { colorNode()->setColorC(color); }

const char* CPlxProperty::getMapFile()
{
    CMapNode* map = findMapNode();
    // The pointer belongs to the map node's string and ends with the next file change or the
    // node's destruction.
    return map ? map->getFile() : "";
}

void CPlxProperty::setMapFile(const char* file) { mapNode()->setFile(file); }

int CPlxProperty::getMapping()
{
    CMapNode* map = findMapNode();
    if (!map)
        return -1;
    const int mode = map->getMode();
    // Numbers 0 and 1 are used for mode 1 without and with the P flag, so mode 0 is reported as 6.
    if (mode == 0)
        return 6;
    if (mode == 1)
        return map->getPFlag() ? 1 : 0;
    return mode >= 2 && mode <= 5 ? mode : -1;
}

void CPlxProperty::setMapping(int mapping)
{
    // Tested before mapNode, so a rejected number does not create a node.
    if (mapping < 0 || mapping > 6)
        return;
    CMapNode* map = mapNode();
    if (mapping <= 1) {
        map->setMode(1);
        map->setPFlag(mapping == 1);
    } else {
        // Mapping 4 sets mode 4 and mapping 6 sets mode 0; the P flag keeps its former state.
        map->setMode(mapping == 6 ? 0 : mapping);
    }
}

bool CPlxProperty::getMapFrame(Vector3D* origin, Vector3D* axisU, Vector3D* axisV)
{
    CMapNode* map = findMapNode();
    // The outputs stay untouched here, unlike in getMapXYFlags, which writes false without a map
    // node.
    if (!map)
        return false;
    if (origin)
        *origin = map->getOrigin();
    if (axisU)
        *axisU = map->getAxisU();
    if (axisV)
        *axisV = map->getAxisV();
    return true;
}

void CPlxProperty::setMapFrame(const Vector3D& origin, const Vector3D& u, const Vector3D& v)
{
    // For u (2,0,0) and v (0,3,0) this gives (0,0,6), scaled below to (0,0,1); u and v themselves
    // are stored unscaled.
    Vector3D w{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
    // Parallel or zero axes give length 0; skipping the division avoids invalid numbers, and the
    // node keeps its former axis W.
    if (length != 0.0)
        w = Vector3D{w.x / length, w.y / length, w.z / length};
    CMapNode* map = mapNode();
    map->setOrigin(origin);
    map->setAxisU(u);
    map->setAxisV(v);
    if (length != 0.0)
        map->setAxisW(w);
}

bool CPlxProperty::getMapColor(CPlxColor* color)
{
    CMapNode* map = findMapNode();
    if (!map)
        return false;
    if (color)
        *color = map->getColor23c();
    return true;
}

void CPlxProperty::setMapColor(const CPlxColor& color) { mapNode()->setColor23c(color); }

bool CPlxProperty::getMapXYFlags(bool* x, bool* y)
{
    CMapNode* map = findMapNode();
    if (x)
        *x = map ? map->getXFlag() : false;
    if (y)
        *y = map ? map->getYFlag() : false;
    return map != nullptr;
}

void CPlxProperty::setMapXYFlags(bool x, bool y)
{
    CMapNode* map = mapNode();
    map->setXFlag(x);
    map->setYFlag(y);
}

bool CPlxProperty::getMapNFlags(bool* n, bool* flag17)
{
    CMapNode* map = findMapNode();
    if (n)
        *n = map ? map->getNFlag() : false;
    if (flag17)
        *flag17 = map ? map->getFlag17() : false;
    return map != nullptr;
}

void CPlxProperty::setMapNFlags(bool n, bool flag17)
{
    CMapNode* map = mapNode();
    map->setNFlag(n);
    map->setFlag17(flag17);
}

bool CPlxProperty::getMapFactors(double* factorV, double* factorU)
{
    CMapNode* map = findMapNode();
    // V comes before U here and in setMapFactors; both are doubles, so the compiler will not
    // notice a swap.
    if (factorV)
        *factorV = map ? map->getFactorV() : 1.0;
    if (factorU)
        *factorU = map ? map->getFactorU() : 1.0;
    return map != nullptr;
}

void CPlxProperty::setMapFactors(double factorV, double factorU)
{
    CMapNode* map = mapNode();
    map->setFactorV(factorV);
    map->setFactorU(factorU);
}

} // namespace AvZur
