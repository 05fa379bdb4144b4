/*
 * Writes one scene node as one block: a head common to all kinds, then the fields of a light,
 * model or view. The interface the object answers decides both the block type and those fields.
 * Links to other nodes and to resources go out as names looked up in the scene graph's palettes,
 * not as ids. The first failed result skips the writes after it, while control still runs down to
 * the releases at the end.
 */
#include "converters/w3d/writers/CIFXWriterNode.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/LightInterface.h"
#include "converters/w3d/scene/ModelInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/scene/UserPropertyListInterface.h"
#include "converters/w3d/scene/ViewInterface.h"

#include <cstring>

namespace {

// Stops at the first failure and returns it; with n of 0 it writes nothing and returns IFX_OK.
IFXRESULT PutFloats(BitStreamInterface* s, const float* v, int n) {
    IFXRESULT r = IFX_OK;
    for (int i = 0; i < n && IFXSUCCESS(r); ++i)
        r = s->PutF32(v[i]);
    return r;
}

// Writes the float's bit pattern, not its converted value: 1.0f goes out as 0x3F800000. The memcpy
// reads the bits without breaking the aliasing rules.
IFXRESULT PutU32Of(BitStreamInterface* s, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return s->PutU32(bits);
}

} // namespace

// The order is fixed: node name, parent name, property text, then the 16 floats of the local
// matrix. The kind's own fields follow in Write.
IFXRESULT CIFXWriterNode::WriteHead(BitStreamInterface* s, NodeInterface* node, PaletteInterface* nodes,
                                    const IFXString* name) {
    IFXRESULT r = s->PutString(*name);
    NodeInterface* parent = nullptr;
    IFXString parentName;
    if (IFXSUCCESS(r))
        r = node->GetParent(&parent);
    if (IFXSUCCESS(r))
        r = NameOf(nodes, parent, &parentName);
    if (IFXSUCCESS(r))
        r = s->PutString(parentName);
    UserPropertyListInterface* properties = nullptr;
    IFXString text;
    if (IFXSUCCESS(r))
        r = node->GetUserPropertyList(&properties);
    if (IFXSUCCESS(r))
        r = properties->GetPropertyText(&text);
    IFXRelease(properties);
    // A node without property text still fills its field, with an empty string, so the matrix
    // keeps its place after it.
    if (IFXSUCCESS(r) && !text.HasBuffer())
        r = text.Assign("");
    if (IFXSUCCESS(r))
        r = s->PutString(text);
    float matrix[16];
    if (IFXSUCCESS(r))
        r = node->GetLocalMatrix(matrix);
    if (IFXSUCCESS(r))
        r = PutFloats(s, matrix, 16);
    return r;
}

