/*
 * Maintenance commands that turn static-data dump files into the program's data files, text lists
 * and catalogue entries. Each command first checks that its input exists, then reads it row by
 * row, writes or appends its result, and reports through Messages. A failure is shown to the user
 * as a message, and the command then returns false.
 */
#include "maintenance/MaintenanceTools.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ItemCategory.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/RecordFile.h"
#include "catalogue/Region.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"

namespace {

// Separates the lines of the summary that CreateCategoryList shows.
const QString kLfCr = QStringLiteral("\n\r");

// Shows the missing-file message and returns false when the dump file is not there.
bool DumpFileExists(const QString& root, const DumpSource& source, const DataFile& file,
                    Messages& messages) {
    if (QFileInfo::exists(source.Path(root, file))) return true;
    messages.error(source.MissingFileMessage(file));
    return false;
}

// Writes the lines of a tool's text file, making its folder when needed.
bool WriteToolFile(const QString& root, const DataFile& file, const QStringList& lines,
                   Messages& messages) {
    // The folder is made only for files that name one. The root itself is not created here.
    if (!file.FolderName().isEmpty()) QDir(root).mkpath(file.FolderName());
    return WriteTextLines(DataFilePath(root, file), lines, messages);
}

QString WrittenLinesText(int count, const DataFile& file) {
    return QStringLiteral("Written ") + QString::number(count) + QStringLiteral(" lines to ") +
           file.RelativePath();
}

// --- decryptors ------------------------------------------------------------------------

// A conversion failure carries the message to show.
struct ConversionError {
    QString message;
};

// Reads the text of the first child element of that name, trimmed. A failed parse throws
// ConversionError, which quotes the untrimmed text, and aborts the whole conversion.
std::int32_t XmlInteger(const QDomElement& parent, const QString& child) {
    const QString text = parent.firstChildElement(child).text();
    std::int32_t value = 0;
    if (!ReadDumpInteger(text.trimmed().toStdString(), &value))
        throw ConversionError{QLatin1Char('\'') + text +
                              QStringLiteral("' is not a valid integer value")};
    return value;
}

double XmlDecimal(const QDomElement& parent, const QString& child) {
    const QString text = parent.firstChildElement(child).text();
    double value = 0.0;
    // The file writes a point; it reads in every locale.
    if (!ReadDumpDecimal(text.trimmed().toStdString(), &value))
        throw ConversionError{QLatin1Char('\'') + text +
                              QStringLiteral("' is not a valid floating point value")};
    return value;
}

}  // namespace

