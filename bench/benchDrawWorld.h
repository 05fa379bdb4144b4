// One mesh of about a million triangles (707 x 707 quads, two triangles
// each) in a view-less scene, drawn off screen into a 512 x 512 pixmap under
// a camera at the origin: the world of the drawing and picking benchmarks.
// ok stays false when no OpenGL context could be made.
#pragma once

#include "benchSceneDocument.h"

#include <GL/gl.h>

#include "database/document/CqvDatabase.h"
#include "gl/CqvglPixmap.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgMesh.h"

#include <algorithm>
#include <vector>

namespace benchscene {

// A drawer's array drawn bare as its Draw draws it: the indexed corners
// through their indices, the entries past those they name as they are; in
// the state set before.
inline void DrawBare(const CglSmoothDrawer& drawer) {
    const unsigned format = drawer.GetFormat();
    const int floats = CglFaceDrawer::FloatsPerVertex(format);
    const std::int64_t entries = drawer.GetUsedCount() / floats;
    const std::int64_t named = std::min(drawer.GetIndexedEntryCount(), entries);
    glInterleavedArrays(format, 0, drawer.GetArray());
    if (drawer.GetIndexedCount() > 0)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(drawer.GetIndexedCount()), GL_UNSIGNED_INT,
                       drawer.GetIndices());
    if (entries > named) {
        glInterleavedArrays(format, 0, drawer.GetArray() + named * floats);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(entries - named));
    }
}

struct World {
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDatabase db{true};
    BenchScene scene{&db};
    CsgMesh* mesh = nullptr;
    bool ok = false;

    World() {
        if (!pixmap.Attach(512, 512, nullptr) || !pixmap.MakeCurrent())
            return;
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(512, 512);
        context.SetPort(&pixmap);
        // As the program's views do: meshes may draw from their cached arrays.
        context.SetDirectDrawing(true);
        db.AddEntity(new CsgDefaultMaterial, false);
        db.AddEntity(new CsgManipulatorMaterial, false);
        mesh = new CsgMesh;
        const int n = 708; // 707 x 707 quads, two triangles each: about 1 M
        CqvTopoMeshAPI api(&mesh->GetTopoMesh());
        std::vector<CqvVertex*> v;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                v.push_back(
                    api.AddVertex(CqvVect3<double>(-4 + 8.0 * i / (n - 1), -4 + 8.0 * j / (n - 1), 0)));
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                CqvVertex* a = v[j * n + i];
                CqvVertex* b = v[j * n + i + 1];
                CqvVertex* c = v[(j + 1) * n + i + 1];
                CqvVertex* d = v[(j + 1) * n + i];
                CqvCollection<CqvVertex*> t1, t2;
                t1.Add(a), t1.Add(b), t1.Add(c);
                t2.Add(a), t2.Add(c), t2.Add(d);
                api.AddFace(t1);
                api.AddFace(t2);
            }
        mesh->SetGeometryChanged();
        db.AddEntity(mesh, false);
        ok = true;
    }
};

} // namespace benchscene
