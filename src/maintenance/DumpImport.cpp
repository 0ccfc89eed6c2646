/*
 * Rebuilds the item catalogue from database dump files and runs the chain of generator tools
 * around that import. RunImport asks the user first and checks that its four inputs exist. It then
 * takes the old catalogue out of the core and reads the Tech 1/Tech 2 pairs and the item types,
 * links and prunes entries, reads blueprints and materials into the new items, and marks component
 * waste. The old catalogue goes back when no Tech 1 item is found, or when the new one would keep
 * less than half the items and the large-drop rule does not allow that. ImportDumpChain checks
 * every input up front, then regenerates the pairs file, imports, and regenerates decryptors,
 * putting earlier files and the catalogue back if any of these steps fails. Counts of rows that
 * were skipped, repeated or dropped travel in DumpImportCounts into the message texts.
 */
#include "maintenance/DumpImport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalogue/CatalogueItem.h"
#include "catalogue/RecordFile.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "maintenance/MaintenanceTools.h"
#include "platform/Messages.h"

// Yes imports and passes reload=true to LinkItems, No imports without that reload, and any other
// answer cancels before anything is read.
const QString kImportQuestion = QStringLiteral(
    "Importing items will clear your shoping list and invention results. Do you want to "
    "reload your item-specific information, such as prices and category after the import?");

namespace {

// Every line break in the texts below is this two-character sequence.
const QString kLfCr = QStringLiteral("\n\r");

// The working tables of one import, keyed by type ID. They hold any non-negative
// 32-bit ID; negative IDs are never stored.
struct WorkingTables {
    // Holds every first-column ID that parses, including those on lines whose second column is
    // missing or bad.
    std::unordered_set<std::int32_t> IsT2;
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> T2List;
    // Filled by ReadBlueprints and read by ReadMaterials. The value is null for a blueprint whose
    // product is not in the new catalogue.
    std::unordered_map<std::int32_t, CatalogueItem*> BlueprintProduct;

