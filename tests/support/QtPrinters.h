#pragma once
// Lets GoogleTest print Qt strings in failure messages and `<<` them into assertions.
// Included into every test source by the build.

#include <QByteArray>
#include <QString>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