// The document's first child element holds the families, and each later sibling is one race's list
// of decryptors. Nothing is written unless every number parses, and the counts are reported only
// after the data file has been written.
bool GenerateDecryptors(const QString& root, Messages& messages, const DumpSource& source,
                        int* familiesOut, int* decryptorsOut) {
    const QString path = source.Path(root, DataFiles::DecryptorsXml);
    if (!QFileInfo::exists(path)) {
        // For the default source, the message names the file's relative path; for any other
        // source, it names the cleaned full path.
        messages.error(QStringLiteral("Unable to locate ") +
                       (source.IsDefault()
                            ? QLatin1Char('/') + DataFiles::DecryptorsXml.RelativePath()
                            : QDir::cleanPath(path)));
        return false;
    }
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly)) {
        messages.error(file.errorString());
        return false;
    }
    QString parseError;
    int errorLine = 0;
    // The XML parser's message is shown together with the line it names.
    if (!document.setContent(&file, &parseError, &errorLine)) {
        messages.error(ReadErrorMessage(DataFiles::DecryptorsXml, parseError) +
                       QStringLiteral(" (line ") + QString::number(errorLine) + QLatin1Char(')'));
        return false;
    }
    const QDomElement top = document.documentElement();
    DecryptorSet catalogue;
    try {
        const QDomElement familyList = top.firstChildElement();
        for (QDomElement f = familyList.firstChildElement(); !f.isNull();
             f = f.nextSiblingElement()) {
            auto family = std::make_unique<DecryptorFamily>();
            family->Name = f.firstChildElement(QStringLiteral("Name")).text();
            family->ID = XmlInteger(f, QStringLiteral("ID"));
            family->Probability = XmlDecimal(f, QStringLiteral("Probability"));
            family->ME = XmlInteger(f, QStringLiteral("ME"));
            family->PE = XmlInteger(f, QStringLiteral("PE"));
            family->Runs = XmlInteger(f, QStringLiteral("Runs"));
            catalogue.Types.push_back(std::move(family));
        }
        // A race list whose Name attribute is none of the four keeps the race of the list before
        // it, or Amarr for the first list.
        RaceCode race = raAmarr;
        // With no family list there are no race lists either, and the loop does not run.
        for (QDomElement raceElement = familyList.isNull() ? QDomElement()
                                                           : familyList.nextSiblingElement();
             !raceElement.isNull(); raceElement = raceElement.nextSiblingElement()) {
            const QString name = raceElement.attribute(QStringLiteral("Name"));
            if (name == QLatin1String("Amarr"))
                race = raAmarr;
            else if (name == QLatin1String("Caldari"))
                race = raCaldari;
            else if (name == QLatin1String("Gallente"))
                race = raGallente;
            else if (name == QLatin1String("Minmatar"))
                race = raMinmatar;
            for (QDomElement d = raceElement.firstChildElement(); !d.isNull();
                 d = d.nextSiblingElement()) {
                // The family is written by the ID the list names, whether it lists the
                // family or not.
                auto decryptor = std::make_unique<DecryptorItem>(
                    d.firstChildElement(QStringLiteral("Name")).text(),
                    XmlInteger(d, QStringLiteral("ID")), race);
                decryptor->DecryptorTypeID = XmlInteger(d, QStringLiteral("typeID"));
                catalogue.Decryptors.push_back(std::move(decryptor));
            }
        }
    } catch (const ConversionError& e) {
        messages.error(e.message);
        return false;
    }
    if (!WriteDataFile(root, DataFiles::Decryptors, catalogue.SaveToBytes(), messages))
        return false;
    const int familyCount = static_cast<int>(catalogue.Types.size());
    const int decryptorCount = static_cast<int>(catalogue.Decryptors.size());
    if (familiesOut) *familiesOut = familyCount;
    if (decryptorsOut) *decryptorsOut = decryptorCount;
    return true;
}

// Prices are set by the user and are not part of the catalogue file, so they are kept by TypeID
// across the reload. A decryptor that is new after the reload keeps the price it was loaded with.
void ReloadDecryptors(Vexilon& core) {
    std::unordered_map<std::int32_t, double> prices;
    for (const auto& d : core.DecryptorCatalogue().Decryptors) prices[d->TypeID] = d->Price;
    core.LoadDecryptors();
    // Results point into the decryptor catalogue, so they are resolved again before anything else
    // uses them.
    core.Results().ResolveReferences(core);
    for (const auto& d : core.DecryptorCatalogue().Decryptors) {
        const auto it = prices.find(d->TypeID);
        if (it != prices.end()) d->Price = it->second;
    }
}

bool GenerateT1T2(const QString& root, Messages& messages, const DumpSource& source,
                  int* linesOut) {
    const DataFile& input = DataFiles::DumpMetaTypes;
    if (!DumpFileExists(root, source, input, messages)) return false;
    // A row that continues on a second line is read from its first line only.
    SqlDumpReader rows(source.Path(root, input), SqlDumpReader::Continuation::FirstLineOnly);
    rows.Open();
    QStringList lines;
    while (rows.Next(3)) {
        std::int32_t metaGroup = 0;
        // A row is kept only when column 3 parses and equals 2; it is written as column 1, a tab
        // and column 2.
        if (!rows.Integer(3, &metaGroup) || metaGroup != 2) continue;
        lines << rows.Text(1) + QLatin1Char('\t') + rows.Text(2);
    }
    if (!WriteToolFile(root, DataFiles::T1T2Pairs, lines, messages)) return false;
    if (linesOut) *linesOut = static_cast<int>(lines.size());
    messages.plain(WrittenLinesText(static_cast<int>(lines.size()), DataFiles::T1T2Pairs));
    return true;
}

