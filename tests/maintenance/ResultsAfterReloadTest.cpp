// The results store after a maintenance tool replaced the core's decryptor families.

#include <gtest/gtest.h>

#include "catalogue/DecryptorItem.h"
#include "core/ResultsLog.h"
#include "core/Vexilon.h"
#include "maintenance/MaintenanceTools.h"
#include "support/CatalogueBytes.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"
#include "support/ResultsBytes.h"

// Regenerating the decryptors frees the families: a configuration must not keep pointing
// at a freed one, and finds its family again by ID once the family is back.
TEST(ResultsAfterReload, ConfigurationsFollowTheReloadedDecryptorFamilies) {
    constexpr std::int32_t kProcess = 1, kLab = 30;
    TempRoot root;
    root.write("res/decryptors", DecryptorsFileBytes({}));  // family "Process", ID 1
    root.write("res/Locations.dat",
               VersionBytes(0.41) + LocationRecordBytes("Lab", kLab, 1.0, 1.0, acInvention));
    root.write("user/InventionResults.dat",
               ResultsFile(1, ConfigurationBytes("d", 0, kProcess, 0, false, 1, 0, 0, kLab)));
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    const InventionConfiguration* configuration = core.Results().GetConfiguration(0);
    ASSERT_NE(configuration, nullptr);
    ASSERT_NE(configuration->DecryptorType, nullptr);

    root.write("res/decryptors",
               Int32Bytes(1) + DecryptorTypeRecordBytes("Other", 2, 1.5, 0, 0, 0));
    ReloadDecryptors(core);
    ASSERT_EQ(configuration->DecryptorType, nullptr);

    root.write("res/decryptors",
               Int32Bytes(1) + DecryptorTypeRecordBytes("Back", kProcess, 1.5, 0, 0, 0));
    ReloadDecryptors(core);
    ASSERT_NE(configuration->DecryptorType, nullptr);
    EXPECT_EQ(configuration->DecryptorType->Name, "Back");
}
