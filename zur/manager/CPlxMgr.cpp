/*
 * Loads a scene from a client's stream, keeps it in the manager's members and writes it out as an
 * XML container. Read() chooses by the first byte between that container and the older pair of an
 * options file and its database. The XML document and m_root belong together: they start as an
 * empty skeleton, are replaced by each container that is read, and are the tree that Write() fills
 * and serialises. Inner steps report failure by throwing; Read(), Write() and the factory turn
 * standard exceptions into warnings and a failure result.
 */
#include "zur/manager/CPlxMgr.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include <cstdio>
#include <cstring>

#include "zur/files/CDBIO.h"
#include "zur/records/CHeliodonRecord.h"
#include "zur/files/COPTIO.h"
#include "zur/streams/CPlxByteSink.h"
#include "zur/streams/CPlxByteSource.h"
#include "zur/files/CPlxLightsDataBlock.h"
#include "zur/files/CPlxMaterialsDataBlock.h"
#include "zur/files/CPlxMgrBlockReader.h"
#include "zur/files/CPlxOptionsDataBlock.h"
#include "zur/files/CPlxPointsDataBlock.h"
#include "zur/files/CPlxPolygonsDataBlock.h"
#include "zur/streams/CPlxTokenReader.h"
#include "zur/files/CPlxXmlBinding.h"
#include "zur/xml/CPlxXmlBuilder.h"
#include "zur/xml/CPlxXmlDocument.h"
#include "zur/xml/CPlxXmlParser.h"
#include "zur/xml/CPlxXmlWriter.h"
#include "zur/base/WarnOwner.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

namespace {

// Before anything of the manager is made.
int CheckedClientVersion(int clientVersion)
{
    if (clientVersion > eZurVersionCurrent)
        throw std::runtime_error("Client is newer than Zur Library!");
    // Only this one value counts as obsolete; other versions up to the current one pass.
    if (clientVersion == eZurVersionObsolete)
        throw std::runtime_error("Client is obsolete for this Zur Library!");
    return clientVersion;
}

// The client's stream as the parser's bytes.
class StreamSource final : public CPlxByteSource {
public:
    explicit StreamSource(CPlxStream& stream) : m_stream(stream) {}
    int Read(void* buffer, int capacity) override
    {
        const int n = m_stream.read(buffer, capacity);
        // A negative count becomes 0 and an excessive one is cut to the buffer: for a capacity of
        // 4096, -1 gives 0 and 5000 gives 4096.
        return n > 0 ? (n <= capacity ? n : capacity) : 0;
    }

private:
    CPlxStream& m_stream;
};

// The client's stream as the document writer's sink: what the stream took.
class StreamSink final : public CPlxByteSink {
public:
    explicit StreamSink(CPlxStream& stream) : m_stream(stream) {}
    int Write(const void* bytes, int count) override { return m_stream.write(bytes, count); }

private:
    CPlxStream& m_stream;
};

// The first byte without moving the stream; -1 at the end.
int PeekByte(CPlxStream& stream)
{
    // The position is taken before the read so that the byte can be given back. If that fails the
    // function throws, since the caller would otherwise start parsing at the second byte.
    const int position = stream.getPosition();
    unsigned char c = 0;
    const int n = stream.read(&c, 1);
    if (position < 0 || stream.setPosition(position) != 0)
        throw std::runtime_error("Can't move in the stream");
    // The byte is unsigned, so 0xFF comes back as 255 and cannot be mistaken for the -1 of an
    // empty stream.
    return n == 1 ? c : -1;
}

void Label(char* name, int size, const char* text)
{
    // snprintf cuts a long text to size - 1 characters and still ends it with a zero.
    if (name && size > 0)
        std::snprintf(name, static_cast<std::size_t>(size), "%s", text);
}

void Label(char* name, int size, int major, int minor)
{
    if (name && size > 0)
        std::snprintf(name, static_cast<std::size_t>(size), "Art*lantis (%d.%d)", major, minor);
}

// Stops the parse at the first thing after the leading instructions.
class FormatProbe final : public CPlxXmlParser {
public:
    bool recognised = false;

private:
    void OnProcessingInstruction(const char* target, const char* data) override
    {
        // Other instructions, such as the XML declaration, let the parse go on.
        if (std::strcmp(target, "Zur") != 0)
            return;
        // Set before the throw, so the answer survives in the probe after the exception has ended
        // the parse. The comparison is exact, including the spacing and quotes.
        recognised = std::strcmp(data, "library=\"1.0\" file=\"4.5\"") == 0;
        throw std::runtime_error("Test termin\xC3\xA9");
    }
    // An element that comes before the Zur instruction ends the probe with recognised still false.
    void* OnStartElement(const char*) override { throw std::runtime_error("XML mais pas ZUR"); }
    void OnAttribute(const char*, const char*) override { throw std::runtime_error("Impossible"); }
    void OnText(const char*) override { throw std::runtime_error("Impossible"); }
    void OnEndElement(void*) override { throw std::runtime_error("Impossible"); }
};

} // namespace

