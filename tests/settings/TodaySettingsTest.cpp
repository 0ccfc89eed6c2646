// user/TodaySettings.dat: facilities, the alpha flag and skill levels by type ID, laid out
// from the offset table; the keywords of the command line and the settings dialog.

#include <gtest/gtest.h>

#include "settings/TodaySettings.h"
#include "support/Bytes.h"
#include "support/Doubles.h"

namespace {

const QString kFile = QStringLiteral("user/TodaySettings.dat");

// Version 1.00; three facilities of 24 bytes (manufacturing, copying, invention); 8 bytes
// of flags; the skill count and records of type ID and level.
Bytes Layout() {
    Bytes b;
    b.f64(0, 1.0);
    // manufacturing: Sotiyo, T2 rig, low-sec, system 30000142, index 0.0123, tax 1 %
    b.u8(8, 3).u8(9, 2).u8(10, 1).i32(12, 30000142).f64(16, 0.0123).f64(24, 0.01);
    // copying: defaults
    b.f64(40, 0.0).f64(48, 0.0025);
    // invention: Raitaru, no rig, null-sec, index 0.0456, tax 0.25 %
    b.u8(56, 1).u8(57, 0).u8(58, 2).f64(64, 0.0456).f64(72, 0.0025);
    b.u8(80, 1);  // alpha clone
    b.i32(88, 2).i32(92, 3380).i32(96, 5).i32(100, 11453).i32(104, 3);
    return b;
}

TEST(TodaySettings, ReadsAndWritesTheFileAsLaidOut) {
    TempRoot root;
    root.write(kFile, Layout());
    ScriptedMessages messages;
    TodaySettings settings;
    settings.Load(root.path(), messages);
    EXPECT_TRUE(messages.boxes.empty()) << messages.texts().join('\n').toStdString();

    const Facility& m = settings.FacilityOf(acManufacturing);
    EXPECT_EQ(m.Structure, StructureCode::Sotiyo);
    EXPECT_EQ(m.Rig, RigCode::T2);
    EXPECT_EQ(m.Security, SecurityCode::Low);
    EXPECT_EQ(m.SolarSystemID, 30000142);
    EXPECT_DOUBLE_EQ(m.CostIndex, 0.0123);
    EXPECT_DOUBLE_EQ(m.Tax, 0.01);
    const Facility& i = settings.FacilityOf(acInvention);
    EXPECT_EQ(i.Structure, StructureCode::Raitaru);
    EXPECT_EQ(i.Security, SecurityCode::Null);
    EXPECT_DOUBLE_EQ(i.CostIndex, 0.0456);
    EXPECT_EQ(settings.FacilityOf(acCopying).Structure, StructureCode::Station);
    EXPECT_TRUE(settings.AlphaClone);
    EXPECT_EQ(settings.SkillLevel(3380), 5);
    EXPECT_EQ(settings.SkillLevel(11453), 3);
    EXPECT_EQ(settings.SkillLevel(3402), 0);

    EXPECT_EQ(settings.FileBytes(), Layout().data());
}

TEST(TodaySettings, AMissingFileGivesTheDefaultsSilently) {
    TempRoot root;
    ScriptedMessages messages;
    TodaySettings settings;
    settings.SetSkillLevel(3380, 4);
    settings.Load(root.path(), messages);
    EXPECT_TRUE(messages.boxes.empty());
    for (ActivityCode a : {acManufacturing, acInvention, acCopying}) {
        EXPECT_EQ(settings.FacilityOf(a).Structure, StructureCode::Station);
        EXPECT_EQ(settings.FacilityOf(a).Security, SecurityCode::High);
        EXPECT_DOUBLE_EQ(settings.FacilityOf(a).CostIndex, 0.0);
        EXPECT_DOUBLE_EQ(settings.FacilityOf(a).Tax, 0.0025);
    }
    EXPECT_EQ(settings.SkillLevel(3380), 0);
}

TEST(TodaySettings, DamageIsReportedAndWhatWasReadIsKept) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool message;
    };
    Bytes badValues = Layout();
    badValues.u8(8, 9).f64(16, std::nan("")).f64(24, -1.0).i32(96, 9);
    const QByteArray whole = Layout();
    const Case cases[] = {
        {"cut in the skills", whole.left(whole.size() - 4), true},
        {"cut in the facilities", whole.left(40), true},
        {"odd values", badValues, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRoot root;
        root.write(kFile, c.bytes);
        ScriptedMessages messages;
        TodaySettings settings;
        settings.Load(root.path(), messages);
        EXPECT_EQ(!messages.boxes.empty(), c.message);
        if (QByteArray(c.name) == "cut in the skills") {
            EXPECT_EQ(settings.SkillLevel(3380), 5);
            EXPECT_EQ(settings.FacilityOf(acInvention).Structure, StructureCode::Raitaru);
        }
        if (QByteArray(c.name) == "odd values") {
            // An unknown structure byte is the last known one; a cost index that is not a
            // number and a negative tax count as none; a level is kept within 0..5.
            EXPECT_EQ(settings.FacilityOf(acManufacturing).Structure, StructureCode::Citadel);
            EXPECT_DOUBLE_EQ(settings.FacilityOf(acManufacturing).CostIndex, 0.0);
            EXPECT_DOUBLE_EQ(settings.FacilityOf(acManufacturing).Tax, 0.0);
            EXPECT_EQ(settings.SkillLevel(3380), 5);
        }
    }
}

TEST(TodaySettings, KeywordsParseInAnyCaseAndRoundTrip) {
    EXPECT_EQ(ParseStructure(QStringLiteral("SOTIYO")), StructureCode::Sotiyo);
    EXPECT_EQ(ParseStructure(QStringLiteral(" Station ")), StructureCode::Station);
    EXPECT_EQ(ParseRig(QStringLiteral("T1")), RigCode::T1);
    EXPECT_EQ(ParseSecurity(QStringLiteral("Null")), SecurityCode::Null);
    EXPECT_EQ(ParseFacilityActivity(QStringLiteral("Invention")), acInvention);
    EXPECT_FALSE(ParseStructure(QStringLiteral("keepstar")));
    EXPECT_FALSE(ParseRig(QStringLiteral("t3")));
    EXPECT_FALSE(ParseFacilityActivity(QStringLiteral("reaction")));
    for (StructureCode s : {StructureCode::Station, StructureCode::Raitaru, StructureCode::Azbel,
                            StructureCode::Sotiyo, StructureCode::Citadel})
        EXPECT_EQ(ParseStructure(StructureKeyword(s)), s);
    EXPECT_EQ(FacilityActivityKeyword(acCopying), QStringLiteral("copying"));
}

// The game shows a status rounded to a tenth, and anything above 0 as at least 0.1:
// 0.45 shows as 0.5 (high-sec), 0.44 as 0.4 and 0.01 as 0.1 (low-sec), 0 and below null.
TEST(TodaySettings, ASystemsSecurityStatusGivesItsBand) {
    const struct {
        double status;
        SecurityCode band;
    } cases[] = {{1.0, SecurityCode::High},  {0.45, SecurityCode::High},
                 {0.449, SecurityCode::Low}, {0.01, SecurityCode::Low},
                 {0.0, SecurityCode::Null},  {-0.38, SecurityCode::Null}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(SecurityOfStatus(c.status), c.band);
    }
}

}  // namespace
