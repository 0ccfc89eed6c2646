#pragma once
// The online module's table of functions. The module exports it; a test or fuzz target
// links this code statically and hands the table to ProvideOnlineFunctions().

#include "platform/OnlineModule.h"

const OnlineFunctions& OnlineImplementation();

// The parts of the table, one file each.
std::unique_ptr<OnlineHttpExchange> StartNetworkRequest(const HttpRequest& request,
                                                        const QByteArray& body,
                                                        OnlineHttpEvents events);
std::optional<QString> ReadKeychainSecret(const QString& key, QString* error);
bool WriteKeychainSecret(const QString& key, const QString& value, QString* error);
bool RemoveKeychainSecret(const QString& key, QString* error);
std::unique_ptr<LoopbackListener> NewTcpListener();
Rs256Check CheckRs256Signature(const QByteArray& modulus, const QByteArray& exponent,
                               const QByteArray& data, const QByteArray& signature);
bool SystemRandomBytes(char* bytes, qsizetype count);
