// res/Today.dat: the build, skills, invention skills, build skills and solar systems of
// today's game, laid out from the offset table; a folder holds today's game when the file
// exists.

#include <gtest/gtest.h>

#include "catalogue/TodayCatalogue.h"
#include "support/Bytes.h"
#include "support/Doubles.h"

namespace {

const QString kFile = QStringLiteral("res/Today.dat");

// A header of 40 bytes (build, release date), then counted sections: skills of 104 bytes,
// invention skills of 16, build skills of 12 and, from version 1.01, solar systems of 64
// (ID, security, name).
Bytes Layout(double version = 1.01) {
    Bytes b;
    b.f64(0, version).i32(8, 3607705).str(12, QStringLiteral("2026-10-12T11:05:00Z"));
    int at = 48;
    b.i32(at, 2);
    b.i32(at + 4, 11453).str(at + 8, QStringLiteral("Rocket Science"));
    b.i32(at + 108, 21790).str(at + 112, QStringLiteral("Caldari Encryption Methods"));
    at += 4 + 2 * 104;
    b.i32(at, 1).i32(at + 4, 203).i32(at + 8, 11453).i32(at + 12, 11449).i32(at + 16, 21790);
    at += 4 + 16;
    b.i32(at, 2).i32(at + 4, 24536).i32(at + 8, 3380).i32(at + 12, 1);
    b.i32(at + 16, 24536).i32(at + 20, 11449).i32(at + 24, 4);
    if (version < 1.01) return b;
    at += 4 + 2 * 12;
    b.i32(at, 2);
    b.i32(at + 4, 30000142).f64(at + 8, 0.945913).str(at + 16, QStringLiteral("Jita"));
    b.i32(at + 68, 30004759).f64(at + 72, -0.38).str(at + 80, QStringLiteral("1DQ1-A"));
    b.u8(at + 4 + 2 * 64 - 1, 0);
    return b;
}

TEST(TodayCatalogue, ReadsAndWritesTheFileAsLaidOut) {
    TempRoot root;
    EXPECT_FALSE(TodayCatalogue::PresentIn(root.path()));
    root.write(kFile, Layout());
    EXPECT_TRUE(TodayCatalogue::PresentIn(root.path()));
    ScriptedMessages messages;
    TodayCatalogue catalogue;
    catalogue.Load(root.path(), messages);
    EXPECT_TRUE(messages.boxes.empty()) << messages.texts().join('\n').toStdString();

    EXPECT_EQ(catalogue.BuildNumber, 3607705);
    EXPECT_EQ(catalogue.ReleaseDate, QStringLiteral("2026-10-12T11:05:00Z"));
    ASSERT_TRUE(catalogue.FindSkill(21790));
    EXPECT_EQ(catalogue.FindSkill(21790)->Name, QStringLiteral("Caldari Encryption Methods"));
    EXPECT_FALSE(catalogue.FindSkill(3380));
    const TodayInventionSkills* invention = catalogue.InventionSkillsOf(203);
    ASSERT_TRUE(invention);
    EXPECT_EQ(invention->Science1, 11453);
    EXPECT_EQ(invention->Science2, 11449);
    EXPECT_EQ(invention->Encryption, 21790);
    EXPECT_FALSE(catalogue.InventionSkillsOf(24536));
    const std::vector<TodayBuildSkill> build = catalogue.BuildSkillsOf(24536);
    ASSERT_EQ(build.size(), 2u);
    EXPECT_EQ(build[0].SkillTypeID, 3380);
    EXPECT_EQ(build[1].Level, 4);
    EXPECT_TRUE(catalogue.BuildSkillsOf(203).empty());
    ASSERT_EQ(catalogue.SolarSystems.size(), 2u);
    const TodaySolarSystem* nullSec = catalogue.FindSolarSystem(30004759);
    ASSERT_TRUE(nullSec);
    EXPECT_EQ(nullSec->Name, QStringLiteral("1DQ1-A"));
    EXPECT_DOUBLE_EQ(nullSec->Security, -0.38);
    EXPECT_EQ(catalogue.FindSolarSystem(QStringLiteral("jITA")),
              catalogue.FindSolarSystem(30000142));
    EXPECT_FALSE(catalogue.FindSolarSystem(QStringLiteral("Perimeter")));
    EXPECT_FALSE(catalogue.FindSolarSystem(30000144));

    EXPECT_EQ(catalogue.FileBytes(), Layout().data());
}

// A file of the version before the solar systems loads whole, without systems; it is
// written back in the present version.
TEST(TodayCatalogue, AFileWithoutSolarSystemsStillLoads) {
    TempRoot root;
    root.write(kFile, Layout(1.0));
    ScriptedMessages messages;
    TodayCatalogue catalogue;
    catalogue.Load(root.path(), messages);
    EXPECT_TRUE(messages.boxes.empty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(catalogue.BuildNumber, 3607705);
    EXPECT_EQ(catalogue.BuildSkillsOf(24536).size(), 2u);
    EXPECT_TRUE(catalogue.SolarSystems.empty());
    EXPECT_FALSE(catalogue.FindSolarSystem(QStringLiteral("Jita")));
    Bytes expected = Layout(1.0);
    expected.f64(0, 1.01).i32(static_cast<int>(expected.data().size()), 0);
    EXPECT_EQ(catalogue.FileBytes(), expected.data());
}

TEST(TodayCatalogue, ACutFileIsReportedAndKeepsTheSectionsBeforeTheCut) {
    const QByteArray whole = Layout();
    for (int cut : {30, 48 + 4 + 104, static_cast<int>(whole.size()) - 1}) {
        SCOPED_TRACE(cut);
        TempRoot root;
        root.write(kFile, whole.left(cut));
        ScriptedMessages messages;
        TodayCatalogue catalogue;
        catalogue.Load(root.path(), messages);
        ASSERT_FALSE(messages.boxes.empty());
        EXPECT_TRUE(messages.texts().join('\n').contains(QLatin1String("Today.dat")));
        // Only a cut in a later section keeps the skills and inventions.
        EXPECT_EQ(catalogue.FindSkill(11453) != nullptr, cut > 260);
        EXPECT_EQ(catalogue.InventionSkillsOf(203) != nullptr, cut > 280);
        EXPECT_EQ(catalogue.BuildSkillsOf(24536).size(), cut >= 308 ? 2u : 0u);
    }
}

}  // namespace
