// Writes a QVML scene as a Shockwave 3D file: the scene is built in memory out
// of the writer's components (one model per mesh object with one authoring
// mesh per material, shaders, materials and textures per material, an ambient
// light, a view per shot, the first shot's panorama as a textured plane or
// cube), then the write manager writes it whole. Every length is scaled so
// that the scene seen from the first camera lies in a fixed range.
#pragma once

#include "converters/exporter/CGenericTranslator.h"

#include <cstdint>
#include <string>
#include <vector>

class BaseInterface;
class CoreServicesInterface;
class SceneGraphInterface;
class PaletteInterface;
class NodeInterface;
class ViewInterface;
class AuthorMeshInterface;
class CqvImage;

class CShockwave3DExporter : public CGenericTranslator {
public:
    CShockwave3DExporter();
    ~CShockwave3DExporter() override;

    // 0 when the file was written; 1 a failed writer call or write; 4 a
    // panorama picture that cannot be made a texture; the base's result when
    // the scene or the panorama cannot be read. A failed export leaves an
    // older file as it was.
    int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                       unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                       int f6) override;
    CqvString DefaultExtension() const override { return CqvString(".w3d"); }

    // Percent; a value above 100 compared unsigned (so any negative) is 100.
    void setTextureQuality(int percent);
    void setGeometryQuality(int percent);
    std::uint32_t getTextureQuality() const { return m_textureQuality; }
    std::uint32_t getGeometryQuality() const { return m_geometryQuality; }

    // The factor applied to every length, from the nearest and farthest
    // distance of a scene vertex to the first camera.
    static double SceneScale(double nearDistance, double farDistance);
    // The power of two a picture side becomes: of the smallest power at or
    // above it (at least 2) and its half, the nearer; the larger on a tie.
    static std::uint32_t TextureSide(std::uint32_t side);
    // A name as the file's text holds it: Windows-1252, "?" for characters it
    // lacks, at most 65534 bytes.
    static std::string FileName(const std::string& utf8);

private:
    // Adds a palette entry under name, renamed ("-copy1") when the palette
    // holds the name already; false when the entry cannot be made.
    bool AddEntry(PaletteInterface* palette, const std::string& name, std::uint32_t* id);
    int ExportNode(int n, NodeInterface* parent);
    NodeInterface* CreateGroup(int n, NodeInterface* parent);
    int CreateModel(int o, NodeInterface* parent, NodeInterface** out);
    int GetAuthorMesh(int o, int m, std::uint32_t position, AuthorMeshInterface** out);
    // 0 with shader id 0 when the material's texture cannot be made; 1 when
    // the material or the shader cannot be entered.
    int CreateShader(int m, std::uint32_t* shaderId);
    int CreateMaterialResource(int m, std::uint32_t* id);
    int CreateTexture(const CqvImage* image, const std::string& name, std::uint32_t* id);
    int AddStyle(BaseInterface* resource, NodeInterface* model, const std::vector<std::uint32_t>& shaders);
    int CreatePanoramaImage(const CqvImage* image, const std::string& name, std::uint32_t* shaderId);
    int CreatePanoramaModel(const char* name, const std::vector<std::vector<float>>& squares);
    int CreatePlanePanorama();
    int CreateCubePanorama();
    void CreateAmbientLight();
    void CreateView(int s, const std::string& name);
    int WriteScene();

    CoreServicesInterface* m_coreServices = nullptr;
    PaletteInterface* m_materialPalette = nullptr;
    PaletteInterface* m_modelResourcePalette = nullptr;
    PaletteInterface* m_nodePalette = nullptr;
    SceneGraphInterface* m_sceneGraph = nullptr;
    PaletteInterface* m_shaderPalette = nullptr;
    PaletteInterface* m_texturePalette = nullptr;
    PaletteInterface* m_lightResourcePalette = nullptr;
    NodeInterface* m_worldNode = nullptr;
    std::vector<ViewInterface*> m_views;
    std::vector<std::uint32_t> m_panoramaShaderIds;
    std::vector<std::uint32_t> m_objectShaderIds;
    std::uint32_t m_textureQuality = 75;
    std::uint32_t m_geometryQuality = 100;
    double m_scale = 1.0;
    double m_nearest = 1.0;
    double m_farthest = 1.0;
    double m_nearLimit = 10.0;
    double m_farLimit = 10000.0;
};
