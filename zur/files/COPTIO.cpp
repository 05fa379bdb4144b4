/*
 * Reads the options text into the manager and writes it back. Reading is driven by the table
 * kKeys: read() takes a token, finds its row and runs the row's action, which pulls its own
 * arguments from the same reader and stores them. Output names and folders are the exception; they
 * are collected in the COPTIO object and joined into URLs after the last token. Writing uses no
 * table but puts out a version header and then fixed sections under banners.
 */
#include "zur/files/COPTIO.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "zur/files/CAnimationIO.h"
#include "zur/io/CAtmosphereIO.h"
#include "zur/io/CBackgroundIO.h"
#include "zur/io/CCameraIO.h"
#include "zur/records/CHeliodonRecord.h"
#include "zur/io/CPanoramaIO.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxPath.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/io/CVRPanoLinkIO.h"
#include "zur/io/CViewObjectIO.h"

namespace AvZur {

namespace {

[[noreturn]] void ReadError() { throw std::runtime_error("Error in COPTIO::read()!"); }

// The render settings a key addresses.
enum ETarget { tHelio = 0, tStill = 1, tVr = 2, tAnim = 3, tVrObj = 4, tPreview = 5 };

// Lets one handler template serve several outputs by taking the target as a number. A null
// heliodon record is treated as a failed allocation. The default branch serves tPreview.
CPlxRenderSettings& Render(CPlxMgr& m, int target)
{
    switch (target) {
    case tHelio: {
        CHeliodonRecord* record = m.GetHeliodonRecord();
        if (!record)
            throw std::bad_alloc();
        return *record->getRenderSettings();
    }
    case tStill:
        return *m.RenderOutput()->getRenderSettings();
    case tVr:
        return *m.PanoramaOutput()->getRenderSettings();
    case tAnim:
        return *m.AnimationOutput()->getRenderSettings();
    case tVrObj:
        return *m.ViewObjectOutput()->getRenderSettings();
    default:
        return *m.PreviewSettings();
    }
}

// The default branch serves tVrObj here, unlike in Render. The preview has no compression key in
// the table.
CCompressionSettings& Compression(CPlxMgr& m, int target)
{
    switch (target) {
    case tHelio: {
        CHeliodonRecord* record = m.GetHeliodonRecord();
        if (!record)
            throw std::bad_alloc();
        return *record->getCompressionSettings();
    }
    case tStill:
        return *m.RenderOutput()->getCompressionSettings();
    case tVr:
        return *m.PanoramaOutput()->getCompressionSettings();
    case tAnim:
        return *m.AnimationOutput()->getCompressionSettings();
    default:
        return *m.ViewObjectOutput()->getCompressionSettings();
    }
}

CHeliodonRecord& Record(CPlxMgr& m)
{
    CHeliodonRecord* record = m.GetHeliodonRecord();
    if (!record)
        throw std::bad_alloc();
    return *record;
}

std::string Text(COPTIO& io)
{
    std::string text;
    io.reader().readString(text);
    return text;
}

// Output rows shared by every kind of render output.
template <int T, void (CPlxRenderSettings::*Set)(bool)>
void OnFlag(COPTIO&, CPlxMgr& m)
{
    (Render(m, T).*Set)(true);
}

// Separate from OnInt because a member pointer argument must match the setter's exact type, and
// these setters return bool. The result is dropped.
template <int T, bool (CPlxRenderSettings::*Set)(int)>
void OnCount(COPTIO& io, CPlxMgr& m)
{
    const int value = io.reader().readInt();
    (Render(m, T).*Set)(value);
}

template <int T, void (CPlxRenderSettings::*Set)(int)>
void OnInt(COPTIO& io, CPlxMgr& m)
{
    const int value = io.reader().readInt();
    (Render(m, T).*Set)(value);
}

// Both numbers are read before either is stored, so a broken second number leaves the old size
// whole.
template <int T>
void OnSize(COPTIO& io, CPlxMgr& m)
{
    const int width = io.reader().readInt();
    const int height = io.reader().readInt();
    Render(m, T).setWidth(width);
    Render(m, T).setHeight(height);
}

// The name is only remembered under index P, because the folder comes with a key of its own and
// may stand before or after it. applyOutputPath joins the two at the end of read().
template <int P>
void OnOutputName(COPTIO& io, CPlxMgr&)
{
    io.setOutputName(P, Text(io));
}

// The leading integer is read only to reach the folder text behind it.
template <int P>
void OnOutputFolder(COPTIO& io, CPlxMgr&)
{
    io.reader().readInt(); // dropped
    io.setOutputFolder(P, Text(io));
}

// The locals fix the reading order, which is the order in the text, and nothing is stored until
// all three are read. The cast keeps the bits of a negative codec number: -1 becomes 4294967295.
template <int T>
void OnCompression(COPTIO& io, CPlxMgr& m)
{
    const int codec = io.reader().readInt();
    const int spatial = io.reader().readInt();
    const int depth = io.reader().readInt();
    CCompressionSettings& c = Compression(m, T);
    c.setCodec(static_cast<std::uint32_t>(codec));
    c.setSpatialQuality(spatial);
    c.setDepth(depth);
}

// Takes six values where the other outputs take three. The rate is the only real among them, and
// it stands before the key frame rate.
void OnAnimCompression(COPTIO& io, CPlxMgr& m)
{
    CPlxTextReader& r = io.reader();
    const int codec = r.readInt();
    const int spatial = r.readInt();
    const int depth = r.readInt();
    const int temporal = r.readInt();
    const double rate = r.readDouble();
    const int keyRate = r.readInt();
    CCompressionSettings& c = Compression(m, tAnim);
    c.setCodec(static_cast<std::uint32_t>(codec));
    c.setSpatialQuality(spatial);
    c.setDepth(depth);
    c.setTemporalQuality(temporal);
    c.setFrameRate(rate);
    c.setKeyFrameRate(keyRate);
}

// The number in the text is an index into the table and not the stored type. 0 to 5 map to
// themselves, 6 gives 7, 7 gives 6 and 8 gives 9. The range check must come first, as it guards
// the table access.
void OnVrOutputType(COPTIO& io, CPlxMgr& m)
{
    static const int table[] = {0, 1, 2, 3, 4, 5, 7, 6, 9};
    const int value = io.reader().readInt();
    if (value < 0 || value > 8)
        throw std::runtime_error("Error in COPTIO::read : wrong vr output type()");
    Render(m, tVr).setOutputType(table[value]);
}

void OnVrResolution(COPTIO& io, CPlxMgr& m) { m.PanoramaOutput()->setResolution(io.reader().readInt()); }

// Takes the same range as the VR type but stores the number unchanged.
void OnAnimOutputType(COPTIO& io, CPlxMgr& m)
{
    const int value = io.reader().readInt();
    if (value < 0 || value > 8)
        throw std::runtime_error("Error in COPTIO::read() : animation output type!");
    Render(m, tAnim).setOutputType(value);
}

void OnAnimFirstLast(COPTIO& io, CPlxMgr& m)
{
    const int first = io.reader().readInt();
    const int last = io.reader().readInt();
    Render(m, tAnim).setRenderFirst(first);
    Render(m, tAnim).setRenderLast(last);
}

// The type goes to the view object output itself and not to its render settings, as it does for
// the other outputs.
void OnVrObjOutputType(COPTIO& io, CPlxMgr& m)
{
    const int value = io.reader().readInt();
    if (value < 0 || value > 13)
        throw std::runtime_error("Error in COPTIO::read() : view object output type!");
    m.ViewObjectOutput()->SetOwnOutputType(value);
}

// Database, background, atmosphere, ambient.
void OnDbFile(COPTIO& io, CPlxMgr& m)
{
    const std::string name = Text(io);
    m.DatabaseName().assign(name.c_str(), static_cast<int>(name.size()), 0);
}

// The colour is read first, so text that fails to parse leaves the background as it was.
void OnBg(COPTIO& io, CPlxMgr& m)
{
    const CPlxColor color = io.reader().readColor();
    m.GetBackground()->setKind(eBgColor);
    m.GetBackground()->setColor(&color);
}

// The kind is fixed by the table row and no argument is read.
template <int Kind>
void OnBgKind(COPTIO&, CPlxMgr& m)
{
    m.GetBackground()->setKind(Kind);
}

// The text is a file path and has to be turned into a URL. A path that cannot be converted costs
// only a warning and keeps the old URL, but an error in reading the text itself lies outside the
// try and ends the reading.
void OnBgMap(COPTIO& io, CPlxMgr& m)
{
    const std::string path = Text(io);
    try {
        m.GetBackground()->setUrl(CPlxPath(path).toUrl().c_str());
    } catch (const std::exception&) {
        m.Warn("Can't convert path to url");
    }
}

// This text is already a URL and is stored without conversion.
void OnBgUrl(COPTIO& io, CPlxMgr& m) { m.GetBackground()->setUrl(Text(io).c_str()); }

// The angle is not stored. It must still be read, or the number would come up as an unknown token.
void OnMetasphereAngle(COPTIO& io, CPlxMgr& m)
{
    if (io.reader().readDouble() != 360.0)
        m.Warn("metasphereangle must be 360.0");
}

void OnMetasphereOrigin(COPTIO& io, CPlxMgr& m) { m.GetBackground()->set3DPictureOrigin(io.reader().readDouble()); }

// The top colour switches the background to a gradient. The keys for the bottom colour and the
// direction only store their values and leave the kind alone.
void OnBgTop(COPTIO& io, CPlxMgr& m)
{
    const CPlxColor color = io.reader().readColor();
    m.GetBackground()->setKind(eBgGradient);
    m.GetBackground()->setColor(&color);
}

void OnBgBottom(COPTIO& io, CPlxMgr& m)
{
    const CPlxColor color = io.reader().readColor();
    m.GetBackground()->setBottomColor(&color);
}

void OnBgUp(COPTIO& io, CPlxMgr& m)
{
    const Vector3D v = io.reader().readPoint();
    m.GetBackground()->setGradientVector(&v);
}

void OnBgPow(COPTIO& io, CPlxMgr& m)
{
    const double value = io.reader().readDouble();
    m.GetBackground()->setLinePower(value);
    if (value > 9.0)
        m.GetBackground()->setKind(eBgGradient2);
}

// Any level is stored; one other than zero also gives a warning.
void OnBgLevel(COPTIO& io, CPlxMgr& m)
{
    m.GetBackground()->setLevel(io.reader().readDouble());
    if (m.GetBackground()->getLevel() != 0.0)
        m.Warn("bglevel must be 0.0");
}

void OnAtmOn(COPTIO& io, CPlxMgr& m) { m.GetAtmosphere()->setOn(io.reader().readInt() != 0); }

void OnAtmColor(COPTIO& io, CPlxMgr& m)
{
    const CPlxColor color = io.reader().readColor();
    m.GetAtmosphere()->setColor(&color);
}

template <bool (CAtmosphere::*Set)(double)>
void OnAtmReal(COPTIO& io, CPlxMgr& m)
{
    (m.GetAtmosphere()->*Set)(io.reader().readDouble());
}

void OnAtmMini(COPTIO& io, CPlxMgr& m) { m.GetAtmosphere()->setMini(io.reader().readDouble()); }

// Uses the signed colour form, the counterpart of writeSignedColor in write().
void OnAmbient(COPTIO& io, CPlxMgr& m)
{
    const CPlxColor color = io.reader().readSignedColor();
    m.GetAmbient()->setColor(&color);
}

// Heliodon and sun study.
void OnHeliodonH(COPTIO& io, CPlxMgr& m)
{
    CPlxTextReader& r = io.reader();
    // The key may stand alone on its line. Leaving before Record() means that the heliodon record
    // is then not touched, and no token of the next line is taken as a value.
    if (r.atLineEnd())
        return;
    CHeliodonRecord& record = Record(m);
    record.setSunshine(r.readDouble());
    record.setNorthAngle(r.readDouble());
    CPlxDateTime& time = *record.getDateTime();
    time.SetDay(r.readInt());
    time.SetMonth(r.readInt());
    time.SetHour(r.readInt());
    time.SetMinute(r.readInt());
}

// Four integers fill the place, so longitude and latitude have no fractions in this text. As with
// the other heliodon records, values are stored as they are read, and an error midway keeps those
// already set.
void OnHeliodonPt(COPTIO& io, CPlxMgr& m)
{
    CPlxTextReader& r = io.reader();
    if (r.atLineEnd())
        return;
    CPlxPlace& place = *Record(m).getPlace();
    place.setLongitude(r.readInt());
    place.setLatitude(r.readInt());
    place.setTimeZone(r.readInt());
    place.setDaylight(r.readInt() != 0);
}

// Reads the long one-line sun study record that belongs to format 1; format 2 spreads such
// settings over the -helio_ss_ keys. The sequence of reads is the layout of the line, so a read
// that seems to be of no use cannot be removed or moved.
void OnHeliodonEs(COPTIO& io, CPlxMgr& m)
{
    CPlxTextReader& r = io.reader();
    if (r.atLineEnd())
        return;
    CHeliodonRecord& record = Record(m);
    record.legacyPresent = true;
    record.legacyOn = r.readInt() != 0;
    record.setLegacyValue1(r.readInt());
    record.setLegacyValue2(r.readInt());
    record.setLegacyValue3(r.readInt());
    record.setLegacyValue4(r.readInt());
    record.setLegacyValue5(r.readInt());
    record.setLegacyCount(r.readInt());
    record.setFilmFrameRate(r.readDouble());
    // Kinds other than 6, 7 and 8 stop the whole reading. The values before this one are already
    // in the record by then.
    const int kind = r.readInt();
    if (kind < 6 || kind > 8)
        ReadError();
    record.legacyKind = kind;
    record.legacyValue = r.readInt();
    // The name comes before the folder here, with two integers between them, so it is kept until
    // the folder is known.
    const std::string name = Text(io);
    CPlxRenderSettings& render = *record.getRenderSettings();
    render.setOutputType(r.readInt());
    r.readInt(); // dropped
    const std::string folder = Text(io);
    try {
        // The URL is set at once and does not pass through setOutputName and setOutputFolder,
        // since both parts are at hand in one record.
        render.setURL(CPlxPath(folder).join(name).toUrl().c_str());
    } catch (const std::exception&) {
        // The URL stays as it was.
    }
    const int width = r.readInt();
    const int height = r.readInt();
    render.setWidth(width);
    render.setHeight(height);
    render.setAntialias(r.readInt());
    render.setNbReflection(r.readInt());
    render.setNbRefraction(r.readInt());
    render.setRaytracing(r.readInt() != 0);
    render.setShadow(r.readInt() != 0);
    render.setTransparency(r.readInt() != 0);
    render.setAlpha(r.readInt() != 0);
    CCompressionSettings& c = *record.getCompressionSettings();
    c.setCodec(static_cast<std::uint32_t>(r.readInt()));
    c.setSpatialQuality(r.readInt());
    c.setDepth(r.readInt());
    c.setTemporalQuality(r.readInt());
    c.setFrameRate(r.readDouble());
    c.setKeyFrameRate(r.readInt());
}

void OnFilmFrameRate(COPTIO& io, CPlxMgr& m)
{
    const double value = io.reader().readDouble();
    Record(m).setFilmFrameRateAsRead(value);
}

// The member to fill is a template argument, so one function serves all the integer fields of the
// record. The number is read before the record is fetched.
template <int CHeliodonRecord::*Field>
void OnRecordInt(COPTIO& io, CPlxMgr& m)
{
    const int value = io.reader().readInt();
    Record(m).*Field = value;
}

// Such a key can only switch the field on. When it is absent the field keeps the value it had
// before.
template <bool CHeliodonRecord::*Field>
void OnRecordFlag(COPTIO&, CPlxMgr& m)
{
    Record(m).*Field = true;
}

// All N numbers are collected first, so an error among them leaves the old array whole instead of
// mixing old and new values.
template <int N, int (CHeliodonRecord::*Field)[N]>
void OnRecordInts(COPTIO& io, CPlxMgr& m)
{
    int values[N];
    for (int i = 0; i < N; ++i)
        values[i] = io.reader().readInt();
    CHeliodonRecord& record = Record(m);
    for (int i = 0; i < N; ++i)
        (record.*Field)[i] = values[i];
}

// Records of other readers; a record that fails is not kept.
void OnCamera(COPTIO& io, CPlxMgr& m)
{
    // The camera is made inside the list and then filled, so a failed read has to take it out
    // again. The index -1 means the end of the list in both calls, which is right only as long as
    // the read adds no other camera.
    CCameraList& list = *m.ViewList();
    CCamera* camera = list.newZurObject(-1);
    if (!camera)
        throw std::bad_alloc();
    try {
        CCameraIO(&io.reader(), nullptr).read(*camera, 2);
    } catch (...) {
        list.removeObject(-1);
        throw;
    }
}

// Reads an older camera record with a fixed layout. Two points, two integers and one real are read
// and dropped only to keep the position in the text. The camera is changed after the last read,
// and a failure removes it from the list and passes the error on.
void OnOldCamera(COPTIO& io, CPlxMgr& m)
{
    CCameraList& list = *m.ViewList();
    CCamera* camera = list.newZurObject(-1);
    if (!camera)
        throw std::bad_alloc();
    try {
        CPlxTextReader& r = io.reader();
        std::string name;
        r.readStringUtf8(name);
        const Vector3D position = r.readPoint();
        const Vector3D target = r.readPoint();
        r.readPoint();
        r.readPoint();
        const int flags = r.readInt();
        r.readInt();
        r.readInt();
        const double angle = r.readDouble();
        const double focal = r.readDouble();
        r.readDouble();
        camera->setName(name.c_str());
        camera->setPosition(&position);
        camera->setTarget(&target);
        COPTIO::setCameraFlags(*camera, flags);
        camera->setAngle(angle);
        camera->setFocal(focal);
    } catch (...) {
        list.removeObject(-1);
        throw;
    }
}

// Here the object stays outside the list until it is complete, so the error path deletes it
// directly and does not touch the list. It is built with a reference to the list that it will
// join.
void OnSequence(COPTIO& io, CPlxMgr& m)
{
    CAnimationSequenceList& list = *m.SequenceList();
    auto* sequence = new CAnimationSequence(list);
    try {
        CAnimationIO(&io.reader(), nullptr).read(*sequence, io.version());
    } catch (...) {
        PlxDeleteElement(sequence);
        throw;
    }
    if (!list.Append(sequence))
        throw std::bad_alloc();
}

// Read first, append after: a record that throws is deleted and the list does not change. A
// Version above 0 fixes the format passed to the record reader; 0 passes on the version found in
// the file header.
template <class T, class IO, int Version>
void OnListRecord(COPTIO& io, CPlxMgr&, CPlxGenericList<T>& list)
{
    T* object = new T();
    try {
        IO(&io.reader(), nullptr).read(*object, Version > 0 ? Version : io.version());
    } catch (...) {
        PlxDeleteElement(object);
        throw;
    }
    if (!list.Append(object))
        throw std::bad_alloc();
}

void OnPanorama(COPTIO& io, CPlxMgr& m) { OnListRecord<CPlxPanorama, CPanoramaIO, 0>(io, m, *m.PanoramaList()); }
void OnLink(COPTIO& io, CPlxMgr& m) { OnListRecord<CPlxVRPanoLink, CVRPanoLinkIO, 0>(io, m, *m.LinkList()); }
// The format is fixed at 2 whatever the header says, the same number that write() passes for view
// objects.
void OnViewObject(COPTIO& io, CPlxMgr& m)
{
    OnListRecord<CPlxViewObject, CViewObjectIO, 2>(io, m, *m.ViewObjectList());
}

using RS = CPlxRenderSettings;
using HR = CHeliodonRecord;

// Rows shared by the VR, animation and VR object outputs. The prefix is joined to each name by the
// compiler: "-vr_" and "size" give "-vr_size". T serves both as the ETarget and as the index for
// the output name and folder, so for these three outputs the two numberings must agree. The output
// type has no row here because each output checks it in its own way.
#define RENDER_ROWS(prefix, T)                                                                                      \
    {{prefix "raytracing", nullptr}, "", eCheckNone, 0, OnFlag<T, &RS::setRaytracing>},                           \
        {{prefix "shadows", nullptr}, "", eCheckNone, 0, OnFlag<T, &RS::setShadow>},                              \
        {{prefix "transparency", nullptr}, "", eCheckNone, 0, OnFlag<T, &RS::setTransparency>},                   \
        {{prefix "render_all", nullptr}, "", eCheckNone, 0, OnFlag<T, &RS::setRenderAll>},                        \
        {{prefix "reflex", nullptr}, "i", eCheckNone, 0, OnCount<T, &RS::setNbReflection>},                       \
        {{prefix "refrac", nullptr}, "i", eCheckNone, 0, OnCount<T, &RS::setNbRefraction>},                       \
        {{prefix "size", nullptr}, "ii", eCheckNone, 0, OnSize<T>},                                                \
        {{prefix "output", nullptr}, "t", eCheckNone, 0, OnOutputName<T>},                                         \
        {{prefix "output_folder", nullptr}, "it", eCheckNone, 0, OnOutputFolder<T>},                               \
        {{prefix "antialias", nullptr}, "i", eCheckNone, 0, OnInt<T, &RS::setAntialias>},                         \
        {{prefix "alpha", nullptr}, "", eCheckNone, 0, OnFlag<T, &RS::setAlpha>}

// One row holds a key and an optional second spelling, the kinds of its arguments, a check with
// its expected value, and the action. Going by the actions, i is an integer, r a real, t a text, c
// a colour, s a signed colour, v a point and R a record with its own reader. read() does not
// consult these letters, so they must be kept in step with the action by hand: "tvvvviiirrr" for
// -mpov matches the eleven reads in OnOldCamera.
const COptionKey kKeys[] = {
    {{"-dbfile", nullptr}, "t", eCheckNone, 0, OnDbFile},
    // Background.
    {{"-bg", nullptr}, "c", eCheckBackground, 1, OnBg},
    {{"-backmapping", nullptr}, "", eCheckBackground, 1, OnBgKind<eBgMap>},
    {{"-bg_map", "-bgmap"}, "t", eCheckBackground, 3, OnBgMap},
    {{"-bg_url", nullptr}, "t", eCheckBackground, 3, OnBgUrl},
    {{"-metasphere", nullptr}, "", eCheckBackground, 3, OnBgKind<eBgMetasphere>},
    {{"-metasphereangle", nullptr}, "r", eCheckBackground, 4, OnMetasphereAngle},
    {{"-metasphereorigin", nullptr}, "r", eCheckBackground, 4, OnMetasphereOrigin},
    {{"-motif", nullptr}, "", eCheckBackground, 3, OnBgKind<eBgPattern>},
    {{"-bgtop", nullptr}, "c", eCheckBackground, 1, OnBgTop},
    {{"-bgbot", nullptr}, "c", eCheckBackground, 1, OnBgBottom},
    {{"-bgup", nullptr}, "v", eCheckBackground, 1, OnBgUp},
    {{"-bgpow", nullptr}, "r", eCheckBackground, 1, OnBgPow},
    {{"-bglevel", nullptr}, "r", eCheckNone, 0, OnBgLevel},
    // Atmosphere and ambient.
    {{"-atm_on", nullptr}, "i", eCheckNone, 0, OnAtmOn},
    {{"-atm_color", nullptr}, "c", eCheckNone, 0, OnAtmColor},
    {{"-atm_dens_high", nullptr}, "r", eCheckNone, 0, OnAtmReal<&CAtmosphere::setHighDensity>},
    {{"-atm_dens_midle", "-atm_dens_middle"}, "r", eCheckNone, 0, OnAtmReal<&CAtmosphere::setMediumDensity>},
    {{"-atm_dens_low", nullptr}, "r", eCheckNone, 0, OnAtmReal<&CAtmosphere::setLowDensity>},
    {{"-atm_scale", nullptr}, "r", eCheckNone, 0, OnAtmReal<&CAtmosphere::setScale>},
    {{"-atm_mini", nullptr}, "r", eCheckNone, 0, OnAtmMini},
    {{"-atm_maxi", nullptr}, "r", eCheckNone, 0, OnAtmReal<&CAtmosphere::setMaxi>},
    {{"-atm_noise", nullptr}, "r", eCheckNone, 0, OnAtmReal<&CAtmosphere::setNoise>},
    {{"-ambiant", "-ambient"}, "s", eCheckNone, 0, OnAmbient},
    // Heliodon and sun study.
    {{"-heliodon_h", nullptr}, "rriiii", eCheckNone, 0, OnHeliodonH},
    {{"-heliodon_pt", nullptr}, "iiii", eCheckNone, 0, OnHeliodonPt},
    {{"-heliodon_es", nullptr}, "R", eCheckVersion, 1, OnHeliodonEs},
    {{"-helio_ss_output", nullptr}, "t", eCheckVersion, 2, OnOutputName<COPTIO::eSunStudy>},
    {{"-helio_ss_output_folder", nullptr}, "it", eCheckVersion, 2, OnOutputFolder<COPTIO::eSunStudy>},
    {{"-helio_ss_output_type", nullptr}, "i", eCheckVersion, 2, OnInt<tHelio, &RS::setOutputType>},
    {{"-helio_ss_size", nullptr}, "ii", eCheckVersion, 2, OnSize<tHelio>},
    {{"-helio_ss_antialias", nullptr}, "i", eCheckVersion, 2, OnInt<tHelio, &RS::setAntialias>},
    {{"-helio_ss_reflex", nullptr}, "i", eCheckVersion, 2, OnCount<tHelio, &RS::setNbReflection>},
    {{"-helio_ss_refrac", nullptr}, "i", eCheckVersion, 2, OnCount<tHelio, &RS::setNbRefraction>},
    {{"-helio_ss_shadows", nullptr}, "", eCheckVersion, 2, OnFlag<tHelio, &RS::setShadow>},
    {{"-helio_ss_transparency", nullptr}, "", eCheckVersion, 2, OnFlag<tHelio, &RS::setTransparency>},
    {{"-heliodon_ss_render_all", nullptr}, "", eCheckNone, 0, OnFlag<tHelio, &RS::setRenderAll>},
    {{"-helio_ss_compression", nullptr}, "iii", eCheckVersion, 2, OnCompression<tHelio>},
    {{"-helio_ss_fframe_rate", nullptr}, "r", eCheckVersion, 2, OnFilmFrameRate},
    {{"-helio_ss_freq_hr", nullptr}, "i", eCheckVersion, 2, OnRecordInt<&HR::hourStep>},
    {{"-helio_ss_freq_min", nullptr}, "i", eCheckVersion, 2, OnRecordInt<&HR::minuteStep>},
    {{"-helio_ss_freq_day", nullptr}, "i", eCheckVersion, 2, OnRecordInt<&HR::dayStep>},
    {{"-helio_ss_freq_mth", nullptr}, "i", eCheckVersion, 2, OnRecordInt<&HR::monthStep>},
    {{"-helio_ss_typ_freq_yr", nullptr}, "i", eCheckVersion, 2, OnRecordInt<&HR::yearlyUnit>},
    {{"-helio_ss_typ_freq_day", nullptr}, "i", eCheckVersion, 2, OnRecordInt<&HR::dailyUnit>},
    {{"-helio_ss_in_year", nullptr}, "", eCheckVersion, 2, OnRecordFlag<&HR::yearly>},
    {{"-helio_ss_this_hr", "-helio_ss_this_day"}, "", eCheckVersion, 2, OnRecordFlag<&HR::singleImage>},
    {{"-helio_ss_duree_img", nullptr}, "ii", eCheckVersion, 2, OnRecordInts<2, &HR::duration>},
    {{"-helio_ss_mth_period", nullptr}, "iiii", eCheckVersion, 2, OnRecordInts<4, &HR::yearlyPeriod>},
    {{"-helio_ss_hr_period", nullptr}, "ii", eCheckVersion, 2, OnRecordInts<2, &HR::dailyPeriod>},
    // Records.
    {{"-acam", nullptr}, "R", eCheckNone, 0, OnCamera},
    {{"-mpov", nullptr}, "tvvvviiirrr", eCheckNone, 0, OnOldCamera},
    {{"-anim", nullptr}, "R", eCheckNone, 0, OnSequence},
    {{"-pano", nullptr}, "R", eCheckNone, 0, OnPanorama},
    {{"-link", nullptr}, "R", eCheckNone, 0, OnLink},
    {{"-view_object", nullptr}, "R", eCheckNone, 0, OnViewObject},
    // Preview.
    {{"-raytracing", nullptr}, "", eCheckNone, 0, OnFlag<tPreview, &RS::setRaytracing>},
    {{"-shadows", nullptr}, "", eCheckNone, 0, OnFlag<tPreview, &RS::setShadow>},
    {{"-transparency", nullptr}, "", eCheckNone, 0, OnFlag<tPreview, &RS::setTransparency>},
    {{"-render_all", nullptr}, "", eCheckNone, 0, OnFlag<tPreview, &RS::setRenderAll>},
    {{"-reflex", nullptr}, "i", eCheckNone, 0, OnCount<tPreview, &RS::setNbReflection>},
    {{"-refrac", nullptr}, "i", eCheckNone, 0, OnCount<tPreview, &RS::setNbRefraction>},
    // Still render output.
    {{"-resolution", "-render_size"}, "ii", eCheckNone, 0, OnSize<tStill>},
    {{"-render_output", "-output"}, "t", eCheckNone, 0, OnOutputName<COPTIO::eStill>},
    {{"-render_output_type", nullptr}, "i", eCheckNone, 0, OnInt<tStill, &RS::setOutputType>},
    {{"-render_output_folder", nullptr}, "it", eCheckNone, 0, OnOutputFolder<COPTIO::eStill>},
    {{"-antialias", "-render_antialias"}, "i", eCheckNone, 0, OnInt<tStill, &RS::setAntialias>},
    {{"-render_raytracing", nullptr}, "", eCheckNone, 0, OnFlag<tStill, &RS::setRaytracing>},
    {{"-render_shadows", nullptr}, "", eCheckNone, 0, OnFlag<tStill, &RS::setShadow>},
    {{"-render_transparency", nullptr}, "", eCheckNone, 0, OnFlag<tStill, &RS::setTransparency>},
    {{"-render_render_all", nullptr}, "", eCheckNone, 0, OnFlag<tStill, &RS::setRenderAll>},
    {{"-render_reflex", nullptr}, "i", eCheckNone, 0, OnCount<tStill, &RS::setNbReflection>},
    {{"-render_refrac", nullptr}, "i", eCheckNone, 0, OnCount<tStill, &RS::setNbRefraction>},
    {{"-render_alpha", nullptr}, "", eCheckNone, 0, OnFlag<tStill, &RS::setAlpha>},
    {{"-render_compression", nullptr}, "iii", eCheckNone, 0, OnCompression<tStill>},
    // VR panorama output.
    RENDER_ROWS("-vr_", tVr),
    {{"-vr_output_type", nullptr}, "i", eCheckNone, 0, OnVrOutputType},
    {{"-vr_compression", nullptr}, "iii", eCheckNone, 0, OnCompression<tVr>},
    {{"-vr_resolution", nullptr}, "i", eCheckNone, 0, OnVrResolution},
    // Animation output.
    RENDER_ROWS("-anim_", tAnim),
    {{"-anim_output_type", nullptr}, "i", eCheckNone, 0, OnAnimOutputType},
    {{"-anim_compression", nullptr}, "iiiiri", eCheckNone, 0, OnAnimCompression},
    {{"-anim_first_last", nullptr}, "ii", eCheckNone, 0, OnAnimFirstLast},
    // VR object output.
    RENDER_ROWS("-vrobj_", tVrObj),
    {{"-vrobj_output_type", nullptr}, "i", eCheckNone, 0, OnVrObjOutputType},
    {{"-vrobj_compression", nullptr}, "iii", eCheckNone, 0, OnCompression<tVrObj>},
};

#undef RENDER_ROWS

// A linear search over both spellings, with case respected. The first match wins, so a repeated
// name further down would never be reached. The second spelling is often null and has to be
// skipped before the comparison.
const COptionKey* FindKey(const char* text)
{
    for (const COptionKey& key : kKeys)
        for (const char* name : key.names)
            if (name && std::strcmp(name, text) == 0)
                return &key;
    return nullptr;
}

} // namespace

// Hands out the table itself, which lives as long as the program. It has no end marker, so a
// caller needs keyCount() for its length.
const COptionKey* COPTIO::keys() { return kKeys; }
int COPTIO::keyCount() { return static_cast<int>(sizeof kKeys / sizeof kKeys[0]); }

// The whole value replaces the old flags, with no bit tested or masked.
void COPTIO::setCameraFlags(CCamera& camera, int flags) { camera.m_flags = flags; }

// With neither name nor folder given the target keeps its URL. One of the two is enough to replace
// it, and the missing one then joins as an empty text.
void COPTIO::applyOutputPath(int pair, CPlxRenderSettings& target) const
{
    if (m_names[pair].empty() && m_folders[pair].empty())
        return;
    target.setURL(CPlxPath(m_folders[pair]).join(m_names[pair]).toUrl().c_str());
}

void COPTIO::read(CPlxMgr& manager)
{
    if (!m_reader)
        ReadError();
    CPlxTextReader& r = *m_reader;
    // The default for a text without a header; it also clears the version of an earlier read on
    // this object.
    m_version = 2;
    CPlxToken token = r.readToken();
    // The header is optional. If the first token is not the word opt, it falls through to the loop
    // as the first key, and the manager is told neither a file version nor a read format.
    if (std::strcmp(token.getText(), "opt") == 0 && token.getKind() == eTokenWord) {
        if (std::strcmp(r.readToken().getText(), "db") != 0 || std::strcmp(r.readToken().getText(), "version") != 0)
            ReadError();
        const int major = r.readInt();
        const int minor = r.readInt();
        manager.SetFileVersion(major, minor);
        // Only two pairs are known: "4 0" gives format 2 and "3 5" gives format 1. Any other pair
        // throws, though the manager has already received the numbers.
        if (major == 4 && minor == 0)
            m_version = 2;
        else if (major == 3 && minor == 5)
            m_version = 1;
        else
            ReadError();
        manager.SetReadFormat(m_version);
        token = r.readToken();
    }
    int unknown = 0;
    while (token.getKind() != eTokenEnd) {
        // A token of kind eTokenText is not looked up, so a text that happens to spell a key does
        // not start one. Arguments that an action leaves behind also arrive here and count as
        // unknown tokens.
        const COptionKey* key = token.getKind() == eTokenText ? nullptr : FindKey(token.getText());
        if (!key) {
            // A file of another kind would give one warning a word.
            if (unknown < kMaxUnknownWarnings)
                manager.Warn((std::string("Unrecognize token ") + token.getText()).c_str());
            ++unknown;
        } else {
            // Both checks only warn, and the action runs in any case, since its arguments have to
            // be consumed. The background check sees the kind as it is before the action, so the
            // order of the background keys in the text matters.
            if (key->check == eCheckBackground && manager.GetBackground()->getKind() != key->expected)
                manager.Warn("Incompatible bg value");
            else if (key->check == eCheckVersion && m_version != key->expected)
                manager.Warn("You're reading the wrong format!");
            key->action(*this, manager);
        }
        token = r.readToken();
    }
    // This has to wait for the end of the text, because a name and its folder come with separate
    // keys in any order. The last one given for an output wins.
    applyOutputPath(eSunStudy, *manager.SunStudyOutput()->getRenderSettings());
    applyOutputPath(eStill, *manager.RenderOutput()->getRenderSettings());
    applyOutputPath(eVrPano, *manager.PanoramaOutput()->getRenderSettings());
    applyOutputPath(eAnimation, *manager.AnimationOutput()->getRenderSettings());
    applyOutputPath(eVrObject, *manager.ViewObjectOutput()->getRenderSettings());
}

// An empty material or light list stops the writing before the first character is put out.
void COPTIO::checkWritable(CPlxMgr& manager)
{
    if (manager.MaterialList()->GetCount() == 0)
        throw std::runtime_error("You must create at least one property before writing");
    if (manager.LightList()->GetCount() == 0)
        throw std::runtime_error("You must create al least on light before writing");
}

// No line break follows the second rule, so whatever is written next has to begin with one, as
// "\n-dbfile " and "\n-ambient " do.
void COPTIO::banner(const char* title)
{
    static const char line[] = "####################################";
    m_writer->writeString("\n");
    m_writer->writeString(line);
    m_writer->writeString("\n");
    m_writer->writeString(title);
    m_writer->writeString("\n");
    m_writer->writeString(line);
}

// The second argument is ignored; the format comes from the manager, and only format 2 can be
// written.
void COPTIO::write(CPlxMgr& manager, int)
{
    if (!m_writer)
        throw std::runtime_error("Error in COPTIO::write()");
    checkWritable(manager);
    CPlxTextWriter& w = *m_writer;
    w.writeString("\nopt db version ");
    if (manager.GetWriteFormat() != 2)
        throw std::runtime_error("Error in COPTIO::write()");
    // The pair 4 and 0 is what read() maps back to format 2, so the two places must change
    // together.
    w.writeInt(4);
    w.writeInt(0);

    banner("###    Indexed DB(s) file(s)     ###");
    w.writeString("\n-dbfile ");
    w.writeQuoted(manager.DatabaseName().c_str());
    w.writeString("\n");

    banner("###      BackGround Settings     ###");
    CBackgroundIO(nullptr, &w).write(*manager.GetBackground(), 1);
    banner("###      Atmosphere Settings     ###");
    CAtmosphereIO(nullptr, &w).write(*manager.GetAtmosphere(), 1);
    banner("###      Ambiance Settings       ###");
    w.writeString("\n-ambient ");
    w.writeSignedColor(*manager.GetAmbient()->getColor());

    banner("###          Cameras             ###");
    // Each list is written in index order, and reading appends in the order of the text, so the
    // order of the records survives a round trip.
    CCameraList& views = *manager.ViewList();
    for (int i = 0; i < views.GetCount(); ++i) {
        CCameraIO(nullptr, &w).write(*views.getZurObject(i), 1);
        w.writeString("\n");
    }
    banner("###          Animations          ###");
    CAnimationSequenceList& sequences = *manager.SequenceList();
    for (int i = 0; i < sequences.GetCount(); ++i) {
        // Mode 1 makes the record start with its -anim key, which read() needs to find it. A
        // sequence with fewer than two path points throws here, after the earlier sections are
        // already written.
        CAnimationIO(nullptr, &w).write(*sequences.getZurObject(i), 1);
        w.writeString("\n");
    }
    banner("###           Panoramas          ###");
    auto& panoramas = *manager.PanoramaList();
    for (int i = 0; i < panoramas.GetCount(); ++i) {
        CPanoramaIO(nullptr, &w).write(*panoramas.getZurObject(i), 1);
        w.writeString("\n");
    }
    // Links get no banner of their own and follow the panoramas in the same section. This does not
    // affect reading, where the key of each record decides.
    auto& links = *manager.LinkList();
    for (int i = 0; i < links.GetCount(); ++i) {
        CVRPanoLinkIO(nullptr, &w).write(*links.getZurObject(i), 1);
        w.writeString("\n");
    }
    banner("###        View Objects          ###");
    auto& objects = *manager.ViewObjectList();
    for (int i = 0; i < objects.GetCount(); ++i) {
        CViewObjectIO(nullptr, &w).write(*objects.getZurObject(i), 2);
        w.writeString("\n");
    }
}

} // namespace AvZur
