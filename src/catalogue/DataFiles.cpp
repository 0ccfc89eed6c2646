/*
 * Turns a data folder into its name and path prefix, and a DataFile into its path relative to the
 * program folder, where the Program folder contributes no folder part.
 */
#include "catalogue/DataFiles.h"

QString DataFolderName(DataFolder folder) {
    switch (folder) {
        case DataFolder::Res:
            return QStringLiteral("res");
        case DataFolder::User:
            return QStringLiteral("user");
        case DataFolder::Program:
            break;
    }
    return {};
}

QString DataFolderPrefix(DataFolder folder) {
    const QString name = DataFolderName(folder);
    return name.isEmpty() ? name : name + QLatin1Char('/');
}

QString DataFile::FolderName() const {
    return DataFolderName(Folder);
}

QString DataFile::RelativePath() const {
    return DataFolderPrefix(Folder) + FileName();
}
