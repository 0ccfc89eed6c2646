/*
 * Reads and writes the list of signed-in characters as a tab-separated text file under the data
 * root, and holds it in memory as a vector plus the ID of the character in force. Load empties the
 * list and then fills it through Put, so a line that repeats an ID overwrites the earlier entry in
 * place. FileBytes writes the header, then the in-force line only when that ID is still listed,
 * then one line per character, in the same form Load reads back. Find, FindId and InForce return
 * pointers into the vector, which become invalid when Put or Remove changes its size.
 */
#include "maintenance/CharacterList.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "catalogue/DataFiles.h"
#include "catalogue/RecordFile.h"

namespace {
// Written first by FileBytes; Load passes over it because every line starting with '#' is skipped.
const QByteArray kHeader =
    "# The characters signed in with EVE Online's single sign-on: ID, status and name,\n"
    "# separated by tabs. Their refresh tokens are in the desktop's secret store.\n";
// Load tests for this prefix before splitting on tabs, so the in-force line never reaches the
// three-field parse below.
const QByteArray kInForce = "in-force=";
}  // namespace

// Load compares the status field with the first of these texts, so any other status text reads
// back as SignInAgain.
QString CharacterStatusText(CharacterStatus status) {
    return status == CharacterStatus::SignedIn ? QStringLiteral("signed in")
                                               : QStringLiteral("sign in again");
}

bool CharacterList::Load(const QString& root, QString* error) {
    *this = CharacterList();
    QFile file(DataFilePath(root, DataFiles::Characters));
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Unable to read the file ") + QFileInfo(file).absoluteFilePath() +
                 QStringLiteral(": ") + file.errorString();
        return false;
    }
    // Each line is trimmed before use, so a trailing carriage return from CRLF line endings is
    // removed.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith(kInForce)) {
            // No success flag is read here, so a value that is not a number gives 0 (none in
            // force). A later in-force line replaces an earlier one.
            InForceID = line.mid(kInForce.size()).toLongLong();
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        bool ok = false;
        SignedInCharacter character;
        character.ID = fields.value(0).toLongLong(&ok);
        character.Name = QString::fromUtf8(fields.value(2)).trimmed();
        // QList::value gives an empty array for an index past the end, so a short line parses
        // without harm before the size test rejects it. For example, "42\tsigned in" has two
        // fields and is passed over.
        if (!ok || character.ID <= 0 || fields.size() != 3) continue;  // not ours: passed over
        character.Status =
            QString::fromUtf8(fields[1]) == CharacterStatusText(CharacterStatus::SignedIn)
                ? CharacterStatus::SignedIn
                : CharacterStatus::SignInAgain;
        Put(character);
    }
    return true;
}

QByteArray CharacterList::FileBytes() const {
    QByteArray bytes = kHeader;
    // InForce() looks the ID up in the list, so an ID that is no longer listed is dropped on the
    // next save.
    if (InForce()) bytes += kInForce + QByteArray::number(static_cast<qint64>(InForceID)) + '\n';
    for (const SignedInCharacter& c : Characters)
        bytes += QByteArray::number(static_cast<qint64>(c.ID)) + '\t' +
                 CharacterStatusText(c.Status).toUtf8() + '\t' + c.Name.toUtf8() + '\n';
    return bytes;
}

bool CharacterList::Save(const QString& root, Messages& messages) const {
    return WriteDataFile(root, DataFiles::Characters, FileBytes(), messages);
}

SignedInCharacter* CharacterList::Find(const QString& idOrName) {
    bool numeric = false;
    // A numeric text is tried as an ID first. If both match, a character whose ID is 123 wins over
    // one named "123"; the name is tried only when no ID matches.
    const std::int64_t id = idOrName.trimmed().toLongLong(&numeric);
    if (numeric)
        if (SignedInCharacter* found = FindId(id)) return found;
    for (SignedInCharacter& c : Characters)
        if (c.Name.compare(idOrName.trimmed(), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

SignedInCharacter* CharacterList::FindId(std::int64_t id) {
    for (SignedInCharacter& c : Characters)
        if (c.ID == id) return &c;
    return nullptr;
}

void CharacterList::Put(const SignedInCharacter& character) {
    // Replacing the whole entry keeps its position in the list, so the file order stays stable
    // across updates.
    if (SignedInCharacter* known = FindId(character.ID))
        *known = character;
    else
        Characters.push_back(character);
}

void CharacterList::Remove(std::int64_t id) {
    std::erase_if(Characters, [id](const SignedInCharacter& c) { return c.ID == id; });
    // Clearing the in-force ID keeps a removed character from becoming in force again if it is
    // later put back.
    if (InForceID == id) InForceID = 0;
}

const SignedInCharacter* CharacterList::InForce() const {
    for (const SignedInCharacter& c : Characters)
        if (c.ID == InForceID) return &c;
    return nullptr;
}