    const std::vector<std::int32_t>* T2Of(std::int32_t t1) const {
        const auto it = T2List.find(t1);
        // An empty list counts the same as no Tech 2 result.
        return it == T2List.end() || it->second.empty() ? nullptr : &it->second;
    }
    CatalogueItem* ProductOf(std::int32_t blueprint) const {
        const auto it = BlueprintProduct.find(blueprint);
        return it == BlueprintProduct.end() ? nullptr : it->second;
    }
};

// Each line is a Tech 2 ID, a tab, then a Tech 1 ID. A file that cannot be opened leaves the
// tables empty, which NoTech1Text then reports.
void ReadPairs(const QString& path, WorkingTables& tables, DumpImportCounts& counts) {
    DumpLineReader lines(path);
    if (!lines.Open()) return;
    std::string_view line;
    while (lines.Next(&line)) {
        const std::size_t tab = line.find('\t');
        std::int32_t t2 = 0;
        if (!ReadDumpInteger(line.substr(0, tab), &t2)) continue;
        if (t2 >= 0) tables.IsT2.insert(t2);
        std::int32_t t1 = 0;
        if (tab == std::string_view::npos || !ReadDumpInteger(line.substr(tab + 1), &t1)) continue;
        // Negative IDs are never stored as pairs. For example, two "10\t5" lines give T2List[5] =
        // {10} and one duplicate row.
        if (t1 < 0 || t2 < 0) continue;
        std::vector<std::int32_t>& t2s = tables.T2List[t1];
        // A repeated pair would give the Tech 1 item its Tech 2 result twice.
        if (std::find(t2s.begin(), t2s.end(), t2) != t2s.end()) {
            ++counts.DuplicateRows;
            continue;
        }
        t2s.push_back(t2);
    }
}

// dbo_invTypes.sql: 15 columns.
void ReadItems(Vexilon& core, const QString& path, const WorkingTables& tables,
               DumpImportCounts& counts) {
    SqlDumpReader rows(path, SqlDumpReader::Continuation::Join);
    if (!rows.Open()) return;
    // Rows whose column count differs from 15 are handled by the reader; each row taken here has
    // the full set.
    while (rows.Next(15)) {
        std::int32_t typeId = 0;
        if (!rows.Integer(1, &typeId)) {
            ++counts.SkippedRows;
            continue;
        }
        // Column 13 is the published flag. Unpublished rows are dropped without being counted.
        if (!rows.Equals(13, "true")) continue;
        // A type ID met before is taken once: the first row stays.
        if (core.FindItem(typeId)) {
            ++counts.DuplicateRows;
            continue;
        }
        double volume = 0.0;
        rows.Decimal(8, &volume);
        const RaceCode race = ParseRace(QString::fromLatin1(rows.Raw(11)));
        std::unique_ptr<CatalogueItem> item;
        // The Tech 1 test comes first, so an ID that appears on both sides of the pairs is
        // imported as Tech 1.
        if (const std::vector<std::int32_t>* t2s = tables.T2Of(typeId)) {
            item = std::make_unique<CatalogueItem>(rows.Text(3), typeId, itT1Item);
            // The Tech 2 item may not have been read yet, so FindItem can give null here;
            // LinkAndDropUnknown links these entries once every row is in.
            for (const std::int32_t t2 : *t2s) item->AddYield(t2, core.FindItem(t2), 1, 1.0);
            ++counts.T1Items;
        } else if (tables.IsT2.count(typeId)) {
            item = std::make_unique<CatalogueItem>(rows.Text(3), typeId, itT2Item);
            ++counts.T2Items;
        } else {
            // Other items need a market group that maps to an item type; any other row is dropped
            // silently. Unlike Tech 1 and Tech 2 items, they take no portion size.
            std::int32_t marketGroup = 0;
            if (!rows.Integer(14, &marketGroup)) continue;
            const ItemTypeCode type = MarketGroupItemType(marketGroup);
            if (type == itNone) continue;
            item = std::make_unique<CatalogueItem>(rows.Text(3), typeId, type);
            item->Volume = volume;
            item->Race = race;
            ++counts.OtherItems;
            core.AddItem(item);
            continue;
        }
        item->Volume = volume;
        std::int32_t portionSize = 1;
        if (rows.Integer(10, &portionSize)) item->PortionSize = portionSize;
        item->Race = race;
        // A type ID already in the table stays out; it is still counted.
        core.AddItem(item);
    }
}

// Links every yield and requirement and removes the entries that name no item of the
// catalogue, so that no later step meets an entry without its item.
int LinkAndDropUnknown(Vexilon& core) {
    // Runs after every type row has been read and before blueprints and materials, so each yield
    // can find its item whichever row came first. It returns the number of entries removed.
    int dropped = 0;
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        CatalogueItem* item = core.ItemAtSlot(slot);
        if (!item) continue;
        for (auto it = item->Yields.rbegin(); it != item->Yields.rend(); ++it)
            item->LinkRequirement(**it, core.FindItem((*it)->TypeID));
        dropped +=
            static_cast<int>(std::erase_if(item->Yields, [](const auto& e) { return !e->Item; }));
        dropped += static_cast<int>(
            std::erase_if(item->Requirements, [](const auto& e) { return !e->Item; }));
    }
    return dropped;
}