CPlxMgr::CPlxMgr(CPlxFeedback* feedback, CPlxExtStorage* storage) : CPlxMgr(eZurVersionCurrent, feedback, storage) {}

CPlxMgr::CPlxMgr(int clientVersion, CPlxFeedback* feedback, CPlxExtStorage* storage)
    : m_clientVersion(CheckedClientVersion(clientVersion)),
      m_feedback(feedback),
      m_storage(storage),
      m_readFormat(2),
      m_animationOutput(this, 320, 240, 2, 6, PlxFourCC("raw "))
{
    // These settings apply to the animation output alone; they are made in the body because they
    // need the finished member.
    m_animationOutput.getRenderSettings()->setOutputType(eQTime);
    CCompressionSettings& compression = *m_animationOutput.getCompressionSettings();
    compression.setTemporalQuality(512);
    compression.setFrameRate(25.0);
    compression.setKeyFrameRate(10);
    // Runs last, when every member exists, because each data block receives a pointer to this
    // manager.
    BuildSkeleton();
}

CPlxMgr::~CPlxMgr() = default;

void CPlxMgr::BuildSkeleton()
{
    // m_root points into m_document, so it is cleared before the document is destroyed.
    m_root = nullptr;
    m_document.reset();
    auto document = std::make_unique<CPlxXmlDocument>();
    document->NewPI("xml", "version=\"1.0\" encoding=\"UTF-8\"");
    document->NewPI("Zur", "library=\"1.0\" file=\"4.5\"");
    CPlxXmlElement* root = document->NewElement(document->GetKey("Zur.File"));
    const char* const names[] = {"Materials", "Points", "Polygons", "Lights", "Options"};
    // The names and the switch are matched by position: kind 2 gives the element "Polygons" and
    // the polygons block. A new kind needs a name, a case and a higher loop limit.
    for (int kind = 0; kind < 5; ++kind) {
        CPlxDataBlock* block = nullptr;
        switch (kind) {
        case 0:
            block = new CPlxMaterialsDataBlock(this);
            break;
        case 1:
            block = new CPlxPointsDataBlock(this);
            break;
        case 2:
            block = new CPlxPolygonsDataBlock(this);
            break;
        case 3:
            block = new CPlxLightsDataBlock(this);
            break;
        default:
            block = new CPlxOptionsDataBlock(this);
            break;
        }
        try {
            root->NewElement(document->GetKey(names[kind]))->NewBlockData(block);
        } catch (...) {
            // Reached only when the block could not be attached; after a success it is left to the
            // element.
            block->Release();
            throw;
        }
    }
    // The members are set only once all five elements exist, so a half-built tree is never
    // installed.
    m_document = std::move(document);
    m_root = root;
}

CHeliodonRecord* CPlxMgr::GetHeliodonRecord()
{
    // Made on first use. The result is null when memory runs out, and the next call then tries
    // again.
    if (!m_heliodonRecord)
        m_heliodonRecord.reset(new (std::nothrow) CHeliodonRecord(this));
    return m_heliodonRecord.get();
}

