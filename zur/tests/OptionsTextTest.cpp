// The options text: the key table, the reader's rules and warnings, the
// writer's layout, and the heliodon record with its copy into the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "zur/files/COPTIO.h"
#include "zur/records/CHeliodonRecord.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/tests/ZurTestSupport.h"

using namespace AvZur;

namespace {

// Reads the text through a COPTIO that has a reader and no writer. Nothing is caught here, so a
// test sees an exception from the read just as it was thrown.
void ReadOptions(CPlxMgr& manager, const std::string& text)
{
    zurtest::TextInput input(text, &manager);
    COPTIO(&input.reader, nullptr).read(manager);
}

// The counterpart of ReadOptions, with a writer and no reader. The text comes back only if the
// write succeeds. If it throws, whatever was written is lost with the local output, so a test that
// wants to look at it has to hold its own TextOutput.
std::string WriteOptions(CPlxMgr& manager)
{
    zurtest::TextOutput output(&manager);
    COPTIO(nullptr, &output.writer).write(manager, 2);
    return output.text();
}

// Counts the messages that equal the text, not those that contain it, so an expected string must
// match the whole warning to the letter.
int Count(const std::vector<std::string>& warnings, const std::string& text)
{
    int n = 0;
    for (const std::string& w : warnings)
        n += w == text;
    return n;
}

// Values of the right form for a key of the table.
std::string ValuesFor(const COptionKey& key)
{
    // Each letter of the pattern adds one value or one group of values, with a blank in front so
    // that the result can follow the key name directly. The pattern "ir" gives " 1 2.5", and an
    // empty pattern gives an empty text.
    std::string text;
    for (const char* p = key.values; *p; ++p) {
        switch (*p) {
        case 'i':
            text += " 1";
            break;
        case 'r':
            text += " 2.5";
            break;
        case 'c':
            text += " 10 20 30";
            break;
        case 's':
            // The first number is negative, so the key has to take the minus sign as part of a
            // value and not as the start of another key.
            text += " -5 6 7";
            break;
        case 'v':
            text += " 1.0 2.0 3.0";
            break;
        case 't':
            // The blank inside the quotes checks that a string is taken as one value. If it were
            // split, the second half would turn up as an unrecognized token.
            text += " \"some name\"";
            break;
        // A letter without a case adds nothing, so a new letter in the key table needs a case
        // here, or its keys are tested with values missing.
        default:
            break;
        }
    }
    return text;
}

TEST(OptionsKeyTable, HoldsEveryKeyOnceAndEachReadsItsValues)
{
    std::set<std::string> names;
    int records = 0;
    for (int i = 0; i < COPTIO::keyCount(); ++i) {
        const COptionKey& key = COPTIO::keys()[i];
        for (const char* name : key.names) {
            // A row may have fewer names than slots; an empty slot is null and must be skipped
            // before it is used as a string.
            if (!name)
                continue;
            // The second member of the insert result is false when the name is already in the set,
            // so a name used twice, in one row or in two, fails here. Record keys go into the set
            // too, because they are sorted out only afterwards.
            EXPECT_TRUE(names.insert(name).second) << name;
            // Rows with this pattern are counted and not read, since ValuesFor has no values to
            // offer for the letter R.
            if (std::string(key.values) == "R") {
                ++records;
                continue;
            }
            // Each key and synonym alone, then a known key that must still be
            // read as a key: the values were taken whole.
            CPlxMgr fresh;
            zurtest::CRecordingFeedback feedback;
            // Each name gets its own manager and feedback, so that an atmosphere switched on for
            // an earlier name cannot hide a failure of this one.
            CPlxMgr manager(&feedback);
            const std::string text = std::string(name) + ValuesFor(key) + "\n-atm_on 1\n";
            EXPECT_NO_THROW(ReadOptions(manager, text)) << text;
            // Other warnings are let through, because the made-up values may break a rule of the
            // key itself; -bglevel, for one, complains about values that are not 0.0.
            for (const std::string& w : feedback.warnings)
                EXPECT_EQ(w.find("Unrecognize"), std::string::npos) << text << ": " << w;
            // A key that takes too few values leaves one over, which the loop above finds. A key
            // that takes too many runs into -atm_on, which then either stops the read or is no
            // longer obeyed as a key.
            EXPECT_TRUE(manager.GetAtmosphere()->isOn()) << text;
        }
    }
    // Counts different names, synonyms and record keys included, so adding a key or a synonym to
    // the table changes this number.
    EXPECT_EQ(names.size(), 123u);
    EXPECT_EQ(records, 6); // five records of other readers and the 3.5 sun study
}

// An options text and a check on the manager that has read it. A failed row prints only its text,
// so a check that joins several conditions does not tell which of them was false.
struct TargetCase {
    const char* text;
    std::function<bool(CPlxMgr&)> holds;
};

TEST(OptionsKeyTable, KeysReachTheirTargets)
{
    const TargetCase cases[] = {
        {"-dbfile \"scene.db\"", [](CPlxMgr& m) { return std::string(m.DatabaseName().c_str()) == "scene.db"; }},
        {"-bg 1 2 3", [](CPlxMgr& m) { return m.GetBackground()->getKind() == eBgColor && (*m.GetBackground()->getColor())[3] == 3; }},
        {"-bgbot 4 5 6", [](CPlxMgr& m) { return (*m.GetBackground()->getBottomColor())[1] == 4; }},
        {"-bgup 1.5 2.5 3.5", [](CPlxMgr& m) { return m.GetBackground()->getGradientVector()->y == 2.5; }},
        {"-backmapping -bg_url \"file:///a b\"", [](CPlxMgr& m) { return std::string(m.GetBackground()->getUrl()) == "file:///a b"; }},
        {"-backmapping -bgmap \"C:\\maps\\sky.jpg\"", [](CPlxMgr& m) { return std::string(m.GetBackground()->getUrl()) == "file:///C|/maps/sky.jpg"; }},
        {"-backmapping -metasphere -metasphereorigin 90", [](CPlxMgr& m) { return m.GetBackground()->getKind() == eBgMetasphere && m.GetBackground()->get3DPictureOrigin() == 90.0; }},
        {"-backmapping -motif", [](CPlxMgr& m) { return m.GetBackground()->getKind() == eBgPattern; }},
        {"-atm_dens_midle 0.25", [](CPlxMgr& m) { return m.GetAtmosphere()->getMediumDensity() == 0.25; }},
        {"-atm_dens_middle 0.25", [](CPlxMgr& m) { return m.GetAtmosphere()->getMediumDensity() == 0.25; }},
        {"-atm_mini -3.5 -atm_maxi 7", [](CPlxMgr& m) { return m.GetAtmosphere()->getMini() == -3.5 && m.GetAtmosphere()->getMaxi() == 7.0; }},
        {"-ambiant -5 6 70", [](CPlxMgr& m) { const CPlxColor& c = *m.GetAmbient()->getColor(); return int8_t(c[1]) == -5 && c[3] == 63; }},
        {"-raytracing -reflex 4", [](CPlxMgr& m) { return m.PreviewSettings()->getRaytracing() && m.PreviewSettings()->getNbReflection() == 4; }},
        {"-render_size 640 480", [](CPlxMgr& m) { return m.RenderOutput()->getRenderSettings()->getWidth() == 640 && m.RenderOutput()->getRenderSettings()->getHeight() == 480; }},
        {"-render_antialias 2 -render_alpha", [](CPlxMgr& m) { return m.RenderOutput()->getRenderSettings()->getAntialias() == 2 && m.RenderOutput()->getRenderSettings()->getAlpha(); }},
        {"-render_compression 1196444237 300 24", [](CPlxMgr& m) { auto& c = *m.RenderOutput()->getCompressionSettings(); return c.getCodec() == 1196444237u && c.getSpatialQuality() == 300 && c.getDepth() == 24; }},
        {"-vr_output_type 6", [](CPlxMgr& m) { return m.PanoramaOutput()->getRenderSettings()->getOutputType() == eQTime; }},
        {"-vr_output_type 7", [](CPlxMgr& m) { return m.PanoramaOutput()->getRenderSettings()->getOutputType() == eCmpQTime; }},
        {"-vr_output_type 8", [](CPlxMgr& m) { return m.PanoramaOutput()->getRenderSettings()->getOutputType() == eVRQTime; }},
        {"-vr_resolution 3", [](CPlxMgr& m) { return m.PanoramaOutput()->getResolution() == 3; }},
        {"-anim_compression 1 2 3 4 12.5 6", [](CPlxMgr& m) { auto& c = *m.AnimationOutput()->getCompressionSettings(); return c.getTemporalQuality() == 4 && c.getFrameRate() == 12.5 && c.getKeyFrameRate() == 6; }},
        {"-anim_first_last 5 50", [](CPlxMgr& m) { return m.AnimationOutput()->getRenderSettings()->getRenderFirst() == 5 && m.AnimationOutput()->getRenderSettings()->getRenderLast() == 50; }},
        {"-vrobj_output_type 13 -vrobj_shadows", [](CPlxMgr& m) { return m.ViewObjectOutput()->GetOwnOutputType() == 13 && m.ViewObjectOutput()->getRenderSettings()->getShadow(); }},
        {"-render_output \"out.tga\" -render_output_folder 7 \"/tmp/renders\"", [](CPlxMgr& m) { return std::string(m.RenderOutput()->getRenderSettings()->getURL()) == "file:///tmp/renders/out.tga"; }},
        {"-anim_output \"a.mov\"", [](CPlxMgr& m) { return std::string(m.AnimationOutput()->getRenderSettings()->getURL()) == "file:///a.mov"; }},
        {"-helio_ss_output \"sun.mov\" -helio_ss_output_folder 1 \"/x\"", [](CPlxMgr& m) { return std::string(m.SunStudyOutput()->getRenderSettings()->getURL()) == "file:///x/sun.mov"; }},
        {"-helio_ss_size 640 480", [](CPlxMgr& m) { auto* r = m.HeliodonRecord(); return r && r->getRenderSettings()->getWidth() == 640 && r->getRenderSettings()->getNbReflection() == 2; }},
        {"-helio_ss_this_day -helio_ss_in_year", [](CPlxMgr& m) { auto* r = m.HeliodonRecord(); return r && r->singleImage && r->yearly; }},
        {"-helio_ss_mth_period 3 9 2 28 -helio_ss_hr_period 480 1020", [](CPlxMgr& m) { auto* r = m.HeliodonRecord(); return r->getFirstMonth() == 3 && r->getLastDay() == 28 && r->getEndTime() == 1020; }},
        {"-heliodon_pt 2 48 -60 0", [](CPlxMgr& m) { auto* p = m.HeliodonRecord()->getPlace(); return p->getLatitude() == 48 && p->getTimeZone() == -60 && !p->getDaylight(); }},
        {"-mpov U\"Old view\" 1 2 3 4 5 6 0 0 0 0 0 0 7 0 0 1.0 35.0 0.0", [](CPlxMgr& m) { auto* v = m.ViewList()->getZurObject(0); return m.ViewList()->GetCount() == 1 && std::string(v->getName()) == "Old view" && v->getTarget()->z == 6.0 && v->getFocal() == 35.0; }},
    };
    // A new manager for each row keeps settings of one row from satisfying the check of another.
    for (const TargetCase& c : cases) {
        CPlxMgr manager;
        ReadOptions(manager, c.text);
        EXPECT_TRUE(c.holds(manager)) << c.text;
    }
}

TEST(OptionsReader, VersionLineAndWarnings)
{
    {
        // An empty text is valid input. The version then stands at 4 and 3, folded below into 43,
        // and there is no heliodon record, because that record appears only when a key has brought
        // values for it.
        CPlxMgr manager;
        ReadOptions(manager, "");
        int major = 0, minor = 0;
        manager.GetFileVersion(&major, &minor);
        EXPECT_EQ(major * 10 + minor, 43);
        EXPECT_EQ(manager.HeliodonRecord(), nullptr);
    }
    {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        // Version 3 5 is accepted with one warning and sets the read format to 1. The keys after
        // the version line are still read, as the width shows.
        ReadOptions(manager, "opt db version 3 5\n-helio_ss_size 640 480\n");
        EXPECT_EQ(manager.GetReadFormat(), 1);
        EXPECT_EQ(Count(feedback.warnings, "You're reading the wrong format!"), 1);
        EXPECT_EQ(manager.HeliodonRecord()->getRenderSettings()->getWidth(), 640);
    }
    // Three version lines that stop the read: a version 4 1, the word "database" where "db" is
    // expected, and a line that ends before its numbers.
    for (const char* bad : {"opt db version 4 1", "opt database version 4 0", "opt db version"}) {
        CPlxMgr manager;
        EXPECT_THROW(ReadOptions(manager, bad), std::runtime_error) << bad;
    }
    {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        // The reader cannot know how many values an unknown key has, so the key and its value are
        // reported as two separate tokens. Reading then goes on at the next known key.
        ReadOptions(manager, "-nokey 12\n-atm_on 1\n");
        // An ASSERT and not an EXPECT, because the next lines index the list and must not run on a
        // shorter one.
        ASSERT_EQ(feedback.warnings.size(), 2u);
        EXPECT_EQ(feedback.warnings[0], "Unrecognize token -nokey");
        EXPECT_EQ(feedback.warnings[1], "Unrecognize token 12");
        EXPECT_TRUE(manager.GetAtmosphere()->isOn());
    }
    {
        // A stray file of another kind reports a bounded number of tokens.
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        std::string text;
        // The number of words must stay above kMaxUnknownWarnings; otherwise the limit would not
        // be reached and the count below would prove nothing.
        for (int i = 0; i < 5000; ++i)
            text += "word ";
        ReadOptions(manager, text);
        EXPECT_EQ(feedback.warnings.size(), std::size_t(COPTIO::kMaxUnknownWarnings));
    }
}

TEST(OptionsReader, BackgroundKindsAndChecks)
{
    // The kind is the one left after the last key, so the order of keys matters. With -bgtop
    // followed by -bgpow the kind is eBgGradient2 and nothing is reported; a further -bgtop takes
    // it back to eBgGradient and costs one "Incompatible bg value". In the same way -bg after
    // -backmapping wins, with one warning.
    struct Case {
        const char* text;
        int kind;
        int incompatible;
        const char* other; // another warning expected once
    } cases[] = {
        {"-backmapping -bg 0 0 0", eBgColor, 1, nullptr},
        {"-bgtop 1 2 3", eBgGradient, 0, nullptr},
        {"-bgtop 1 2 3 -bgpow 12", eBgGradient2, 0, nullptr},
        {"-bgtop 1 2 3 -bgpow 12 -bgtop 1 2 3", eBgGradient, 1, nullptr},
        {"-backmapping -metasphere -metasphereangle 180", eBgMetasphere, 0, "metasphereangle must be 360.0"},
        {"-bglevel 0.5", eBgGradient, 0, "bglevel must be 0.0"},
    };
    for (const Case& c : cases) {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        ReadOptions(manager, c.text);
        EXPECT_EQ(manager.GetBackground()->getKind(), c.kind) << c.text;
        EXPECT_EQ(Count(feedback.warnings, "Incompatible bg value"), c.incompatible) << c.text;
        // The null has to be caught here, because Count takes a std::string and one cannot be
        // built from a null pointer.
        if (c.other) {
            EXPECT_EQ(Count(feedback.warnings, c.other), 1) << c.text;
        }
    }
    // The warning about the level does not reject the value: 0.5 is stored all the same. This
    // manager has no feedback, so the read also has to work with nobody to warn.
    CPlxMgr manager;
    ReadOptions(manager, "-bglevel 0.5");
    EXPECT_EQ(manager.GetBackground()->getLevel(), 0.5);
}

TEST(OptionsReader, OutputTypesOutsideTheirTablesStopTheRead)
{
    // The numbers sit just outside what is accepted: KeysReachTheirTargets reads 8 as a vr output
    // type and 13 as a view object type, while 9 and 14 are refused here. The last two rows stop
    // in the tokens themselves, at a word where a number is due and at a quote that is not closed.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"-vr_output_type 9", "Error in COPTIO::read : wrong vr output type()"},
        {"-anim_output_type 9", "Error in COPTIO::read() : animation output type!"},
        {"-vrobj_output_type 14", "Error in COPTIO::read() : view object output type!"},
        {"-heliodon_es 1 0 0 0 0 0 0 25.0 9 5 \"a\" 7 0 \"b\" 1 1 0 0 0 0 0 0 0 0 0 0 0 25.0 1", "Error in COPTIO::read()!"},
        {"-atm_on x", "This is not a"},
        {"-dbfile \"open", "End of file unexpected"},
    };
    for (const auto& c : cases) {
        CPlxMgr manager;
        try {
            ReadOptions(manager, c.text);
            // Reached only if the read did not throw. An exception that is not a runtime_error is
            // not caught below and fails the test as well.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            // Looks for a part of the message, since some rows give only its beginning.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

TEST(HeliodonRecord, KeysClampAndStore)
{
    {
        // Keys without values, one at the end of its line and one followed by a # remark, do not
        // stop the read and do not create a record.
        CPlxMgr manager;
        ReadOptions(manager, "-heliodon_h\n-heliodon_pt # nothing\n");
        EXPECT_EQ(manager.HeliodonRecord(), nullptr);
    }
    zurtest::CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    // The sunshine 1.5 is cut to 1.0 and the north angle -10 to 0.0, each with a warning. Day 40
    // becomes 31 and month 13 becomes 12. The frame rate -5 is kept as given by this key.
    ReadOptions(manager, "-heliodon_h 1.5 -10 40 13 12 30\n-helio_ss_fframe_rate -5\n");
    // The reference is used again after the second read below, which works only as long as a
    // further read fills the same record and does not replace it.
    CHeliodonRecord& record = *manager.HeliodonRecord();
    EXPECT_EQ(record.getSunshine(), 1.0);
    EXPECT_EQ(record.getNorthAngle(), 0.0);
    EXPECT_EQ(record.getDateTime()->GetDay(), 31);
    EXPECT_EQ(record.getDateTime()->GetMonth(), 12);
    EXPECT_EQ(record.getFilmFrameRate(), -5.0);
    EXPECT_EQ(Count(feedback.warnings, "Method setSunshine has clipped a value out of range."), 1);
    EXPECT_EQ(Count(feedback.warnings, "Method setNorthAngle has clipped a value out of range."), 1);
    // Exactly two warnings in all, so the day, the month and the negative frame rate were taken in
    // silence.
    EXPECT_EQ(feedback.warnings.size(), 2u);
    // Construction values stay where no key gave one.
    EXPECT_EQ(record.getPlace()->getLongitude(), 140);
    EXPECT_EQ(std::string(record.getRenderSettings()->getURL()), "file:///C|/Heliodon");
    EXPECT_EQ(record.getRenderSettings()->getWidth(), 375);

    // Without this the counts at the end would include the sunshine warning of the first read.
    feedback.warnings.clear();
    // In this 3.5 record the -2 and the -5 come back as a count of 0 and a frame rate of 0.0, so a
    // negative rate is cut here although -helio_ss_fframe_rate stores it. The 7 after them is the
    // legacyKind, and sun.mov is joined with /out into one URL.
    ReadOptions(manager, "opt db version 3 5\n-heliodon_es 1 1 2 3 4 5 -2 -5 7 9 \"sun.mov\" 7 0 \"/out\" 320 200 1 3 4 1 0 1 0 1196444237 256 16 128 15.0 5\n");
    EXPECT_TRUE(record.legacyPresent);
    EXPECT_EQ(record.getLegacyCount(), 0);
    EXPECT_EQ(record.getFilmFrameRate(), 0.0);
    EXPECT_EQ(record.legacyKind, 7);
    EXPECT_EQ(std::string(record.getRenderSettings()->getURL()), "file:///out/sun.mov");
    EXPECT_EQ(record.getRenderSettings()->getHeight(), 200);
    EXPECT_TRUE(record.getRenderSettings()->getRaytracing());
    EXPECT_FALSE(record.getRenderSettings()->getShadow());
    EXPECT_TRUE(record.getRenderSettings()->getTransparency());
    EXPECT_EQ(record.getCompressionSettings()->getFrameRate(), 15.0);
    EXPECT_EQ(Count(feedback.warnings, "Method setFilmFrameRate has clipped a value out of range."), 1);
    // The second text has no -heliodon_h, so this message comes from the -heliodon_es record: one
    // of its clipped values is reported under the name setSunshine.
    EXPECT_EQ(Count(feedback.warnings, "Method setSunshine has clipped a value out of range."), 1);
}

// Keys that are put behind the common ones, and what the sun study must hold after the copy:
// frequency type, unit and value, the two ends of the period, and the film length in seconds.
struct ApplyCase {
    const char* keys;
    int type;
    int unit;
    double value;
    int startMonth, startDay, startHour, startMinute;
    int endMonth, endDay, endHour, endMinute;
    double duration;
};

TEST(HeliodonRecord, AppliedToTheHeliodonAndTheSunStudy)
{
    // The month period 2 8 5 20 means months 2 to 8 and days 5 to 20, so it runs from 5 February
    // to 20 August. The hour period is in minutes of the day: 500 is 8:20 and 1000 is 16:40. The
    // 50 images at a film rate of 10 give a duration of 5.0. All four frequencies differ, so the
    // value found tells which one was chosen.
    const char* common = "-heliodon_h 0.25 30 10 6 14 45\n-heliodon_pt 3 45 60 0\n-helio_ss_duree_img 1 50\n"
                         "-helio_ss_mth_period 2 8 5 20\n-helio_ss_hr_period 500 1000\n-helio_ss_fframe_rate 10\n"
                         "-helio_ss_freq_hr 2 -helio_ss_freq_min 20 -helio_ss_freq_day 3 -helio_ss_freq_mth 4\n";
    // A single image and a daily study take the day from the heliodon, 10 June, and the times from
    // the hour period. A yearly study does the reverse: its days come from the month period and
    // both ends get the heliodon's time, 14:45. The typ_freq keys choose the unit: days, months or
    // frame rate within a year, and minutes, hours or frame rate within a day.
    const ApplyCase cases[] = {
        {"-helio_ss_this_hr", eOneImage, eFrameRate, 1.0, 6, 10, 8, 20, 6, 10, 16, 40, 5.0},
        {"-helio_ss_in_year -helio_ss_typ_freq_yr 0", eYearly, eDays, 3.0, 2, 5, 14, 45, 8, 20, 14, 45, 5.0},
        {"-helio_ss_in_year -helio_ss_typ_freq_yr 1", eYearly, eMonths, 4.0, 2, 5, 14, 45, 8, 20, 14, 45, 5.0},
        {"-helio_ss_in_year -helio_ss_typ_freq_yr 2", eYearly, eFrameRate, 10.0, 2, 5, 14, 45, 8, 20, 14, 45, 5.0},
        {"-helio_ss_typ_freq_day 0", eDaily, eMinutes, 20.0, 6, 10, 8, 20, 6, 10, 16, 40, 5.0},
        {"-helio_ss_typ_freq_day 1", eDaily, eHours, 2.0, 6, 10, 8, 20, 6, 10, 16, 40, 5.0},
        {"-helio_ss_typ_freq_day 2", eDaily, eFrameRate, 10.0, 6, 10, 8, 20, 6, 10, 16, 40, 5.0},
    };
    for (const ApplyCase& c : cases) {
        CPlxMgr manager;
        // Set to true before the read so that the false expected below can come only from applying
        // the record.
        manager.SunStudyOutput()->setAllRange(true);
        ReadOptions(manager, std::string(common) + c.keys);
        // Reading has filled the record; this call copies it to the heliodon and to the sun study,
        // so the checks must come after it.
        manager.ApplyHeliodonRecord();
        CHeliodon& h = *manager.Heliodon();
        EXPECT_EQ(h.getSunshine(), 0.25);
        EXPECT_EQ(h.getNorthAngle(), 30.0);
        EXPECT_EQ(h.getPlace()->getLatitude(), 45);
        EXPECT_FALSE(h.getPlace()->getDaylight());
        EXPECT_EQ(h.getTime()->GetMonth(), 6);
        CSunStudyOutput& s = *manager.SunStudyOutput();
        EXPECT_FALSE(s.isAllRange());
        EXPECT_EQ(s.getFrequencyType(), c.type) << c.keys;
        EXPECT_EQ(s.getFrequencyUnit(), c.unit) << c.keys;
        EXPECT_EQ(s.getFrequencyValue(), c.value) << c.keys;
        CPlxDateTime& a = *s.getStartTime();
        CPlxDateTime& b = *s.getEndTime();
        // The four parts are compared as one vector, so that a failure prints the whole date and
        // time and not a single number.
        EXPECT_EQ((std::vector<int>{a.GetMonth(), a.GetDay(), a.GetHour(), a.GetMinute()}),
                  (std::vector<int>{c.startMonth, c.startDay, c.startHour, c.startMinute}))
            << c.keys;
        EXPECT_EQ((std::vector<int>{b.GetMonth(), b.GetDay(), b.GetHour(), b.GetMinute()}),
                  (std::vector<int>{c.endMonth, c.endDay, c.endHour, c.endMinute}))
            << c.keys;
        EXPECT_EQ(s.getMovieDuration(), c.duration) << c.keys;
        // No key gave a size or an output file, so the construction values of the record are
        // copied: 375 and the Heliodon URL, as KeysClampAndStore finds them.
        EXPECT_EQ(s.getRenderSettings()->getWidth(), 375);
        EXPECT_EQ(std::string(s.getRenderSettings()->getURL()), "file:///C|/Heliodon");
    }
    {
        // A 3.5 record keeps the study's frequency and takes the output.
        CPlxMgr manager;
        // Both values are noted before the read, so the comparison holds whatever the study starts
        // with.
        const int type = manager.SunStudyOutput()->getFrequencyType();
        const double duration = manager.SunStudyOutput()->getMovieDuration();
        ReadOptions(manager, "opt db version 3 5\n-heliodon_h 0.75 10 1 2 3 4\n-heliodon_es 1 0 0 0 0 0 3 12.0 6 5 \"s.mov\" 5 0 \"/o\" 100 80 1 2 3 1 1 1 1 7 8 9 10 30.0 11\n");
        manager.ApplyHeliodonRecord();
        EXPECT_EQ(manager.Heliodon()->getSunshine(), 0.75);
        EXPECT_EQ(manager.SunStudyOutput()->getFrequencyType(), type);
        EXPECT_EQ(manager.SunStudyOutput()->getMovieDuration(), duration);
        EXPECT_EQ(manager.SunStudyOutput()->getRenderSettings()->getWidth(), 100);
        EXPECT_EQ(manager.SunStudyOutput()->getCompressionSettings()->getKeyFrameRate(), 11);
        EXPECT_EQ(std::string(manager.SunStudyOutput()->getRenderSettings()->getURL()), "file:///o/s.mov");
    }
    {
        // A film frame rate of 0 counts as 1 for the duration.
        CPlxMgr manager;
        // The 30 images are divided by 1, which gives 30.0 and avoids a division by zero.
        ReadOptions(manager, "-helio_ss_duree_img 0 30 -helio_ss_fframe_rate 0");
        manager.ApplyHeliodonRecord();
        EXPECT_EQ(manager.SunStudyOutput()->getMovieDuration(), 30.0);
    }
}

TEST(OptionsWriter, FreshManagerGivesTheGolden)
{
    CPlxMgr manager;
    // With neither a property nor a light the write is refused. The cases below leave out one of
    // them at a time to see which message belongs to which.
    EXPECT_THROW(WriteOptions(manager), std::runtime_error);
    manager.LightList()->newZurObject(-1);
    // WriteOptions would lose its output in the throw, so this output lives outside the call and
    // can still be examined.
    zurtest::TextOutput refused(&manager);
    try {
        COPTIO(nullptr, &refused.writer).write(manager, 2);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "You must create at least one property before writing");
    }
    // The checks come before the first character is written, so a refused write does not leave
    // half a text behind.
    EXPECT_EQ(refused.text(), "");
    manager.MaterialList()->newZurObject(-1);
    // The same manager writes normally once both objects exist. The expected file holds the
    // defaults of a new manager, so a changed default or layout shows up as a difference here.
    EXPECT_EQ(WriteOptions(manager), zurtest::ReadFile(zurtest::DataPath("options-fresh.txt")));

    CPlxMgr lightless;
    lightless.MaterialList()->newZurObject(-1);
    try {
        WriteOptions(lightless);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "You must create al least on light before writing");
    }
}

TEST(OptionsWriter, WrittenTextReadsBack)
{
    CPlxMgr manager;
    manager.MaterialList()->newZurObject(-1);
    manager.LightList()->newZurObject(-1);
    // Double quotes end a string in the options text, so the writer puts single quotes in their
    // place. This name therefore comes back altered, and the comparisons further down allow for
    // it.
    const std::string name = "db with \"quotes\" and spaces.db";
    manager.DatabaseName().assign(name.c_str(), int(name.size()), 0);
    manager.GetBackground()->setKind(eBgMetasphere);
    manager.GetBackground()->setUrl("file:///sky.jpg");
    manager.GetBackground()->set3DPictureOrigin(45.0);
    manager.GetAtmosphere()->setNoise(0.5);
    // The 250 does not fit a signed byte, where it would be -6. The equality check on the copy
    // makes sure that the byte survives the text in either reading. The last component stays below
    // the limit of 63.
    CPlxColor ambient{{0, 10, 250, 3}};
    manager.GetAmbient()->setColor(&ambient);
    CCamera* view = manager.ViewList()->newZurObject(-1);
    view->setName("Front view");
    CAnimationSequence* sequence = manager.SequenceList()->newZurObject(-1);
    sequence->setName("Walk");
    sequence->getPathPoints()->newZurObject(-1);
    sequence->getPathPoints()->newZurObject(-1);
    manager.PanoramaList()->newZurObject(-1);
    manager.LinkList()->newZurObject(-1);
    manager.ViewObjectList()->newZurObject(-1);
    const std::string text = WriteOptions(manager);

    zurtest::CRecordingFeedback feedback;
    CPlxMgr copy(&feedback);
    ReadOptions(copy, text);
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(feedback.warnings.empty()) << feedback.warnings.front();
    EXPECT_EQ(std::string(copy.DatabaseName().c_str()), "db with 'quotes' and spaces.db");
    EXPECT_EQ(copy.GetBackground()->getKind(), eBgMetasphere);
    EXPECT_EQ(std::string(copy.GetBackground()->getUrl()), "file:///sky.jpg");
    EXPECT_EQ(copy.GetBackground()->get3DPictureOrigin(), 45.0);
    EXPECT_EQ(copy.GetAtmosphere()->getNoise(), 0.5);
    EXPECT_TRUE(*copy.GetAmbient()->getColor() == ambient);
    ASSERT_EQ(copy.ViewList()->GetCount(), 1);
    EXPECT_EQ(std::string(copy.ViewList()->getZurObject(0)->getName()), "Front view");
    ASSERT_EQ(copy.SequenceList()->GetCount(), 1);
    EXPECT_EQ(copy.SequenceList()->getZurObject(0)->getPathPoints()->GetCount(), 2);
    EXPECT_EQ(copy.PanoramaList()->GetCount(), 1);
    EXPECT_EQ(copy.LinkList()->GetCount(), 1);
    EXPECT_EQ(copy.ViewObjectList()->GetCount(), 1);
    // The write refuses a manager without a material or a light, so the copy is given one of each
    // before it is written.
    copy.MaterialList()->newZurObject(-1);
    copy.LightList()->newZurObject(-1);
    // The second text must equal the first except for the database name. The expected text is put
    // together from what stands before -dbfile, the line with single quotes, and the rest from the
    // line end that follows -dbfile.
    EXPECT_EQ(WriteOptions(copy), text.substr(0, text.find("-dbfile")) + "-dbfile \"db with 'quotes' and spaces.db\"" +
                                       text.substr(text.find("\n", text.find("-dbfile"))));
}

} // namespace
