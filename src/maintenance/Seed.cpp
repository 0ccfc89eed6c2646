/*
 * Seeds a program folder from a text of commands, one per line. Parse turns each line into a
 * category, subcategory, group, place or price line, gathering errors as it goes.
 * SeedProgramFolder builds the tree from the text only when none of the three tree files exists,
 * then checks every place and price against the catalogue, and returns before writing anything
 * when the report is not ok. It then writes each data file that is missing (tree, filter, user
 * items, settings, shopping list and results) and lists the existing ones as kept. Places and
 * prices are applied only when the user-items file is new.
 */
#include "maintenance/Seed.h"

#include <QFileInfo>
#include <cmath>
#include <vector>

#include "catalogue/ItemCategory.h"
#include "catalogue/RecordFile.h"
#include "core/ItemFilter.h"
#include "core/Organisation.h"
#include "core/Vexilon.h"

namespace {

// Parse indexes this by the depth of a name (0 category, 1 subcategory, 2 group), so the order
// must follow the path.
constexpr DataFile kTreeFiles[] = {DataFiles::Categories, DataFiles::Subcategories,
                                   DataFiles::Groups};

enum class Kind { Category, Subcategory, Group, Place, Price };

// A parsed command: path is empty for prices, and typeId is used by places and prices.
struct Line {
    int number = 0;
    Kind kind = Kind::Category;
    QStringList path;  // tree lines and place
    std::int32_t typeId = 0;
    double price = 0.0;
};

// Splits "A > B > C" into its trimmed names; empty when any name is empty.
QStringList SplitPath(const QString& text) {
    // Example: " A > B " gives ["A", "B"], while "A >> B" and an empty text give an empty list,
    // since splitting "" yields one empty name.
    QStringList parts = text.split(QLatin1Char('>'));
    for (QString& p : parts) {
        p = p.trimmed();
        if (p.isEmpty()) return {};
    }
    return parts;
}

QString At(int number) {
    return QStringLiteral("line %1: ").arg(number);
}

// Reads the text into lines; every line that does not read adds an error.
std::vector<Line> Parse(const QString& text, QStringList& errors) {
    // Every bad line adds its error and is left out of the result, so every line returned is
    // usable as it stands.
    std::vector<Line> lines;
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        QString row = rows[i];
        const int hash = row.indexOf(QLatin1Char('#'));
        // A '#' starts a comment up to the end of the line, even inside a name, so no name can
        // hold '#'.
        if (hash >= 0) row.truncate(hash);
        row = row.trimmed();
        if (row.isEmpty()) continue;
        Line line;
        // Rows are numbered from 1 over the whole text, counting blank and comment rows, so that
        // messages match the text as written.
        line.number = i + 1;
        const int blank = row.indexOf(QLatin1Char(' '));
        const QString word = blank < 0 ? row : row.left(blank);
        const QString rest = blank < 0 ? QString() : row.mid(blank + 1).trimmed();
        static const std::vector<std::pair<QString, std::pair<Kind, int>>> treeWords = {
            {QStringLiteral("category"), {Kind::Category, 1}},
            {QStringLiteral("subcategory"), {Kind::Subcategory, 2}},
            {QStringLiteral("group"), {Kind::Group, 3}}};
        bool known = false;
        for (const auto& [name, kindAndDepth] : treeWords) {
            if (word != name) continue;
            known = true;
            line.kind = kindAndDepth.first;
            line.path = SplitPath(rest);
            // Example: "subcategory Ships" has one name where two are needed, so it gets an error;
            // the path is cleared and the line is dropped further down.
            if (line.path.size() != kindAndDepth.second) {
                errors << At(line.number) + word + QStringLiteral(" needs a path of ") +
                              QString::number(kindAndDepth.second) +
                              QStringLiteral(" name(s) separated by '>'");
                line.path.clear();
            }
        }
        if (word == QLatin1String("place") || word == QLatin1String("price")) {
            known = true;
            line.kind = word == QLatin1String("place") ? Kind::Place : Kind::Price;
            const int gap = rest.indexOf(QLatin1Char(' '));
            bool idOk = false;
            // Example: "place 587 A > B" gives type 587 and the path text "A > B". A word that is
            // not a number, or a negative one, is refused.
            line.typeId = (gap < 0 ? rest : rest.left(gap)).toInt(&idOk);
            const QString value = gap < 0 ? QString() : rest.mid(gap + 1).trimmed();
            if (!idOk || line.typeId < 0) {
                errors << At(line.number) + word + QStringLiteral(" needs a type ID");
                continue;
            }
            if (line.kind == Kind::Place) {
                line.path = SplitPath(value);
                // A place names a category, a subcategory or a group, so it has 1 to 3 names.
                if (line.path.isEmpty() || line.path.size() > 3) {
                    errors << At(line.number) +
                                  QStringLiteral(
                                      "place needs a path of 1 to 3 names separated by '>'");
                    continue;
                }
            } else {
                bool priceOk = false;
                line.price = value.toDouble(&priceOk);  // C locale: always a decimal point
                // "price 34" alone leaves an empty amount, which fails to convert and is refused
                // like a negative or infinite one.
                if (!priceOk || !std::isfinite(line.price) || line.price < 0) {
                    errors << At(line.number) + QStringLiteral("price needs an amount of ISK");
                    continue;
                }
            }
        }
        if (!known) {
            errors << At(line.number) + QStringLiteral("unknown command '") + word +
                          QLatin1Char('\'');
            continue;
        }
        for (qsizetype depth = 0; depth < line.path.size(); ++depth) {
            const QString& name = line.path[depth];
            // Each name is checked against the file of its depth; a name that is too long has its
            // message replace any other refusal. The first refused name drops the whole line.
            QString refusal = ShortStringRefusal(name, kTreeFiles[depth]);
            if (name.size() > kNodeNameLength)
                refusal = QStringLiteral("the name '") + name +
                          QStringLiteral("' is longer than ") + QString::number(kNodeNameLength) +
                          QStringLiteral(" characters");
            if (!refusal.isEmpty()) {
                errors << At(line.number) + refusal;
                line.path.clear();
                break;
            }
        }
        // Price lines have no path and are kept. Any other line whose path was cleared is dropped,
        // so later code can index the path by its kind's depth.
        if (line.path.isEmpty() && line.kind != Kind::Price) continue;
        lines.push_back(line);
    }
    return lines;
}

