// "IFRM": the markers and contour masks of one frame or cube face of an image plane.
#pragma once

#include "qvml/shots/CqvmlContourMask.h"
#include "qvml/shots/CqvmlMarker.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <vector>

// Holds three integer attributes of one frame and typed lists of the markers and contour masks
// added to it. Children are added through AddMarker and AddContourMask and read back by index
// through xmlCheckedAt, in the range 0 to the count minus one.
class CqvmlImageFrame : public CxmlElement
{
public:
    CqvmlImageFrame();
    static const TqvmlAttributeTable<CqvmlImageFrame>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetT(int t) { m_t = t; }
    int GetT() const { return m_t; }
    void SetF(int f) { m_f = f; }
    int GetF() const { return m_f; }
    void SetRl(int rl) { m_rl = rl; }
    int GetRl() const { return m_rl; }

    CqvmlMarker* AddMarker();
    int GetMarkerCount() const { return static_cast<int>(m_markers.size()); }
    CqvmlMarker* GetMarker(int index) { return xmlCheckedAt(m_markers, index); }
    const CqvmlMarker* GetMarker(int index) const { return xmlCheckedAt(m_markers, index); }

    CqvmlContourMask* AddContourMask();
    int GetContourMaskCount() const { return static_cast<int>(m_contourMasks.size()); }
    CqvmlContourMask* GetContourMask(int index) { return xmlCheckedAt(m_contourMasks, index); }
    const CqvmlContourMask* GetContourMask(int index) const { return xmlCheckedAt(m_contourMasks, index); }

private:
    int m_t = 0;
    // Starts at 1 because words are numbered from 1: the first word of attribute f, na, is its
    // default.
    int m_f = 1;
    int m_rl = 0;
    // Both lists hold plain pointers and the class declares no destructor, so destroying them
    // frees no element.
    std::vector<CqvmlMarker*> m_markers;
    std::vector<CqvmlContourMask*> m_contourMasks;
};
