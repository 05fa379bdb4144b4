// A project saved while the integration tool holds objects (Save, or the
// rescue copy) writes every object, as it was before the tool took it; the
// tool goes on holding its objects, and leaving it places them as usual.
#include "CommandTestSupport.h"

#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgRuler.h"
#include "tools/markers/CtfIntegrationTool.h"

#include <functional>

using namespace commandtest;

namespace {

class IntegrationSave : public CommandTest {
protected:
    // Mesh elements in a project's text.
    static int MeshesIn(const std::string& text) {
        int count = 0;
        for (std::size_t at = text.find("<MESH"); at != std::string::npos; at = text.find("<MESH", at + 1)) {
            const char next = at + 5 < text.size() ? text[at + 5] : '\0';
            if (next == '>' || next == ' ' || next == '/')
                ++count;
        }
        return count;
    }
    std::vector<CsgMesh*> Meshes() {
        std::vector<CsgMesh*> meshes;
        for (auto it = Db().GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()); mesh && !dynamic_cast<CsgRuler*>(mesh))
                meshes.push_back(mesh);
        return meshes;
    }
    CtfIntegrationTool* Tool() {
        return dynamic_cast<CtfIntegrationTool*>(Doc().GetToolController().FindTool("CtfIntegrationTool"));
    }
};

TEST_F(IntegrationSave, ASaveDuringTheToolWritesTheObjectsItHolds) {
    struct Case {
        const char* name;
        std::function<bool(CtfDoc&, const std::string&)> save;
    };
    const Case cases[] = {
        {"Save", [](CtfDoc& doc, const std::string& path) { return doc.DoSave(CqvString(path.c_str())); }},
        {"rescue copy", [](CtfDoc& doc, const std::string& path) { return doc.SaveTo(CqvString(path.c_str())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        CsgMesh* kept = AddCube();
        CsgMesh* held = AddCube();
        const Vect at(3.0, 0.0, 0.0);
        held->GetTransformParams().SetTranslation(at);
        held->OnPropertyChanged(-1);
        Db().AddToSelection(held->GetId());

        // The integration command takes the selected cube out of the scene.
        ASSERT_TRUE(Frame().OnCmdMsg(32976));
        CtfIntegrationTool* tool = Tool();
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(Doc().GetToolController().GetActiveTool(), tool);
        ASSERT_NE(tool->GetModelGroup(), nullptr);
        ASSERT_EQ(tool->GetModelGroup()->GetChildCount(), 1);
        ASSERT_FALSE(held->IsRoot());

        const std::string during = home + "/during.qvi";
        ASSERT_TRUE(c.save(Doc(), during));
        EXPECT_EQ(MeshesIn(ReadFile(during)), 2);

        // The tool still holds its cube, hidden from the scene's drawing.
        ASSERT_NE(tool->GetModelGroup(), nullptr);
        ASSERT_EQ(tool->GetModelGroup()->GetChildCount(), 1);
        EXPECT_EQ(tool->GetModelGroup()->GetChild(0), held);
        EXPECT_FALSE(held->IsVisible());
        EXPECT_TRUE(kept->IsRoot());
        EXPECT_TRUE(kept->IsVisible());

        // Esc: the placement is baked and the cube is back in the scene.
        Frame().LeaveTool();
        EXPECT_EQ(tool->GetModelGroup(), nullptr);
        EXPECT_TRUE(held->IsRoot());
        EXPECT_TRUE(held->IsVisible());
        const std::string after = home + "/after.qvi";
        ASSERT_TRUE(Doc().DoSave(CqvString(after.c_str())));
        EXPECT_EQ(MeshesIn(ReadFile(after)), 2);

        // The file saved during the tool opens with both cubes, the held one
        // where it stood before the tool.
        ASSERT_TRUE(Doc().OnOpenDocument(CqvString(during.c_str())));
        const std::vector<CsgMesh*> opened = Meshes();
        ASSERT_EQ(opened.size(), 2u);
        int atPlace = 0;
        for (CsgMesh* mesh : opened) {
            EXPECT_TRUE(mesh->IsRoot());
            const Vect t = mesh->GetTransformParams().GetTranslation();
            if (t.x == at.x && t.y == at.y && t.z == at.z)
                ++atPlace;
        }
        EXPECT_EQ(atPlace, 1);
        Stop();
    }
}

} // namespace