void CPlxMgr::ApplyHeliodonRecord()
{
    // Reads the member instead of calling GetHeliodonRecord(), which would create a record;
    // without one the heliodon and sun study stay untouched.
    CHeliodonRecord* r = m_heliodonRecord.get();
    if (!r)
        return;
    CHeliodon& h = m_heliodon;
    CSunStudyOutput& s = m_sunStudy;
    h.setSunshine(r->getSunshine());
    h.setNorthAngle(r->getNorthAngle());
    CPlxPlace& place = *r->getPlace();
    h.getPlace()->setLongitude(place.getLongitude());
    h.getPlace()->setLatitude(place.getLatitude());
    h.getPlace()->setTimeZone(place.getTimeZone());
    h.getPlace()->setDaylight(place.getDaylight());
    CPlxDateTime& time = *r->getDateTime();
    h.getTime()->SetMonth(time.GetMonth());
    h.getTime()->SetDay(time.GetDay());
    h.getTime()->SetHour(time.GetHour());
    h.getTime()->SetMinute(time.GetMinute());
    s.setAllRange(false);
    // With legacyPresent set, the frequency, both times and the duration are left alone; the
    // render and compression settings further down are copied either way.
    if (!r->legacyPresent) {
        // A single image takes precedence over yearly here, but the start and end times below
        // still depend on yearly alone.
        if (r->singleImage) {
            s.setFrequencyType(eOneImage);
            s.setFrequencyUnit(eFrameRate);
            s.setFrequencyValue(1.0);
        } else if (r->yearly) {
            s.setFrequencyType(eYearly);
            // A unit other than 0, 1 or 2 sets the type only and leaves the previous unit and
            // value in place; the daily branch does the same.
            if (r->getYearlyUnit() == 0) {
                s.setFrequencyUnit(eDays);
                s.setFrequencyValue(r->getDayStep());
            } else if (r->getYearlyUnit() == 1) {
                s.setFrequencyUnit(eMonths);
                s.setFrequencyValue(r->getMonthStep());
            } else if (r->getYearlyUnit() == 2) {
                s.setFrequencyUnit(eFrameRate);
                s.setFrequencyValue(r->getFilmFrameRate());
            }
        } else {
            s.setFrequencyType(eDaily);
            if (r->getDailyUnit() == 0) {
                s.setFrequencyUnit(eMinutes);
                s.setFrequencyValue(r->getMinuteStep());
            } else if (r->getDailyUnit() == 1) {
                s.setFrequencyUnit(eHours);
                s.setFrequencyValue(r->getHourStep());
            } else if (r->getDailyUnit() == 2) {
                s.setFrequencyUnit(eFrameRate);
                s.setFrequencyValue(r->getFilmFrameRate());
            }
        }
        CPlxDateTime& start = *s.getStartTime();
        CPlxDateTime& end = *s.getEndTime();
        // A yearly study varies the date and keeps the hour, so both ends get the record's time of
        // day. A daily one keeps the date and varies the hour.
        if (r->yearly) {
            start.SetMonth(r->getFirstMonth());
            start.SetDay(r->getFirstDay());
            start.SetHour(time.GetHour());
            start.SetMinute(time.GetMinute());
            end.SetMonth(r->getLastMonth());
            end.SetDay(r->getLastDay());
            end.SetHour(time.GetHour());
            end.SetMinute(time.GetMinute());
        } else {
            for (CPlxDateTime* t : {&start, &end}) {
                t->SetMonth(time.GetMonth());
                t->SetDay(time.GetDay());
            }
            // The record holds minutes since midnight: 495 gives hour 8 and minute 15.
            start.SetHour(r->getStartTime() / 60);
            start.SetMinute(r->getStartTime() % 60);
            end.SetHour(r->getEndTime() / 60);
            end.SetMinute(r->getEndTime() % 60);
        }
        // A rate of zero, below zero or almost zero is replaced by 1.0, which avoids the division
        // by zero and keeps the duration value as it is. Otherwise a value of 250 at rate 25 gives
        // 10.
        const double rate = r->getFilmFrameRate() <= 0.00001 ? 1.0 : r->getFilmFrameRate();
        s.setMovieDuration(r->getDurationValue() / rate);
    }
    CPlxRenderSettings& from = *r->getRenderSettings();
    CPlxRenderSettings& to = *s.getRenderSettings();
    to.setRaytracing(from.getRaytracing());
    to.setShadow(from.getShadow());
    to.setTransparency(from.getTransparency());
    to.setAlpha(from.getAlpha());
    to.setNbReflection(from.getNbReflection());
    to.setNbRefraction(from.getNbRefraction());
    to.setHeight(from.getHeight());
    to.setWidth(from.getWidth());
    to.setURL(from.getURL());
    to.setOutputType(from.getOutputType());
    to.setAntialias(from.getAntialias());
    to.setRenderAll(from.getRenderAll());
    to.setRenderFirst(from.getRenderFirst());
    to.setRenderLast(from.getRenderLast());
    CCompressionSettings& cf = *r->getCompressionSettings();
    CCompressionSettings& ct = *s.getCompressionSettings();
    ct.setCodec(cf.getCodec());
    ct.setDepth(cf.getDepth());
    ct.setSpatialQuality(cf.getSpatialQuality());
    ct.setTemporalQuality(cf.getTemporalQuality());
    ct.setFrameRate(cf.getFrameRate());
    ct.setKeyFrameRate(cf.getKeyFrameRate());
}

