// A scene-kernel document with the texture commands installed, an extractor
// whose layout is real (projection, no shot needed) but whose layout results,
// stop answers and rendering are scripted, and a listener of the run's
// notifiers.
#pragma once

#include "scene/tests/MeshActionFixtures.h"
#include "scene/tests/SceneKernelDocument.h"

#include "database/document/CqvDatabase.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvSubscriber.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxExtractErrorNotifier.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "texture/CtxTextureCommands.h"
#include "texture/CtxTextureExtractor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace txcmd {

namespace fs = std::filesystem;

// What the stand-in extractors of a test do, and what they saw.
struct Script {
    struct Layout {
        int width = 16;
        int height = 16;
        int status = 0;
    };
    // One per layout (patch or face set), in order; the default afterwards.
    std::vector<Layout> layouts;
    // One per rendering; 0 afterwards.
    std::vector<int> renders;
    // The colour every rendered image gets.
    unsigned char shade = 90;
    int extractorsMade = 0;
    int layoutsDone = 0;
    int rendersDone = 0;
};

class StubExtractor : public CtxTextureExtractor {
public:
    explicit StubExtractor(Script& script) : m_script(script) { ++m_script.extractorsMade; }

    void ExtractPatch(int index, int& width, int& height, int& status) override {
        if (!AskToGoOn()) {
            width = height = 0;
            status = -1;
            return;
        }
        CtxTextureExtractor::ExtractPatch(index, width, height, status);
        Scripted(width, height, status);
    }
    void ExtractFaceSet(const CqvCollection<CqvFace*>& faces, int& width, int& height, int& status) override {
        if (!AskToGoOn()) {
            width = height = 0;
            status = -1;
            return;
        }
        CtxTextureExtractor::ExtractFaceSet(faces, width, height, status);
        Scripted(width, height, status);
    }
    int RenderImage() override {
        const std::size_t n = static_cast<std::size_t>(m_script.rendersDone++);
        if (GetImage() != nullptr)
            *GetImage() = CqvColor(m_script.shade, m_script.shade, m_script.shade);
        return n < m_script.renders.size() ? m_script.renders[n] : 0;
    }

private:
    // The query the unfolder's callbacks send; kind 8 is a stop.
    static bool AskToGoOn() {
        CtxFaceExtractedNotifier query(0);
        CqvPublisher::Publish(query);
        return query.m_kind != 8;
    }
    void Scripted(int& width, int& height, int& status) {
        const std::size_t n = static_cast<std::size_t>(m_script.layoutsDone++);
        const Script::Layout layout = n < m_script.layouts.size() ? m_script.layouts[n] : Script::Layout{};
        width = layout.width;
        height = layout.height;
        status = layout.status;
    }

    Script& m_script;
};

// Every notifier of a run: progress, errors and prompts. Answers the kind 0
// query with a stop once stopAt queries have been seen (-1: never).
class RunListener : public CqvSubscriber {
public:
    RunListener() {
        Subscribe(CtxFaceExtractedNotifier::kClassId, CtxFaceExtractedNotifier::kSubId);
        Subscribe(CtxExtractErrorNotifier::kClassId, CtxExtractErrorNotifier::kSubId);
        Subscribe(CqvMessagePromptNotifier::kClassId);
    }
    void Notify(CqvNotifier& notifier) override {
        if (auto* progress = dynamic_cast<CtxFaceExtractedNotifier*>(&notifier)) {
            if (progress->m_kind == 0) {
                ++queries;
                if (stopAt >= 0 && queries > stopAt)
                    progress->m_kind = 8;
                return;
            }
            kinds.push_back(progress->m_kind);
            if (progress->m_kind == 5)
                patchBegins.push_back({progress->m_patchCount, progress->m_patchIndex, progress->m_text.ToCharString()});
            if (progress->m_kind == 3)
                faceCounts.push_back(progress->m_faceCount);
        } else if (auto* error = dynamic_cast<CtxExtractErrorNotifier*>(&notifier)) {
            errors.push_back(error->GetErrorCode());
        } else if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier)) {
            prompts.push_back(prompt->GetMessage().ToCharString());
            promptIcons.push_back(prompt->GetIconKind());
        }
    }

    struct PatchBegin {
        int count;
        int index;
        std::string text;
    };
    int stopAt = -1;
    int queries = 0;
    std::vector<int> kinds;
    std::vector<PatchBegin> patchBegins;
    std::vector<int> faceCounts;
    std::vector<int> errors;
    std::vector<std::string> prompts;
    std::vector<int> promptIcons;
};

