// The scene manager: owns every object, list and settings object of a scene,
// and passes the library's warnings and progress to the client's feedback.
// Clients reach it only through its virtual operations (the slot order is
// part of the contract) and the exported static functions.
#pragma once

#include <memory>

#include "zur/materials/CAmbient.h"
#include "zur/records/CAnimationSequence.h"
#include "zur/materials/CAtmosphere.h"
#include "zur/materials/CBackground.h"
#include "zur/records/CCamera.h"
#include "zur/records/CHeliodon.h"
#include "zur/records/CInsertionObject.h"
#include "zur/materials/CLight.h"
#include "zur/records/CParallelView.h"
#include "zur/records/CPlxBillboard.h"
#include "zur/base/CPlxBlockList.h"
#include "zur/manager/CPlxClientInterface.h"
#include "zur/base/CPlxExtStorage.h"
#include "zur/base/CPlxFeedback.h"
#include "zur/base/CPlxFileType.h"
#include "zur/base/CPlxGenericList.h"
#include "zur/records/CPlxPanorama.h"
#include "zur/records/CPlxPanoramaSettings.h"
#include "zur/records/CPlxParallelViewsSettings.h"
#include "zur/manager/CPlxPolygon.h"
#include "zur/materials/CPlxProperty.h"
#include "zur/records/CPlxRenderSettings.h"
#include "zur/streams/CPlxStream.h"
#include "zur/records/CPlxVRPanoLink.h"
#include "zur/records/CPlxViewObject.h"
#include "zur/records/CRenderOutput.h"
#include "zur/records/CSunStudyOutput.h"
#include "zur/base/CTextBuffer.h"
#include "zur/records/CViewObjectOutput.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

// The client's owner of a manager: the one class that may create one.
class CPlxMgrHolder;

namespace AvZur {

class CHeliodonRecord;
class CPlxXmlDocument;
class CPlxXmlElement;

// The library interface a client was built for: 1 is too old, 2 is this
// library's, above 2 is newer than this library.
enum EVersionZUR : int { eZurVersionObsolete = 1, eZurVersionCurrent = 2 };
enum EExtendedVersionZUR : int { eExtendedZurVersionCurrent = 2 };

using CPlxPointList = CPlxBlockList<Vector3D>;
using CPlxPropertyList = CPlxGenericList<CPlxProperty>;
using CPlxLightList = CPlxGenericList<CLight>;

class CPlxMgr {
public:
    // A manager for the library itself and its tests, client version 2. The
    // feedback and the external storage may be null; the manager never
    // deletes them.
    explicit CPlxMgr(CPlxFeedback* feedback = nullptr, CPlxExtStorage* storage = nullptr);
    // Throws std::runtime_error for a client version of 1 or above 2.
    CPlxMgr(int clientVersion, CPlxFeedback* feedback, CPlxExtStorage* storage);
    ~CPlxMgr();
    CPlxMgr(const CPlxMgr&) = delete;
    CPlxMgr& operator=(const CPlxMgr&) = delete;

    // Destroys a manager made by newCPlxMgr.
    virtual void Release();
    // Null and a warning for a client newer than the library.
    virtual CPlxClientInterface* QueryClientInterface(int clientVersion);
    // 0 on success, 1 on failure.
    virtual int Read(CPlxStream* stream);
    // 0 on success, 2 on failure.
    virtual int Write(CPlxStream* stream);
    // Each pointer that is not null receives its number; always true.
    virtual bool GetFileVersion(int* major, int* minor);
    virtual CAmbient* GetAmbient();
    virtual CAtmosphere* GetAtmosphere();
    virtual CBackground* GetBackground();
    virtual CPlxObjectList<CCamera>* GetViews();
    virtual CPlxObjectList<CPlxPolygon>* GetPolygons();
    virtual CPlxObjectList<Vector3D>* GetPoints();
    virtual CPlxObjectList<CPlxProperty>* GetMaterials();
    virtual CPlxObjectList<CLight>* GetLights();
    AVZUR_RESERVED_SLOTS

    // The exported functions besides the factory.
    static bool checkFormat(CPlxStream* stream, char* name, int size);
    static EVersionZUR getZURVersion();
    static EExtendedVersionZUR getExtendedZurVersion();
    // ".zur" then ".opt", then a null pointer; the same array on every call.
    static const CPlxFileType* const* getFileTypeList();

    // What the library itself uses.
    CPlxFeedback* GetFeedback() const { return m_feedback; }
    CPlxExtStorage* GetExtStorage() const { return m_storage; }
    int GetClientVersion() const { return m_clientVersion; }

    // To the feedback's warning; nothing without a feedback.
    void warning(const char* text);
    void Warn(const char* text) { warning(text); }
    // To the feedback's progress; when that answers false, throws
    // std::runtime_error "Operation cancelled".
    void checkCancel(int current, int total);
    void ReportProgress(int current, int total) { checkCancel(current, total); }

