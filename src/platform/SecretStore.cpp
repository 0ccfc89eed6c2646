#include "platform/SecretStore.h"

#ifdef VEXILON_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace {
const QString kService = QStringLiteral("Vexilon");

template <typename Job>
bool runJob(Job& job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}
}  // namespace

std::optional<QString> KeychainSecretStore::read(const QString& key, QString* error) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    if (runJob(job)) return job.textData();
    if (job.error() != QKeychain::EntryNotFound && error) *error = job.errorString();
    return std::nullopt;
}

bool KeychainSecretStore::write(const QString& key, const QString& value, QString* error) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(value);
    if (runJob(job)) return true;
    if (error) *error = job.errorString();
    return false;
}

bool KeychainSecretStore::remove(const QString& key, QString* error) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    if (runJob(job) || job.error() == QKeychain::EntryNotFound) return true;
    if (error) *error = job.errorString();
    return false;
}
#else
namespace {
const QString kNoStore = QStringLiteral("No secret store is available in this build.");
}
std::optional<QString> KeychainSecretStore::read(const QString&, QString* error) {
    if (error) *error = kNoStore;
    return std::nullopt;
}
bool KeychainSecretStore::write(const QString&, const QString&, QString* error) {
    if (error) *error = kNoStore;
    return false;
}
bool KeychainSecretStore::remove(const QString&, QString* error) {
    if (error) *error = kNoStore;
    return false;
}
#endif