bool ImportInstallations(Vexilon& core, Messages& messages, const DumpSource& source,
                         int* countOut) {
    // Rows with these IDs are left out even when their activity parses, and they are not counted
    // as skipped.
    static const std::unordered_set<std::int32_t> kSkipped = {2, 13, 36, 37, 145, 150};
    const DataFile& input = DataFiles::DumpAssemblyLines;
    if (!DumpFileExists(core.Root(), source, input, messages)) return false;
    // The descriptions of the starbase assembly arrays span two lines: their rows are read
    // whole, or their multipliers would be lost with them.
    SqlDumpReader rows(source.Path(core.Root(), input), SqlDumpReader::Continuation::Join);
    rows.Open();
    int count = 0, skipped = 0;
    // Only rows whose ID or multipliers fail to parse are counted as skipped. Rows without an
    // activity, or with an ID in kSkipped, are dropped without a count.
    while (rows.Next(8)) {
        std::int32_t id = 0;
        double timeMultiplier = 0.0, materialMultiplier = 0.0;
        if (!rows.Integer(1, &id) || !rows.Decimal(4, &timeMultiplier) ||
            !rows.Decimal(5, &materialMultiplier)) {
            ++skipped;
            continue;
        }
        const ActivityCode activity = ParseActivity(rows.Text(7));
        if (activity == acNone || kSkipped.count(id)) continue;
        auto location = std::make_unique<ProductionLocation>();
        // Names are cut to 100 characters.
        location->Name = rows.Text(2).left(100);
        location->ID = id;
        location->MaterialMultiplier = materialMultiplier;
        location->TimeMultiplier = timeMultiplier;
        location->Activity = activity;
        // Appended to the locations already held; the list is not cleared first.
        core.Locations().append(std::move(location));
        ++count;
    }
    if (countOut) *countOut = count;
    QString text =
        QStringLiteral("Loaded ") + QString::number(count) + QStringLiteral(" locations.");
    if (skipped > 0)
        text += QStringLiteral(" Skipped ") + QString::number(skipped) +
                QStringLiteral(" rows whose ID or multipliers do not parse.");
    messages.information(text);
    return true;
}

bool ImportRegions(Vexilon& core, Messages& messages, const DumpSource& source, int* countOut) {
    const DataFile& input = DataFiles::DumpRegions;
    if (!DumpFileExists(core.Root(), source, input, messages)) return false;
    SqlDumpReader rows(source.Path(core.Root(), input), SqlDumpReader::Continuation::FirstLineOnly);
    rows.Open();
    int count = 0, leftOut = 0, skipped = 0;
    // count includes every row whose ID parses, even the ones left out; the message subtracts
    // those.
    while (rows.Next(13)) {
        std::int32_t id = 0;
        if (!rows.Integer(1, &id)) {
            ++skipped;
            continue;
        }
        ++count;
        const RegionFaction faction = ParseFactionId(rows.Text(12));
        if (faction == 9) {  // not a market region
            ++leftOut;
            continue;
        }
        auto region = std::make_unique<Region>();
        region->Name = rows.Text(2);
        region->RegionID = id;
        region->Faction = faction;
        core.Regions().append(std::move(region));
    }
    if (countOut) *countOut = count;
    // The count is of the regions kept; what was left out is named with its reason.
    QString text =
        QStringLiteral("Loaded ") + QString::number(count - leftOut) + QStringLiteral(" regions.");
    if (leftOut > 0)
        text += QStringLiteral(" Left out ") + QString::number(leftOut) +
                QStringLiteral(" that are no market regions (faction 500005, Jove).");
    if (skipped > 0)
        text += QStringLiteral(" Skipped ") + QString::number(skipped) +
                QStringLiteral(" rows whose region ID does not parse.");
    messages.information(text);
    return true;
}