    CPlxPolygonList* PolygonList() { return &m_polygons; }
    CPlxPointList* PointList() { return &m_points; }
    CPlxPropertyList* MaterialList() { return &m_materials; }
    CPlxLightList* LightList() { return &m_lights; }
    CCameraList* ViewList() { return &m_views; }
    CAnimationSequenceList* SequenceList() { return &m_sequences; }
    CPlxGenericList<CPlxPanorama>* PanoramaList() { return &m_panoramas; }
    CPlxGenericList<CPlxVRPanoLink>* LinkList() { return &m_links; }
    CPlxGenericList<CPlxViewObject>* ViewObjectList() { return &m_viewObjects; }
    CPlxGenericList<CPlxBillboard>* BillboardList() { return &m_billboards; }
    CPlxGenericList<CParallelView>* ParallelViewList() { return &m_parallelViews; }
    CHeliodon* Heliodon() { return &m_heliodon; }
    CSunStudyOutput* SunStudyOutput() { return &m_sunStudy; }
    CPlxRenderSettings* PreviewSettings() { return &m_preview; }
    CPlxPanoramaSettings* PanoramaOutput() { return &m_panoramaOutput; }
    CRenderOutput* AnimationOutput() { return &m_animationOutput; }
    CRenderOutput* RenderOutput() { return &m_renderOutput; }
    CViewObjectOutput* ViewObjectOutput() { return &m_viewObjectOutput; }
    CInsertionObject* InsertionObject() { return &m_insertion; }
    CPlxParallelViewsSettings* ParallelViewOutput() { return &m_parallelViewOutput; }

    // 2 for scenes of format 4.0, 1 for 3.5.
    int GetReadFormat() const { return m_readFormat; }
    void SetReadFormat(int format) { m_readFormat = format; }
    int GetWriteFormat() const { return m_writeFormat; }
    void SetFileVersion(int major, int minor)
    {
        m_fileMajor = major;
        m_fileMinor = minor;
    }
    // The database file that an options text names.
    CTextBuffer& DatabaseName() { return m_databaseName; }

    // Gives a sun light's settings to the heliodon.
    void SetHeliodonFromLight(CLight& light);
    // The options text's sun values, made on the first call; null only when
    // it cannot be made.
    CHeliodonRecord* GetHeliodonRecord();
    CHeliodonRecord* HeliodonRecord() const { return m_heliodonRecord.get(); }
    // Copies the record into the heliodon and the sun-study output; nothing
    // without a record.
    void ApplyHeliodonRecord();
    // The container document that Write fills and Read replaces.
    CPlxXmlDocument* Document() const { return m_document.get(); }
    CPlxXmlElement* Root() const { return m_root; }

private:
    friend class ::CPlxMgrHolder;

    // Null when the manager cannot be made; a refused client version is sent
    // to the feedback (with a null manager) before null is returned.
    static CPlxMgr* newCPlxMgr(EVersionZUR clientVersion, CPlxFeedback* feedback, CPlxExtStorage* storage);

    // The warnings of the lists' construction need the feedback, so the
    // client's objects come first.
    int m_clientVersion;
    CPlxFeedback* m_feedback;
    CPlxExtStorage* m_storage;
    int m_readFormat;
    int m_writeFormat = 2;
    int m_fileMajor = 4;
    int m_fileMinor = 3;
    CTextBuffer m_databaseName;
    CAmbient m_ambient{this};
    CAtmosphere m_atmosphere{this};
    CBackground m_background{this};
    CHeliodon m_heliodon{this};
    CSunStudyOutput m_sunStudy{this};
    CPlxRenderSettings m_preview{this, 320, 240, 2, 6};
    CPlxPanoramaSettings m_panoramaOutput{this};
    CRenderOutput m_animationOutput;
    CRenderOutput m_renderOutput{this};
    CViewObjectOutput m_viewObjectOutput{this};
    CCameraList m_views{this};
    CAnimationSequenceList m_sequences{this};
    CPlxGenericList<CPlxPanorama> m_panoramas{this};
    CPlxGenericList<CPlxVRPanoLink> m_links{this};
    CPlxPolygonList m_polygons{this};
    CPlxPointList m_points{this};
    CPlxPropertyList m_materials{this};
    CPlxLightList m_lights{this};
    CPlxGenericList<CPlxViewObject> m_viewObjects{this};
    CPlxGenericList<CPlxBillboard> m_billboards{this};
    CInsertionObject m_insertion{this};
    CPlxGenericList<CParallelView> m_parallelViews{this};
    CPlxParallelViewsSettings m_parallelViewOutput{this};
    CPlxClientInterface m_client{*this};
    std::unique_ptr<CHeliodonRecord> m_heliodonRecord;
    std::unique_ptr<CPlxXmlDocument> m_document;
    CPlxXmlElement* m_root = nullptr;

    void BuildSkeleton();
    void ReadContainer(CPlxStream& stream);
    void ReadOptionsFile(CPlxStream& stream, CPlxStream*& second);
};

} // namespace AvZur
