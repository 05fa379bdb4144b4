// Base of every QVML exporter. ExportDocument begins with PrepareExport, which
// forces the output extension, derives the output names and collects the scene
// into indexed tables; the format writers then read the scene only through the
// queries below (objects, meshes, materials, the hierarchy, transforms and the
// triangulation of faces).
//
// The base holds the document by pointer and never frees it. Collecting edits
// the document in memory: faces without a material get a shared default
// material, and every mesh's vertices are re-expressed in its object's pivot
// frame.
#pragma once

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/CqvTriangle.h"
#include "converters/exporter/cvMatrix44.h"
#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/text/CqvString.h"
#include "foundation/geometry/CqvVect3.h"
#include "foundation/core/CqvtlMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CqvmlDocument;
class CqvmlProject;
class CqvmlSceneObject;
class CqvmlMesh;
class CqvmlVertex;
class CqvmlNormal;
class CqvmlTextureCoordinate;
class CqvmlFace;
class CqvmlMaterial;
class CqvmlMaterialGroup;
class CqvmlColor;
class CqvmlTransform;
class CqvmlLocator;
class CqvmlRuler;
class CqvmlShot;
class CqvmlCameraFrame;
class CqvmlCameraInfo;
class CqvImage;
class CqvColor;
template <class P> class CqvImageT;

class CGenericTranslator {
public:
    CGenericTranslator();
    CGenericTranslator(const CGenericTranslator&) = delete;
    CGenericTranslator& operator=(const CGenericTranslator&) = delete;
    virtual ~CGenericTranslator();

