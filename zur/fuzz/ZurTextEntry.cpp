/*
 * Tries the bytes either as one options record or, failing that, through plain scans and then as
 * two databases. The scans give no verdict: their results are dropped and their exceptions
 * swallowed, so they only have to come to an end. The verdict comes from the round trips, which
 * read, write, read and write again with new managers, and compare the two written texts.
 */
#include "zur/fuzz/ZurTextEntry.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "zur/files/CAnimationIO.h"
#include "zur/io/CCameraIO.h"
#include "zur/files/CMgrDBIO.h"
#include "zur/io/CPanoramaIO.h"
#include "zur/io/CVRPanoLinkIO.h"
#include "zur/io/CViewObjectIO.h"
#include "zur/base/CPlxFloatArray.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxNumberScanner.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/streams/CPlxTokenReader.h"
#include "zur/fuzz/ZurMemoryStream.h"

using namespace AvZur;

namespace {

void ScanTokens(const std::string& bytes)
{
    CZurMemoryStream stream(bytes);
    CPlxTokenReader reader(nullptr, &stream);
    for (CPlxToken token = reader.readToken(); token.getKind() != eTokenEnd; token = reader.readToken()) {
        // Each conversion has its own try, so a token that is no integer is still tried as a
        // double.
        try {
            (void)token.toInt();
        } catch (const std::exception&) {
        }
        try {
            (void)token.toDouble();
        } catch (const std::exception&) {
        }
    }
}

// Every reader operation in turn, until the input ends or stops moving.
void ReadEveryWay(const std::string& bytes)
{
    CZurMemoryStream stream(bytes);
    CPlxTokenReader reader(nullptr, &stream);
    // Bounds the work even if the reader keeps moving back and forth: 100 bytes allow at most 216
    // steps.
    const std::size_t limit = bytes.size() * 2 + 16;
    int stuck = 0;
    for (std::size_t step = 0; step < limit && stuck < 8; ++step) {
        const int before = reader.tell();
        try {
            // The step advances even when an operation throws, so the next round tries a different
            // one at the place where the last stopped.
            switch (step % 10) {
            case 0: (void)reader.readInt(); break;
            case 1: (void)reader.readDouble(); break;
            case 2: (void)reader.readText(); break;
            case 3: {
                std::string text;
                reader.readStringUtf8(text);
                break;
            }
            // The list is given back through destroy(), not delete. The unique_ptr is a temporary,
            // so this happens at the end of the statement, and a null list is left alone.
            case 4: std::unique_ptr<CPlxFloatArray, void (*)(CPlxFloatArray*)>(
                        reader.readFloatList(-1), [](CPlxFloatArray* a) { a->destroy(); });
                break;
            case 5: (void)reader.readColor(); break;
            case 6: (void)reader.readSignedColor(); break;
            case 7: (void)reader.readWord(); break;
            case 8: (void)reader.atLineEnd(); (void)reader.nextSignificantChar(); break;
            default: (void)reader.readPoint(); break;
            }
        } catch (const std::exception&) {
        }
        // Counts steps in a row that did not move the reader; any movement sets it back to 0.
        // Eight such steps end the loop, but at the end of the input one is enough.
        stuck = reader.tell() == before ? stuck + 1 : 0;
        if (std::size_t(reader.tell()) >= bytes.size() && stuck > 0)
            break;
    }
}

void ScanNumbers(const std::string& bytes)
{
    CZurMemoryStream stream(bytes);
    CPlxNumberScanner scanner(nullptr, &stream);
    try {
        // The exception is the only way out of this loop, so it relies on the scanner throwing
        // once it has no number to give.
        for (;;)
            (void)scanner.readDouble();
    } catch (const std::exception&) {
    }
    // The first stream is used up by now; a new one lets the integers start at the first byte
    // again.
    CZurMemoryStream again(bytes);
    CPlxNumberScanner integers(nullptr, &again);
    try {
        for (;;)
            (void)integers.readInt();
    } catch (const std::exception&) {
    }
}

bool ReadDatabase(CPlxMgr& manager, const std::string& bytes, bool polygons)
{
    CZurMemoryStream stream(bytes);
    CPlxTokenReader reader(&manager, &stream);
    CMgrDBIO io(&reader, &manager, 4);
    try {
        polygons ? io.readPolygons() : io.readPoints();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Enough properties for every polygon's index; false when that would be absurd.
bool GiveProperties(CPlxMgr& manager, std::int64_t needed)
{
    if (needed > 4096)
        return false;
    // Only adds, so a manager that already has enough is left as it is. The number comes from the
    // caller so that both managers of a round trip can get the same one.
    while (manager.MaterialList()->GetCount() < needed)
        manager.MaterialList()->newZurObject(-1);
    return true;
}

bool WriteDatabase(CPlxMgr& manager, std::string& text, bool polygons)
{
    CZurMemoryStream stream;
    CPlxTextWriter writer(&manager, &stream);
    CMgrDBIO io(&writer, &manager, 4);
    try {
        polygons ? io.writePolygons() : io.writePoints();
    } catch (const std::exception&) {
        return false;
    }
    // Set only after a complete write; on failure the caller's text is unchanged.
    text = stream.bytes();
    return true;
}

EZurTextOutcome RoundTrip(const std::string& bytes, bool polygons)
{
    CPlxMgr first;
    if (!ReadDatabase(first, bytes, polygons))
        return EZurTextOutcome::Refused;
    std::int64_t properties = 0;
    if (polygons) {
        CPlxPolygonList& list = *first.PolygonList();
        // The highest index plus one: polygons with indices 2 and 5 need 6 properties. For a point
        // database the number stays 0.
        for (int i = 0; i < list.GetCount(); ++i)
            properties = std::max<std::int64_t>(properties, std::int64_t(list.getZurObject(i)->getPropertyIndex()) + 1);
        if (!GiveProperties(first, properties))
            return EZurTextOutcome::Refused;
    }
    std::string written;
    if (!WriteDatabase(first, written, polygons))
        return EZurTextOutcome::Refused;
    CPlxMgr second;
    if (!ReadDatabase(second, written, polygons))
        return EZurTextOutcome::Unreadable;
    // The result needs no check, since the same number has already passed the limit for the first
    // manager.
    if (polygons)
        GiveProperties(second, properties);
    std::string again;
    if (!WriteDatabase(second, again, polygons))
        return EZurTextOutcome::Unreadable;
    return again == written ? EZurTextOutcome::Stable : EZurTextOutcome::Unstable;
}

// Reads one record of the kind into a new object and writes it; false when
// the text does not read. A leading key of the record is passed over.
bool RecordOnce(int kind, const std::string& bytes, std::string& written)
{
    // A new manager for each call, so the second pass can take nothing from the first except the
    // written text.
    CPlxMgr manager;
    CZurMemoryStream stream(bytes);
    CPlxTokenReader reader(&manager, &stream);
    CZurMemoryStream out;
    CPlxTextWriter writer(&manager, &out);
    try {
        const CPlxToken first = reader.readToken();
        // The first token is read only to see whether it is a key. If it is not, it already
        // belongs to the record, and the reader goes back to its start.
        if (first.getKind() != eTokenOption)
            reader.seek(first.getStart());
        switch (kind) {
        case 1:
        case 2: {
            CCamera& camera = *manager.ViewList()->newZurObject(-1);
            // The kind changes only the number given to the read: 2 for kind 1, and 1 for kind 2.
            // Both kinds are written the same way.
            CCameraIO(&reader, nullptr).read(camera, kind == 1 ? 2 : 1);
            CCameraIO(nullptr, &writer).write(camera, 1);
            break;
        }
        case 3: {
            CAnimationSequence& sequence = *manager.SequenceList()->newZurObject(-1);
            CAnimationIO(&reader, nullptr).read(sequence, 2);
            CAnimationIO(nullptr, &writer).write(sequence, 1);
            break;
        }
        case 4: {
            CPlxPanorama& panorama = *manager.PanoramaList()->newZurObject(-1);
            CPanoramaIO(&reader, nullptr).read(panorama, 1);
            CPanoramaIO(nullptr, &writer).write(panorama, 1);
            break;
        }
        case 5: {
            CPlxVRPanoLink& link = *manager.LinkList()->newZurObject(-1);
            CVRPanoLinkIO(&reader, nullptr).read(link, 1);
            CVRPanoLinkIO(nullptr, &writer).write(link, 1);
            break;
        }
        default: {
            CPlxViewObject& object = *manager.ViewObjectList()->newZurObject(-1);
            CViewObjectIO(&reader, nullptr).read(object, 1);
            CViewObjectIO(nullptr, &writer).write(object, 2);
            break;
        }
        }
    } catch (const std::exception&) {
        return false;
    }
    // Reached only when the read and the write both succeed, so text from a write that broke off
    // is never handed on.
    written = out.bytes();
    return true;
}

EZurTextOutcome RecordRoundTrip(int kind, const std::string& bytes)
{
    std::string written;
    if (!RecordOnce(kind, bytes, written))
        return EZurTextOutcome::Refused;
    std::string again;
    // The same kind is used again, so the written text goes through the same reader. It may begin
    // with a key, which RecordOnce passes over.
    if (!RecordOnce(kind, written, again))
        return EZurTextOutcome::Unreadable;
    return again == written ? EZurTextOutcome::Stable : EZurTextOutcome::Unstable;
}

} // namespace

EZurTextOutcome zurTextEntry(const std::uint8_t* data, std::size_t size)
{
    // A leading byte 1 to 6 picks a record of the options text: cameras of
    // versions 2 and 1, sequences, panoramas, VR links, view objects.
    if (size > 0 && data[0] >= 1 && data[0] <= 6)
        return RecordRoundTrip(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    // Here the first byte is part of the text, unlike in the record case, where it is cut off.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ScanTokens(bytes);
    ReadEveryWay(bytes);
    ScanNumbers(bytes);
    EZurTextOutcome outcome = EZurTextOutcome::Refused;
    // Refused for points and Stable for polygons gives Stable, since one readable database is
    // enough. A fault in either returns at once.
    for (const bool polygons : {false, true}) {
        const EZurTextOutcome one = RoundTrip(bytes, polygons);
        if (one == EZurTextOutcome::Unreadable || one == EZurTextOutcome::Unstable)
            return one;
        if (one == EZurTextOutcome::Stable)
            outcome = one;
    }
    return outcome;
}
