#pragma once
// `vexilon-cli prices`: market prices for the items the items editor lists (or for every
// decryptor), from the one-day cache and one request, saved into user/UserItems.dat.

#include <QStringList>
#include <QTextStream>
#include <set>

#include "catalogue/CatalogueItem.h"

class SecretStore;
class Vexilon;

// Which items a price import prices, as both games' `prices` take it: `--type KEYWORD`
// (repeatable), `--name TEXT` or `--decryptors`.
struct PriceSelection {
    std::set<int> types;  // item type indexes; empty means every type but interfaces
    QString name;
    bool decryptors = false;
};
// Takes the value of `--type` or `--name`; false with *error for an unknown item type.
bool ReadPriceSelection(const QString& option, const QString& value, PriceSelection* selection,
                        QString* error);
// False with *error when --decryptors comes with --type or --name.
bool CheckPriceSelection(const PriceSelection& selection, QString* error);
// The chosen items: every listed decryptor, or the items the items editor lists for the
// types and name, by name.
CatalogueItemList SelectedPriceItems(Vexilon& core, const PriceSelection& selection);

int CommandPrices(const QStringList& args, QTextStream& out, QTextStream& err,
                  SecretStore* secrets);
