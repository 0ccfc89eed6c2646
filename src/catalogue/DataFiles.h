#pragma once
// The one table of the program's data folders and files. Every loader, saver, message
// and command names a file through it, so a name is written once.

#include <QString>

// Program is the program folder itself; Res and User are its two data folders.
enum class TDataFolder { Res, User, Program };

struct TDataFile {
    TDataFolder Folder;
    const char* Name;

    QString FolderName() const;
    QString FileName() const { return QString::fromLatin1(Name); }
    // "res/NewItems.dat": the file relative to the program folder.
    QString RelativePath() const;
};

namespace DataFiles {
// Static data under res/.
inline constexpr TDataFile NewItems{TDataFolder::Res, "NewItems.dat"};
inline constexpr TDataFile Locations{TDataFolder::Res, "Locations.dat"};
inline constexpr TDataFile Regions{TDataFolder::Res, "Regions.dat"};
inline constexpr TDataFile Decryptors{TDataFolder::Res, "decryptors"};
inline constexpr TDataFile Categories{TDataFolder::Res, "Categories.dat"};
inline constexpr TDataFile Subcategories{TDataFolder::Res, "Subcategories.dat"};
inline constexpr TDataFile Groups{TDataFolder::Res, "Groups.dat"};
inline constexpr TDataFile Filter{TDataFolder::Res, "Filter.dat"};
// The user's own data under user/.
inline constexpr TDataFile Settings{TDataFolder::User, "Settings.dat"};
inline constexpr TDataFile UserItems{TDataFolder::User, "UserItems.dat"};
inline constexpr TDataFile ShoppingList{TDataFolder::User, "Shoppinglist.dat"};
inline constexpr TDataFile InventionResults{TDataFolder::User, "InventionResults.dat"};
// Where the web services are reached, for users behind a mirror (a text file the user
// may edit; see WebService.h).
inline constexpr TDataFile Services{TDataFolder::User, "Services.ini"};
inline constexpr TDataFile WindowState{TDataFolder::User, "Window.txt"};
// Inputs and outputs of the maintenance tools under res/.
inline constexpr TDataFile T1T2Pairs{TDataFolder::Res, "T1-T2.txt"};
inline constexpr TDataFile DecryptorsXml{TDataFolder::Res, "decryptors.xml"};
inline constexpr TDataFile MarketGroupsWithItems{TDataFolder::Res, "MarketgroupsWithItems.txt"};
inline constexpr TDataFile MarketGroups{TDataFolder::Res, "MarketGroups.txt"};
inline constexpr TDataFile CategoryList{TDataFolder::Res,
                                        "categories, subcategories and groups.txt"};
inline constexpr TDataFile ExportedItems{TDataFolder::Program, "ExportedItems.txt"};
// The game's database dump; the tools read it from res/ unless another folder is named.
inline constexpr TDataFile DumpTypes{TDataFolder::Res, "dbo_invTypes.sql"};
inline constexpr TDataFile DumpMetaTypes{TDataFolder::Res, "dbo_invMetaTypes.sql"};
inline constexpr TDataFile DumpBlueprints{TDataFolder::Res, "dbo_invBlueprintTypes.sql"};
inline constexpr TDataFile DumpMaterials{TDataFolder::Res, "TL2MaterialsForTypeWithActivity.sql"};
inline constexpr TDataFile DumpAssemblyLines{TDataFolder::Res, "dbo_ramAssemblyLineTypes.sql"};
inline constexpr TDataFile DumpRegions{TDataFolder::Res, "dbo_mapRegions.sql"};
inline constexpr TDataFile DumpMarketGroups{TDataFolder::Res, "dbo_invMarketGroups.sql"};
}  // namespace DataFiles

// "res", "user"; empty for the program folder.
QString DataFolderName(TDataFolder folder);
// "res/", "user/"; empty for the program folder.
QString DataFolderPrefix(TDataFolder folder);