    // Writes the document to the output path; 0 on success. f1 to f5 are the
    // feature switches, f6 the texture image format code.
    virtual int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                               unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                               int f6) = 0;
    // The output extension with its dot.
    virtual CqvString DefaultExtension() const = 0;

    // Units. Angles use the twelve-digit pi on purpose, in both directions.
    static constexpr double kPi = 3.14159265359;
    static constexpr double TWO_PI = 2 * kPi;
    static constexpr double HALF_PI = 0.5 * kPi;
    static constexpr double QUARTER_PI = 0.25 * kPi;
    static constexpr double THREE_QUARTER_PI = 0.75 * kPi;
    static double DegreesToRadians(double x) { return x * kPi * 0.005555555555555556; }
    static double RadiansToDegrees(double x) { return x * 180 / kPi; }
    static double MillimetresToInches(double x) { return x * 0.03937007874015748; }
    static double InchesToMillimetres(double x) { return x * 25.4; }
    // Moves angle by whole turns until it lies within half a turn of
    // reference (radians); an angle within a quarter turn stays as it is.
    static void UnwrapAngle(double reference, double& angle);

    // Paths.
    // Replaces the extension unless it equals ext exactly (dot included).
    static void ForceExtension(CqvString& path, const CqvString& ext);
    static void SplitOutputPath(const CqvString& path, CqvString& folder, CqvString& name,
                                CqvString& extension);
    static void ReplaceChars(std::string& text, const std::string& set, char replacement);
    // The text with every control character (line ends included) made an
    // underscore, so that a name written into a line-based file stays on its line.
    static std::string OneLine(std::string text);
    static bool HasControlCharacter(const std::string& text);
    static CqvString TextureExtension(int code);
    // Makes one folder; 0 when it was made, 1 when not (it may exist already).
    static int CreateFolder(const CqvString& path);
    // The path taken relative to the output folder, in system form; systemPath
    // says which form the path is given in.
    CqvString ResolveOutputPath(const CqvString& path, bool systemPath) const;
    // The texture folder in system form, ending with a separator (also when
    // something that is no folder stands in its place).
    CqvString GetTextureFolderPath() const;

    // Objects (object index o: position among the collected mesh objects).
    int GetObjectCount() const { return m_meshObjects.GetCount(); }
    CqvmlSceneObject* GetObject(int o) const;
    CqvmlMesh* GetObjectMesh(int o) const;
    std::string GetObjectName(int o) const;
    bool IsObjectVisible(int o) const { return m_meshObjectVisible[o]; }
    int GetVertexCount(int o) const;
    int GetFaceCount(int o) const;
    int GetNormalCount(int o) const;
    int GetTextureCoordinateCount(int o) const;
    int GetTotalVertexCount() const;
    int GetTotalFaceCount() const;
    int GetTotalNormalCount() const;

    CqvCollection<CqvmlVertex*> GetVertices(int o) const;
    CqvCollection<CqvmlNormal*> GetNormals(int o) const;
    CqvCollection<CqvmlTextureCoordinate*> GetTextureCoordinates(int o) const;
    CqvCollection<CqvmlFace*> GetFaces(int o) const;
    CqvmlFace* GetFace(int o, int f) const;
    CqvCollection<CqvVect3<double>> GetWorldVertices() const;

    CqvCollection<CqvmlVertex*> GetFaceVertices(int o, const CqvmlFace* face) const;
    CqvCollection<CqvmlVertex*> GetFaceVertices(int o, int f) const {
        return GetFaceVertices(o, GetFace(o, f));
    }
    CqvCollection<CqvmlNormal*> GetFaceNormals(int o, const CqvmlFace* face) const;
    CqvCollection<CqvmlNormal*> GetFaceNormals(int o, int f) const {
        return GetFaceNormals(o, GetFace(o, f));
    }
    CqvCollection<CqvmlTextureCoordinate*> GetFaceTextureCoordinates(int o, const CqvmlFace* face) const;
    CqvCollection<CqvmlTextureCoordinate*> GetFaceTextureCoordinates(int o, int f) const {
        return GetFaceTextureCoordinates(o, GetFace(o, f));
    }
    // Newell's normal of the face's corners, unit length, or (0, 0, 0).
    CqvVect3<double> ComputeFaceNormal(int o, const CqvmlFace* face) const;
    CqvVect3<double> ComputeFaceNormal(int o, int f) const { return ComputeFaceNormal(o, GetFace(o, f)); }
    int GetFaceVertexCount(int o, int f) const;

    // Faces of object o whose material groups carry material m.
    CqvCollection<CqvmlFace*> GetMaterialFaces(int o, int m) const;
    CqvCollection<unsigned int> GetMaterialFaceIndices(int o, int m) const;
    CqvCollection<CqvmlVertex*> GetMaterialVertices(int o, int m) const;
    CqvCollection<CqvmlNormal*> GetMaterialNormals(int o, int m) const;
    CqvCollection<CqvmlTextureCoordinate*> GetMaterialTextureCoordinates(int o, int m) const;
    int GetMaterialFaceCount(int o, int m) const { return GetMaterialFaces(o, m).GetCount(); }
    int GetMaterialVertexCount(int o, int m) const { return GetMaterialVertices(o, m).GetCount(); }
    int GetMaterialNormalCount(int o, int m) const { return GetMaterialNormals(o, m).GetCount(); }
    int GetMaterialTextureCoordinateCount(int o, int m) const {
        return GetMaterialTextureCoordinates(o, m).GetCount();
    }

    // Materials of object o, in the order of the collected list.
    CqvCollection<CqvmlMaterial*> GetObjectMaterials(int o) const;
    CqvCollection<unsigned int> GetObjectMaterialIndices(int o) const;
    CqvCollection<CqvmlMaterial*> GetObjectTexturedMaterials(int o) const;
    CqvCollection<CqvmlMaterial*> GetObjectColoredMaterials(int o) const;
    int GetObjectMaterialCount(int o) const { return GetObjectMaterials(o).GetCount(); }
    int GetObjectTexturedMaterialCount(int o) const { return GetObjectTexturedMaterials(o).GetCount(); }
    int GetObjectColoredMaterialCount(int o) const { return GetObjectColoredMaterials(o).GetCount(); }
    CqvmlMaterial* GetGroupMaterial(const CqvmlMaterialGroup* group) const;

    // Collected materials (material index m).
    int GetMaterialCount() const { return m_materials.GetCount(); }
    CqvmlMaterial* GetMaterial(int m) const { return m_materials[m]; }
    bool IsMaterialTextured(int m) const;
    bool IsMaterialColored(int m) const;
    int CountTexturedMaterials() const;
    int CountColoredMaterials() const;
    std::string GetMaterialName(int m) const;
    double GetMaterialAlpha(int m) const;
    CqvmlColor* GetMaterialColor(int m) const;
    std::string GetMaterialTextureName(int m) const;
    CqvString GetMaterialTextureFile(int m) const;
    // The material's texture as a colour image owned by the caller; a cleared
    // 32 x 32 image when the file cannot be read.
    CqvImageT<CqvColor>* LoadMaterialTexture(int m) const;

    // Locators and rulers of the project; the project range-tests the index.
    int GetLocatorCount() const;
    CqvmlLocator* GetLocator(int i) const;
    CqvCollection<CqvmlLocator*> GetLocators() const;
    std::string GetLocatorName(int i) const;
    // (0, 0, 0) when the locator has no position.
    CqvVect3<double> GetLocatorPosition(int i) const;
    int GetRulerCount() const;
    CqvmlRuler* GetRuler(int i) const;
    CqvCollection<CqvmlRuler*> GetRulers() const;

    int GetObjectBounds(int o, CqvVect3<double>& min, CqvVect3<double>& max) const;
    int GetSceneBounds(CqvVect3<double>& min, CqvVect3<double>& max) const;

    // Hierarchy (node index n; node 0 is the root).
    int GetNodeCount() const { return m_nodes.GetCount(); }
    CqvmlSceneObject* GetNode(int n) const { return m_nodes[n]; }
    std::string GetNodeName(int n) const;
    bool NodeHasMesh(int n) const { return HasMesh(GetNode(n)); }
    bool NodeLacksMesh(int n) const { return LacksMesh(GetNode(n)); }
    static bool HasMesh(const CqvmlSceneObject* object);
    static bool LacksMesh(const CqvmlSceneObject* object) { return !HasMesh(object); }
    CqvCollection<unsigned int> GetNodeChildren(int n) const;
    CqvCollection<unsigned int> GetNodeMeshChildren(int n) const;
    int GetNodeChildCount(int n) const { return GetNodeChildren(n).GetCount(); }
    int GetNodeMeshChildCount(int n) const { return GetNodeMeshChildren(n).GetCount(); }
    int GetNodeObjectIndex(int n) const;

    // Shots (shot index s: position among the project's shots). A shot's
    // camera is its first camera frame; angles come back in radians.
    int GetShotCount() const { return m_shots.GetCount(); }
    CqvmlShot* GetShot(int s) const;
    std::string GetShotName(int s) const;
    // Null when s is not below the count or the shot has no camera frame.
    CqvmlCameraFrame* GetShotCamera(int s) const;
    CqvmlCameraInfo* GetShotCameraInfo(int s) const;
    // The image plane's file resolved against the output folder; empty when
    // there is no such shot or plane.
    CqvString GetShotImageFile(int s) const;
    double GetHorizontalFov(int s) const;
    double GetFocalLengthPixels(int s) const;
    double GetVerticalFov(int s) const;
    // In film-back units.
    double GetFocalLength(int s) const;
    double GetPixelRatio(int s) const;
    void GetPrincipalPoint(int s, double& x, double& y) const;
    // 640 x 480 and 32 x 24 when the shot has no camera info.
    void GetImageSize(int s, double& width, double& height) const;
    void GetFilmBack(int s, double& width, double& height) const;
    CqvVect3<double> GetCameraPosition(int s) const;
    CqvVect3<double> GetCameraRotation(int s) const;
    // Camera to world.
    CqvMatrix44 GetCameraMatrix(int s) const;
    CqvMatrix33 GetCameraRotationMatrix(int s) const { return cv44::UpperLeft(GetCameraMatrix(s)); }
    // Depth range of the scene along the camera's axis, doubled about its middle.
    int ComputeClippingPlanes(int s, double& nearDepth, double& farDepth) const;
    // Range of distances from the camera to the scene's world vertices.
    int ComputeClippingDistances(int s, double& nearDistance, double& farDistance) const;
    bool HasImagePlane(int s) const;
    bool IsFlatImagePlane(int s) const { return ImagePlaneKindIs(s, 1); }
    bool IsCubicPanorama(int s) const { return ImagePlaneKindIs(s, 2); }
    bool IsCylindricalPanorama(int s) const { return ImagePlaneKindIs(s, 3); }
    bool IsSphericalPanorama(int s) const { return ImagePlaneKindIs(s, 5); }
    // The flat image plane of shot 0, owned by the caller: 0, or 3 when it
    // cannot be read (image null). Without such a plane, null and 0.
    int LoadBackgroundImage(CqvImage*& image) const;
    // Copies the flat image plane of shot 0 into the texture folder and gives
    // the copy's path: 0, or 3 when the copy failed. Without such a plane,
    // nothing happens and 0.
    int CopyBackgroundImage(CqvString& path) const;

    // Texture export. Format codes: 0 ".pnm", 1 ".jpg", 2 ".png", 3 ".tga",
    // 4 ".tif", 5 ".ppm" (the PNM data again), 6 ".pic"; any other code JPEG.
    // Writes the image with the saver of the code under a temporary name and
    // renames it over path when it was written whole: 0, or 2 (a null image,
    // a saver that failed; nothing is left at path then).
    static int SaveTextureImage(const CqvImage* image, const CqvString& path, int code);
    // Writes the texture of every textured material into folder (which ends
    // with a separator and exists), named as GetMaterialTextureFile names it,
    // padded to powers of two when pad is set: 0, or 2 when an image failed.
    int SaveTextures(const CqvString& folder, int code, bool pad) const;
    // The smallest power of two at or above n (1 for 0); 0 above 2^31.
    static std::uint32_t NextPowerOfTwo(std::uint32_t n);
    // A new image of the same pixel type (8- and 16-bit grey, RGB and RGBA)
    // with power-of-two sides, black, the source in its top-left corner; null
    // for other pixel types. Owned by the caller.
    static CqvImage* PadToPowerOfTwo(const CqvImage* image);
    // A file name made of text: spaces, "/", "\\", control characters and a
    // leading "." become "_"; empty text gives "_".
    static std::string SafeFileName(std::string text);

    // Panorama cube faces of shot 0's image plane, in the order front, left,
    // back, right, up, down. ExportPanoramaFaces writes them into the texture
    // folder and gives their paths: 0; 1 when the plane is no panorama
    // (nothing written); 3 when the panorama cannot be read or is too narrow,
    // the cubic pattern is not understood, or a face cannot be copied or
    // written.
    int ExportPanoramaFaces(CqvString& front, CqvString& left, CqvString& back, CqvString& right,
                            CqvString& up, CqvString& down, int code) const;
    // The same faces as images owned by the caller: 0 when all six exist, 1
    // for no panorama, 3 otherwise (whatever was made is freed, all null).
    int BuildPanoramaCube(CqvImage*& front, CqvImage*& left, CqvImage*& back, CqvImage*& right,
                          CqvImage*& up, CqvImage*& down) const;
    // Six black square faces of side 2N (N the whole part of W / 2 pi),
    // filled from a cylindrical or spherical panorama; 0, or 3 when the
    // panorama is narrower than 7 pixels (no face made, all null).
    static int CylinderToCube(const CqvImageT<CqvColor>& source, CqvImageT<CqvColor>*& front,
                              CqvImageT<CqvColor>*& left, CqvImageT<CqvColor>*& back,
                              CqvImageT<CqvColor>*& right, CqvImageT<CqvColor>*& up,
                              CqvImageT<CqvColor>*& down);
    static int SphereToCube(const CqvImageT<CqvColor>& source, CqvImageT<CqvColor>*& front,
                            CqvImageT<CqvColor>*& left, CqvImageT<CqvColor>*& back,
                            CqvImageT<CqvColor>*& right, CqvImageT<CqvColor>*& up,
                            CqvImageT<CqvColor>*& down);

    // Transforms. Angles in radians.
    static CqvVect3<double> ReadTranslation(const CqvmlTransform* transform);
    static CqvVect3<double> ReadRotation(const CqvmlTransform* transform);
    static CqvVect3<double> ReadScaling(const CqvmlTransform* transform);
    CqvVect3<double> GetLocalTranslation(int o) const;
    CqvVect3<double> GetLocalRotation(int o) const;
    CqvVect3<double> GetLocalScaling(int o) const;
    CqvMatrix44 GetLocalMatrix(int o) const;
    CqvMatrix33 GetLocalRotationMatrix(int o) const { return cv44::UpperLeft(GetLocalMatrix(o)); }
    CqvMatrix44 GetWorldMatrix(int o) const;
    CqvMatrix33 GetWorldRotationMatrix(int o) const { return cv44::UpperLeft(GetWorldMatrix(o)); }
    CqvVect3<double> GetWorldTranslation(int o) const { return ExtractTranslation(GetWorldMatrix(o)); }
    CqvVect3<double> GetWorldRotation(int o) const { return ExtractRotation(GetWorldMatrix(o)); }
    CqvVect3<double> GetWorldScaling(int o) const { return ExtractScaling(GetWorldMatrix(o)); }
    CqvMatrix44 GetNodeMatrix(int n) const { return m_localMatrices[n]; }
    CqvVect3<double> GetNodeTranslation(int n) const { return ExtractTranslation(GetNodeMatrix(n)); }
    CqvVect3<double> GetNodeRotation(int n) const { return ExtractRotation(GetNodeMatrix(n)); }
    CqvVect3<double> GetNodeScaling(int n) const { return ExtractScaling(GetNodeMatrix(n)); }
    CqvMatrix33 GetNodeRotationMatrix(int n) const;
    static CqvVect3<double> ExtractTranslation(const CqvMatrix44& m);
    static CqvVect3<double> ExtractRotation(const CqvMatrix44& m);
    // The rotation angles of the matrix after each column's scale is divided
    // out: exact for a rotation times any scaling, not only a uniform one.
    static CqvVect3<double> ExtractRotationWithoutScaling(const CqvMatrix44& m);
    static CqvVect3<double> ExtractScaling(const CqvMatrix44& m);
    static void ComposeTransform(CqvMatrix44& matrix, const CqvmlTransform* transform);

    // Triangulation of faces (corners in mesh coordinates, winding kept).
    void AppendFaceTriangles(int o, const CqvmlFace* face, CqvCollection<CqvTriangle>& triangles) const;
    void AppendFaceTriangles(int o, int f, CqvCollection<CqvTriangle>& triangles) const {
        AppendFaceTriangles(o, GetFace(o, f), triangles);
    }
    CqvCollection<CqvTriangle> GetFaceTriangles(int o, const CqvmlFace* face) const;
    CqvCollection<CqvTriangle> GetFaceTriangles(int o, int f) const {
        return GetFaceTriangles(o, GetFace(o, f));
    }
    int GetFaceTriangleCount(int o, const CqvmlFace* face) const {
        return GetFaceTriangles(o, face).GetCount();
    }
    int GetFaceTriangleCount(int o, int f) const { return GetFaceTriangles(o, f).GetCount(); }
    void AppendTriangles(int o, const CqvCollection<CqvmlFace*>& faces,
                         CqvCollection<CqvTriangle>& triangles) const;
    int GetTriangleCount(int o, const CqvCollection<CqvmlFace*>& faces) const;

    // When on, the writers leave their finished file under its temporary name
    // until PublishOutput, so that several files become one save.
    void SetDeferredPublish(bool on) { m_deferredPublish = on; }
    // Renames the finished file of a deferred export over its target; with
    // keepOld the file it replaces can be put back by RestoreOutput.
    bool PublishOutput(bool keepOld = false);
    bool RestoreOutput() { return !m_output || m_output->RestoreOld(); }

    // Why the last export failed (the document refused, or the file not
    // written); empty when it did not.
    const std::string& GetSceneError() const { return m_sceneError; }
    // What the export passed over (faces that cannot be cut into triangles),
    // one line each.
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