// The node a path names, or no place when the tree lacks any part of it.
TreePlace Resolve(const Vexilon& core, const QStringList& path) {
    // Each lookup takes the result of the one before. A path that names a node the tree lacks
    // gives no place instead of falling back to its parent: ["Ships", "Frigates"] without Frigates
    // has no place, even though Ships exists.
    ItemCategory* category = FindCategoryNamed(core, path.value(0));
    ItemSubcategory* subcategory =
        path.size() > 1 ? FindSubcategoryNamed(category, path[1]) : nullptr;
    ItemGroup* group = path.size() > 2 ? FindGroupNamed(subcategory, path[2]) : nullptr;
    if (group) return PlaceAt(group);
    if (path.size() > 2) return {};
    if (subcategory) return PlaceAt(subcategory);
    if (path.size() > 1) return {};
    return PlaceAt(category);
}

// Adds the tree lines' nodes to the core; names must be new among their siblings and
// parents must come first.
void BuildTree(Vexilon& core, const std::vector<Line>& lines, SeedReport& report) {
    // Lines are taken in the text's order, so a subcategory written before its category is
    // reported with "no category ... before this line". A duplicate or an orphan is reported and
    // skipped, and the rest still build.
    for (const Line& line : lines) {
        if (line.kind == Kind::Category) {
            if (FindCategoryNamed(core, line.path[0])) {
                report.Errors << At(line.number) + QStringLiteral("category '") + line.path[0] +
                                     QStringLiteral("' is given twice");
                continue;
            }
            core.AddCategory(line.path[0]);
            ++report.Categories;
        } else if (line.kind == Kind::Subcategory) {
            ItemCategory* parent = FindCategoryNamed(core, line.path[0]);
            if (!parent) {
                report.Errors << At(line.number) + QStringLiteral("no category '") + line.path[0] +
                                     QStringLiteral("' before this line");
            } else if (FindSubcategoryNamed(parent, line.path[1])) {
                report.Errors << At(line.number) + QStringLiteral("subcategory '") +
                                     line.path.join(QStringLiteral(" > ")) +
                                     QStringLiteral("' is given twice");
            } else {
                core.AddSubcategory(line.path[1], parent);
                ++report.Subcategories;
            }
        } else if (line.kind == Kind::Group) {
            ItemSubcategory* parent =
                FindSubcategoryNamed(FindCategoryNamed(core, line.path[0]), line.path[1]);
            if (!parent) {
                report.Errors << At(line.number) + QStringLiteral("no subcategory '") +
                                     line.path.mid(0, 2).join(QStringLiteral(" > ")) +
                                     QStringLiteral("' before this line");
            } else if (FindGroupNamed(parent, line.path[2])) {
                report.Errors << At(line.number) + QStringLiteral("group '") +
                                     line.path.join(QStringLiteral(" > ")) +
                                     QStringLiteral("' is given twice");
            } else {
                core.AddGroup(line.path[2], parent);
                ++report.Groups;
            }
        }
    }
}

// A file is judged present only by its existence under core.Root().
bool Exists(const Vexilon& core, const DataFile& file) {
    return QFileInfo::exists(DataFilePath(core.Root(), file));
}

}  // namespace