CPlxMgr* CPlxMgr::newCPlxMgr(EVersionZUR clientVersion, CPlxFeedback* feedback, CPlxExtStorage* storage)
{
    // Memory is obtained apart from construction, so a lack of it gives null without an exception
    // or a warning.
    void* memory = ::operator new(sizeof(CPlxMgr), std::nothrow);
    if (!memory)
        return nullptr;
    try {
        // Placement new does not free the memory when the constructor throws, so both handlers do
        // it by hand.
        return new (memory) CPlxMgr(clientVersion, feedback, storage);
    } catch (const std::exception& failure) {
        ::operator delete(memory);
        // The feedback gets a null manager, because none exists at this point.
        if (feedback)
            feedback->warning(nullptr, failure.what());
        return nullptr;
    } catch (...) {
        ::operator delete(memory);
        // Anything that is not a standard exception goes on to the caller.
        throw;
    }
}

void CPlxMgr::Release() { PlxDeleteElement(this); }

CPlxClientInterface* CPlxMgr::QueryClientInterface(int clientVersion)
{
    if (clientVersion > eZurVersionCurrent) {
        warning("Client is newer than Zur Library!");
        return nullptr;
    }
    // The interface is a member of the manager, so it lives as long as the manager and the caller
    // must not delete it.
    return &m_client;
}

int CPlxMgr::Read(CPlxStream* stream)
{
    // Declared outside the try block so that the handlers can release the database stream when
    // reading it fails. Failure returns 1 after a warning; nothing here rolls back what was
    // already stored.
    CPlxStream* second = nullptr;
    try {
        if (!stream)
            throw std::runtime_error("No stream to read");
        // An empty stream peeks as -1 and therefore takes the options path.
        if (PeekByte(*stream) == '<')
            ReadContainer(*stream);
        else
            ReadOptionsFile(*stream, second);
        return 0;
    } catch (const std::exception& failure) {
        if (second)
            second->release();
        warning(failure.what());
    } catch (...) {
        if (second)
            second->release();
        warning("Unknown reading error");
    }
    return 1;
}

void CPlxMgr::ReadContainer(CPlxStream& stream)
{
    CPlxMgrBlockReader blocks(*this);
    StreamSource source(stream);
    // The whole document is built in a local, so a syntax error leaves the current one in place.
    std::unique_ptr<CPlxXmlDocument> document = CPlxXmlBuilder(&blocks).Build(source);
    CPlxXmlElement* root = document->FindChildElement(document->GetKey("Zur.File"));
    // Without a root the previous document stays, so a later write still
    // has its skeleton.
    if (!root)
        ThrowUnknownFailure();
    // Both members change together, as the new root lies inside the new document. ReadAll() then
    // works on that tree, so it has to come last.
    m_document = std::move(document);
    m_root = root;
    CPlxXmlBinding(this, m_root).ReadAll();
}