protected:
    // Takes the document and the export values, forces the extension, derives
    // the output names and collects the scene. Non-zero when the document is
    // not a scene the queries can serve (no project, a face or material group
    // that names something its mesh or document lacks, a shot without a
    // camera frame); nothing may be written then.
    int PrepareExport(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                      unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5, int f6);

    // The file the writer fills: the output path under a temporary name.
    CqvAtomicTextFile& OpenOutput();
    // Closes it and, unless publishing is deferred, renames it over the
    // output path; 0, or 1 with the reason kept.
    int FinishOutput();
    // Notes what the export passed over.
    void AddWarning(const std::string& what) const { m_warnings.push_back(what); }
    // Keeps why the export failed (the first reason given).
    void SetFailure(const std::string& why) {
        if (m_sceneError.empty())
            m_sceneError = why;
    }

    void CollectScene();
    void GatherMeshObjects(CqvmlSceneObject* object);
    void FlattenObjects(CqvmlSceneObject* object, CqvMatrix44 parentPivot, CqvMatrix44 parentWorld);
    void CollectMaterials();

    unsigned char m_feature1 = 0;
    unsigned char m_feature2 = 0;
    unsigned char m_feature3 = 0;
    unsigned char m_feature4 = 0;
    unsigned char m_feature5 = 0;
    CqvmlProject* m_project = nullptr;
    CqvmlDocument* m_document = nullptr;
    int m_textureFormat = 0;
    CqvString m_textureFolder;
    CqvString m_outputDirectory;
    CqvString m_outputName;
    CqvString m_outputExtension;
    CqvString m_outputPath;
    CqvString m_formatVersion;

    CqvtlMap<CqvmlSceneObject*, unsigned> m_meshObjectIndex;
    CqvCollection<CqvmlSceneObject*> m_meshObjects;
    CqvtlMap<CqvmlSceneObject*, unsigned> m_nodeIndex;
    CqvCollection<CqvmlSceneObject*> m_nodes;
    CqvCollection<CqvMatrix44> m_worldMatrices;
    CqvCollection<CqvMatrix44> m_localMatrices;
    CqvtlMap<CqvmlShot*, unsigned> m_shotIndex;
    CqvCollection<CqvmlShot*> m_shots;
    CqvtlMap<CqvmlMaterial*, unsigned> m_materialIndex;
    CqvCollection<CqvmlMaterial*> m_materials;
    CqvCollection<bool> m_meshObjectVisible;

