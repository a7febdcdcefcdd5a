#pragma once

#include "battery/ExaminationWriter.h"

#include <QDate>
#include <QString>

// The console's side of a real-process run of a test program: the subject handed over as the battery does it, and
// the archive written as "TERMINARE TESTARE" writes it.
namespace ConsoleHandOff {

inline ExamenCurent subject(qint64 registerNumber) {
    ExamenCurent exam;
    exam.NumePrenume = "IONESCU MARIA";
    exam.CNP = "2820304123456";
    exam.NrRegistru = registerNumber;
    exam.Studii = "superioare";
    exam.Functie = "SOFER";
    exam.IndexMotiv1 = 1;
    exam.ModTestare = 1;
    return exam;
}

inline bool handOff(const QString& dir, ExamenCurent& exam, const QDate& day) {
    return ExaminationWriter::handOff(dir, exam, day) == ExaminationWriter::HandOffResult::Written;
}

inline bool writeArchive(const QString& dir, const ExamenCurent& exam) {
    ReasonSelection reasons;
    reasons.reasons = QStringList{"ANGAJARE"};
    reasons.activityCodes[0] = QStringList{"1"};
    return ExaminationWriter::writeArchive(dir, exam, reasons) == ExaminationWriter::WriteResult::Written;
}

} // namespace ConsoleHandOff
