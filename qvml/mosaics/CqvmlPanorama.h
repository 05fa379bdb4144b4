// "PAN": the output settings of a panorama. Its sizes and path are data only:
// whoever renders or writes the output checks them.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

// Holds the settings of a "PAN" element as plain numbers, flags and one path. Attributes() lists
// which member belongs to which attribute, and the constructor and WriteAttributes both work from
// that list. Word-valued settings are stored as the numbers of the word lists in the source file,
// so SetPf(4) stands for "vrml". The setters store what they get without a range check.
class CqvmlPanorama : public CxmlElement
{
public:
    CqvmlPanorama();
    static const TqvmlAttributeTable<CqvmlPanorama>& Attributes();

    // A panorama whose settings all equal their defaults still gets its element in the file.
    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetPf(int pf) { m_pf = pf; }
    int GetPf() const { return m_pf; }
    void SetIf(int value) { m_if = value; }
    int GetIf() const { return m_if; }
    void SetSf(int sf) { m_sf = sf; }
    int GetSf() const { return m_sf; }
    void SetRm(int rm) { m_rm = rm; }
    int GetRm() const { return m_rm; }
    void SetInt(int value) { m_int = value; }
    int GetInt() const { return m_int; }
    void SetPath(const std::string& path) { m_path = path; }
    const std::string& GetPath() const { return m_path; }
    void SetFx(bool fx) { m_fx = fx; }
    bool GetFx() const { return m_fx; }
    void SetVw(int vw) { m_vw = vw; }
    int GetVw() const { return m_vw; }
    void SetVh(int vh) { m_vh = vh; }
    int GetVh() const { return m_vh; }
    void SetCx(int cx) { m_cx = cx; }
    int GetCx() const { return m_cx; }
    void SetW(int w) { m_w = w; }
    int GetW() const { return m_w; }
    void SetH(int h) { m_h = h; }
    int GetH() const { return m_h; }
    void SetBr(bool br) { m_br = br; }
    bool GetBr() const { return m_br; }
    void SetAc(bool ac) { m_ac = ac; }
    bool GetAc() const { return m_ac; }
    void SetCam(bool cam) { m_cam = cam; }
    bool GetCam() const { return m_cam; }

private:
    // These initial values match the defaults of the attribute table; for example 9 is "pln" and
    // m_if 1 is "jpg". Keep both in step.
    int m_pf = 9;
    int m_if = 1;
    int m_sf = 1;
    int m_rm = 2;
    int m_int = 2;
    std::string m_path;
    bool m_fx = true;
    int m_vw = 0;
    int m_vh = 0;
    int m_cx = 2;
    int m_w = 0;
    int m_h = 0;
    bool m_br = false;
    bool m_ac = false;
    bool m_cam = false;
};