// Shown after linking and before blueprints are read. The total is the sum of the three counts:
// 300 T1, 250 T2 and 100 other items give "For a total of 650".
QString SummaryText(const DumpImportCounts& c) {
    QString text =
        QStringLiteral("Loaded the following items:") + kLfCr + kLfCr + QString::number(c.T1Items) +
        QStringLiteral(" T1 items ") + kLfCr + QString::number(c.T2Items) +
        QStringLiteral(" T2 items ") + kLfCr + QString::number(c.OtherItems) +
        QStringLiteral(" other items, such as minerals, datacores, components, etc. ") + kLfCr +
        kLfCr + QStringLiteral("For a total of ") +
        QString::number(c.T1Items + c.T2Items + c.OtherItems) +
        QStringLiteral(" items. For Trinity 1.0 this number should be 1188.") + kLfCr + kLfCr;
    if (c.DroppedEntries > 0)
        text += QStringLiteral("Dropped ") + QString::number(c.DroppedEntries) +
                QStringLiteral(" yields and requirements whose type ID names no imported item.") +
                kLfCr + kLfCr;
    return text + QStringLiteral("Looking up blueprint information... (this will take a while)");
}

// dbo_invBlueprintTypes.sql: 14 columns.
void ReadBlueprints(Vexilon& core, const QString& path, WorkingTables& tables,
                    DumpImportCounts& counts) {
    SqlDumpReader rows(path, SqlDumpReader::Continuation::Join);
    if (!rows.Open()) return;
    while (rows.Next(14)) {
        std::int32_t productId = 0;
        if (!rows.Integer(3, &productId)) {
            ++counts.SkippedRows;
            continue;
        }
        CatalogueItem* product = core.FindItem(productId);
        std::int32_t blueprintId = 0;
        // The blueprint is mapped even when its product is unknown, so ProductOf gives null for
        // it. A negative blueprint ID is not stored.
        if (rows.Integer(1, &blueprintId) && blueprintId >= 0)
            tables.BlueprintProduct[blueprintId] = product;
        if (!product) continue;
        ++counts.Blueprints;
        // Return values are ignored, so a column that does not parse leaves the item's earlier
        // value in place.
        rows.Integer(4, &product->BuildTime);
        rows.Integer(8, &product->CopyTime);
        rows.Integer(9, &product->InventionTime);
        rows.Integer(10, &product->ProductivityModifier);
        rows.Integer(12, &product->WasteFactor);
        rows.Decimal(13, &product->BaseChance);
        rows.Integer(14, &product->ProductionLimit);
    }
}

// Sets the product's invention type and race from the data interface's name. "Ship" is tested
// before "Tuner", so a name containing both gives ivShip; any name without a race word gives
// raNone.
void SetInventionFromInterface(CatalogueItem& product, const QString& interfaceName) {
    auto has = [&](const char* word) {
        return interfaceName.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    product.InventionType = has("Ship") ? ivShip : has("Tuner") ? ivRig : ivNormal;
    product.InventionRace = has("Occult")      ? raAmarr
                            : has("Esoteric")  ? raCaldari
                            : has("Incognito") ? raGallente
                            : has("Cryptic")   ? raMinmatar
                                               : raNone;
}

// TL2MaterialsForTypeWithActivity.sql: 5 columns.
void ReadMaterials(Vexilon& core, const QString& path, const WorkingTables& tables,
                   DumpImportCounts& counts) {
    SqlDumpReader rows(path, SqlDumpReader::Continuation::Join);
    if (!rows.Open()) return;
    // The few activity texts repeat row after row; each is parsed once.
    std::string lastActivityText = "\x01";
    ActivityCode lastActivity = acNone;
    // A repeated row would count its material twice.
    std::unordered_set<std::string> seen;
    while (rows.Next(5)) {
        std::int32_t blueprintId = 0, requiredId = 0, quantity = 0;
        double damage = 0.0;
        if (!rows.Integer(1, &blueprintId) || !rows.Integer(3, &requiredId) ||
            !rows.Integer(4, &quantity) || !rows.Decimal(5, &damage)) {
            ++counts.SkippedRows;
            continue;
        }
        // The key is all five raw columns joined by commas, so only a fully identical row counts
        // as repeated. Repeats are counted before the product lookup, so rows of unknown
        // blueprints are counted too.
        std::string key;
        for (int column = 1; column <= 5; ++column) {
            key += rows.Raw(column);
            key += ',';
        }
        if (!seen.insert(std::move(key)).second) {
            ++counts.DuplicateRows;
            continue;
        }
        CatalogueItem* product = tables.ProductOf(blueprintId);
        if (!product) continue;
        if (rows.Raw(2) != lastActivityText) {
            lastActivityText = rows.Raw(2);
            lastActivity = ParseActivity(QString::fromLatin1(rows.Raw(2)));
        }
        const ActivityCode activity = lastActivity;
        if (activity == acNone) continue;
        CatalogueItem* required = core.FindItem(requiredId);
        // Materials with a zero or negative quantity are not added.
        if (!required || quantity <= 0) continue;
        if (required->ItemType == itInterface) {
            SetInventionFromInterface(*product, required->Name);
            // The data interface is needed but not consumed.
            product->AddRequirement(requiredId, required, activity, quantity, false, 0.0);
        } else {
            product->AddRequirement(requiredId, required, activity, quantity, false, damage);
        }
        ++counts.Requirements;
    }
}

void ApplyWaste(Vexilon& core) {
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        CatalogueItem* item = core.ItemAtSlot(slot);
        if (!item) continue;
        // Ships always get component waste. Other items keep their flag, reapplied through
        // SetComponentWaste(false) when it is off. A Tech 1 item with waste then passes it to
        // every linked yield, so slot order does not change the outcome.
        if (item->InventionType == ivShip)
            item->SetComponentWaste(true);
        else if (!item->ComponentWaste)
            item->SetComponentWaste(false);
        if (item->ItemType == itT1Item && item->ComponentWaste) {
            for (const auto& y : item->Yields)
                if (y->Item) y->Item->SetComponentWaste(true);
        }
    }
}

}  // namespace