IFXRESULT CIFXWriterNode::Write(BaseInterface* object, const IFXString* name) {
    IFXRESULT r = CheckWrite(object, name);
    if (IFXFAILURE(r))
        return r;
    LightInterface* light = nullptr;
    ModelInterface* model = nullptr;
    ViewInterface* view = nullptr;
    NodeInterface* node = nullptr;
    std::uint32_t type = kIFXGroupNodeBlock;
    // The specific kinds are tried before the plain node, because lights, models and views are
    // nodes too and would otherwise be written as groups. An object that answers none of the four
    // is refused while nothing is held yet.
    if (IFXSUCCESS(object->GetInterface(IID_LightInterface, reinterpret_cast<void**>(&light)))) {
        type = kIFXLightNodeBlock;
        node = light;
    } else if (IFXSUCCESS(object->GetInterface(IID_ModelInterface, reinterpret_cast<void**>(&model)))) {
        type = kIFXModelNodeBlock;
        node = model;
    } else if (IFXSUCCESS(object->GetInterface(IID_ViewInterface, reinterpret_cast<void**>(&view)))) {
        type = kIFXViewNodeBlock;
        node = view;
    } else if (IFXFAILURE(object->GetInterface(IID_NodeInterface, reinterpret_cast<void**>(&node)))) {
        return IFX_E_UNSUPPORTED;
    } else {
        node->Release(); // held through the object
    }

    SceneGraphInterface* graph = nullptr;
    PaletteInterface* nodes = nullptr;
    BitStreamInterface* s = nullptr;
    r = GetSceneGraph(&graph);
    if (IFXSUCCESS(r))
        r = graph->GetPalette(kIFXNodePalette, &nodes);
    if (IFXSUCCESS(r))
        r = NewStream(&s);
    if (IFXSUCCESS(r))
        r = WriteHead(s, node, nodes, name);

    if (IFXSUCCESS(r) && light) {
        std::uint32_t id = 0;
        IFXString resource;
        // The id serves only to find the name in the light palette; a failed lookup fails the
        // write.
        r = light->GetLightResourceId(&id);
        if (IFXSUCCESS(r))
            r = NameAt(graph, kIFXLightPalette, id, &resource);
        if (IFXSUCCESS(r))
            r = s->PutString(resource);
    }
    if (IFXSUCCESS(r) && model) {
        // The results of the two getters are not checked, so these starting values count if a
        // getter leaves them alone: no resource, and shader 0.
        std::uint32_t resourceId = IFX_NO_ID, shaderId = 0;
        IFXString resource, style, shader;
        model->GetResourceId(&resourceId);
        model->GetShaderId(&shaderId);
        // A model without a resource is valid and gets an empty name. The shader has no such
        // exception, and a failed lookup of its name ends the write.
        if (resourceId == IFX_NO_ID)
            r = resource.Assign("");
        else
            r = NameAt(graph, kIFXModelPalette, resourceId, &resource);
        if (IFXSUCCESS(r))
            r = model->GetStyleName(&style);
        if (IFXSUCCESS(r) && !style.HasBuffer())
            r = style.Assign("");
        if (IFXSUCCESS(r))
            r = NameAt(graph, kIFXShaderPalette, shaderId, &shader);
        if (IFXSUCCESS(r))
            r = s->PutString(resource);
        if (IFXSUCCESS(r))
            r = s->PutString(style);
        if (IFXSUCCESS(r))
            r = s->PutU32(model->GetNodeMode());
        if (IFXSUCCESS(r))
            r = s->PutString(shader);
    }
    if (IFXSUCCESS(r) && view) {
        std::uint32_t mode = 0, fog = 0, fogMode = 0;
        view->GetProjectionMode(&mode);
        view->GetFogEnabled(&fog);
        view->GetFogMode(&fogMode);
        // Bits 0 and 1 hold the projection mode, bit 2 the fog switch and bits 3 and 4 the fog
        // mode. Mode 1 with fog on and fog mode 2 gives 1 | 4 | 16 = 21.
        r = s->PutU32((mode & 3u) | (fog > 0 ? 4u : 0u) | ((fogMode & 3u) << 3));
        // The view getters' results are ignored here and below, so a value that a getter leaves
        // untouched is written with its initial value.
        float fov = 0, w = 0, h = 0;
        std::int32_t x = 0, y = 0;
        view->GetFieldOfView(&fov);
        view->GetViewportOffset(&x, &y);
        view->GetRenderSize(&w, &h);
        if (IFXSUCCESS(r))
            r = s->PutF32(view->GetNearClip());
        if (IFXSUCCESS(r))
            r = s->PutF32(view->GetFarClip());
        if (IFXSUCCESS(r))
            r = s->PutF32(fov);
        if (IFXSUCCESS(r))
            r = s->PutI32(x);
        if (IFXSUCCESS(r))
            r = s->PutI32(y);
        if (IFXSUCCESS(r))
            r = s->PutF32(w);
        if (IFXSUCCESS(r))
            r = s->PutF32(h);
        std::uint32_t flags = 0;
        // Each constant serves both as the attribute to ask for and as its bit in the written
        // word, so no bits beyond these four can appear.
        for (std::uint32_t bit : {kIFXClearColour, kIFXClearAccumulation, kIFXClearDepth, kIFXClearStencil}) {
            std::uint32_t set = 0;
            view->IsAttributeSet(bit, &set);
            if (set)
                flags |= bit;
        }
        if (IFXSUCCESS(r))
            r = s->PutU32(flags);
        // Both colours are written whether or not their clear flag is set, which keeps the layout
        // the same for every view. The fallback is black with a fourth component of 1.
        for (std::uint32_t kind : {kIFXClearColour, kIFXClearAccumulation}) {
            float colour[4] = {0, 0, 0, 1};
            view->GetAttributeValue(kind, colour);
            if (IFXSUCCESS(r))
                r = PutFloats(s, colour, 4);
        }
        float depth = 0, stencil = 0;
        view->GetAttributeValue(kIFXClearDepth, &depth);
        view->GetAttributeValue(kIFXClearStencil, &stencil);
        if (IFXSUCCESS(r))
            r = s->PutF32(depth);
        // The stencil value arrives in a float, and its raw bits are stored as the integer.
        if (IFXSUCCESS(r))
            r = PutU32Of(s, stencil);

        NodeInterface* root = nullptr;
        ViewInterface* linked = nullptr;
        NodeInterface* second = nullptr;
        IFXString rootName, linkedName, secondName;
        view->GetRootNode(&root);
        view->GetLinkedView(&linked);
        view->GetSecondNode(&second);
        if (IFXSUCCESS(r))
            r = NameOf(nodes, root, &rootName);
        // A linked view outside the node palette is written as no view.
        if (IFXSUCCESS(r) && IFXFAILURE(NameOf(nodes, linked, &linkedName)))
            r = linkedName.Assign("");
        // Unlike the linked view, the root and second nodes get no leniency: if either name lookup
        // fails, no block is queued.
        if (IFXSUCCESS(r))
            r = NameOf(nodes, second, &secondName);
        IFXRelease(linked);
        IFXRelease(second);
        if (IFXSUCCESS(r))
            r = s->PutString(rootName);
        if (IFXSUCCESS(r))
            r = s->PutString(linkedName);
        if (IFXSUCCESS(r))
            r = s->PutString(secondName);
        float ortho = 0, fogColour[4] = {0, 0, 0, 0}, fogNear = 0, fogFar = 0;
        view->GetOrthoHeight(&ortho);
        view->GetFogColour(fogColour);
        view->GetFogNear(&fogNear);
        view->GetFogFar(&fogFar);
        if (IFXSUCCESS(r))
            r = s->PutF32(ortho);
        if (IFXSUCCESS(r))
            r = PutFloats(s, fogColour, 4);
        if (IFXSUCCESS(r))
            r = s->PutF32(fogNear);
        if (IFXSUCCESS(r))
            r = s->PutF32(fogFar);
    }
    // Queued only once every field has gone in, so a failure part way leaves no partial block
    // behind.
    if (IFXSUCCESS(r))
        r = Queue(s, type);
    // From the scene graph lookup onwards there is no early return, so whichever of these were
    // obtained are released here on success and failure alike.
    IFXRelease(s);
    IFXRelease(nodes);
    IFXRelease(graph);
    IFXRelease(light);
    IFXRelease(model);
    IFXRelease(view);
    return r;
}
