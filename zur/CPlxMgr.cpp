/*
 * Builds the scene manager, hands out the lists and settings it holds, and carries warnings and
 * progress to the client's feedback. The constructor throws on a client version it refuses, while
 * newCPlxMgr turns such an exception into a warning and a null result. Other classes warn through
 * the free functions at the end, which accept a null manager.
 */
#include "zur/CPlxMgr.h"

#include <new>
#include <stdexcept>
#include <string>

#include "zur/WarnOwner.h"

namespace AvZur {

namespace {

// Before anything of the manager is made.
int CheckedClientVersion(int clientVersion)
{
    if (clientVersion > eZurVersionCurrent)
        throw std::runtime_error("Client is newer than Zur Library!");
    if (clientVersion == eZurVersionObsolete)
        throw std::runtime_error("Client is obsolete for this Zur Library!");
    return clientVersion;
}

} // namespace

CPlxMgr::CPlxMgr(CPlxFeedback* feedback, CPlxExtStorage* storage) : CPlxMgr(eZurVersionCurrent, feedback, storage) {}

// Members are initialised in declaration order, whatever the order written here, so
// m_clientVersion has to be declared first for the version check to precede the rest.
CPlxMgr::CPlxMgr(int clientVersion, CPlxFeedback* feedback, CPlxExtStorage* storage)
    : m_clientVersion(CheckedClientVersion(clientVersion)),
      m_feedback(feedback),
      m_storage(storage),
      m_readFormat(2),
      m_animationOutput(this, 320, 240, 2, 6, PlxFourCC("raw "))
{
    m_animationOutput.getRenderSettings()->setOutputType(eQTime);
    CCompressionSettings& compression = *m_animationOutput.getCompressionSettings();
    compression.setTemporalQuality(512);
    compression.setFrameRate(25.0);
    compression.setKeyFrameRate(10);
}

CPlxMgr::~CPlxMgr() = default;

CPlxMgr* CPlxMgr::newCPlxMgr(EVersionZUR clientVersion, CPlxFeedback* feedback, CPlxExtStorage* storage)
{
    // Allocation is kept apart from construction so that running out of memory here gives null
    // instead of an exception.
    void* memory = ::operator new(sizeof(CPlxMgr), std::nothrow);
    if (!memory)
        return nullptr;
    try {
        // Placement new does not free the memory when the constructor throws, so both handlers
        // must do it.
        return new (memory) CPlxMgr(clientVersion, feedback, storage);
    } catch (const std::exception& failure) {
        ::operator delete(memory);
        if (feedback)
            feedback->warning(nullptr, failure.what());
        return nullptr;
    } catch (...) {
        ::operator delete(memory);
        // Anything not derived from std::exception has no text to pass on, so it goes to the
        // caller once the memory is freed.
        throw;
    }
}

// The manager destroys itself, so neither it nor a pointer to one of its members may be used
// afterwards.
void CPlxMgr::Release() { PlxDeleteElement(this); }

// Unlike the constructor, this answers a newer client with a warning and null, and it does not
// test for the obsolete version. The result is part of the manager and lives as long as it does.
CPlxClientInterface* CPlxMgr::QueryClientInterface(int clientVersion)
{
    if (clientVersion > eZurVersionCurrent) {
        warning("Client is newer than Zur Library!");
        return nullptr;
    }
    return &m_client;
}

int CPlxMgr::Read(CPlxStream* /*stream*/)
{
    // The scene files are read by a later part of the library; until then a
    // read fails cleanly.
    warning("Reading scene files is not available in this library.");
    return 1;
}

int CPlxMgr::Write(CPlxStream* /*stream*/)
{
    warning("Writing scene files is not available in this library.");
    return 2;
}

// Either pointer may be null when the caller wants only the other number.
bool CPlxMgr::GetFileVersion(int* major, int* minor)
{
    if (major)
        *major = m_fileMajor;
    if (minor)
        *minor = m_fileMinor;
    return true;
}

CAmbient* CPlxMgr::GetAmbient() { return &m_ambient; }
CAtmosphere* CPlxMgr::GetAtmosphere() { return &m_atmosphere; }
CBackground* CPlxMgr::GetBackground() { return &m_background; }
CPlxObjectList<CCamera>* CPlxMgr::GetViews() { return &m_views; }
CPlxObjectList<CPlxPolygon>* CPlxMgr::GetPolygons() { return &m_polygons; }
CPlxObjectList<Vector3D>* CPlxMgr::GetPoints() { return &m_points; }
CPlxObjectList<CPlxProperty>* CPlxMgr::GetMaterials() { return &m_materials; }
CPlxObjectList<CLight>* CPlxMgr::GetLights() { return &m_lights; }

bool CPlxMgr::checkFormat(CPlxStream* /*stream*/, char* /*name*/, int /*size*/)
{
    // Recognising a scene file comes with the readers of the files.
    return false;
}

EVersionZUR CPlxMgr::getZURVersion() { return eZurVersionCurrent; }

EExtendedVersionZUR CPlxMgr::getExtendedZurVersion() { return eExtendedZurVersionCurrent; }

// The list ends with a null pointer, is built on the first call and is shared by all managers, so
// callers must not free it.
const CPlxFileType* const* CPlxMgr::getFileTypeList()
{
    // The four-character codes fill their arrays with no terminating zero and cannot be used as C
    // strings.
    static const CPlxFileType zur{".zur", {'T', 'E', 'X', 'T'}, {'Z', 'U', 'R', '2'}, 6, "Art*lantis (.zur)"};
    static const CPlxFileType opt{".opt", {'T', 'E', 'X', 'T'}, {'Z', 'U', 'R', '2'}, 6, "Art*lantis (.opt)"};
    static const CPlxFileType* const list[] = {&zur, &opt, nullptr};
    return list;
}

void CPlxMgr::warning(const char* text)
{
    if (m_feedback)
        m_feedback->warning(this, text);
}

void CPlxMgr::checkCancel(int current, int total)
{
    // Throwing lets record loops stop without testing a result; with no feedback nothing is ever
    // cancelled here.
    if (m_feedback && !m_feedback->progress(this, current, total))
        throw std::runtime_error("Operation cancelled");
}

// A one-time copy: later changes to the light do not reach the heliodon.
void CPlxMgr::SetHeliodonFromLight(CLight& light)
{
    m_heliodon.setActive(light.isOn());
    // Only shadow mode 1 turns the shadow on; every other mode turns it off.
    m_heliodon.setShadow(light.getShadowMode() == 1);
    m_heliodon.setShadowPower(light.getShadowPower());
    m_heliodon.setGlobalIllumination(light.hasGlobalIllumination());
    m_heliodon.setGlobalIlluminationPower(light.getGlobalIlluminationPower());
    m_heliodon.setGlobalIlluminationQuality(light.getGlobalIlluminationQuality());
}

void WarnOwner(CPlxMgr* manager, const char* text)
{
    if (manager)
        manager->warning(text);
}

void WarnClipped(CPlxMgr* manager, const char* setter)
{
    // The joined text is a temporary that ends with this statement, so feedback that keeps it must
    // copy it.
    if (manager)
        manager->warning((std::string("Method ") + setter + " has clipped a value out of range.").c_str());
}

} // namespace AvZur
