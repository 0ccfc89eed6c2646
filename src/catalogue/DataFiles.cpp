#include "catalogue/DataFiles.h"

QString DataFolderName(TDataFolder folder) {
    switch (folder) {
        case TDataFolder::Res:
            return QStringLiteral("res");
        case TDataFolder::User:
            return QStringLiteral("user");
        case TDataFolder::Program:
            break;
    }
    return {};
}

QString DataFolderPrefix(TDataFolder folder) {
    const QString name = DataFolderName(folder);
    return name.isEmpty() ? name : name + QLatin1Char('/');
}

QString TDataFile::FolderName() const {
    return DataFolderName(Folder);
}

QString TDataFile::RelativePath() const {
    return DataFolderPrefix(Folder) + FileName();
}
