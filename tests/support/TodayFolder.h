#pragma once
// A small program folder of today's game, written through the catalogue's own API (no
// import): res/NewItems.dat, res/decryptors (the eight decryptors of every race),
// res/Today.dat (with three solar systems: Jita, high-sec; Amamake, low-sec; 1DQ1-A,
// null-sec), the organisation tree and a filter choosing it all, and the user files a
// first run leaves (the prices in user/UserItems.dat, today's chance formula in
// user/Settings.dat, the default facilities and no skills in user/TodaySettings.dat).
//
// The lines, with figures small enough to check by hand:
// - Scourge Cruise Missile (blueprint 803): copy 720 s, invention 68,100 s, limit 200,
//   build 900 s for 100 missiles of 3,084 Tritanium; invention with one Electronic
//   Engineering and one Rocket Science datacore (skills 11453, 11449, 21790) gives
//   Scourge Fury Cruise Missile (blueprint 24536) at base 0.34, 10 runs.
// - Rifter: invention with Mechanical Engineering and Minmatar Starship Engineering
//   datacores gives Wolf or Jaguar at base 0.30, 1 run; their build takes one Rifter,
//   which has a manufacturing blueprint of its own.
// - Damage Control I gives Damage Control II at base 0.34, 10 runs; its build takes a
//   R.A.M.- Armor/Hull Tech, a component with a manufacturing blueprint of its own.

#include <QString>
#include <cstdint>

namespace todayfolder {

// Type IDs: materials.
constexpr std::int32_t kTritanium = 34, kPyerite = 35, kMexallon = 36, kIsogen = 37;
constexpr std::int32_t kMorphite = 11399, kRamArmorHull = 11475;
// Datacores.
constexpr std::int32_t kCoreElectronic = 20418, kCoreRocket = 20420, kCoreMechanical = 20424,
                       kCoreMinmatarShip = 20172;
// Tech 1 items and their Tech 2 products.
constexpr std::int32_t kScourge = 202, kScourgeFury = 24535;
constexpr std::int32_t kRifter = 587, kWolf = 11371, kJaguar = 11400;
constexpr std::int32_t kDamageControl = 2046, kDamageControlII = 2048;
// Skills.
constexpr std::int32_t kIndustry = 3380, kAdvancedIndustry = 3388, kScience = 3402,
                       kAdvancedSmallShip = 3395, kMinmatarShipEngineering = 11445,
                       kRocketScience = 11449, kMechanicalEngineering = 11452,
                       kElectronicEngineering = 11453, kCaldariEncryption = 21790,
                       kMinmatarEncryption = 21791;
// Decryptors (type ID = family ID).
constexpr std::int32_t kAccelerant = 34201, kAttainment = 34202, kAugmentation = 34203,
                       kParity = 34204, kProcess = 34205, kSymmetry = 34206,
                       kOptimizedAttainment = 34207, kOptimizedAugmentation = 34208;

// Prices (ISK) of the folder.
constexpr double kTritaniumPrice = 5, kPyeritePrice = 10, kMexallonPrice = 50, kIsogenPrice = 100,
                 kMorphitePrice = 10000, kRamArmorHullPrice = 600;
constexpr double kCoreElectronicPrice = 60000, kCoreRocketPrice = 90000,
                 kCoreMechanicalPrice = 80000, kCoreMinmatarShipPrice = 150000;
constexpr double kScourgePrice = 300, kScourgeFuryPrice = 1500, kRifterPrice = 400000,
                 kWolfPrice = 25000000, kJaguarPrice = 20000000, kDamageControlPrice = 50000,
                 kDamageControlIIPrice = 900000;
// The decryptors' prices: 100,000 ISK times the last two digits of the type ID
// (Accelerant 34201: 100,000; Optimized Augmentation 34208: 800,000).
constexpr double DecryptorPrice(std::int32_t typeId) {
    return 100000.0 * (typeId - 34200);
}

// Writes the folder into root, which must hold empty res/ and user/ folders (as
// TempRoot makes them). Returns the messages writing showed, empty when all
// went well.
QString WriteTodayFolder(const QString& root);

}  // namespace todayfolder
