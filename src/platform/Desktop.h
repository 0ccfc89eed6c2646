#pragma once
// Seam for opening a help page or a web address with the system's program.

#include <QString>
#include <QUrl>

class Desktop {
public:
    virtual ~Desktop() = default;
    // Returns the system's error text, or an empty text on success.
    virtual QString open(const QUrl& url) = 0;
};

// The commands' desktop, without a window system of their own: xdg-open.
class ProcessDesktop : public Desktop {
public:
    QString open(const QUrl& url) override;
};
