// The secret store on the Secret Service, through QtKeychain.

#ifdef VEXILON_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <memory>
#endif

#include "online/OnlineImpl.h"

#ifdef VEXILON_HAVE_KEYCHAIN

namespace {
const QString kService = QStringLiteral("Vexilon");

// The store answers over D-Bus, and the SecretStore seam answers at once, so waiting for it
// needs a nested event loop: kept on purpose, because the seam's callers must have the
// answer before they go on. The command line waits here for every secret. In the desktop
// program the waits come while the core loads the settings (before the first window is
// shown), while it writes them (at exit, after the other windows have closed, or when the
// desktop session asks to save) and at the steps of a sign-in job: each short, and taking
// no user input meanwhile, so that no window is closed or changed under them. A wait that
// ends before the answer (the program is quitting) leaves the job to delete itself when it
// ends, and counts as no answer.
template <typename Job>
bool runJob(Job* job) {
    job->setAutoDelete(false);
    bool answered = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&answered, &loop] {
        answered = true;
        loop.quit();
    });
    job->start();
    if (!answered) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answered) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
    }
    return answered;
}

const QString kNoAnswer = QStringLiteral("The secret store did not answer.");
}  // namespace

std::optional<QString> ReadKeychainSecret(const QString& key, QString* error) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    if (!runJob(job)) {
        if (error) *error = kNoAnswer;
        return std::nullopt;
    }
    const std::unique_ptr<QKeychain::ReadPasswordJob> done(job);
    if (job->error() == QKeychain::NoError) return job->textData();
    if (job->error() != QKeychain::EntryNotFound && error) *error = job->errorString();
    return std::nullopt;
}

bool WriteKeychainSecret(const QString& key, const QString& value, QString* error) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(value);
    if (!runJob(job)) {
        if (error) *error = kNoAnswer;
        return false;
    }
    const std::unique_ptr<QKeychain::WritePasswordJob> done(job);
    if (job->error() == QKeychain::NoError) return true;
    if (error) *error = job->errorString();
    return false;
}

bool RemoveKeychainSecret(const QString& key, QString* error) {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    if (!runJob(job)) {
        if (error) *error = kNoAnswer;
        return false;
    }
    const std::unique_ptr<QKeychain::DeletePasswordJob> done(job);
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) return true;
    if (error) *error = job->errorString();
    return false;
}
#else
namespace {
const QString kNoStore = QStringLiteral("No secret store is available in this build.");
}
std::optional<QString> ReadKeychainSecret(const QString&, QString* error) {
    if (error) *error = kNoStore;
    return std::nullopt;
}
bool WriteKeychainSecret(const QString&, const QString&, QString* error) {
    if (error) *error = kNoStore;
    return false;
}
bool RemoveKeychainSecret(const QString&, QString* error) {
    if (error) *error = kNoStore;
    return false;
}
#endif
