// What the tests of the command bodies share: an open document (the one
// GetDocument answers) with the program's selection tool, a stand-in shell
// behind the tools' host that counts the views' redraws and records the tool
// choices, a command handler without windows, the document's project text as
// saved, and small meshes placed in the document.
#pragma once

#include "DocumentSceneSupport.h"

#include "../../scene/tests/SceneMeshFixtures.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/shell/CtfDoc.h"
#include "app/tests/WindowlessHandler.h"
#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "scene/objects/CsgMesh.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/selection/CtfSelectionTool.h"
#include "tools/selection/tfSelectionTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace cmdtest {

using StandInHandler = WindowlessHandler;

class CommandDocument : public CtfToolHost_Itf, public CtfManipHost_Itf {
public:
    CommandDocument() {
        CtfRegisterSelectionTools();
        doc = std::make_unique<CtfDoc>();
        m_previousHost = CtfInstallToolHost(this);
        m_previousManipHost = CtfInstallManipHost(this);
        char pattern[] = "/tmp/tf-commands-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            folder = pattern;
    }
    ~CommandDocument() override {
        CtfInstallManipHost(m_previousManipHost);
        CtfInstallToolHost(m_previousHost);
        doc->GetKernel().ClearUndoHistory();
        doc.reset();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    CommandDocument(const CommandDocument&) = delete;
    CommandDocument& operator=(const CommandDocument&) = delete;

    CtfkKernel& Kernel() { return doc->GetKernel(); }
    CsgKernel& SceneKernel() { return doc->GetKernel(); }
    CqvDatabase& Db() { return *doc->GetKernel().CqvKernel::GetDatabase(); }
    CtfScene& Scene() { return *doc->GetScene(); }
    CtfToolController& Tools() { return doc->GetToolController(); }

    // A cube of the given half size around centre, placed as an entity.
    CsgMesh* AddCube(CqvVect3<double> centre = CqvVect3<double>(0, 0, 0), double half = 1.0) {
        auto* mesh = new CsgMesh;
        scenetest::BuildBox(mesh->GetTopoMesh());
        CqvEntityList<CqvVertex>& vertices = mesh->GetVertices();
        for (int i = 0; i < vertices.GetCount(); ++i) {
            vertices[i]->x = centre.x + half * vertices[i]->x;
            vertices[i]->y = centre.y + half * vertices[i]->y;
            vertices[i]->z = centre.z + half * vertices[i]->z;
        }
        mesh->OnPropertyChanged(-1);
        Add(mesh);
        return mesh;
    }
    // One mesh of two unit cubes apart along x, around centre: faces 0 to 5
    // the left cube's, 6 to 11 the right one's, each in the cube's order
    // (bottom, top, front, back, right, left).
    CsgMesh* AddCubePair(CqvVect3<double> centre = CqvVect3<double>(0, 0, 0)) {
        auto* mesh = new CsgMesh;
        const double x = centre.x, y = centre.y, z = centre.z;
        scenetest::BuildFaces(mesh->GetTopoMesh(),
                              {{x - 4, y - 1, z - 1}, {x - 2, y - 1, z - 1}, {x - 2, y + 1, z - 1},
                               {x - 4, y + 1, z - 1}, {x - 4, y - 1, z + 1}, {x - 2, y - 1, z + 1},
                               {x - 2, y + 1, z + 1}, {x - 4, y + 1, z + 1}, {x + 2, y - 1, z - 1},
                               {x + 4, y - 1, z - 1}, {x + 4, y + 1, z - 1}, {x + 2, y + 1, z - 1},
                               {x + 2, y - 1, z + 1}, {x + 4, y - 1, z + 1}, {x + 4, y + 1, z + 1},
                               {x + 2, y + 1, z + 1}},
                              {{0, 3, 2, 1},
                               {4, 5, 6, 7},
                               {0, 1, 5, 4},
                               {2, 3, 7, 6},
                               {1, 2, 6, 5},
                               {0, 4, 7, 3},
                               {8, 11, 10, 9},
                               {12, 13, 14, 15},
                               {8, 9, 13, 12},
                               {10, 11, 15, 14},
                               {9, 10, 14, 13},
                               {8, 12, 15, 11}});
        mesh->OnPropertyChanged(-1);
        Add(mesh);
        return mesh;
    }
    // Two unit squares side by side in z = 0, a gap between them: vertices
    // 0 to 3 the left one's, 4 to 7 the right one's, counter-clockwise from
    // the lower left corner.
    CsgMesh* AddTwoSquares() {
        auto* mesh = new CsgMesh;
        scenetest::BuildFaces(mesh->GetTopoMesh(),
                              {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}},
                              {{0, 1, 2, 3}, {4, 5, 6, 7}});
        mesh->OnPropertyChanged(-1);
        Add(mesh);
        return mesh;
    }
    void Add(CqvEntity* entity) { Kernel().InsertEntity(entity, false, false, -1); }

