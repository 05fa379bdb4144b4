// "MPLN": the mask image sequence of a shot and the channel that carries the mask.
// Left out on writing when it holds nothing but defaults.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

class CqvmlMaskPlane : public CxmlElement
{
public:
    CqvmlMaskPlane();
    static const TqvmlAttributeTable<CqvmlMaskPlane>& Attributes();

    bool IsSkippedOnWrite() const override;
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetImage(const std::string& image) { m_image = image; }
    const std::string& GetImage() const { return m_image; }
    void SetB(int b) { m_b = b; }
    int GetB() const { return m_b; }
    void SetE(int e) { m_e = e; }
    int GetE() const { return m_e; }
    void SetS(int s) { m_s = s; }
    int GetS() const { return m_s; }
    void SetIm(int im) { m_im = im; }
    int GetIm() const { return m_im; }
    void SetV(bool v) { m_v = v; }
    bool GetV() const { return m_v; }
    void SetC(int c) { m_c = c; }
    int GetC() const { return m_c; }

private:
    std::string m_image;
    int m_b = 0;
    int m_e = 0;
    int m_s = 1;
    int m_im = 1;
    bool m_v = false;
    int m_c = 2;
};
