#pragma once
// Fills a new program folder from a small text file: the organisation tree, the places
// of the Tech 1 items (each with its Tech 2 products) and the prices of items and
// decryptors. This is how the shipped sample data gets its tree, filter and user file.
//
// The text, one command a line ("#" starts a comment, blank lines are skipped):
//
//   category NAME
//   subcategory CATEGORY > NAME
//   group CATEGORY > SUBCATEGORY > NAME
//   place TYPEID CATEGORY[ > SUBCATEGORY[ > GROUP]]
//   price TYPEID ISK          (a decimal point, whatever the locale)
//
// Files that exist are never replaced, so what a user changed survives a new run:
// - the tree is built and res/Categories.dat, res/Subcategories.dat and res/Groups.dat
//   written only when none of the three exists; otherwise the folder's tree is used;
// - res/Filter.dat, when missing, gets a filter that selects every node of the tree;
// - user/UserItems.dat, when missing, gets the places and prices; when it exists the
//   place and price lines are checked but not applied;
// - user/Settings.dat, when missing, gets the default settings, and
//   user/Shoppinglist.dat, when missing, an empty shopping list.
// Any error in the text (a line that does not read, an unknown type ID, a path the new
// tree does not have) writes nothing.

#include <QString>
#include <QStringList>

class Vexilon;

struct SeedReport {
    QStringList Errors;   // "line N: ..." for the text; a failed write names its file
    QStringList Written;  // files written, relative to the folder ("res/Filter.dat")
    QStringList Kept;     // files that existed and were left alone
    int Categories = 0;
    int Subcategories = 0;
    int Groups = 0;
    int Placed = 0;    // Tech 1 items placed (their Tech 2 products go with them)
    int Unplaced = 0;  // place lines whose path the folder's own tree lacks
    int Priced = 0;    // items and decryptors given a price
    bool ok() const { return Errors.isEmpty(); }
};

// Seeds the folder of the core (core.Root()) from the text.
SeedReport SeedProgramFolder(Vexilon& core, const QString& text);
