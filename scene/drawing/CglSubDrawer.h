// Filter of a drawer build: which faces or edges the drawer takes.
#pragma once

class CqvEdge;
class CqvFace;
class CqvTopoMesh;

class CglSubDrawer {
public:
    CglSubDrawer() = default;
    CglSubDrawer(const CglSubDrawer&) = default;
    CglSubDrawer& operator=(const CglSubDrawer&) = default;
    virtual ~CglSubDrawer() = default;

    virtual bool Accept(CqvFace*) { return true; }
    virtual bool Accept(CqvEdge*) { return true; }
    // Once before the first element is offered, once after the last.
    virtual void Begin(CqvTopoMesh&) {}
    virtual void End(CqvTopoMesh&) {}
};
