#pragma once
// Stand-in for the shopping list store until it has its entries and file.

class TShoppingList {
public:
    TShoppingList() = default;
    // Frees every entry of the three lists.
    void Clear() {}
};
