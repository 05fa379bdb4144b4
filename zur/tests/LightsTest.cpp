/*
 * Checks the light block: golden texts in versions 3 and 4, random lights, older record forms, the
 * sun, failures and truncated files. WrittenLights and ReadLights wrap a manager's list in a
 * one-off CDBIO, so a test can go from a manager to text to a second manager and compare the text
 * or the Dump of the two. Setters put limits on values and a record leaves some fields out, so the
 * random data is chosen to survive that path.
 */
#include "zur/files/CDBIO.h"
#include "zur/io/CLightIO.h"
#include "zur/files/TObjectMgrIO.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>

using namespace AvZur;
using zurtest::CRecordingFeedback;

namespace {

std::string FailureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

std::string WrittenLights(CPlxMgr& manager, int version)
{
    zurtest::TextOutput out(&manager);
    CDBIO(&manager, version, nullptr, &out.writer).writeLights();
    return out.text();
}

void ReadLights(CPlxMgr& manager, const std::string& text, int version = 4)
{
    zurtest::TextInput in(text, &manager);
    CDBIO(&manager, version, &in.reader, nullptr).readLights();
}

// Two lights are equal here if their strings are; 17 significant digits tell any two different
// doubles apart. Colour channels are read from index 1.
std::string Dump(CLight& l)
{
    char buffer[512];
    const Vector3D* p = l.getPosition();
    const Vector3D* t = l.getTarget();
    const CPlxColor* c = l.getColour();
    std::snprintf(buffer, sizeof buffer,
                  "%s|%d %d %d,%d,%d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %d %.17g %d %.17g "
                  "%d %d %.17g %d",
                  l.getName(), l.getKind(), l.isOn(), (*c)[1], (*c)[2], (*c)[3], l.getPower(), l.getDFirst(),
                  l.getDSecond(), p->x, p->y, p->z, t->x, t->y, t->z, l.getConeAngle(), l.getConeFactor(),
                  l.getShadowMode(), l.getShadowPower(), l.getZLevel(), l.getZFactor(), l.hasGlobalIllumination(),
                  l.getGlobalIlluminationQuality(), l.getGlobalIlluminationPower(), 0);
    return buffer;
}

// The lights have kinds 0 to 3 in order, with shadow modes 0, 1, 2, 0.
void GoldenLights(CPlxMgr& manager)
{
    for (int kind = 0; kind < 4; ++kind) {
        CLight* light = manager.LightList()->newZurObject(-1);
        light->setKind(kind);
        light->setName(("Lamp " + std::to_string(kind)).c_str());
        light->setTarget({1, 2, 3});
        light->setConeAngle(30);
        light->setShadowMode(kind % 3);
    }
}

TEST(Lights, GoldensOfEveryKindInBothVersions)
{
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        CPlxMgr manager;
        GoldenLights(manager);
        const std::string golden = zurtest::ReadFile(zurtest::DataPath("lights-v" + std::to_string(version) + ".txt"));
        EXPECT_EQ(WrittenLights(manager, version), golden);

        CPlxMgr copy;
        ReadLights(copy, golden, version);
        // The sun (kind 3) goes to the heliodon, not to the list.
        ASSERT_EQ(copy.LightList()->GetCount(), 3);
        for (int kind = 0; kind < 3; ++kind) {
            CLight& light = *copy.LightList()->getZurObject(kind);
            EXPECT_EQ(light.getKind(), kind);
            EXPECT_STREQ(light.getName(), ("Lamp " + std::to_string(kind)).c_str());
            EXPECT_EQ(light.getShadowMode(), kind % 3);
        }
        CLight& spot = *copy.LightList()->getZurObject(1);
        EXPECT_EQ(*spot.getTarget(), (Vector3D{1, 2, 3}));
        EXPECT_EQ(spot.getConeAngle(), 30.0);
        // Kind 2 was given a cone angle of 30 too, but comes back with 20 and 0.5: its cone does
        // not pass through the text.
        CLight& zero = *copy.LightList()->getZurObject(2);
        EXPECT_EQ(zero.getConeAngle(), 20.0);
        EXPECT_EQ(zero.getConeFactor(), 0.5);
        // Version 3 holds no W, D, Z or G group: the defaults stay.
        EXPECT_EQ(spot.getPower(), 13.218391);
        EXPECT_EQ(spot.getZFactor(), 0.3);
        EXPECT_EQ(spot.getGlobalIlluminationPower(), 0.5);
    }
}

