// What the document database asks of the scene's material manager attached
// to it: emptying the document empties the manager's face-group numbering
// and loaded ids too. The manager itself belongs to the scene.
#pragma once

class CqvMaterialMgrHandler {
public:
    virtual ~CqvMaterialMgrHandler() = default;
    virtual void Clear() = 0;
};