private:
    // Checks every index the queries will follow; false with m_sceneError set.
    bool ValidateScene();
    int NodeOf(int o) const;
    void ReportUncutFace(int o, const CqvmlFace* face, int found) const;
    bool ImagePlaneKindIs(int s, int kind) const;
    // The texture file names of the collected materials, without folder or
    // extension: safe, and made distinct by "_2", "_3" ...
    std::vector<std::string> TextureFileStems() const;
    // The six face files of a cubic panorama pattern ("room[flbrud].jpg"),
    // in system form; false when the pattern has no "[" and six letters.
    bool CubicFaceSources(CqvString (&sources)[6], CqvString (&names)[6]) const;

    std::string m_sceneError;
    std::unique_ptr<CqvAtomicTextFile> m_output;
    bool m_deferredPublish = false;
    mutable std::vector<std::string> m_warnings;
    mutable std::unordered_set<const CqvmlFace*> m_reportedFaces;
    // The material groups of the last mesh asked for, by material, in mesh
    // order: writers ask each material of a mesh for its faces, and scanning
    // every group each time made a mesh with one group per face quadratic.
    const std::vector<int>* GroupsOfMaterial(const CqvmlMesh* mesh, const CqvmlMaterial* material) const;
    mutable const CqvmlMesh* m_groupIndexMesh = nullptr;
    mutable int m_groupIndexCount = 0;
    mutable std::unordered_map<const CqvmlMaterial*, std::vector<int>> m_groupIndex;
};