bool ListMarketGroupsWithItems(const QString& root, Messages& messages, const DumpSource& source) {
    const DataFile& input = DataFiles::DumpTypes;
    if (!DumpFileExists(root, source, input, messages)) return false;
    SqlDumpReader rows(source.Path(root, input), SqlDumpReader::Continuation::FirstLineOnly);
    rows.Open();
    // The set both removes repeated groups and orders the output.
    std::set<std::int32_t> flagged;  // any non-negative market group ID, in ascending order
    while (rows.Next(15)) {
        std::int32_t group = 0;
        // Only rows whose column 13 is literally "true" and whose column 14 is a group ID of 0 or
        // more count.
        if (rows.Equals(13, "true") && rows.Integer(14, &group) && group >= 0)
            flagged.insert(group);
    }
    QStringList lines;
    for (const std::int32_t g : flagged) lines << QString::number(g);
    const DataFile& output = DataFiles::MarketGroupsWithItems;
    if (!WriteToolFile(root, output, lines, messages)) return false;
    messages.plain(WrittenLinesText(static_cast<int>(lines.size()), output));
    return true;
}

// Reads the list written by ListMarketGroupsWithItems, together with the market groups dump. For
// each listed ID, it writes the group's name followed by the chain of its parents' names.
bool ListItemsWithMarketGroups(const QString& root, Messages& messages, const DumpSource& source) {
    const DataFile& groupsFile = DataFiles::DumpMarketGroups;
    const DataFile& listFile = DataFiles::MarketGroupsWithItems;
    if (!DumpFileExists(root, source, groupsFile, messages)) return false;
    if (!QFileInfo::exists(DataFilePath(root, listFile))) {
        messages.error(MissingFileMessage(listFile));
        return false;
    }
    struct Group {
        std::int32_t Parent = -1;
        // A group never seen in the dump shows "N/A", and its parent of -1 ends the chain.
        QString Name = QStringLiteral("N/A");
    };
    std::unordered_map<std::int32_t, Group> groups;
    groups[0].Name = QStringLiteral("null");
    // Unknown IDs get a shared default instead of an entry, so lookups never add to the map.
    auto groupOf = [&groups](std::int32_t id) -> const Group& {
        static const Group kUndefined;
        const auto it = groups.find(id);
        return it == groups.end() ? kUndefined : it->second;
    };

    SqlDumpReader rows(source.Path(root, groupsFile), SqlDumpReader::Continuation::FirstLineOnly);
    rows.Open();
    while (rows.Next(6)) {
        std::int32_t id = 0;
        if (!rows.Integer(1, &id)) continue;
        Group& g = groups[id];
        std::int32_t parent = 0;
        // A parent that is neither a number nor "null" leaves Parent as it was, which is -1 for a
        // group met for the first time.
        if (rows.Integer(2, &parent))
            g.Parent = parent;
        else if (rows.Equals(2, "null"))
            g.Parent = 0;
        g.Name = rows.Text(3);
    }

    QStringList lines;
    DumpLineReader list(DataFilePath(root, listFile));
    list.Open();
    std::string_view line;
    while (list.Next(&line)) {
        std::int32_t id = 0;
        if (!ReadDumpInteger(line, &id)) continue;
        QString text =
            QString::number(id) + QLatin1Char('\t') + groupOf(id).Name + QStringLiteral(" <- ");
        // A chain that comes back to a group it has passed ends there.
        std::unordered_set<std::int32_t> seen = {id};
        // The chain stops at a parent of 0 or less, or at a group it has already passed. For
        // example, 5 -> 3 -> 0 gives "5\tName5 <- Name3 <- ".
        for (std::int32_t p = groupOf(id).Parent; p > 0 && seen.insert(p).second;
             p = groupOf(p).Parent)
            text += groupOf(p).Name + QStringLiteral(" <- ");
        // Each line always ends in " <- ", so removing four characters drops exactly that ending.
        text.chop(4);
        lines << text;
    }
    const DataFile& output = DataFiles::MarketGroups;
    // Written with WriteTextLines directly, so no folder is made for it here.
    if (!WriteTextLines(DataFilePath(root, output), lines, messages)) return false;
    messages.plain(WrittenLinesText(static_cast<int>(lines.size()), output));
    return true;
}

