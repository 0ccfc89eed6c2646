#pragma once
// Seam for the protected per-user secret store that keeps the web-API key.

#include <QString>
#include <optional>

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The stored secret, an empty optional when none is stored; *error is set when the
    // store could not be reached.
    virtual std::optional<QString> read(const QString& key, QString* error) = 0;
    virtual bool write(const QString& key, const QString& value, QString* error) = 0;
    virtual bool remove(const QString& key, QString* error) = 0;
};

// The Secret Service (through QtKeychain), service name "Vexilon", in the online module
// (loaded at the first call; when it cannot be, each call fails and says why).
class KeychainSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key, QString* error) override;
    bool write(const QString& key, const QString& value, QString* error) override;
    bool remove(const QString& key, QString* error) override;
};
