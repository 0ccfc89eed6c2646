/*
 * Describes the list columns by code, each with a caption, a width and a numeric flag. It also
 * converts between the fixed slots of chosen column codes and an ordered list of ticked and
 * unticked entries. Code N sits at index N - 1 of the table, so lookups are direct, and 0 marks an
 * empty slot. ColumnEntriesFromSlots builds the list for editing, and StoreColumnEntries writes it
 * back into the slots and compacts them.
 */
#include "core/Columns.h"

namespace {
// Codes must stay consecutive from 1, since FindColumnCode indexes the table by code - 1.
constexpr std::array<ColumnCode, kColumnCodeCount> kColumnCodes = {{
    {1, "ID", 45, true},
    {2, "Name", 195, false},
    {3, "Invention Type", 60, false},
    {4, "Datacore 1", 155, false},
    {5, "Datacore 2", 155, false},
    {6, "T2 Item 1", 195, false},
    {7, "T2 Item 2", 195, false},
    {8, "Invention Profit", 100, true},
    {9, "Build Cost", 100, true},
    {10, "Race", 120, false},
    {11, "Build Profit", 100, true},
}};

constexpr std::uint8_t kNameColumn = 2;
constexpr std::uint8_t kInventionProfitColumn = 8;
}  // namespace

const ColumnCode* FindColumnCode(int code) {
    if (code < 1 || code > kColumnCodeCount) return nullptr;
    return &kColumnCodes[code - 1];
}

QString ColumnCaption(int code) {
    const ColumnCode* c = FindColumnCode(code);
    return c ? QString::fromLatin1(c->Caption) : QString();
}

int ColumnWidth(int code) {
    const ColumnCode* c = FindColumnCode(code);
    return c ? c->Width : 0;
}

bool IsNumericColumn(int code) {
    const ColumnCode* c = FindColumnCode(code);
    return c && c->Numeric;
}

int ColumnCodeOfCaption(const QString& caption) {
    for (const ColumnCode& c : kColumnCodes)
        if (caption == QLatin1String(c.Caption)) return c.Code;
    return 0;
}

// Ticked entries come first in slot order, skipping zero, unknown and repeated codes; the
// remaining codes follow unticked in code order, so each code appears exactly once. Slots {8, 2,
// 8, 0} give 8 and 2 ticked, then 1, 3..7 and 9..11 unticked.
std::vector<ColumnEntry> ColumnEntriesFromSlots(const ColumnSlots& columns) {
    std::array<bool, kColumnCodeCount + 1> present{};
    std::vector<ColumnEntry> entries;
    entries.reserve(kColumnCodeCount);
    for (std::uint8_t code : columns) {
        if (!FindColumnCode(code) || present[code]) continue;
        present[code] = true;
        entries.push_back({code, true});
    }
    for (int code = 1; code <= kColumnCodeCount; ++code)
        if (!present[code]) entries.push_back({static_cast<std::uint8_t>(code), false});
    return entries;
}

std::vector<ColumnEntry> DefaultColumnEntries() {
    std::vector<ColumnEntry> entries;
    entries.reserve(kColumnCodeCount);
    for (int code = 1; code <= kColumnCodeCount; ++code)
        entries.push_back({static_cast<std::uint8_t>(code),
                           code == kNameColumn || code == kInventionProfitColumn});
    return entries;
}

void StoreColumnEntries(const std::vector<ColumnEntry>& entries, ColumnSlots& columns,
                        std::uint8_t& sortColumn) {
    // Entry p goes to slot p. An unticked or missing entry empties its slot, and if that entry's
    // code is the sort column, sorting is reset to 0. Entries beyond the slot count are not
    // stored.
    for (std::size_t p = 0; p < columns.size(); ++p) {
        if (p < entries.size() && entries[p].Ticked) {
            columns[p] = entries[p].Code;
        } else {
            columns[p] = 0;
            if (p < entries.size() && entries[p].Code == sortColumn) sortColumn = 0;
        }
    }
    CompactColumnSlots(columns);
}

// Moves the nonzero codes forward, keeping their order, and zeroes the rest: {0, 2, 0, 8} becomes
// {2, 8, 0, 0}.
void CompactColumnSlots(ColumnSlots& columns) {
    std::size_t next = 0;
    for (std::uint8_t code : columns)
        if (code != 0) columns[next++] = code;
    for (; next < columns.size(); ++next) columns[next] = 0;
}
