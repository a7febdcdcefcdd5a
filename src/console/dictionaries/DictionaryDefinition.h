#pragma once

#include <QString>

// One dictionary as its dialog sees it: the table, the field the grid shows and the five statements the dialog
// runs over it. The update statements name their values ":Field" (the row as written) and ":OLD_Field" (the row
// as it was read).
struct DictionaryDefinition {
    QString table;     // also the file's base name: table + ".db"
    QString nameField; // the field of the grid and of the edit box
    QString column;    // the grid's column title
    QString keyField = QStringLiteral("NrCrt");
    QString listSql;
    QString searchSql; // with the parameter :fragm
    QString insertSql;
    QString modifySql;
    QString deleteSql;

    QString fileName() const { return table + QStringLiteral(".db"); }

    // A dictionary of an order number and a name, listed by name.
    static DictionaryDefinition numbered(const QString& table, const QString& nameField, const QString& column) {
        DictionaryDefinition d;
        d.table = table;
        d.nameField = nameField;
        d.column = column;
        d.listSql = QStringLiteral("SELECT * FROM %1\n  ORDER BY %2").arg(table, nameField);
        d.searchSql = QStringLiteral("SELECT * FROM %1\n WHERE %2 LIKE :fragm\n  ORDER BY %2").arg(table, nameField);
        d.insertSql = QStringLiteral("insert into %1\n  (NrCrt, %2)\nvalues\n  (:NrCrt, :%2)").arg(table, nameField);
        d.modifySql = QStringLiteral("update %1\nset\n  NrCrt = :NrCrt,\n  %2 = :%2\nwhere\n  NrCrt = :OLD_NrCrt")
                          .arg(table, nameField);
        d.deleteSql = QStringLiteral("delete from %1\nwhere\n  NrCrt = :OLD_NrCrt").arg(table);
        return d;
    }
};