void CPlxMgr::ReadOptionsFile(CPlxStream& stream, CPlxStream*& second)
{
    // Every options file starts at format 4.0, whatever was read before.
    m_readFormat = 2;
    CPlxTokenReader reader(this, &stream);
    COPTIO(&reader, nullptr).read(*this);
    // A value of 2 selects database format 4, any other value format 3. It is looked at only after
    // the options have been read into this manager.
    const int format = m_readFormat == 2 ? 4 : 3;
    // The database opens only beside its options file: its bare name.
    std::string name(m_databaseName.c_str(), std::min<std::size_t>(std::strlen(m_databaseName.c_str()), 255));
    // Both kinds of separator count, so "old/scenes\house.db" becomes "house.db". A name that ends
    // in a separator becomes empty and is refused below.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.empty() || name == "." || name == "..")
        throw std::runtime_error("Can't open secondary stream!");
    // The stream is stored in the caller's variable at once, which lets Read() release it if
    // anything below throws.
    second = stream.openStream(name.c_str(), 0);
    if (!second)
        throw std::runtime_error("Can't open secondary stream!");
    {
        // The inner block destroys the token reader before the stream it reads from is released.
        CPlxTokenReader database(this, second);
        CDBIO(this, format, &database, nullptr).read();
    }
    second->release();
    // Cleared so that the handlers in Read() do not release the stream a second time if the next
    // call throws.
    second = nullptr;
    ApplyHeliodonRecord();
}

int CPlxMgr::Write(CPlxStream* stream)
{
    // Returns 0 on success and 2 on failure, where Read() returns 1. The output is the XML
    // container even when the scene came from an options file.
    try {
        if (!stream)
            throw std::runtime_error("No stream to write");
        // Refused before the first byte.
        COPTIO::checkWritable(*this);
        // The tree must be brought up to date from the manager before it is serialised.
        CPlxXmlBinding(this, m_root).WriteAll();
        StreamSink sink(*stream);
        WriteNode(*m_document, sink);
        // The file type is set only after the whole document has been written without an
        // exception.
        stream->setFileType(0x54455854u, 0x5A555232u); // 'TEXT', 'ZUR2'
        return 0;
    } catch (const std::exception& failure) {
        warning(failure.what());
    } catch (...) {
        warning("Unknown writing error");
    }
    return 2;
}

bool CPlxMgr::GetFileVersion(int* major, int* minor)
{
    // Either pointer may be null when the caller wants just one of the numbers.
    if (major)
        *major = m_fileMajor;
    if (minor)
        *minor = m_fileMinor;
    return true;
}

// These getters return addresses of members, so the results are not null and stay valid until the
// manager is destroyed.
CAmbient* CPlxMgr::GetAmbient() { return &m_ambient; }
CAtmosphere* CPlxMgr::GetAtmosphere() { return &m_atmosphere; }
CBackground* CPlxMgr::GetBackground() { return &m_background; }
CPlxObjectList<CCamera>* CPlxMgr::GetViews() { return &m_views; }
CPlxObjectList<CPlxPolygon>* CPlxMgr::GetPolygons() { return &m_polygons; }
CPlxObjectList<Vector3D>* CPlxMgr::GetPoints() { return &m_points; }
CPlxObjectList<CPlxProperty>* CPlxMgr::GetMaterials() { return &m_materials; }
CPlxObjectList<CLight>* CPlxMgr::GetLights() { return &m_lights; }