// The Ask form ends with a question. Any other mode is told that nothing was replaced; RunImport
// calls this only for Ask and Refuse.
QString LargeDropText(int kept, int had, LargeDrop largeDrop) {
    const QString head = QStringLiteral("The import keeps only ") + QString::number(kept) +
                         QStringLiteral(" of the ") + QString::number(had) +
                         QStringLiteral(" items of the present catalogue.");
    if (largeDrop == LargeDrop::Ask)
        return head + kLfCr + kLfCr + QStringLiteral("Replace the catalogue all the same?");
    return head + QStringLiteral(" Nothing was replaced; --force replaces it all the same.");
}

namespace {
// Called right after ReadItems, so SkippedRows counts only rows of the types file. An empty pairs
// table and a pairs table that matches no published row get different causes.
QString NoTech1Text(const QString& typesPath, const WorkingTables& tables,
                    const DumpImportCounts& counts) {
    QString cause;
    if (tables.T2List.empty())
        cause = DataFiles::T1T2Pairs.RelativePath() +
                QStringLiteral(" holds no pair of a Tech 2 and a Tech 1 type ID.");
    else
        cause = QStringLiteral("no published row of ") + QFileInfo(typesPath).fileName() +
                QStringLiteral(" is a Tech 1 type of ") + DataFiles::T1T2Pairs.RelativePath() +
                QStringLiteral(" (") + QString::number(counts.SkippedRows) +
                QStringLiteral(" rows do not parse).");
    return QStringLiteral("The import found no Tech 1 item: ") + cause +
           QStringLiteral(" The catalogue was left as it was.");
}

QString DoneText(const DumpImportCounts& c) {
    QString text = QStringLiteral("Done!");
    if (c.SkippedRows > 0)
        text += kLfCr + kLfCr + QStringLiteral("Skipped ") + QString::number(c.SkippedRows) +
                QStringLiteral(" rows whose values do not parse.");
    if (c.DuplicateRows > 0)
        text += kLfCr + kLfCr + QStringLiteral("Took ") + QString::number(c.DuplicateRows) +
                QStringLiteral(" repeated rows and pairs once.");
    return text;
}
}  // namespace