TEST(Lights, RandomLightsWriteReadWriteTheSame)
{
    // A fixed seed gives the same engine sequence on each run.
    std::mt19937 random(4);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Multiples of 1/64, such as 0.015625, need at most six decimals, so text holds them exactly.
    auto real = [&](int range) { return pick(-range * 64, range * 64) / 64.0; };
    CPlxMgr manager;
    for (int i = 0; i < 200; ++i) {
        CLight& l = *manager.LightList()->newZurObject(-1);
        l.setName(("Light " + std::to_string(i)).c_str());
        // Kind 3 is left out: the sun does not come back into the list, and the counts would
        // differ.
        l.setKind(pick(0, 2));
        l.setOn(pick(0, 1));
        l.setColour({{0, std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255))}});
        l.setPower(pick(0, 100 * 64) / 64.0);
        l.setDFirst(real(100));
        l.setDSecond(real(100));
        l.setPosition({real(1000), real(1000), real(1000)});
        // Kind 0 keeps its default target, and kinds other than 1 their default cone of 20 and
        // 0.5; other values would be lost in the text and make the dumps differ.
        if (l.getKind() != 0)
            l.setTarget({real(1000), real(1000), real(1000)});
        l.setConeAngle(l.getKind() == 1 ? pick(1, 360 * 64) / 64.0 : 20.0);
        l.setConeFactor(l.getKind() == 1 ? pick(0, 64) / 64.0 : 0.5);
        l.setShadowMode(pick(0, 2));
        l.setShadowPower(pick(0, 64) / 64.0);
        l.setZLevel(pick(0, 13));
        l.setZFactor(pick(0, 64) / 64.0);
        l.setGlobalIllumination(pick(0, 1));
        l.setGlobalIlluminationPower(real(10));
        l.setGlobalIlluminationQuality(pick(0, 10));
    }
    const std::string first = WrittenLights(manager, 4);
    CPlxMgr copy;
    ReadLights(copy, first);
    ASSERT_EQ(copy.LightList()->GetCount(), 200);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(Dump(*copy.LightList()->getZurObject(i)), Dump(*manager.LightList()->getZurObject(i))) << i;
    // Comparing the text as well can show a field that Dump leaves out.
    EXPECT_EQ(WrittenLights(copy, 4), first);
}