    // The state a test begins from: no undo history, not modified.
    void Settle() {
        Kernel().ClearUndoHistory();
        Db().SetModified(false);
        redraws = 0;
    }

    // The document as a project file holds it.
    std::string Saved() {
        // One path: the file names itself.
        const std::string path = folder + "/saved.qvi";
        EXPECT_TRUE(doc->SaveTo(CqvString(path.c_str())));
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The meshes of the document in id order.
    std::vector<CsgMesh*> Meshes() {
        std::vector<CsgMesh*> out;
        const CqvCollection<CsgMesh*> all = SceneKernel().GetDocumentMeshes(false);
        for (int i = 0; i < all.GetCount(); ++i)
            out.push_back(all[i]);
        return out;
    }

    void Undo() { Kernel().UndoGroups(1); }
    void Redo() { Kernel().RedoGroups(1); }
    // The undo history's steps, oldest first.
    std::vector<std::string> UndoLabels() {
        std::vector<CqvString> labels;
        Kernel().GetActionManager().ListUndoLabels(labels, -1);
        std::vector<std::string> out;
        for (const CqvString& label : labels)
            out.push_back(label.ToCharString());
        return out;
    }

    // The host.
    CsgScene* GetScene() override { return doc->GetScene(); }
    Ctf3DView_Itf* GetActive3DView() override { return &view; }
    void RedrawAllViews() override { doc->GetScene()->RedrawAllViews(); }
    void SetAssistantTexts(const CqvString&, const CqvString&) override {}
    void ShowPage(int) override {}
    int GetWorkflowStep() override { return 4; }
    int GetToolChoiceValue(int id) override { return choices.count(id) ? choices[id] : 0; }
    CtfkToolData_Itf* GetToolData() override { return nullptr; }
    CsgWorldSpace* GetWorldSpace() override { return Kernel().GetWorldSpace(); }
    CsgTransformed* GetHoveredElement() override { return nullptr; }
    int GetIntPreference(const char*, int def) override { return def; }
    CsgKernel* GetSceneKernel() override { return &SceneKernel(); }
    bool GetColorPreference(const char*, unsigned char[3]) override { return false; }
    CtfkKernel* GetKernel() override { return &Kernel(); }
    CqvDatabase* GetDatabase() override { return &Db(); }
    CtfToolController* GetToolController() override { return &Tools(); }
    std::vector<Ctf3DView_Itf*> Get3DViews() override { return {&view}; }

    // The manipulators' host.
    CtfSceneManipulators* GetSceneManipulators() override { return nullptr; }
    bool HasMainWindow() override { return false; }
    void SetToolChoice(std::int32_t dataId, std::int32_t value) override { choices[dataId] = value; }

    std::unique_ptr<CtfDoc> doc;
    scenedoc::StandInView view;
    std::map<int, int> choices;
    std::string folder;
    int& redraws = view.redraws;

private:
    CtfToolHost_Itf* m_previousHost = nullptr;
    CtfManipHost_Itf* m_previousManipHost = nullptr;
};

// A command body of the handler.
using Body = void (CtfCommandHandler::*)();

} // namespace cmdtest
