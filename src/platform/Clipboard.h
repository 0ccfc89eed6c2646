/*
 * Interface through which code puts text on a clipboard.
 */
#pragma once

#include <QString>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
};
