/*
 * Pins down how single scene records are written as text and read back: against stored files, by
 * reading those files in again, and with random values. Records mostly live in the lists of a
 * CPlxMgr and pass through an IO object that takes a reader and a writer, null standing for the
 * one not used. A record written with a key such as -acam needs that token taken off before read()
 * is called. Version numbers differ by direction: a camera written with 1 is read back with 2, a
 * view object written with 2 is read back with 1.
 */
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "zur/files/CAnimationIO.h"
#include "zur/io/CAtmosphereIO.h"
#include "zur/io/CBackgroundIO.h"
#include "zur/io/CCameraIO.h"
#include "zur/io/CPanoramaIO.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/io/CVRPanoLinkIO.h"
#include "zur/io/CViewObjectIO.h"

using namespace AvZur;

namespace {

// The name carries no folder and no ending: "camera" becomes records/camera.txt under the test
// data folder.
std::string Golden(const std::string& name) { return zurtest::DataPath("records/" + name + ".txt"); }

// Compares with the golden; TF_WRITE_GOLDENS=1 writes the goldens instead.
void ExpectGolden(const std::string& name, const std::string& text)
{
    // The mere presence of the variable counts, whatever its value, because getenv() gives null
    // just for an unset one. In this mode nothing is compared here.
    if (std::getenv("TF_WRITE_GOLDENS")) {
        // Binary mode keeps the line ends as they are, and the temporary stream is closed at the
        // end of the statement, so the file is complete on return.
        std::ofstream(Golden(name), std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, zurtest::ReadFile(Golden(name))) << name;
}

// Adds one more sequence to the manager's list on each call and hands back a pointer that callers
// use without deleting it.
CAnimationSequence* Fly(CPlxMgr& manager)
{
    CAnimationSequence* sequence = manager.SequenceList()->newZurObject(-1);
    sequence->setName("Fly");
    sequence->setNbXImage(25);
    // A sequence needs at least two path points to be written; three, with negative and fractional
    // values, also show the order and the number form.
    const Vector3D points[] = {{0, 0, 0}, {10, 20, 30}, {-1.5, 2.25, 100}};
    for (const Vector3D& p : points)
        *sequence->PathPoints().newZurObject(-1) = p;
    return sequence;
}

// The two ends get different numbers and points, so that an exchange of A and B shows in the text.
// The random round trip starts from the same link and changes number B alone.
CPlxVRPanoLink* Link(CPlxMgr& manager)
{
    CPlxVRPanoLink* link = manager.LinkList()->newZurObject(-1);
    link->setNumberA(1);
    link->setNumberB(2);
    const Vector3D a{1, 2, 3}, b{-4, 5.5, 6};
    link->setPointA(&a);
    link->setPointB(&b);
    link->setU1(0.25);
    link->setV2(-0.5);
    const double pair[2] = {0.125, 0.75};
    // Both tables get the same pair but at different indexes, 0 and 4, which shows whether an
    // entry lands in the right table and place.
    link->setTableA(0, pair);
    link->setTableB(4, pair);
    return link;
}

TEST(ZurRecordGoldens, CameraAtmosphereBackgrounds)
{
    CPlxMgr manager;
    {
        zurtest::TextOutput out;
        // Writing needs no reader, hence the null. The record is the first in the view list and
        // has had no name set, which is why the text holds "View 0".
        CCameraIO(nullptr, &out.writer).write(*manager.ViewList()->newZurObject(-1), 1);
        // The literal also holds while goldens are being written, when ExpectGolden() compares
        // nothing.
        EXPECT_EQ(out.text(), "\n-acam U\"View 0\" 50.0 50.0 -60.0 50.0 50.0 50.0 0.0 1.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 "
                              "2 0 0.0 0.00001 50.0 0.0 ");
        ExpectGolden("camera", out.text());
    }
    // Both passes change the same atmosphere, so the one without noise has to come first if the
    // value is to be the sole difference from a fresh manager.
    for (const double noise : {0.0, 0.25}) {
        manager.GetAtmosphere()->setNoise(noise);
        zurtest::TextOutput out;
        CAtmosphereIO(nullptr, &out.writer).write(*manager.GetAtmosphere(), 1);
        ExpectGolden(noise > 0 ? "atmosphere-noise" : "atmosphere", out.text());
    }
    // One background serves all six kinds. Its kind, URL and origin are set again in each pass,
    // and the kind picks the golden: kind 3 is compared with background-3.
    for (const int kind : {0, 1, 3, 4, 5, 7}) {
        CBackground& background = *manager.GetBackground();
        background.setKind(kind);
        background.setUrl("file:///C|/sky.jpg");
        background.set3DPictureOrigin(90);
        zurtest::TextOutput out;
        CBackgroundIO(nullptr, &out.writer).write(background, 1);
        ExpectGolden("background-" + std::to_string(kind), out.text());
    }
}

TEST(ZurRecordGoldens, SequencePanoramaLinkViewObject)
{
    CPlxMgr manager;
    // The function objects let records of unrelated types share one loop. A lambda creates its
    // record when it is called, not when the table is built, and it refers to the manager, which
    // must therefore outlive the table.
    const struct {
        const char* name;
        std::function<void(CPlxTextWriter&)> write;
    } records[] = {
        {"sequence-fly", [&](CPlxTextWriter& w) { CAnimationIO(nullptr, &w).write(*Fly(manager), 1); }},
        {"panorama", [&](CPlxTextWriter& w) { CPanoramaIO(nullptr, &w).write(*manager.PanoramaList()->newZurObject(-1), 1); }},
        {"link", [&](CPlxTextWriter& w) { CVRPanoLinkIO(nullptr, &w).write(*Link(manager), 1); }},
        {"view-object", [&](CPlxTextWriter& w) { CViewObjectIO(nullptr, &w).write(*manager.ViewObjectList()->newZurObject(-1), 2); }},
    };
    for (const auto& record : records) {
        // A new output for each record keeps the text of the previous one out of the comparison.
        zurtest::TextOutput out;
        record.write(out.writer);
        ExpectGolden(record.name, out.text());
    }
}

// Each golden read into a new record and written again gives the golden.
TEST(ZurRecordGoldens, ReadBack)
{
    // These lambdas capture nothing and are given the manager instead, because each case reads
    // into a manager of its own.
    const struct {
        const char* name;
        const char* key;
        std::function<void(CPlxMgr&, CPlxTextReader&, CPlxTextWriter&)> readWrite;
    } cases[] = {
        {"camera", "-acam", [](CPlxMgr& m, CPlxTextReader& r, CPlxTextWriter& w) {
             CCamera& c = *m.ViewList()->newZurObject(-1);
             // The camera is read with 2 and written with 1, and still has to give the same text:
             // the two numbers belong to separate schemes.
             CCameraIO(&r, nullptr).read(c, 2);
             CCameraIO(nullptr, &w).write(c, 1);
         }},
        {"sequence-fly", "-anim", [](CPlxMgr& m, CPlxTextReader& r, CPlxTextWriter& w) {
             CAnimationSequence& s = *m.SequenceList()->newZurObject(-1);
             CAnimationIO(&r, nullptr).read(s, 2);
             CAnimationIO(nullptr, &w).write(s, 1);
         }},
        {"panorama", "-pano", [](CPlxMgr& m, CPlxTextReader& r, CPlxTextWriter& w) {
             CPlxPanorama& p = *m.PanoramaList()->newZurObject(-1);
             CPanoramaIO(&r, nullptr).read(p, 1);
             CPanoramaIO(nullptr, &w).write(p, 1);
         }},
        {"link", "-link", [](CPlxMgr& m, CPlxTextReader& r, CPlxTextWriter& w) {
             CPlxVRPanoLink& l = *m.LinkList()->newZurObject(-1);
             CVRPanoLinkIO(&r, nullptr).read(l, 1);
             CVRPanoLinkIO(nullptr, &w).write(l, 1);
         }},
        {"view-object", "-view_object", [](CPlxMgr& m, CPlxTextReader& r, CPlxTextWriter& w) {
             CPlxViewObject& v = *m.ViewObjectList()->newZurObject(-1);
             CViewObjectIO(&r, nullptr).read(v, 1);
             CViewObjectIO(nullptr, &w).write(v, 2);
         }},
    };
    for (const auto& c : cases) {
        const std::string golden = zurtest::ReadFile(Golden(c.name));
        CPlxMgr manager;
        zurtest::TextInput in(golden, &manager);
        // Taking the key off here is part of the job, not just a check: read() expects to start at
        // the name that follows it.
        EXPECT_STREQ(in.reader.readToken().getText(), c.key) << c.name;
        zurtest::TextOutput out;
        c.readWrite(manager, in.reader, out.writer);
        EXPECT_EQ(out.text(), golden) << c.name;
        // Reaching the end proves that read() took the whole record. Equal text alone would not
        // show tokens left behind.
        EXPECT_EQ(in.reader.readToken().getKind(), eTokenEnd) << c.name;
    }
}

// A version 1 read has to step over the fields it does not store, or whatever follows the camera
// would be read from the wrong place.
TEST(ZurCameraRecord, VersionOneConsumesTheSameTokens)
{
    CPlxMgr source;
    CCamera& full = *source.ViewList()->newZurObject(-1);
    full.setName("Side");
    full.getCameraData()->setFlags(7);
    full.getCameraData()->setInteger(9);
    full.getCameraData()->setValueA(1.5);
    full.setAngle(2.0);
    full.setFocal(35);
    const Vector3D fifth{1, 2, 3};
    full.getCameraData()->setVector(&fifth);
    zurtest::TextOutput out;
    // Written with 0, the record is read below without taking a key off first, unlike the records
    // written with 1.
    CCameraIO(nullptr, &out.writer).write(full, 0);
    // The 42 is a marker behind the record. A read that stops one token early finds a camera value
    // in its place, and one that goes too far has already used it up.
    const std::string text = out.text() + " 42";

    for (const int version : {1, 2}) {
        CPlxMgr manager;
        zurtest::TextInput in(text, &manager);
        CCamera camera;
        CCameraIO(&in.reader, nullptr).read(camera, version);
        EXPECT_EQ(in.reader.readInt(), 42) << version;
        EXPECT_STREQ(camera.getName(), "Side");
        EXPECT_EQ(camera.getCameraData()->getFlags(), 7);
        // Version 2 stores everything. Version 1 keeps the name and the flags and leaves the rest
        // at the defaults: integer 9 stays 0, angle 2.0 stays 0.00001 and focal 35 stays 50.
        const bool all = version == 2;
        EXPECT_EQ(camera.getCameraData()->getInteger(), all ? 9 : 0);
        EXPECT_DOUBLE_EQ(camera.getCameraData()->getValueA(), all ? 1.5 : 0.0);
        EXPECT_DOUBLE_EQ(camera.getAngle(), all ? 2.0 : 0.00001);
        EXPECT_DOUBLE_EQ(camera.getFocal(), all ? 35.0 : 50.0);
        EXPECT_EQ(*camera.getCameraData()->getVector(), all ? fifth : Vector3D{});
    }
}

// Each case has to throw a std::runtime_error with exactly the given text. The records are shared
// by the cases, so what one of them leaves in a record is seen by those after it.
TEST(ZurRecordErrors, MissingStreamsAndBadValues)
{
    CPlxMgr manager;
    CCamera camera;
    CAnimationSequence sequence;
    CPlxPanorama panorama;
    CPlxVRPanoLink link;
    CPlxViewObject object;
    const struct {
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {[&] { CCameraIO(nullptr, nullptr).write(camera, 1); }, "Writer not provided in CCameraIO!"},
        {[&] { CCameraIO(nullptr, nullptr).read(camera, 2); }, "No reader provided in CCameraIO!"},
        {[&] { CAtmosphereIO(nullptr, nullptr).write(*manager.GetAtmosphere(), 1); }, "CAtmosphereIO::write() : no writer provided!"},
        {[&] { CBackgroundIO(nullptr, nullptr).write(*manager.GetBackground(), 1); }, "CBackgroundIO::write() : no writer provided!"},
        {[&] { CAnimationIO(nullptr, nullptr).write(sequence, 1); }, "No writer provided!"},
        {[&] { CAnimationIO(nullptr, nullptr).read(sequence, 2); }, "No reader provided in CAnimationIO!"},
        {[&] { CViewObjectIO(nullptr, nullptr).write(object, 2); }, "Error in CViewObjectIO::write()!"},
        {[&] { CViewObjectIO(nullptr, nullptr).read(object, 1); }, "Error in CViewObjectIO::read()!"},
        {[&] { CVRPanoLinkIO(nullptr, nullptr).write(link, 1); }, "Error in CVRPanoLinkIO::write()!"},
        {[&] { CVRPanoLinkIO(nullptr, nullptr).read(link, 1); }, "Error in CVRPanoLinkIO::read()!"},
        {[&] { CPanoramaIO(nullptr, nullptr).read(panorama, 1); }, "Error in CPanoramaIO::read()!"},
        {[&] {
             zurtest::TextInput in("U\"x\" 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
             CCameraIO(&in.reader, nullptr).read(camera, 3);
         },
         "Wrong format in CCameraIO!"},
        {[&] {
             // The number after the name is the flag, here 4, and the read is refused because of
             // it.
             zurtest::TextInput in("U\"x\" 4 4.0 25 0 0.0 1 0");
             CAnimationIO(&in.reader, nullptr).read(sequence, 2);
         },
         "Wrong animation flag!"},
        {[&] {
             // One point is added and the writer wants two. A real writer is passed, since with
             // null the missing writer would be reported instead.
             zurtest::TextOutput out;
             *sequence.PathPoints().newZurObject(-1) = Vector3D{};
             CAnimationIO(nullptr, &out.writer).write(sequence, 1);
         },
         "Animation sequence needs at least two path points"},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            // Reached just when run() returns normally. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no failure: " << c.message;
        } catch (const std::runtime_error& failure) {
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
}

TEST(ZurSequenceRecord, FlagsCountsAndOwnerChecks)
{
    zurtest::CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    // Flag 0, a negative duration, a point count of 0 (two points follow)
    // and one key.
    const std::string text = "U\"Walk\" 0 -2.0 -3 1 0.5 0 0 1 2 3 4 5 6 1 "
                             "400 90 1 2 3 0.5 0.25 2.0 -4 0.5 3 0.1 7 8 9 ";
    zurtest::TextInput in(text, &manager);
    // The sequence is built on the manager's list and then appended to it. Warnings from its
    // setters arrive in the feedback the manager was given.
    CAnimationSequence* owned = new CAnimationSequence(*manager.SequenceList());
    manager.SequenceList()->Append(owned);
    CAnimationIO(&in.reader, nullptr).read(*owned, 2);
    EXPECT_FALSE(owned->getFlagA());
    EXPECT_FALSE(owned->getFlagB());
    // The duration -2.0 and the image count -3 are both raised to 0, and the two warnings come in
    // the order of the fields in the text.
    EXPECT_DOUBLE_EQ(owned->getDuration(), 0.0);
    EXPECT_EQ(owned->getNbXImage(), 0);
    EXPECT_EQ(feedback.warnings, (std::vector<std::string>{"Method setDuration has clipped a value out of range.",
                                                            "Method setNbXImage has clipped a value out of range."}));
    // The count of 0 still gives two points, 1 2 3 and 4 5 6, so the second one is {4, 5, 6}. The
    // 1 after them is the number of keys.
    ASSERT_EQ(owned->PathPoints().GetCount(), 2);
    EXPECT_EQ(*owned->PathPoints().getZurObject(1), (Vector3D{4, 5, 6}));
    ASSERT_EQ(owned->Keys().GetCount(), 1);
    // Keys are stored as read, without the setters' ranges.
    CAnimationKey& key = *owned->Keys().getZurObject(0);
    EXPECT_DOUBLE_EQ(key.getAngleA(), 400);
    EXPECT_DOUBLE_EQ(key.getFactorA(), 2.0);
    EXPECT_EQ(key.getCountA(), -4);
    EXPECT_EQ(*key.getVector(), (Vector3D{7, 8, 9}));
}

// Random records written and read back: every field comes back (reals to the
// six decimals of the number form).
TEST(ZurRecordRoundTrip, SeededRandomRecords)
{
    // The fixed seed repeats the same draws in every run with one standard library; another
    // library may turn them into other values. A draw added in the middle shifts all later ones.
    std::mt19937 random(54);
    std::uniform_real_distribution<double> real(-1000, 1000);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> integer(-100000, 100000);
    // Values are cut to what the text can hold before they are stored, so that exact comparison is
    // possible. 1.23456789 becomes 1.234568 here; kept whole, it would come back different.
    auto rounded = [](double v) { return std::round(v * 1e6) / 1e6; };
    auto vec = [&] { return Vector3D{rounded(real(random)), rounded(real(random)), rounded(real(random))}; };
    const char* names[] = {"A", "with space", "quote\"d", "Ünïcode", ""};
    for (int round = 0; round < 50; ++round) {
        CPlxMgr manager;
        const std::string name = names[round % 5];
        // Names stand between double quotes in the text, and a double quote inside one comes back
        // as a single quote. The other four names, the empty one included, come back unchanged.
        const std::string expectedName = round % 5 == 2 ? "quote'd" : name;

        CCamera& camera = *manager.ViewList()->newZurObject(-1);
        camera.setName(name.c_str());
        const Vector3D p = vec(), t = vec(), f = vec();
        camera.setPosition(&p);
        camera.setTarget(&t);
        camera.getCameraData()->setVector(&f);
        camera.getCameraData()->setFlags(integer(random));
        camera.getCameraData()->setInteger(integer(random));
        camera.getCameraData()->setValueA(rounded(real(random)));
        camera.getCameraData()->setValueB(rounded(real(random)));
        camera.setAngle(rounded(unit(random) * 6));
        camera.setFocal(rounded(unit(random) * 180));

        CAnimationSequence& sequence = *manager.SequenceList()->newZurObject(-1);
        sequence.setName(name.c_str());
        // The two low bits of the round number run through all four flag combinations: round 1
        // sets A, round 2 sets B, round 3 sets both.
        sequence.setFlagA(round & 1);
        sequence.setFlagB(round & 2);
        sequence.setDuration(rounded(unit(random) * 10));
        // The mask turns negative draws into counts as well, giving 0 to 65535; -1 would become
        // 65535.
        sequence.setNbXImage(integer(random) & 0xFFFF);
        sequence.setValueD(rounded(real(random)));
        // Between two and five points, never fewer than the two the writer demands.
        for (int i = 0, n = 2 + round % 4; i < n; ++i)
            *sequence.PathPoints().newZurObject(-1) = vec();
        // Rounds divisible by three have no keys, which covers the empty key list.
        for (int i = 0; i < round % 3; ++i) {
            CAnimationKey& key = *sequence.Keys().newZurObject(-1);
            key.setAngleA(rounded(unit(random) * 360));
            key.setIntegerC(integer(random));
            key.setCountB(integer(random) & 0xFF);
            key.setFactorC(rounded(unit(random)));
            const Vector3D v = vec();
            key.setVector(&v);
        }

        CPlxViewObject& object = *manager.ViewObjectList()->newZurObject(-1);
        object.setName(name.c_str());
        object.setValueG(integer(random));
        object.setAngleH(rounded(real(random)));
        CPlxPanorama& panorama = *manager.PanoramaList()->newZurObject(-1);
        panorama.setName(name.c_str());
        panorama.setValueR(integer(random));
        panorama.setValueQ(rounded(unit(random)));
        CPlxVRPanoLink& link = *Link(manager);
        link.setNumberB(integer(random));

        // All five records go into one text, so a read that takes too few or too many tokens also
        // spoils the records after it. The reads below must keep this order.
        zurtest::TextOutput out;
        CCameraIO(nullptr, &out.writer).write(camera, 1);
        CAnimationIO(nullptr, &out.writer).write(sequence, 1);
        CViewObjectIO(nullptr, &out.writer).write(object, 2);
        CPanoramaIO(nullptr, &out.writer).write(panorama, 1);
        CVRPanoLinkIO(nullptr, &out.writer).write(link, 1);

        // Reading into a second manager makes sure that no value is found merely because it was
        // still there.
        CPlxMgr back;
        zurtest::TextInput in(out.text(), &back);
        CCamera& camera2 = *back.ViewList()->newZurObject(-1);
        CAnimationSequence& sequence2 = *back.SequenceList()->newZurObject(-1);
        CPlxViewObject& object2 = *back.ViewObjectList()->newZurObject(-1);
        CPlxPanorama& panorama2 = *back.PanoramaList()->newZurObject(-1);
        CPlxVRPanoLink& link2 = *back.LinkList()->newZurObject(-1);
        in.reader.readToken();
        CCameraIO(&in.reader, nullptr).read(camera2, 2);
        in.reader.readToken();
        CAnimationIO(&in.reader, nullptr).read(sequence2, 2);
        in.reader.readToken();
        CViewObjectIO(&in.reader, nullptr).read(object2, 1);
        in.reader.readToken();
        CPanoramaIO(&in.reader, nullptr).read(panorama2, 1);
        in.reader.readToken();
        CVRPanoLinkIO(&in.reader, nullptr).read(link2, 1);
        EXPECT_EQ(in.reader.readToken().getKind(), eTokenEnd);

        // Adds the round number to any failure below, which leads back to the name and the counts
        // used.
        SCOPED_TRACE(round);
        EXPECT_EQ(camera2.getName(), expectedName);
        EXPECT_EQ(*camera2.getPosition(), p);
        EXPECT_EQ(*camera2.getTarget(), t);
        EXPECT_EQ(*camera2.getCameraData()->getVector(), f);
        // Expected values are taken from the first record's getters, so a value changed by a
        // setter is compared in its changed form.
        EXPECT_EQ(camera2.getCameraData()->getFlags(), camera.getCameraData()->getFlags());
        EXPECT_EQ(camera2.getCameraData()->getInteger(), camera.getCameraData()->getInteger());
        EXPECT_EQ(camera2.getCameraData()->getValueA(), camera.getCameraData()->getValueA());
        EXPECT_EQ(camera2.getCameraData()->getValueB(), camera.getCameraData()->getValueB());
        EXPECT_EQ(camera2.getAngle(), camera.getAngle());
        EXPECT_EQ(camera2.getFocal(), camera.getFocal());

        EXPECT_EQ(sequence2.getName(), expectedName);
        EXPECT_EQ(sequence2.getFlagA(), sequence.getFlagA());
        EXPECT_EQ(sequence2.getFlagB(), sequence.getFlagB());
        EXPECT_EQ(sequence2.getDuration(), sequence.getDuration());
        EXPECT_EQ(sequence2.getNbXImage(), sequence.getNbXImage());
        EXPECT_EQ(sequence2.getValueD(), sequence.getValueD());
        // A wrong count ends the test here, before the loop asks for points that may not exist.
        ASSERT_EQ(sequence2.PathPoints().GetCount(), sequence.PathPoints().GetCount());
        for (int i = 0; i < sequence.PathPoints().GetCount(); ++i)
            EXPECT_EQ(*sequence2.PathPoints().getZurObject(i), *sequence.PathPoints().getZurObject(i));
        ASSERT_EQ(sequence2.Keys().GetCount(), sequence.Keys().GetCount());
        for (int i = 0; i < sequence.Keys().GetCount(); ++i) {
            CAnimationKey& a = *sequence.Keys().getZurObject(i);
            CAnimationKey& b = *sequence2.Keys().getZurObject(i);
            EXPECT_EQ(b.getAngleA(), a.getAngleA());
            EXPECT_EQ(b.getIntegerC(), a.getIntegerC());
            EXPECT_EQ(b.getCountB(), a.getCountB());
            EXPECT_EQ(b.getFactorC(), a.getFactorC());
            EXPECT_EQ(*b.getVector(), *a.getVector());
        }
        EXPECT_EQ(object2.getName(), expectedName);
        EXPECT_EQ(object2.getValueG(), object.getValueG());
        EXPECT_EQ(object2.getAngleH(), object.getAngleH());
        EXPECT_EQ(panorama2.getName(), expectedName);
        EXPECT_EQ(panorama2.getValueR(), panorama.getValueR());
        EXPECT_EQ(panorama2.getValueQ(), panorama.getValueQ());
        Vector3D a, b;
        // The getters are given a place for the point and return a pointer; using two separate
        // vectors keeps the results from overwriting each other.
        EXPECT_EQ(*link2.getPointB(&a), *link.getPointB(&b));
        EXPECT_EQ(link2.getNumberB(), link.getNumberB());
        double pa[2], pb[2];
        // Compares the second number of entry 4, which Link() set to 0.75.
        EXPECT_EQ(link2.getTableB(pa, 4)[1], link.getTableB(pb, 4)[1]);
    }
}

} // namespace
