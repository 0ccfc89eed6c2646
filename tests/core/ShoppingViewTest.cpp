// The build time of a manufacture entry: the item's time less its productivity share,
// shortened by the Industry skill, the implant and the installation, rounded up once.

#include <gtest/gtest.h>

#include "calc/Rules2011.h"
#include "catalogue/CatalogueItem.h"
#include "core/ShoppingView.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"

namespace {

TEST(ShoppingViewTest, UnitBuildTimeFollowsSkillsImplantAndInstallation) {
    const struct {
        std::int32_t buildTime;
        std::int32_t productivity;
        std::int32_t industry;
        std::int32_t implant;  // Beancounter F slot: 3 = 4 % less
        double installation;
        std::int64_t seconds;
    } cases[] = {
        {3000, 1200, 0, 0, 1.0, 1800},  // (1 - 0.4) * 3000
        {3000, 1200, 5, 0, 1.0, 1440},  // 20 % less
        {3000, 1200, 0, 3, 1.5, 2592},  // 1800 * 0.96 * 1.5
        {1001, 0, 0, 0, 0.999, 1000},   // 999.999 rounds up
        {0, 1200, 0, 0, 1.0, 0},        // nothing to build: no time, not a division by 0
    };
    TestPlatform test;
    UserSettings settings(test.platform);
    for (const auto& c : cases) {
        CatalogueItem item("Module II", 2000, itT2Item);
        item.BuildTime = c.buildTime;
        item.ProductivityModifier = c.productivity;
        settings.Skills->SkillLevels[skIndustry] = c.industry;
        settings.Skills->Implants[imBeancounterF] = c.implant;
        settings.Installation->ManufactureTimeModifier = c.installation;
        EXPECT_EQ(Rules2011(settings).UnitBuildTime(item), c.seconds)
            << c.buildTime << " " << c.industry;
    }
}

}  // namespace
