// A client's own home for the points and polygons of a scene: when the
// manager has one, databases pass their points and polygons through it
// instead of the manager's lists. False from an operation cancels.
#pragma once

namespace AvZur {

class CPlxMgr;
class CPlxPolygon;
struct Vector3D;

class CPlxExtStorage {
public:
    virtual void beginReadPoints(CPlxMgr* manager, int count) = 0;
    // The point is valid only during the call.
    virtual bool putPoint(CPlxMgr* manager, const Vector3D* point, int index) = 0;
    virtual void beginReadPolygons(CPlxMgr* manager, int count) = 0;
    // The polygon is reused for the next one after the call.
    virtual bool putPolygon(CPlxMgr* manager, const CPlxPolygon* polygon, int index) = 0;
    virtual int getPointCount(CPlxMgr* manager) = 0;
    virtual bool getPoint(CPlxMgr* manager, Vector3D* point, int index) = 0;
    virtual int getPolygonCount(CPlxMgr* manager) = 0;
    virtual bool getPolygon(CPlxMgr* manager, CPlxPolygon* polygon, int index) = 0;

    void BeginPoints(CPlxMgr* manager, int count) { beginReadPoints(manager, count); }
    bool StorePoint(CPlxMgr* manager, const Vector3D* point, int index) { return putPoint(manager, point, index); }
    void BeginPolygons(CPlxMgr* manager, int count) { beginReadPolygons(manager, count); }
    bool StorePolygon(CPlxMgr* manager, const CPlxPolygon* polygon, int index)
    {
        return putPolygon(manager, polygon, index);
    }

protected:
    ~CPlxExtStorage() = default;
};

} // namespace AvZur
