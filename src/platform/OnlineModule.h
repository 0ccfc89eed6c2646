#pragma once
// The code that needs the network stack, the Secret Service or OpenSSL lives in a module
// of its own (libvexilon-online.so), loaded when it is first used: a program that never
// goes online (an import, a listing) does not pay for mapping those libraries at start.
// The module hands out one table of plain functions; the seams' production classes
// (QtHttp, KeychainSecretStore, TcpLoopbackListener) and the sign-on's cryptography call
// through it. Nothing here includes a header of those libraries.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Http.h"
#include "platform/LoopbackListener.h"

// One request under way in the module. Deleting it ends the request without a report.
class OnlineHttpExchange {
public:
    virtual ~OnlineHttpExchange() = default;
    // Ends the request at once: `finished` is called with HttpFailure::Aborted, unless it
    // was already called.
    virtual void abort() = 0;
};

struct OnlineHttpEvents {
    std::function<void(qint64 received, qint64 total)> progress;  // total -1 when unknown
    std::function<void(const HttpResult& result)> finished;       // exactly once
};

// The outcome of checking an RS256 signature with an RSA public key.
struct Rs256Check {
    int keyBits = 0;  // the key's size; 0 when no key can be made of the numbers
    bool holds = false;
};

struct OnlineFunctions {
    int version;  // kOnlineFunctionsVersion of the build that made the module
    // Starts a request; `body` is the POST body as sent (EncodeHttpFields).
    std::unique_ptr<OnlineHttpExchange> (*startHttp)(const HttpRequest& request,
                                                     const QByteArray& body,
                                                     OnlineHttpEvents events);
    // The Secret Service, as SecretStore's read, write and remove.
    std::optional<QString> (*readSecret)(const QString& key, QString* error);
    bool (*writeSecret)(const QString& key, const QString& value, QString* error);
    bool (*removeSecret)(const QString& key, QString* error);
    std::unique_ptr<LoopbackListener> (*newLoopbackListener)();
    // The signature (RSASSA-PKCS1-v1_5 with SHA-256) of `data` checked with the RSA key of
    // the big-endian modulus and exponent.
    Rs256Check (*checkRs256)(const QByteArray& modulus, const QByteArray& exponent,
                             const QByteArray& data, const QByteArray& signature);
    // Fills `bytes` from the system's CSPRNG; false when it fails.
    bool (*randomBytes)(char* bytes, qsizetype count);
};

// Raised whenever the table or the classes it hands out change.
inline constexpr int kOnlineFunctionsVersion = 1;

// The module's one exported function: `const OnlineFunctions* vexilon_online_functions()`.
inline constexpr char kOnlineEntryPoint[] = "vexilon_online_functions";

// The module's table, loaded once (from any thread): from the executable's folder (the
// build tree), else from the installed location beside the executables'. Null when it
// cannot be loaded, with *error naming the module's file and the reason.
const OnlineFunctions* OnlineModule(QString* error);

// For tests: the table to use in place of the module (the module's code linked in
// statically), so that they load nothing; null lets the module be loaded again.
void ProvideOnlineFunctions(const OnlineFunctions* functions);
// For tests: the file the module is loaded from from now on. Whatever was loaded or
// provided before is forgotten (a loaded module stays mapped).
void LoadOnlineModuleFrom(const QString& file);
