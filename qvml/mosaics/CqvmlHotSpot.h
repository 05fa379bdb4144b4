// "HS": a link on a panorama: its outline, its address and, for a QuickTime movie,
// the first view of the linked movie.
#pragma once

#include "qvml/shots/CqvmlContourMask.h"
#include "qvml/mosaics/CqvmlURLAddress.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

// A set of plain values plus two optional children. The setters store what they are given without
// a check, so keeping values in range is up to the caller.
class CqvmlHotSpot : public CxmlElement
{
public:
    CqvmlHotSpot();
    static const TqvmlAttributeTable<CqvmlHotSpot>& Attributes();

    // A hot spot with all its values at their defaults is still written, as an element without
    // those attributes.
    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetD(const std::string& d) { m_d = d; }
    const std::string& GetD() const { return m_d; }
    // Expects one of the numbers 1 to 5 listed in kTargets, such as 2 for "new"; other numbers are
    // stored as they are but have no word there.
    void SetTg(int tg) { m_tg = tg; }
    int GetTg() const { return m_tg; }
    void SetTn(const std::string& tn) { m_tn = tn; }
    const std::string& GetTn() const { return m_tn; }
    void SetQt(bool qt) { m_qt = qt; }
    bool GetQt() const { return m_qt; }
    void SetC(bool c) { m_c = c; }
    bool GetC() const { return m_c; }
    void SetP(double p) { m_p = p; }
    double GetP() const { return m_p; }
    void SetT(double t) { m_t = t; }
    double GetT() const { return m_t; }
    void SetF(double f) { m_f = f; }
    double GetF() const { return m_f; }

    CqvmlContourMask* AddContourMask();
    // Null until AddContourMask has been called, so test it before use.
    CqvmlContourMask* GetContourMask() { return m_contourMask; }
    const CqvmlContourMask* GetContourMask() const { return m_contourMask; }

    CqvmlURLAddress* AddURLAddress();
    CqvmlURLAddress* GetURLAddress() { return m_uRLAddress; }
    const CqvmlURLAddress* GetURLAddress() const { return m_uRLAddress; }

private:
    std::string m_d;
    // Must stay equal to the default in the table's tg row, which the constructor applies.
    int m_tg = 1;
    std::string m_tn;
    bool m_qt = false;
    bool m_c = false;
    // For these three, 0 is also the default that leaves the attribute out, so a value set to 0
    // cannot be told from one that was not set.
    double m_p = 0;
    double m_t = 0;
    double m_f = 0;
    // Set by the first matching Add call and not deleted by this class.
    CqvmlContourMask* m_contourMask = nullptr;
    CqvmlURLAddress* m_uRLAddress = nullptr;
};
