#pragma once
// Small dump files in the game's export form: an INSERT line and a VALUES line per row,
// CR LF line ends.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

inline QByteArray DumpFile(const char* table, std::initializer_list<QByteArray> rows) {
    QByteArray file = QByteArray("-- ") + table + "\r\n";
    for (const QByteArray& row : rows)
        file += QByteArray("INSERT INTO dbo.") + table + " (columns)\r\nVALUES(" + row + ")\r\n";
    return file;
}

inline QByteArray Lines(std::initializer_list<QByteArray> lines) {
    QByteArray file;
    for (const QByteArray& line : lines) file += line + "\r\n";
    return file;
}

// One row of dbo_invTypes.sql (15 columns). Text arguments are written as they stand,
// so a name is passed with its quotes.
struct TypeRow {
    QByteArray id;
    QByteArray name;
    QByteArray published = "true";
    QByteArray marketGroup = "null";
    QByteArray volume = "1";
    QByteArray portionSize = "1";
    QByteArray race = "null";
    QByteArray description = "'A description.'";

    operator QByteArray() const {
        return id + ",7," + name + "," + description + ",0,0,0," + volume + ",0," + portionSize +
               "," + race + ",0," + published + "," + marketGroup + ",0";
    }
};

// One row of dbo_invBlueprintTypes.sql (14 columns).
inline QByteArray BlueprintRow(int blueprint, int product, const QByteArray& buildTime,
                               const QByteArray& copyTime, const QByteArray& inventionTime,
                               const QByteArray& productivity, const QByteArray& waste,
                               const QByteArray& chance, const QByteArray& limit) {
    return QByteArray::number(blueprint) + ",null," + QByteArray::number(product) + "," + buildTime +
           ",1,0,0," + copyTime + "," + inventionTime + "," + productivity + ",5," + waste + "," +
           chance + "," + limit;
}

// One row of TL2MaterialsForTypeWithActivity.sql (5 columns).
inline QByteArray MaterialRow(int blueprint, const QByteArray& activity, int required,
                              const QByteArray& quantity, const QByteArray& damage) {
    return QByteArray::number(blueprint) + "," + activity + "," + QByteArray::number(required) +
           "," + quantity + "," + damage;
}
