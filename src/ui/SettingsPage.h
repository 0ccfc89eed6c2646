#pragma once
// A page of the settings dialog. Each fills its controls from the settings store, checks
// them when OK is pressed and stores them once every page passed.

#include <QWidget>
#include <optional>

#include "platform/Platform.h"

class QLineEdit;
class UserSettings;
class Vexilon;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(Vexilon& core, const Platform& platform, QWidget* parent);
    virtual void Fill() = 0;
    // Paints failing fields red; false when one failed.
    virtual bool Check() = 0;
    virtual void Store() = 0;

protected:
    UserSettings& Settings() const;
    // The field's number after a point became the decimal separator (written back into
    // the field); the field is painted red when it is none or outside [min, max].
    static std::optional<double> CheckNumber(QLineEdit* edit, double min, double max);
    static std::optional<double> CheckNumber(QLineEdit* edit);
    static std::optional<double> CheckPrice(QLineEdit* edit);

    Vexilon& core_;
    Platform platform_;
};
