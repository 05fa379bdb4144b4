// "M": the place of one locator in one frame, with its residual and at most one
// tracking child: the first tracking pattern or tracking area it receives.
#pragma once

#include "qvml/shots/CqvmlTrackingArea.h"
#include "qvml/shots/CqvmlTrackingPattern.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

// Holds the position of a marker, its other attributes and one optional tracking child. The two
// tracking pointers are never both set, because AddTrackingPattern and AddTrackingArea record a
// child just when GetTrackingKind gives 2. Callers should branch on that kind before using either
// pointer, since at least one of the two is null.
class CqvmlMarker : public CxmlElement
{
public:
    CqvmlMarker();
    static const TqvmlAttributeTable<CqvmlMarker>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetK(int k) { m_k = k; }
    int GetK() const { return m_k; }
    void SetX(double x) { m_x = x; }
    double GetX() const { return m_x; }
    void SetY(double y) { m_y = y; }
    double GetY() const { return m_y; }
    void SetRe(double re) { m_re = re; }
    double GetRe() const { return m_re; }
    void SetTt(double tt) { m_tt = tt; }
    double GetTt() const { return m_tt; }
    void SetTm(int tm) { m_tm = tm; }
    int GetTm() const { return m_tm; }
    void SetCf(bool cf) { m_cf = cf; }
    bool GetCf() const { return m_cf; }
    void SetCs(double cs) { m_cs = cs; }
    double GetCs() const { return m_cs; }

    CqvmlTrackingPattern* AddTrackingPattern();
    CqvmlTrackingPattern* GetTrackingPattern() { return m_trackingPattern; }
    const CqvmlTrackingPattern* GetTrackingPattern() const { return m_trackingPattern; }
    CqvmlTrackingArea* AddTrackingArea();
    CqvmlTrackingArea* GetTrackingArea() { return m_trackingArea; }
    const CqvmlTrackingArea* GetTrackingArea() const { return m_trackingArea; }
    // 0: a tracking pattern, 1: a tracking area, 2: neither.
    int GetTrackingKind() const { return m_trackingPattern ? 0 : m_trackingArea ? 1 : 2; }

private:
    int m_id = 0;
    // Default kind, the word s; it has to match both the default and the fall-back used in the
    // .cpp.
    int m_k = 6;
    double m_x = 0;
    double m_y = 0;
    double m_re = 0;
    double m_tt = 0;
    int m_tm = 1;
    // On by default, so cf appears in the output just when it has been switched off.
    bool m_cf = true;
    double m_cs = 0;
    CqvmlTrackingPattern* m_trackingPattern = nullptr;
    CqvmlTrackingArea* m_trackingArea = nullptr;
};
