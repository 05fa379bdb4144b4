// A named animation: a few settings, a path of points and a list of keys.
#pragma once

#include <string>

#include "zur/records/CAnimationKey.h"
#include "zur/base/CPlxGenericList.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CAnimationSequence;
using CAnimationSequenceList = CPlxGenericList<CAnimationSequence>;
using CPathPointList = CPlxGenericList<Vector3D>;
using CAnimationKeyList = CPlxGenericList<CAnimationKey>;

class CAnimationSequence {
public:
    // A sequence made by its list has no owner and checks nothing.
    CAnimationSequence() = default;
    // A sequence of the options text belongs to the manager's list, which
    // leads to the manager for the checks and warnings.
    explicit CAnimationSequence(CAnimationSequenceList& owner) : m_owner(&owner) {}
    CAnimationSequence(const CAnimationSequence&) = delete;
    CAnimationSequence& operator=(const CAnimationSequence&) = delete;

    // Never null.
    virtual const char* getName() { return m_name.c_str(); }
    virtual void setName(const char* name) { m_name = name ? name : ""; }
    virtual bool getFlagA() { return m_flagA; }
    virtual void setFlagA(bool value) { m_flagA = value; }
    virtual bool getFlagB() { return m_flagB; }
    virtual void setFlagB(bool value) { m_flagB = value; }
    virtual double getDuration() { return m_duration; }
    // Not negative, when the sequence belongs to a manager's list.
    virtual bool setDuration(double value);
    virtual int getNbXImage() { return m_images; }
    virtual bool setNbXImage(int value);
    virtual bool getFlagC() { return m_flagC; }
    virtual void setFlagC(bool value) { m_flagC = value; }
    virtual double getValueD() { return m_valueD; }
    virtual void setValueD(double value) { m_valueD = value; }
    virtual bool getFlagE() { return m_flagE; }
    virtual void setFlagE(bool value) { m_flagE = value; }
    virtual const CPlxObjectList<Vector3D>* getPathPoints() const { return &m_path; }
    virtual CPlxObjectList<Vector3D>* getPathPoints() { return &m_path; }
    virtual const CPlxObjectList<CAnimationKey>* getKeys() const { return &m_keys; }
    virtual CPlxObjectList<CAnimationKey>* getKeys() { return &m_keys; }
    AVZUR_RESERVED_SLOTS

    CAnimationSequenceList* getOwner() const { return m_owner; }
    CPathPointList& PathPoints() { return m_path; }
    CAnimationKeyList& Keys() { return m_keys; }

private:
    CPlxMgr* Manager() const { return m_owner ? m_owner->GetManager() : nullptr; }

    std::string m_name = "Sequence 0";
    bool m_flagA = false;
    bool m_flagB = true;
    double m_duration = 4.0;
    int m_images = 0;
    bool m_flagC = false;
    double m_valueD = 0.0;
    bool m_flagE = true;
    CAnimationSequenceList* m_owner = nullptr;
    CPathPointList m_path{nullptr};
    CAnimationKeyList m_keys{nullptr};
};

} // namespace AvZur
