#pragma once
// Seam for one-line text input boxes.

#include <QString>
#include <optional>

class Prompt {
public:
    virtual ~Prompt() = default;
    // The text typed, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& defaultText) = 0;
};