namespace {
// The import; the catalogue it replaced goes to `previous` when given, else it is freed.
DumpImportResult RunImport(Vexilon& core, Messages& messages, const DumpSource& source,
                           DumpImportCounts* countsOut, LargeDrop largeDrop,
                           ItemsSnapshot* previousOut) {
    // Asked before any file is checked, so even a cancelled import has shown the question.
    const MessageButton answer = messages.show(
        MessageKind::Warning, kImportQuestion,
        {MessageButton::Yes, MessageButton::No, MessageButton::Cancel}, MessageButton::Yes);
    // Cancel, or closing the box, returns with the catalogue and lists untouched.
    if (answer != MessageButton::Yes && answer != MessageButton::No)
        return DumpImportResult::Cancelled;
    const bool reload = answer == MessageButton::Yes;

    const QString pairsPath = DataFilePath(core.Root(), DataFiles::T1T2Pairs);
    const QString typesPath = source.Path(core.Root(), DataFiles::DumpTypes);
    const QString blueprintsPath = source.Path(core.Root(), DataFiles::DumpBlueprints);
    const QString materialsPath = source.Path(core.Root(), DataFiles::DumpMaterials);
    QString missing;
    // Only the first missing file is reported, in the order pairs, types, blueprints, materials.
    if (!QFileInfo::exists(pairsPath))
        missing = MissingFileMessage(DataFiles::T1T2Pairs);
    else if (!QFileInfo::exists(typesPath))
        missing = source.MissingFileMessage(DataFiles::DumpTypes);
    else if (!QFileInfo::exists(blueprintsPath))
        missing = source.MissingFileMessage(DataFiles::DumpBlueprints);
    else if (!QFileInfo::exists(materialsPath))
        missing = source.MissingFileMessage(DataFiles::DumpMaterials);
    if (!missing.isEmpty()) {
        messages.error(missing);
        return DumpImportResult::MissingFile;
    }

    // The new catalogue is built in place of the old one, which comes back unless the
    // import succeeds.
    ItemsSnapshot previous = core.TakeItems();
    // The old item count, used below for the large-drop test.
    const int had = previous.Table->Count();
    DumpImportCounts counts;
    WorkingTables tables;
    ReadPairs(pairsPath, tables, counts);
    ReadItems(core, typesPath, tables, counts);
    // With no Tech 1 item the old catalogue returns, and neither the summary nor the lists are
    // touched.
    if (counts.T1Items == 0) {
        core.RestoreItems(std::move(previous));
        messages.error(NoTech1Text(typesPath, tables, counts));
        return DumpImportResult::Refused;
    }
    counts.DroppedEntries = LinkAndDropUnknown(core);
    messages.plain(SummaryText(counts));
    ReadBlueprints(core, blueprintsPath, tables, counts);
    ReadMaterials(core, materialsPath, tables, counts);
    ApplyWaste(core);
    // For example, with had 1188, keeping 500 gives 1000 < 1188 and triggers the rule, while
    // keeping 594 gives 1188, which is not less, and proceeds. Allow replaces without asking; Ask
    // restores without any further message when the answer is No; Refuse always restores and
    // reports.
    if (const int kept = core.ItemCount(); kept * 2 < had) {
        const bool replace =
            largeDrop == LargeDrop::Allow ||
            (largeDrop == LargeDrop::Ask &&
             messages.show(MessageKind::Warning, LargeDropText(kept, had, largeDrop),
                           {MessageButton::Yes, MessageButton::No},
                           MessageButton::No) == MessageButton::Yes);
        if (!replace) {
            core.RestoreItems(std::move(previous));
            if (largeDrop == LargeDrop::Refuse) messages.error(LargeDropText(kept, had, largeDrop));
            return DumpImportResult::Refused;
        }
    }
    // Cleared only once replacement is decided, so a refused import keeps the shopping list and
    // results.
    core.ShoppingList().Clear();
    core.Results().ClearAll();
    core.LinkItems(reload);
    core.RebuildT1List();
    // Handing the old catalogue to the caller lets ImportDumpChain restore it if a later tool
    // fails.
    if (previousOut)
        *previousOut = std::move(previous);
    else
        core.DiscardItems(std::move(previous));
    if (countsOut) *countsOut = counts;
    messages.plain(DoneText(counts));
    return DumpImportResult::Done;
}

// A file's bytes before a tool of the chain writes it, to put back when the chain fails.
struct FileBefore {
    QString Path;
    bool Existed = false;
    QByteArray Bytes;

