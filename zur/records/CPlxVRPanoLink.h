// A link between VR panoramas: two numbers, two points, two letters, four
// values and two tables of five coordinate pairs. The ranged setters answer
// true when the value was stored unchanged.
#pragma once

#include "zur/base/Vector3D.h"
#include "zur/base/zurClamp.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// Points and pairs are read into a buffer of the caller, whereas the table setters return a
// pointer into the object, which lasts only as long as the object does.
class CPlxVRPanoLink {
public:
    CPlxVRPanoLink() = default;
    CPlxVRPanoLink(const CPlxVRPanoLink&) = delete;
    CPlxVRPanoLink& operator=(const CPlxVRPanoLink&) = delete;

    virtual int getNumberA() { return m_numberA; }
    virtual int setNumberA(int value) { return m_numberA = value; }
    virtual int getNumberB() { return m_numberB; }
    virtual int setNumberB(int value) { return m_numberB = value; }
    // Copies the point into the caller's buffer and returns it.
    virtual Vector3D* getPointA(Vector3D* out) { return Copy(m_pointA, out); }
    // Null keeps the present point.
    virtual void setPointA(const Vector3D* point)
    {
        if (point)
            m_pointA = *point;
    }
    virtual Vector3D* getPointB(Vector3D* out) { return Copy(m_pointB, out); }
    virtual void setPointB(const Vector3D* point)
    {
        if (point)
            m_pointB = *point;
    }
    virtual double getU1() { return m_u1; }
    virtual bool setU1(double value) { return Store(0.0, value, 1.0, m_u1); }
    virtual double getU2() { return m_u2; }
    virtual bool setU2(double value) { return Store(0.0, value, 1.0, m_u2); }
    virtual double getV1() { return m_v1; }
    // Negative numbers are in range here, unlike in setU1: setV1(-0.5) is stored unchanged, while
    // setU1(-0.5) stores 0.0 and returns false.
    virtual bool setV1(double value) { return Store(-1.0, value, 1.0, m_v1); }
    virtual double getV2() { return m_v2; }
    virtual bool setV2(double value) { return Store(-1.0, value, 1.0, m_v2); }
    // The index is kept within 0 to 4; the setters keep both numbers within
    // 0 to 1 and return the stored pair.
    virtual double* getTableA(double out[2], int index) { return CopyPair(m_tableA, index, out); }
    // Passing a null pair changes nothing and still returns the row, which makes this a way to
    // read a pair in place.
    virtual const double* setTableA(int index, const double pair[2]) { return StorePair(m_tableA, index, pair); }
    virtual double* getTableB(double out[2], int index) { return CopyPair(m_tableB, index, out); }
    virtual const double* setTableB(int index, const double pair[2]) { return StorePair(m_tableB, index, pair); }
    AVZUR_RESERVED_SLOTS

private:
    friend class CVRPanoLinkIO;

    // A null buffer comes back as a null result, without a copy.
    static Vector3D* Copy(const Vector3D& point, Vector3D* out)
    {
        if (out)
            *out = point;
        return out;
    }
    static bool Store(double low, double value, double high, double& field)
    {
        const bool kept = clampReal(low, value, high);
        field = value;
        return kept;
    }
    // Moves an index outside the table to the nearest row, so -1 means row 0 and 9 means row 4;
    // the caller gets a row and no error.
    static int Index(int index) { return index < 0 ? 0 : index > 4 ? 4 : index; }
    // The reference to a [5][2] array admits only a table of that shape, which has to match the
    // bound of 4 in Index.
    static double* CopyPair(const double (&table)[5][2], int index, double out[2])
    {
        if (out) {
            out[0] = table[Index(index)][0];
            out[1] = table[Index(index)][1];
        }
        return out;
    }
    static const double* StorePair(double (&table)[5][2], int index, const double pair[2])
    {
        double* stored = table[Index(index)];
        if (pair) {
            for (int i = 0; i < 2; ++i) {
                // Works on a copy, as pair is const and clampReal changes its argument. The answer
                // of clampReal isn't used, so a caller notices a clip by comparing the returned
                // row: {1.5, 0.25} comes back as {1.0, 0.25}.
                double value = pair[i];
                clampReal(0.0, value, 1.0);
                stored[i] = value;
            }
        }
        return stored;
    }

    // No member function of this class touches the flag or the two letters; being private, they
    // are open to CVRPanoLinkIO alone.
    bool m_flag = false;
    int m_numberA = 0;
    int m_numberB = 0;
    Vector3D m_pointA;
    Vector3D m_pointB;
    char m_letterA = 'N';
    char m_letterB = 'N';
    double m_u1 = 0.0;
    double m_u2 = 0.0;
    double m_v1 = 0.0;
    double m_v2 = 0.0;
    double m_tableA[5][2] = {};
    double m_tableB[5][2] = {};
};

} // namespace AvZur
