#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// One person of the list of tested persons, as the printed list and the workbook show it.
struct ReportListRow {
    QString cnp;
    QString name;
    QString activity;     // the activity codes as stored
    QString psychologist; // the psychologist's code
    QString notice;       // the notice code as stored
    QDate date;           // invalid when the row has none
};

// The rows of the last report (the unprotected copy), in the lists' order: examination date, psychologist, name.
class ReportList {
public:
    // Throws DatabaseError when the copy is missing or cannot be read.
    static QList<ReportListRow> read(const QString& dir);
    // The same for a screen: when the copy is missing, unreadable or empty the user is told so and nothing is
    // returned.
    static std::optional<QList<ReportListRow>> load(const QString& dir);

    static inline const QString NoRowsText = QStringLiteral("Nu aveti inregistrari  in perioada mentionata.");
    static inline const QString CannotOpenText = QStringLiteral("Nu pot deschide tabelul RaportDecriptat.db");
};
