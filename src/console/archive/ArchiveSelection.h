#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One examination row of the chosen person, as the archive screen lists it.
struct ExaminationRow {
    QDate date;
    qint64 nrRegistru = 0;
    QString beneficiar;
    QString motiv;         // Motivul1 + ";" + Motivul2
    QString tipActivitate; // the activity text
    QString localitNastere;
    QString domiciliu;
    QString functia;
    QString nivelStudii;
    QString activityCodes; // TipActivitate as stored
    QString codLaborator;
    QString codPsiholog;
};

// The person and examination chosen on the archive screen: what the notices, hand-offs, listings, deletion and
// report read.
struct ArchiveSelection {
    QString NumeCurent;
    QString CNPCurent;
    QStringList ListaCNP;
    QList<ExaminationRow> Examinari;
    QDate DataExCurenta;
    QDate DataNasterii; // invalid when the code holds no real date
    qint64 NrRegistru = 0;
    QString Beneficiar;
    QString CodLaboratorCurent;
    QString AntetLaborator;
    QString CodPsihologCurent;
    QStringList DenumiriActivitati; // [0..29] for positions 1..30
    int LungimeActivitati = 0;
    QStringList DenumiriTeste; // [0..14] for Man1..Man15
    bool DenumiriIncarcate = false;
    QList<int> TesteEfectuate; // TestEfSoferi.db positions 29..43 flagged "D", ascending

    static constexpr int FirstManualPosition = 29;
    static constexpr int StresPosition = 19;

    bool hasPerson() const { return !CNPCurent.isEmpty(); }
    bool hasExamination() const { return DataExCurenta.isValid(); }
    // The name of the manually entered test at a TestEfSoferi.db position (29 to 43).
    QString manualTestName(int position) const;

    // 5 March 2004 -> "5/3/2004".
    static QString dateText(const QDate& date);
    // The activity names of a code string, joined with nothing between; "-" stays, unknown codes add nothing.
    static QString activityText(const QString& codes, const QStringList& codeKeys, const QStringList& names);
    // A field name of 1 to 9 characters padded to 10.
    static QString widenedFieldName(const QString& name);
    // The 21 coefficient tables and the 21 class tables, in category order.
    static QStringList coefficientTables();
    static QStringList classTables();
};