TEST(Lights, OlderRecordsAndHeaders)
{
    CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    // An old header in the local code page, a header longer than the 25
    // characters the old reader stepped back, and a "#Light" without a name line.
    const std::string text = "4\n"
                             "#Spot \xE9t\xE9\n10 20 30 255 0 0 O E\n"
                             "#An old light with a rather long name ab\n1 2 3 0 0 255 4 5 6 45 0.25 F W 9000 E\n"
                             "#Light\n7 8 9 1 1 1 E\n"
                             "#Light\r\nU\"Crlf\"\r\n1 1 1 2 2 2 N P 0.5 H 1 2 E\r\n";
    // The records are told apart by their numbers: six give kind 0, and the second light, with
    // target, angle and factor behind them, becomes kind 1.
    ReadLights(manager, text);
    ASSERT_EQ(manager.LightList()->GetCount(), 4);
    CLight& spot = *manager.LightList()->getZurObject(0);
    // The single byte E9 comes back as the two UTF-8 bytes C3 A9.
    EXPECT_STREQ(spot.getName(), "Spot \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(spot.getKind(), 0);
    EXPECT_EQ(*spot.getColour(), (CPlxColor{{0, 255, 0, 0}}));
    CLight& old = *manager.LightList()->getZurObject(1);
    EXPECT_STREQ(old.getName(), "An old light with a rather long name ab");
    EXPECT_EQ(old.getKind(), 1);
    // This record has F where the first has O.
    EXPECT_FALSE(old.isOn());
    EXPECT_EQ(old.getPower(), 9000.0); // read as it stands
    // The setter refuses and clamps: 9000 returns false and leaves 5000 for kind 1, while reading
    // stored 9000 as it was. Kind 2 stops at 100 further down.
    EXPECT_FALSE(old.setPower(9000));
    EXPECT_EQ(old.getPower(), 5000.0);
    EXPECT_STREQ(manager.LightList()->getZurObject(2)->getName(), "Light");
    CLight& crlf = *manager.LightList()->getZurObject(3);
    EXPECT_STREQ(crlf.getName(), "Crlf");
    EXPECT_EQ(crlf.getShadowPower(), 0.5);
    EXPECT_TRUE(crlf.getHFlag());
    EXPECT_EQ(crlf.getHSecond(), 2.0);
    EXPECT_TRUE(feedback.warnings.empty());

    CLight kindTwo;
    kindTwo.setKind(2);
    EXPECT_FALSE(kindTwo.setPower(9000));
    EXPECT_EQ(kindTwo.getPower(), 100.0);
}

TEST(Lights, SunIsNotKept)
{
    CPlxMgr manager;
    // The -1.0 in the place of the cone angle marks the sun. Its record is still read to its E, so
    // the lamp behind it is found.
    ReadLights(manager, "2\n#Light\nU\"Sun\"\n0 0 0 1 1 1 5 5 5 -1.0 0.5 S E\n#Light\nU\"Lamp\"\n0 0 0 1 1 1 E\n");
    ASSERT_EQ(manager.LightList()->GetCount(), 1);
    EXPECT_STREQ(manager.LightList()->getZurObject(0)->getName(), "Lamp");
    CPlxMgr onlySun;
    ReadLights(onlySun, "1\n#Light\nU\"Sun\"\n0 0 0 1 1 1 5 5 5 -1.0 0.5 E\n");
    EXPECT_EQ(onlySun.LightList()->GetCount(), 0);
}

TEST(Lights, Failures)
{
    // The first case counts two lights and holds one; the second has the unknown flag X; the third
    // has a name one character over the limit of 1023.
    const struct {
        std::string text;
        const char* failure;
    } cases[] = {
        {"2\n#Light\nU\"a\"\n0 0 0 1 1 1 E\n", "Error in CLightIO::read()!"},
        {"1\n#Light\nU\"a\"\n0 0 0 1 1 1 O X E\n", "Error in CLightIO::read() : error reading flags!"},
        {"1\n#" + std::string(1024, 'n') + "\n0 0 0 1 1 1 E", "Name of light too long."},
        {"1\n#Light\nU\"a", "End of file unexpected"},
        {"", "Error converting token to decimal!"},
    };
    for (const auto& c : cases) {
        CPlxMgr manager;
        EXPECT_EQ(FailureOf([&] { ReadLights(manager, c.text); }), c.failure) << c.text.substr(0, 40);
    }
    CPlxMgr manager;
    // A null reader or writer is reported by a message that names the object type.
    EXPECT_EQ(FailureOf([&] { TObjectMgrIO<CLight>(nullptr, nullptr).read(manager, 4); }),
              "No reader provided in TObjectMgrIO specializing CLight!");
    EXPECT_EQ(FailureOf([&] { TObjectMgrIO<CLight>(nullptr, nullptr).write(manager, 4); }),
              "No writer provided in TObjectMgrIO specializing CLight!");
    // A name of exactly 1023 characters still reads.
    ReadLights(manager, "1\n#" + std::string(1023, 'n') + "\n0 0 0 1 1 1 E");
    EXPECT_EQ(manager.LightList()->GetCount(), 1);
}

TEST(Lights, EveryGoldenCutAtEveryByte)
{
    for (const char* name : {"lights-v3.txt", "lights-v4.txt"}) {
        const std::string golden = zurtest::ReadFile(zurtest::DataPath(name));
        // Runs from the empty text to the golden less its last byte.
        for (std::size_t cut = 0; cut < golden.size(); ++cut) {
            CPlxMgr manager;
            const std::string failure = FailureOf([&] { ReadLights(manager, golden.substr(0, cut)); });
            // A cut that still reads is no error. What was read then has to be stable: written,
            // read and written again, it gives the same text. Version 4 is used here for the
            // version 3 golden too.
            if (failure.empty()) {
                CPlxMgr again;
                const std::string text = WrittenLights(manager, 4);
                ReadLights(again, text);
                EXPECT_EQ(WrittenLights(again, 4), text) << name << " cut at " << cut;
            }
        }
    }
}

} // namespace
