#include "ui/ShoppingCommands.h"

#include <optional>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "core/ShoppingListStore.h"
#include "core/ShoppingView.h"
#include "core/Vexilon.h"
#include "platform/Prompt.h"

namespace {
const QString kCaption = QStringLiteral("Vexilon - Enter amount for shopping list");

// Asks until a whole number of at least 1 is typed (nothing on cancel); `again` gives
// the text the box shows after a refused answer. A job of 0 or fewer adds nothing
// and a negative one would take materials out of other jobs.
std::optional<int> AskAmount(const Platform& platform, const QString& prompt, const QString& first,
                             bool keepTyped) {
    QString text = first;
    for (;;) {
        const std::optional<QString> answer = platform.prompt->input(kCaption, prompt, text);
        if (!answer) return std::nullopt;
        bool ok = false;
        const int amount = answer->trimmed().toInt(&ok);
        if (ok && amount >= 1) return amount;
        if (keepTyped) text = *answer;
    }
}
}  // namespace

void AddT2ItemToList(Vexilon& core, const Platform& platform,
                     const InventionCalculation* invention) {
    if (!invention || !invention->T2Item) return;
    CatalogueItem& t2 = *invention->T2Item;
    const std::optional<int> runs = AskAmount(platform,
                                              QStringLiteral("How many times should a ") + t2.Name +
                                                  QStringLiteral(" be added to the shopping list?"),
                                              QString::number(invention->OutputRuns()), false);
    if (!runs) return;
    core.ShoppingList().AddJob(BuildJob(t2, *runs, invention->OutputME(), core.Settings()));
}

void AddInventionToList(Vexilon& core, const Platform& platform,
                        const InventionCalculation* invention) {
    if (!invention || !invention->T1Item) return;
    CatalogueItem& t1 = *invention->T1Item;
    const std::optional<int> jobs =
        AskAmount(platform,
                  QStringLiteral("How many times do you want to invent with a ") + t1.Name +
                      QStringLiteral("?"),
                  QStringLiteral("1"), true);
    if (!jobs) return;
    core.ShoppingList().AddJob(InventionJob(t1, *jobs, invention->Decryptor));
}
