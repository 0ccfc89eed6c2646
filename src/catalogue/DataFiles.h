#pragma once
// The one table of the program's data folders and files. Every loader, saver, message
// and command names a file through it, so a name is written once.

#include <QString>

// Program is the program folder itself; Res and User are its two data folders.
enum class DataFolder { Res, User, Program };

struct DataFile {
    DataFolder Folder;
    const char* Name;

    QString FolderName() const;
    QString FileName() const { return QString::fromLatin1(Name); }
    // "res/NewItems.dat": the file relative to the program folder.
    QString RelativePath() const;
};

namespace DataFiles {
// Static data under res/.
inline constexpr DataFile NewItems{DataFolder::Res, "NewItems.dat"};
inline constexpr DataFile Locations{DataFolder::Res, "Locations.dat"};
inline constexpr DataFile Regions{DataFolder::Res, "Regions.dat"};
inline constexpr DataFile Decryptors{DataFolder::Res, "decryptors"};
inline constexpr DataFile Categories{DataFolder::Res, "Categories.dat"};
inline constexpr DataFile Subcategories{DataFolder::Res, "Subcategories.dat"};
inline constexpr DataFile Groups{DataFolder::Res, "Groups.dat"};
inline constexpr DataFile Filter{DataFolder::Res, "Filter.dat"};
// Today's game: what its catalogue holds beyond the 2011 files (the folder holds today's
// game when it exists).
inline constexpr DataFile Today{DataFolder::Res, "Today.dat"};
// The user's own data under user/.
inline constexpr DataFile Settings{DataFolder::User, "Settings.dat"};
inline constexpr DataFile UserItems{DataFolder::User, "UserItems.dat"};
inline constexpr DataFile ShoppingList{DataFolder::User, "Shoppinglist.dat"};
inline constexpr DataFile InventionResults{DataFolder::User, "InventionResults.dat"};
// Today's game: facilities, skills by type ID.
inline constexpr DataFile TodaySettings{DataFolder::User, "TodaySettings.dat"};
// Today's game: the adjusted prices job costs are made of.
inline constexpr DataFile AdjustedPrices{DataFolder::User, "AdjustedPrices.dat"};
// Today's game: the trade hub, price kind and source of the price import.
inline constexpr DataFile MarketHub{DataFolder::User, "MarketHub.dat"};
// Where the web services are reached, for users behind a mirror (a text file the user
// may edit; see WebService.h).
inline constexpr DataFile Services{DataFolder::User, "Services.ini"};
// Today's game: the characters signed in with the single sign-on and the one whose skills
// are in force (a text file; their tokens are in the secret store).
inline constexpr DataFile Characters{DataFolder::User, "Characters.txt"};
inline constexpr DataFile WindowState{DataFolder::User, "Window.txt"};
// Inputs and outputs of the maintenance tools under res/.
inline constexpr DataFile T1T2Pairs{DataFolder::Res, "T1-T2.txt"};
inline constexpr DataFile DecryptorsXml{DataFolder::Res, "decryptors.xml"};
inline constexpr DataFile MarketGroupsWithItems{DataFolder::Res, "MarketgroupsWithItems.txt"};
inline constexpr DataFile MarketGroups{DataFolder::Res, "MarketGroups.txt"};
inline constexpr DataFile CategoryList{DataFolder::Res, "categories, subcategories and groups.txt"};
inline constexpr DataFile ExportedItems{DataFolder::Program, "ExportedItems.txt"};
// The game's database dump; the tools read it from res/ unless another folder is named.
inline constexpr DataFile DumpTypes{DataFolder::Res, "dbo_invTypes.sql"};
inline constexpr DataFile DumpMetaTypes{DataFolder::Res, "dbo_invMetaTypes.sql"};
inline constexpr DataFile DumpBlueprints{DataFolder::Res, "dbo_invBlueprintTypes.sql"};
inline constexpr DataFile DumpMaterials{DataFolder::Res, "TL2MaterialsForTypeWithActivity.sql"};
inline constexpr DataFile DumpAssemblyLines{DataFolder::Res, "dbo_ramAssemblyLineTypes.sql"};
inline constexpr DataFile DumpRegions{DataFolder::Res, "dbo_mapRegions.sql"};
inline constexpr DataFile DumpMarketGroups{DataFolder::Res, "dbo_invMarketGroups.sql"};
}  // namespace DataFiles

// "res", "user"; empty for the program folder.
QString DataFolderName(DataFolder folder);
// "res/", "user/"; empty for the program folder.
QString DataFolderPrefix(DataFolder folder);
