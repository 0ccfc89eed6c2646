/*
 * Turns one catalogue item into the texts of the item information window. It gives the attribute
 * captions and values, and, for copying, invention and building, the requirement lines, their
 * total cost and a caption. Runs are clamped once, in SetRuns, and every list and total uses them.
 * When a RuleSet is given, the build list and build cost come from it; without one, and for
 * copying and invention always, the item's own figures are used with the activity's material
 * multiplier. The free functions format volumes, chances, limits and integers, and read whole
 * numbers from text.
 */
#include "core/ItemInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/RuleSet.h"
#include "settings/UserSettings.h"

namespace {

// Turns the group separator back on even when LocaleFormat omits it, so 1234567 reads "1,234,567"
// in an English locale.
QLocale GroupingLocale() {
    QLocale locale = LocaleFormat;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

QString PlainCaption(ActivityCode activity) {
    switch (activity) {
        case acCopying:
            return QStringLiteral("Copy requirements");
        case acInvention:
            return QStringLiteral("Invention requirements");
        default:
            return QStringLiteral("Build requirements");
    }
}

}  // namespace

ItemInfo::ItemInfo(const CatalogueItem& item, const UserSettings& settings, int me,
                   std::int64_t runs, const RuleSet* rules)
    : item_(item), settings_(settings), rules_(rules), me_(me), runs_(1) {
    SetRuns(runs);
}

void ItemInfo::SetRuns(std::int64_t runs) {
    // For example, 0 becomes 1 and 40000 becomes 32767.
    runs_ = std::clamp<std::int64_t>(runs, 1, kMaxRuns);
}

QStringList ItemInfo::AttributeCaptions() {
    return {QStringLiteral("Name:"),           QStringLiteral("Item type:"),
            QStringLiteral("Volume:"),         QStringLiteral("Race:"),
            QStringLiteral("Build time:"),     QStringLiteral("Invention time:"),
            QStringLiteral("Invention type:"), QStringLiteral("Invention race:"),
            QStringLiteral("Copy time:"),      QStringLiteral("Production limit:"),
            QStringLiteral("Base chance:"),    QStringLiteral("Portion size:")};
}

QStringList ItemInfo::AttributeTexts() const {
    return {item_.Name,
            ItemTypeName(item_.ItemType),
            VolumeText(item_.Volume),
            RaceName(item_.Race),
            SecondsToText(item_.BuildTime),
            SecondsToText(item_.InventionTime),
            InventionTypeName(item_.InventionType),
            RaceName(item_.InventionRace),
            SecondsToText(item_.CopyTime),
            ProductionLimitText(item_.ProductionLimit),
            BaseChanceText(item_.BaseChance),
            QString::number(item_.PortionSize)};
}

double ItemInfo::MaterialMultiplier(ActivityCode activity) const {
    // Both the installation and the skills are dereferenced without a check, so the settings must
    // have them set.
    const InstallationCosts& installation = *settings_.Installation;
    switch (activity) {
        case acCopying:
            return installation.CopyMaterialModifier;
        case acInvention:
            return installation.InventionMaterialModifier;
        default:
            return settings_.Skills->SkillWasteFactor() * installation.ManufactureMaterialModifier;
    }
}

ItemRequirementList ItemInfo::Requirements(ActivityCode activity) const {
    // With rules, building ignores the settings' multiplier, because the rules work out the
    // materials themselves.
    if (activity == acManufacturing && rules_) return rules_->BuildMaterials(item_, runs_, me_);
    // Copying and inventing take no waste, whatever the ME.
    const int me = activity == acManufacturing ? me_ : 0;
    return item_.BuildRequirementList(runs_, me, MaterialMultiplier(activity), activity);
}

double ItemInfo::Total(ActivityCode activity) const {
    const double multiplier = MaterialMultiplier(activity);
    switch (activity) {
        case acCopying:
            return item_.CopyCost(runs_, multiplier);
        case acInvention:
            return item_.InventionCost(runs_, multiplier);
        default:
            // The build cost uses me_, while copy and invention costs depend only on runs and the
            // multiplier.
            return rules_ ? rules_->BuildCost(item_, runs_, me_)
                          : item_.BuildCost(runs_, me_, multiplier);
    }
}

QString ItemInfo::Caption(ActivityCode activity, bool nonEmpty) const {
    const QString plain = PlainCaption(activity);
    // The total is worked out only for a non-empty list, so an empty list costs no calculation.
    if (!nonEmpty) return plain;
    QString caption =
        plain + QStringLiteral(" (") + MoneyText(Total(activity)) + QStringLiteral(" ISK");
    if (activity == acManufacturing)
        caption += QStringLiteral(" at ME ") + QString::number(me_) +
                   QStringLiteral(") (click to change ME)");
    else
        caption += QLatin1Char(')');
    return caption;
}

QStringList ItemInfo::LineTexts(ActivityCode activity) const {
    QStringList lines;
    for (const ItemRequirement& r : Requirements(activity))
        lines << RequirementLineText(r, activity == acManufacturing);
    return lines;
}

QString ItemInfo::ProducedText() const {
    // The multiplication is done in 64 bits: a portion of 100 at 30 runs gives "3,000x " and the
    // name.
    return GroupedInteger(static_cast<std::int64_t>(item_.PortionSize) * runs_) +
           QStringLiteral("x ") + item_.Name;
}

QString ItemInfo::RequirementLineText(const ItemRequirement& requirement, bool grouped) {
    QString text =
        grouped ? GroupedInteger(requirement.Quantity) : QString::number(requirement.Quantity);
    text += QStringLiteral("x ");
    // A requirement with no item shows only its quantity and "x ".
    if (requirement.Item) text += requirement.Item->Name;
    if (requirement.Consumed == 0.0) text += QStringLiteral(" (Not consumed)");
    return text;
}

QString VolumeText(double volume) {
    const QString unit = QStringLiteral(" m\u00B3");
    // Infinity and NaN skip the rounding and show in the locale's own form.
    if (!std::isfinite(volume)) return LocaleFormat.toString(volume) + unit;
    // At most 10 significant digits, then only as many decimals as that value needs.
    const double value = QString::number(volume, 'g', 10).toDouble();
    constexpr int kMaxDecimals = 40;
    int decimals = 0;
    // Adds one decimal at a time until the printed value reads back equal. For 0.1, 'f' with 0
    // decimals reads back 0, and with 1 decimal reads back 0.1, so it shows "0.1 m³"; 2500 stops
    // at 0 decimals and shows "2,500 m³".
    while (decimals < kMaxDecimals && QString::number(value, 'f', decimals).toDouble() != value)
        ++decimals;
    return GroupingLocale().toString(value, 'f', decimals) + unit;
}

QString BaseChanceText(double chance) {
    if (chance == 0.0) return QStringLiteral("n/a");
    // Very large values and non-finite ones are shown unrounded, in the locale's default form.
    if (!std::isfinite(chance) || std::fabs(chance) >= 1e15) return LocaleFormat.toString(chance);
    // Round to 3 significant digits, then to 2 decimals, both in decimal so that 0.345
    // reads 0.35 as it is written rather than as the nearest double lies.
    const int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(chance)))) + 1;
    const int significantDecimals = 3 - integerDigits;
    double shown;
    // With three or more significant decimals the value is first cut to three significant digits,
    // then to two decimals. For example, 0.00456 has integerDigits -2, keeps 456, and rounds
    // 456/1000 to 0, giving "0.00".
    if (significantDecimals > 2) {
        const double digits = std::round(chance * std::pow(10.0, significantDecimals));
        const double divisor = std::pow(10.0, significantDecimals - 2);
        shown = std::round(digits / divisor) / 100.0;
    } else {
        // For example, 12.345 has integerDigits 2 and one significant decimal, so it rounds to
        // 12.3 and shows "12.30".
        const double scale = std::pow(10.0, significantDecimals);
        shown = std::round(chance * scale) / scale;
    }
    return LocaleFormat.toString(shown, 'f', 2);
}

QString ProductionLimitText(std::int32_t limit) {
    return limit <= 0 ? QStringLiteral("n/a") : QString::number(limit);
}

QString GroupedInteger(std::int64_t value) {
    return GroupingLocale().toString(static_cast<qlonglong>(value));
}

bool ReadWholeNumber(const QString& text, std::int64_t* value) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // A lone sign, or a blank text, is rejected; on rejection *value is left as it was.
    if (i == t.size()) return false;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t result = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Any character other than a digit, including an inner blank or a separator, rejects the
        // whole text.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        const int digit = c.unicode() - '0';
        // Once another digit would pass the 64-bit maximum, the result sticks at the maximum; "-"
        // then gives its negation, so the lowest value read is -9223372036854775807.
        result = result > (kMax - digit) / 10 ? kMax : result * 10 + digit;
    }
    *value = negative ? -result : result;
    return true;
}
