#pragma once
// The market commands of today's game: `prices` from a trade hub (with the adjusted
// prices and the facilities' cost indices), `prices --adjusted`, `facility
// --update-indices`; and `prices list` of both games.

#include <QStringList>
#include <QTextStream>

class SecretStore;

// vexilon-cli prices [--hub STATION_ID] [--region ID] [--kind sell|buy|sell-5|buy-5]
//                    [--source esi|aggregates] [--type KEYWORD]... [--name TEXT]
//                    [--decryptors] | prices --adjusted
int CommandHubPrices(const QStringList& args, QTextStream& out, QTextStream& err,
                     SecretStore* secrets);
// vexilon-cli prices list: type_id,name,price of every item and decryptor with a price.
int CommandPricesList(const QStringList& args, QTextStream& out, QTextStream& err,
                      SecretStore* secrets);
// vexilon-cli facility --update-indices
int CommandFacilityUpdateIndices(const QStringList& args, QTextStream& out, QTextStream& err,
                                 SecretStore* secrets);
