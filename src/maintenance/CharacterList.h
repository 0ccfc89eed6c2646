#pragma once
// The characters signed in with the single sign-on, in user/Characters.txt: ID, status and
// name of each, and which one's skills are in force. No secret goes into the file: the
// refresh tokens are in the secret store.

#include <QString>
#include <cstdint>
#include <vector>

class Messages;

enum class CharacterStatus { SignedIn, SignInAgain };

// "signed in", "sign in again".
QString CharacterStatusText(CharacterStatus status);

struct SignedInCharacter {
    std::int64_t ID = 0;
    QString Name;
    CharacterStatus Status = CharacterStatus::SignedIn;
};

class CharacterList {
public:
    // Replaces the content with the file's; a missing file is an empty list. False, with
    // *error set, when the file cannot be read.
    bool Load(const QString& root, QString* error);
    bool Save(const QString& root, Messages& messages) const;
    QByteArray FileBytes() const;

    // The character of that ID, or else of that name (in any case); null when none.
    SignedInCharacter* Find(const QString& idOrName);
    SignedInCharacter* FindId(std::int64_t id);
    // Adds the character or updates its name and status.
    void Put(const SignedInCharacter& character);
    void Remove(std::int64_t id);
    // The character in force, null when none is (or it is no longer listed).
    const SignedInCharacter* InForce() const;

    std::vector<SignedInCharacter> Characters;
    std::int64_t InForceID = 0;
};