// The file gets only a header and a rule of 66 dashes, with no item rows.
bool ExportAllItems(const QString& root, Messages& messages) {
    const QStringList lines = {QStringLiteral("Amount  Item Name") + QString(29, QLatin1Char(' ')) +
                                   QStringLiteral("Price"),
                               QString(66, QLatin1Char('-'))};
    return WriteTextLines(DataFilePath(root, DataFiles::ExportedItems), lines, messages);
}

// Lists the category tree indented by level, with tabs. Items are listed under the deepest level a
// branch has: by category when it has no subcategories, by subcategory when it has no groups, and
// by group otherwise. Items with no category come last.
bool CreateCategoryList(Vexilon& core, Messages& messages) {
    const QString tab = QStringLiteral("\t");
    const QString items = QStringLiteral("\t\t\t");
    QStringList lines = {QStringLiteral("Category"), tab + QStringLiteral("Subcategory"),
                         tab + tab + QStringLiteral("Group"), items + QStringLiteral("Items"),
                         QString(70, QLatin1Char('='))};
    int categories = 0, subcategories = 0, groups = 0, listed = 0, unassigned = 0;
    // Each call scans every T1 item and lists those the given test places at the current node.
    auto listItems = [&](auto placedHere) {
        for (int i = 0; i < core.T1ItemCount(); ++i) {
            const CatalogueItem* item = core.GetT1Item(i);
            if (!placedHere(*item)) continue;
            lines << items + item->Name;
            ++listed;
        }
    };
    for (int c = 0; c < core.CategoryCount(); ++c) {
        const ItemCategory* category = core.GetCategory(c);
        lines << category->Name;
        ++categories;
        if (category->Subcategories.empty()) {
            listItems([category](const CatalogueItem& i) { return i.Category == category; });
            continue;
        }
        for (const ItemSubcategory* sub : category->Subcategories) {
            lines << tab + sub->Name;
            ++subcategories;
            if (sub->Groups.empty()) {
                listItems([sub](const CatalogueItem& i) { return i.Subcategory == sub; });
                continue;
            }
            for (const ItemGroup* group : sub->Groups) {
                lines << tab + tab + group->Name;
                ++groups;
                listItems([group](const CatalogueItem& i) { return i.Group == group; });
            }
        }
    }
    // These items are indented by one tab, not by the three that items get in the tree.
    lines << QStringLiteral("Unassigned items");
    for (int i = 0; i < core.T1ItemCount(); ++i) {
        const CatalogueItem* item = core.GetT1Item(i);
        if (item->Category) continue;
        lines << tab + item->Name;
        ++unassigned;
    }
    const DataFile& output = DataFiles::CategoryList;
    if (!WriteToolFile(core.Root(), output, lines, messages)) return false;
    messages.plain(QStringLiteral("Written the following to ") + output.RelativePath() +
                   QLatin1Char(':') + kLfCr + kLfCr + QString::number(categories) +
                   QStringLiteral(" categories,") + kLfCr + QString::number(subcategories) +
                   QStringLiteral(" subcategories,") + kLfCr + QString::number(groups) +
                   QStringLiteral(" groups,") + kLfCr + QString::number(listed) +
                   QStringLiteral(" items,") + kLfCr + QString::number(unassigned) +
                   QStringLiteral(" unassigned items."));
    return true;
}
