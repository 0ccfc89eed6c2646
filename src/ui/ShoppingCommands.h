#pragma once
// The main window's two shopping list commands: "Add T2 item to list" and "Add invention
// to list" ask how many and hand the new job to the shopping list.

#include "platform/Platform.h"

class InventionCalculation;
class Vexilon;

// Builds of the calculation's Tech 2 item at the invented copy's ME. Nothing without a
// calculation or a Tech 2 item, or when the box is cancelled.
void AddT2ItemToList(Vexilon& core, const Platform& platform,
                     const InventionCalculation* invention);
// Invention jobs of the calculation's Tech 1 item with its decryptor.
void AddInventionToList(Vexilon& core, const Platform& platform,
                        const InventionCalculation* invention);
