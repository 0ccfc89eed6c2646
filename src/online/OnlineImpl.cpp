/*
 * Builds the module's one table of functions once, on first call, and exports its address under
 * the C entry point the loader resolves.
 */
#include "online/OnlineImpl.h"

const OnlineFunctions& OnlineImplementation() {
    static const OnlineFunctions functions{
        kOnlineFunctionsVersion, StartNetworkRequest, ReadKeychainSecret,  WriteKeychainSecret,
        RemoveKeychainSecret,    NewTcpListener,      CheckRs256Signature, SystemRandomBytes};
    return functions;
}

extern "C" Q_DECL_EXPORT const OnlineFunctions* vexilon_online_functions() {
    return &OnlineImplementation();
}
