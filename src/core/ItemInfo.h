#pragma once
// What the item information window shows of one item, as texts: its attributes and its
// copy, invention and build requirements for a number of runs and, for building, an ME.
// Kept apart from the window so that every figure and text can be checked without one.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "catalogue/CatalogueItem.h"

class RuleSet;
class UserSettings;

class ItemInfo {
public:
    static constexpr std::int64_t kMaxRuns = 32767;

    // Runs are kept within 1..kMaxRuns. With rules, the build list is theirs (the window's
    // case); without, it is worked out from the settings as the 2011 rules do.
    ItemInfo(const CatalogueItem& item, const UserSettings& settings, int me, std::int64_t runs,
             const RuleSet* rules = nullptr);

    const CatalogueItem& Item() const { return item_; }
    std::int64_t Runs() const { return runs_; }
    int ME() const { return me_; }
    void SetRuns(std::int64_t runs);
    void SetME(int me) { me_ = me; }

    // The captions and values of the attribute rows, in display order.
    static QStringList AttributeCaptions();
    QStringList AttributeTexts() const;

    // The material multiplier of an activity: the installation's, and for manufacturing
    // also the production-efficiency factor of the skills.
    double MaterialMultiplier(ActivityCode activity) const;
    // The requirement list of an activity for the current runs (and ME when building).
    ItemRequirementList Requirements(ActivityCode activity) const;
    // What the whole list costs at the catalogue's prices.
    double Total(ActivityCode activity) const;
    // "Copy requirements (1,234.00 ISK)", "Invention requirements (... ISK)" or
    // "Build requirements (... ISK at ME 2) (click to change ME)"; the plain caption
    // when the list is empty.
    QString Caption(ActivityCode activity, bool nonEmpty) const;
    // One text per entry of the list; quantities grouped on the build list only.
    QStringList LineTexts(ActivityCode activity) const;
    // "3,000x Item": the units the build produces.
    QString ProducedText() const;

    static QString RequirementLineText(const ItemRequirement& requirement, bool grouped);

private:
    const CatalogueItem& item_;
    const UserSettings& settings_;
    const RuleSet* rules_;  // not owned; none = the settings' 2011 figures
    int me_;
    std::int64_t runs_;
};

// Number format with thousands separators and only the decimals the value needs (at most
// 10 significant digits), followed by " m³".
QString VolumeText(double volume);
// "n/a" for 0, else 3 significant digits shown with 2 decimals.
QString BaseChanceText(double chance);
// The limit as an integer, "n/a" when it is 0 or less.
QString ProductionLimitText(std::int32_t limit);
// An integer with the locale's thousands separators.
QString GroupedInteger(std::int64_t value);
// True for an optionally signed run of digits (blanks around it allowed); values beyond
// the 64-bit range saturate.
bool ReadWholeNumber(const QString& text, std::int64_t* value);
