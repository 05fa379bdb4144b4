// "CFRM": one camera: field of view, distortion, pixel ratio, principal point,
// calibrated flag, and its position ("T") and rotation ("R") as children.
// GetName and SetName are the camera's name ("n").
#pragma once

#include "qvml/geometry/CqvmlRotation.h"
#include "qvml/geometry/CqvmlTranslation.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

// By its row in CqvmlTagTable, a CFRM can sit under the project, a shot, a mosaic or the
// preferences, so code here must not assume one kind of parent.
class CqvmlCameraFrame : public CxmlElement
{
public:
    CqvmlCameraFrame();
    static const TqvmlAttributeTable<CqvmlCameraFrame>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_cameraName = name; }
    const std::string& GetName() const { return m_cameraName; }
    void SetT(int t) { m_t = t; }
    int GetT() const { return m_t; }
    void SetCf(bool cf) { m_cf = cf; }
    bool GetCf() const { return m_cf; }
    void SetFovx(double fovx) { m_fovx = fovx; }
    double GetFovx() const { return m_fovx; }
    void SetRd(double rd) { m_rd = rd; }
    double GetRd() const { return m_rd; }
    void SetHd(double hd) { m_hd = hd; }
    double GetHd() const { return m_hd; }
    void SetPr(double pr) { m_pr = pr; }
    double GetPr() const { return m_pr; }
    void SetPpx(double ppx) { m_ppx = ppx; }
    double GetPpx() const { return m_ppx; }
    void SetPpy(double ppy) { m_ppy = ppy; }
    double GetPpy() const { return m_ppy; }

    CqvmlTranslation* AddTranslation();
    // Null until the first AddTranslation, so callers have to allow for a camera without a
    // position.
    CqvmlTranslation* GetTranslation() { return m_translation; }
    const CqvmlTranslation* GetTranslation() const { return m_translation; }

    CqvmlRotation* AddRotation();
    // Null until the first AddRotation, whether or not there is a translation: either can be
    // present alone.
    CqvmlRotation* GetRotation() { return m_rotation; }
    const CqvmlRotation* GetRotation() const { return m_rotation; }

private:
    std::string m_cameraName;
    int m_t = 0;
    bool m_cf = false;
    double m_fovx = 0;
    double m_rd = 0;
    // The default is -1, so a stored 0 differs from it and counts as a set value.
    double m_hd = -1;
    double m_pr = 1;
    // Has to equal the 0.5 in the attribute table, which the constructor applies after this
    // initialiser has run. The same holds for the other members that have a default in the table.
    double m_ppx = 0.5;
    double m_ppy = 0.5;
    CqvmlTranslation* m_translation = nullptr;
    CqvmlRotation* m_rotation = nullptr;
};
