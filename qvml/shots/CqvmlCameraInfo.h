// "CINF": one camera device: image size, film back, field of view, distortion and
// principal point, each of the last four with its state. GetName and SetName are
// the device's name ("n").
#pragma once

#include "qvml/shots/CqvmlCameraConstraint.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

// A value and its state are independent: SetFovx leaves m_fovs as it was, so a caller that means
// to change both has to make two calls. The setters check neither ranges nor state numbers.
class CqvmlCameraInfo : public CxmlElement
{
public:
    CqvmlCameraInfo();
    static const TqvmlAttributeTable<CqvmlCameraInfo>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetName(const std::string& name) { m_deviceName = name; }
    const std::string& GetName() const { return m_deviceName; }
    void SetSw(int sw) { m_sw = sw; }
    int GetSw() const { return m_sw; }
    void SetSh(int sh) { m_sh = sh; }
    int GetSh() const { return m_sh; }
    void SetFbs(int fbs) { m_fbs = fbs; }
    int GetFbs() const { return m_fbs; }
    void SetFbw(double fbw) { m_fbw = fbw; }
    double GetFbw() const { return m_fbw; }
    void SetFbh(double fbh) { m_fbh = fbh; }
    double GetFbh() const { return m_fbh; }
    void SetFovs(int fovs) { m_fovs = fovs; }
    int GetFovs() const { return m_fovs; }
    void SetFovx(double fovx) { m_fovx = fovx; }
    double GetFovx() const { return m_fovx; }
    void SetDs(int ds) { m_ds = ds; }
    int GetDs() const { return m_ds; }
    void SetRd(double rd) { m_rd = rd; }
    double GetRd() const { return m_rd; }
    void SetHd(double hd) { m_hd = hd; }
    double GetHd() const { return m_hd; }
    void SetPps(int pps) { m_pps = pps; }
    int GetPps() const { return m_pps; }
    void SetPpx(double ppx) { m_ppx = ppx; }
    double GetPpx() const { return m_ppx; }
    void SetPpy(double ppy) { m_ppy = ppy; }
    double GetPpy() const { return m_ppy; }
    void SetA(double a) { m_a = a; }
    double GetA() const { return m_a; }

    CqvmlCameraConstraint* AddCameraConstraint();
    // Narrowed to int to match the index type of GetCameraConstraint.
    int GetCameraConstraintCount() const { return static_cast<int>(m_cameraConstraints.size()); }
    // Indexes run from 0 to GetCameraConstraintCount() - 1.
    CqvmlCameraConstraint* GetCameraConstraint(int index) { return xmlCheckedAt(m_cameraConstraints, index); }
    const CqvmlCameraConstraint* GetCameraConstraint(int index) const { return xmlCheckedAt(m_cameraConstraints, index); }

private:
    int m_id = 0;
    std::string m_deviceName;
    // Width and height are both 0 until they are set, so code that divides by either has to check
    // first.
    int m_sw = 0;
    int m_sh = 0;
    int m_fbs = 1;
    // 32 by 24 gives a 4:3 film back. Both numbers are repeated in the attribute table and have to
    // be changed there too.
    double m_fbw = 32;
    double m_fbh = 24;
    // Starts at 2, the word c, unlike the other three states, which start at 1, the word k.
    int m_fovs = 2;
    double m_fovx = 50;
    int m_ds = 1;
    double m_rd = 0;
    // Starts at -1 while m_rd starts at 0, so the two have no common reset value.
    double m_hd = -1;
    int m_pps = 1;
    double m_ppx = 0.5;
    double m_ppy = 0.5;
    double m_a = 1;
    // Plain pointers to the children in the order they were added; this class does not delete
    // them.
    std::vector<CqvmlCameraConstraint*> m_cameraConstraints;
};