// A scratch folder removed with everything in it at the end of the test.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tftexcmd-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    std::string path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The commands, recording the patch position of every material step.
class RecordingCommands : public CtxTextureCommands {
public:
    using CtxTextureCommands::CtxTextureCommands;
    CsgTexturableColorMaterial* UpdateMesh(CtxTextureExtractor& extractor, int width, int height, CsgMesh* object,
                                           int position, bool save) override {
        positions.push_back(position);
        return CtxTextureCommands::UpdateMesh(extractor, width, height, object, position, save);
    }
    // Stand-ins for the material operations, when a test gives them.
    CsgTexturableColorMaterial* DuplicateMaterial(CsgMaterial* material) override {
        return duplicate ? duplicate(material) : CtxTextureCommands::DuplicateMaterial(material);
    }
    void SetFacesMaterial(CsgTexturableColorMaterial* material, const CqvCollection<CqvFace*>& faces) override {
        if (setFacesMaterial)
            setFacesMaterial(material, faces);
        else
            CtxTextureCommands::SetFacesMaterial(material, faces);
    }

    std::vector<int> positions;
    std::function<CsgTexturableColorMaterial*(CsgMaterial*)> duplicate;
    std::function<void(CsgTexturableColorMaterial*, const CqvCollection<CqvFace*>&)> setFacesMaterial;
};

// The document, its preferences (the texture folder preference pointing to a
// scratch folder) and the commands with stand-in extractors.
class ExtractionDocument {
public:
    ExtractionDocument() : doc(&preferences) {
        preferences.GetPreferences().SetTmpDir(CqvString(scratch.path));
        auto made = std::make_unique<RecordingCommands>(doc.kernel);
        commands = made.get();
        commands->SetExtractorFactory([this] { return std::make_unique<StubExtractor>(script); });
        doc.kernel.SetTextureCommands(std::move(made));
    }

    CsgKernel& Kernel() { return doc.kernel; }

    // A mesh object put straight into the database (no action).
    CsgMesh* AddMesh(CsgMesh* mesh, const char* name) {
        mesh->SetName(CqvString(name));
        doc.kernel.InsertEntity(mesh, false, false, -1);
        return mesh;
    }
    CsgMesh* AddShape(meshact::Shape shape, const char* name) { return AddMesh(meshact::MakeMesh(shape), name); }

    // Extraction over the objects with one shot id, by projection.
    CtxExtractTextureData Data(std::vector<CsgMesh*> objects, int selectionMode = 4) {
        CtxExtractTextureData data;
        for (CsgMesh* mesh : objects)
            data.objects.Add(mesh);
        data.shotIds = {1};
        data.useUnfold = false;
        data.selectionMode = selectionMode;
        return data;
    }

    template <class T> std::vector<T*> Entities() {
        std::vector<T*> out;
        CqvMapIterator<CqvEntity*> it = doc.Database().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* entity = dynamic_cast<T*>(it.GetCurrent()))
                out.push_back(entity);
        return out;
    }
    std::vector<CsgTexturableColorMaterial*> Materials() { return Entities<CsgTexturableColorMaterial>(); }

    static CsgFileTexture* TextureOf(CsgTexturableColorMaterial* material) {
        return dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
    }

    std::string Folder() { return commands->GetTextureFolder(); }

    ScratchFolder scratch;
    CqvPreferencesKernel preferences;
    SceneKernelDocument doc;
    Script script;
    RunListener listener;
    RecordingCommands* commands = nullptr;
};

// Three unit quads meeting at right angles: a floor, a wall along x, a wall
// along y; split by angle into three patches, floor first.
inline CsgMesh* ThreeWalls() {
    auto* mesh = new CsgMesh;
    scenetest::BuildFaces(mesh->GetTopoMesh(),
                          {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                          {{0, 1, 2, 3}, {1, 4, 5, 2}, {3, 2, 5, 6}});
    return mesh;
}

// nx by ny unit quads in the plane z = 0.
inline CsgMesh* FlatGrid(int nx, int ny) {
    auto* mesh = new CsgMesh;
    BuildGrid(mesh->GetTopoMesh(), nx, ny);
    return mesh;
}

} // namespace txcmd