    explicit FileBefore(const QString& path) : Path(path) {
        QFile file(path);
        // Existed records whether the file could be opened for reading; when it is false, PutBack
        // removes the file.
        Existed = file.open(QIODevice::ReadOnly);
        if (Existed) Bytes = file.readAll();
    }
    void PutBack(Messages& messages) const {
        if (Existed)
            WriteFileInOneStep(Path, Bytes, messages);
        else
            QFile::remove(Path);
    }
};
}  // namespace

DumpImportResult ImportAllItems(Vexilon& core, Messages& messages, const DumpSource& source,
                                DumpImportCounts* countsOut, LargeDrop largeDrop) {
    // The catalogue this import replaces is freed.
    return RunImport(core, messages, source, countsOut, largeDrop, nullptr);
}

bool ImportDumpChain(Vexilon& core, Messages& messages, const DumpSource& source,
                     DumpChainSummary* summaryOut, LargeDrop largeDrop) {
    DumpChainSummary summary;
    const QString& root = core.Root();
    // Every input first: a chain that stops half-way would leave the files of its first
    // tools replaced.
    for (const DataFile& input :
         {DataFiles::DumpMetaTypes, DataFiles::DumpTypes, DataFiles::DumpBlueprints,
          DataFiles::DumpMaterials, DataFiles::DumpAssemblyLines, DataFiles::DumpRegions}) {
        // Stops at the first missing input, before any tool has written anything.
        if (!QFileInfo::exists(source.Path(root, input))) {
            messages.error(source.MissingFileMessage(input));
            return false;
        }
    }
    // When the decryptors XML is absent, only the decryptors tool runs, its result is returned,
    // and nothing is imported.
    if (!QFileInfo::exists(source.Path(root, DataFiles::DecryptorsXml))) {
        // The tool's own message.
        return GenerateDecryptors(root, messages, source);
    }
    // Both files are captured before any tool writes, so either can be restored to its earlier
    // content or removed.
    const FileBefore pairs(DataFilePath(root, DataFiles::T1T2Pairs));
    const FileBefore decryptors(DataFilePath(root, DataFiles::Decryptors));
    // The decryptors file has not been written yet, so only the pairs file goes back.
    if (!GenerateT1T2(root, messages, source, &summary.Pairs)) {
        pairs.PutBack(messages);
        return false;
    }
    ItemsSnapshot previous;
    if (RunImport(core, messages, source, &summary.Import, largeDrop, &previous) !=
        DumpImportResult::Done) {
        pairs.PutBack(messages);
        return false;
    }
    // If this fails, both files and the old catalogue return, undoing the whole chain so far.
    if (!GenerateDecryptors(root, messages, source, &summary.DecryptorFamilies,
                            &summary.Decryptors)) {
        pairs.PutBack(messages);
        decryptors.PutBack(messages);
        core.RestoreItems(std::move(previous));
        return false;
    }
    // From here on the old catalogue is gone. A failure in installations or regions returns false,
    // leaving the new catalogue and files in place.
    core.DiscardItems(std::move(previous));
    ReloadDecryptors(core);
    core.Locations().clear();
    if (!ImportInstallations(core, messages, source, &summary.Locations)) return false;
    core.Regions().clear();
    if (!ImportRegions(core, messages, source, &summary.Regions)) return false;
    if (summaryOut) *summaryOut = summary;
    // The catalogue is saved only when every step has succeeded, and the chain's result is that of
    // the save.
    return core.SaveCatalogue();
}
