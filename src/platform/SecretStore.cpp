/*
 * Forwards each secret-store call to the functions the online module hands out through
 * OnlineModule. When the module gives none, the call fails: it passes the module's reason through
 * *error when error is given, read returns an empty optional, and write and remove return false.
 */
#include "platform/SecretStore.h"

#include "platform/OnlineModule.h"

std::optional<QString> KeychainSecretStore::read(const QString& key, QString* error) {
    QString moduleError;
    const OnlineFunctions* online = OnlineModule(&moduleError);
    if (online) return online->readSecret(key, error);
    if (error) *error = moduleError;
    return std::nullopt;
}

bool KeychainSecretStore::write(const QString& key, const QString& value, QString* error) {
    QString moduleError;
    const OnlineFunctions* online = OnlineModule(&moduleError);
    if (online) return online->writeSecret(key, value, error);
    if (error) *error = moduleError;
    return false;
}

bool KeychainSecretStore::remove(const QString& key, QString* error) {
    QString moduleError;
    const OnlineFunctions* online = OnlineModule(&moduleError);
    if (online) return online->removeSecret(key, error);
    if (error) *error = moduleError;
    return false;
}