bool CPlxMgr::checkFormat(CPlxStream* stream, char* name, int size)
{
    if (!stream)
        return false;
    bool result = false;
    // Stays -1 if getPosition() throws, which makes the final step skip the restore.
    int position = -1;
    try {
        position = stream->getPosition();
        const int first = PeekByte(*stream);
        if (first == '<') {
            FormatProbe probe;
            StreamSource source(*stream);
            try {
                // The probe stops by throwing even when it succeeds, so the outcome is read from
                // recognised and not from how the parse ended.
                probe.Parse(source);
            } catch (...) {
                // Every stop of the probe ends here.
            }
            if (probe.recognised) {
                Label(name, size, 4, 5);
                result = true;
            }
        } else if (first >= 0) {
            CPlxTokenReader reader(nullptr, stream);
            const CPlxToken word = reader.readToken();
            if (std::strcmp(word.getText(), "opt") == 0) {
                // The && reads one word at a time and stops at the first mismatch. The text "opt
                // db version 3 5" is labelled "Art*lantis (3.5)", while version 4 1 is not
                // recognised.
                if (std::strcmp(reader.readToken().getText(), "db") == 0 &&
                    std::strcmp(reader.readToken().getText(), "version") == 0) {
                    const int major = reader.readInt();
                    const int minor = reader.readInt();
                    if ((major == 3 && minor == 5) || (major == 4 && minor == 0)) {
                        Label(name, size, major, minor);
                        result = true;
                    }
                }
            } else if (std::strcmp(word.getText(), "-dbfile") == 0) {
                Label(name, size, "Art*lantis");
                result = true;
            } else if (std::strcmp(word.getText(), "-eye") == 0) {
                Label(name, size, "Art*lantis (camera)");
                result = true;
            }
        }
    } catch (...) {
        // The result keeps its value.
    }
    // The stream goes back to where it was whether or not the format was recognised, so the caller
    // can read it from the same place.
    if (position >= 0)
        stream->setPosition(position);
    return result;
}

EVersionZUR CPlxMgr::getZURVersion() { return eZurVersionCurrent; }

EExtendedVersionZUR CPlxMgr::getExtendedZurVersion() { return eExtendedZurVersionCurrent; }

const CPlxFileType* const* CPlxMgr::getFileTypeList()
{
    // Static storage keeps the entries valid after the return; callers walk the list up to its
    // null end and free nothing.
    static const CPlxFileType zur{".zur", {'T', 'E', 'X', 'T'}, {'Z', 'U', 'R', '2'}, 6, "Art*lantis (.zur)"};
    static const CPlxFileType opt{".opt", {'T', 'E', 'X', 'T'}, {'Z', 'U', 'R', '2'}, 6, "Art*lantis (.opt)"};
    static const CPlxFileType* const list[] = {&zur, &opt, nullptr};
    return list;
}

void CPlxMgr::warning(const char* text)
{
    // Without a feedback object the text is dropped.
    if (m_feedback)
        m_feedback->warning(this, text);
}

void CPlxMgr::checkCancel(int current, int total)
{
    // A false result from progress() means cancel. The exception unwinds the running operation,
    // and without feedback nothing can be cancelled.
    if (m_feedback && !m_feedback->progress(this, current, total))
        throw std::runtime_error("Operation cancelled");
}

void CPlxMgr::SetHeliodonFromLight(CLight& light)
{
    m_heliodon.setActive(light.isOn());
    // Only shadow mode 1 switches the heliodon's shadow on; every other mode switches it off.
    m_heliodon.setShadow(light.getShadowMode() == 1);
    m_heliodon.setShadowPower(light.getShadowPower());
    m_heliodon.setGlobalIllumination(light.hasGlobalIllumination());
    m_heliodon.setGlobalIlluminationPower(light.getGlobalIlluminationPower());
    m_heliodon.setGlobalIlluminationQuality(light.getGlobalIlluminationQuality());
}

void WarnOwner(CPlxMgr* manager, const char* text)
{
    // Accepts a null manager, so an object without one can report without a check of its own.
    if (manager)
        manager->warning(text);
}

void WarnClipped(CPlxMgr* manager, const char* setter)
{
    // For "setAlpha" the text is "Method setAlpha has clipped a value out of range." The temporary
    // string lives until the call returns, so feedback must copy the text if it wants to keep it.
    if (manager)
        manager->warning((std::string("Method ") + setter + " has clipped a value out of range.").c_str());
}

} // namespace AvZur
