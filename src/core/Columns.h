#pragma once
// The columns of the main item list: the eleven column codes with their captions, widths
// and sort kind, and the rules of the column chooser that turn its tick list into the
// column slots of the settings (GeneralSettings::MainColumns, MainSortColumn).

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

constexpr int kColumnCodeCount = 11;

// One column of the main list. Codes run from 1 to 11; 0 marks an empty slot.
struct ColumnCode {
    std::uint8_t Code;
    const char* Caption;
    int Width;     // pixels
    bool Numeric;  // sorted as a number (after removing the separators), else as text
};

// The code's row of the table, or nullptr for a code outside 1..11.
const ColumnCode* FindColumnCode(int code);
// Caption of a code; empty for a code outside 1..11.
QString ColumnCaption(int code);
// Width in pixels of a code; 0 for a code outside 1..11.
int ColumnWidth(int code);
// Whether the code's cells sort as numbers (ID, Invention Profit, Build Cost, Build Profit).
bool IsNumericColumn(int code);
// The code whose caption equals the text; 0 when no caption matches.
int ColumnCodeOfCaption(const QString& caption);

using ColumnSlots = std::array<std::uint8_t, kColumnCodeCount>;

// One entry of the column chooser's tick list.
struct ColumnEntry {
    std::uint8_t Code;
    bool Ticked;
    bool operator==(const ColumnEntry&) const = default;
};

// The chooser's list for the stored slots: the shown columns first, ticked, in slot
// order, then the others unticked in code order. Always eleven entries: empty slots,
// unknown codes and a code repeated in the slots (a damaged settings file) add nothing.
std::vector<ColumnEntry> ColumnEntriesFromSlots(const ColumnSlots& columns);
// "Reset columns": every code in code order, only "Name" and "Invention Profit" ticked.
std::vector<ColumnEntry> DefaultColumnEntries();
// Stores the chooser's list: position p takes the code of a ticked entry, else 0, and an
// unticked entry that is the sort column clears sortColumn; then the slots are compacted.
void StoreColumnEntries(const std::vector<ColumnEntry>& entries, ColumnSlots& columns,
                        std::uint8_t& sortColumn);
// Moves the non-zero slots to the front, keeping their order; the rest become 0.
void CompactColumnSlots(ColumnSlots& columns);
