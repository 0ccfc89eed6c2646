#include "catalogue/DataFiles.h"

QString DataFolderName(TDataFolder folder) {
    return folder == TDataFolder::Res ? QStringLiteral("res") : QStringLiteral("user");
}

QString TDataFile::FolderName() const {
    return DataFolderName(Folder);
}

QString TDataFile::RelativePath() const {
    return FolderName() + QLatin1Char('/') + FileName();
}
