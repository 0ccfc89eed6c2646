#include "ui/SettingsPage.h"

#include <QLineEdit>
#include <limits>

#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "settings/SettingsNumbers.h"
#include "ui/InvalidMark.h"
#include "ui/PriceBox.h"

SettingsPage::SettingsPage(Vexilon& core, const Platform& platform, QWidget* parent)
    : QWidget(parent), core_(core), platform_(platform) {}

UserSettings& SettingsPage::Settings() const {
    return core_.Settings();
}

std::optional<double> SettingsPage::CheckNumber(QLineEdit* edit, double min, double max) {
    edit->setText(PointAsDecimalSep(edit->text()));
    std::optional<double> value = ReadSettingsNumber(edit->text());
    if (value && (*value < min || *value > max)) value.reset();
    MarkInvalid(edit, !value);
    return value;
}

// A price reads as the main window's price boxes read it: grouped digits, 1.5M, and the
// point that stands for the decimal comma only where it cannot start a group.
std::optional<double> SettingsPage::CheckPrice(QLineEdit* edit) {
    const std::optional<double> value = ReadPriceEdit(edit);
    MarkInvalid(edit, !value);
    return value;
}

std::optional<double> SettingsPage::CheckNumber(QLineEdit* edit) {
    return CheckNumber(edit, -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity());
}