SeedReport SeedProgramFolder(Vexilon& core, const QString& text) {
    SeedReport report;
    const std::vector<Line> lines = Parse(text, report.Errors);

    // If any one tree file exists, the whole tree is left to the user's files and no node of the
    // text is added.
    bool anyTreeFile = false;
    for (const DataFile& file : kTreeFiles) anyTreeFile = anyTreeFile || Exists(core, file);
    // All three choices are made before anything is written, so files written later in this call
    // cannot change them.
    const bool buildTree = !anyTreeFile;
    const bool writeFilter = !Exists(core, DataFiles::Filter);
    const bool writeUserItems = !Exists(core, DataFiles::UserItems);

    // The tree is built before the places are checked, so a place can name a node added by the
    // same text.
    if (buildTree) BuildTree(core, lines, report);

    // Places and prices are checked in every case and applied only to a new user file.
    struct Placing {
        CatalogueItem* item;
        TreePlace place;
    };
    std::vector<Placing> placings;
    for (const Line& line : lines) {
        if (line.kind == Kind::Place) {
            CatalogueItem* item = core.FindItem(line.typeId);
            // Only Tech 1 items of the catalogue can be placed.
            if (!item || item->ItemType != itT1Item) {
                report.Errors << At(line.number) + QStringLiteral("type ID ") +
                                     QString::number(line.typeId) +
                                     QStringLiteral(" is no Tech 1 item of the catalogue");
                continue;
            }
            const TreePlace place = Resolve(core, line.path);
            if (!place.Category) {
                if (buildTree) {
                    report.Errors << At(line.number) + QStringLiteral("the tree has no '") +
                                         line.path.join(QStringLiteral(" > ")) + QLatin1Char('\'');
                } else {
                    ++report.Unplaced;  // the user's own tree: the item stays unassigned
                }
                continue;
            }
            placings.push_back({item, place});
        } else if (line.kind == Kind::Price) {
            // Every priced ID must be an item or a decryptor; the pricing below relies on this
            // check.
            if (!core.FindItem(line.typeId) && !core.FindDecryptor(line.typeId)) {
                report.Errors << At(line.number) + QStringLiteral("type ID ") +
                                     QString::number(line.typeId) +
                                     QStringLiteral(" is no item or decryptor of the catalogue");
            }
        }
    }
    // Nothing is written when there is any error from parsing, building or checking; the nodes
    // BuildTree added stay in core's memory.
    if (!report.ok()) return report;

    if (buildTree) {
        // Whether each tree file was written is judged by its existence afterwards, not by this
        // call.
        core.SaveOrganisation();
        for (const DataFile& file : kTreeFiles) {
            if (Exists(core, file))
                report.Written << file.RelativePath();
            else
                report.Errors << file.RelativePath() + QStringLiteral(" could not be written");
        }
    } else {
        for (const DataFile& file : kTreeFiles)
            if (Exists(core, file)) report.Kept << file.RelativePath();
    }

    if (writeFilter) {
        ItemFilter filter;
        // A new filter selects everything, so at first nothing is hidden.
        filter.SelectEverything(core);
        if (filter.SaveFilter(core, core.Msg()))
            report.Written << DataFiles::Filter.RelativePath();
        else
            report.Errors << DataFiles::Filter.RelativePath() +
                                 QStringLiteral(" could not be written");
    } else {
        report.Kept << DataFiles::Filter.RelativePath();
    }

    if (writeUserItems) {
        // The places were resolved during the checks, against the tree as it stood then.
        for (const Placing& p : placings) {
            PlaceItem(*p.item, p.place);
            ++report.Placed;
        }
        for (const Line& line : lines) {
            if (line.kind != Kind::Price) continue;
            // A type ID is looked up as an item first. The check above ensured that one of the two
            // lookups finds something. A later price for the same ID overwrites an earlier one,
            // yet each line is counted in Priced.
            if (CatalogueItem* item = core.FindItem(line.typeId))
                item->Price = line.price;
            else
                core.FindDecryptor(line.typeId)->Price = line.price;
            ++report.Priced;
        }
        if (core.SaveUserItems())
            report.Written << DataFiles::UserItems.RelativePath();
        else
            report.Errors << DataFiles::UserItems.RelativePath() +
                                 QStringLiteral(" could not be written");
    } else {
        report.Kept << DataFiles::UserItems.RelativePath();
    }

    // Default settings, so that a first start finds every file it reads.
    const DataFile& settingsFile = DataFiles::Settings;
    if (!Exists(core, settingsFile)) {
        // Written from the settings that core holds now, under core.Root().
        if (WriteDataFile(core.Root(), settingsFile, core.Settings().FileBytes(), core.Msg()))
            report.Written << settingsFile.RelativePath();
        else
            report.Errors << settingsFile.RelativePath() + QStringLiteral(" could not be written");
    } else {
        report.Kept << settingsFile.RelativePath();
    }
    // An empty shopping list, for the same reason.
    const DataFile& shoppingFile = DataFiles::ShoppingList;
    if (!Exists(core, shoppingFile)) {
        if (core.ShoppingList().Save(core.Root(), core.Msg()))
            report.Written << shoppingFile.RelativePath();
        else
            report.Errors << shoppingFile.RelativePath() + QStringLiteral(" could not be written");
    } else {
        report.Kept << shoppingFile.RelativePath();
    }
    // An empty results log for the same reason.
    const DataFile& resultsFile = DataFiles::InventionResults;
    if (!Exists(core, resultsFile)) {
        if (core.Results().SaveToFile())
            report.Written << resultsFile.RelativePath();
        else
            report.Errors << resultsFile.RelativePath() + QStringLiteral(" could not be written");
    } else {
        report.Kept << resultsFile.RelativePath();
    }
    return report;
}
