#pragma once

#include <QDate>
#include <QString>
#include <optional>

struct ArchiveSelection;

// The archive rows a notice is printed from and the one field printing writes. Every call throws DatabaseError.
namespace NoticeArchive {

// The examination's PilotSoferi.db row, as a notice needs it.
struct Examination {
    qint64 nrRegistru = 0;
    QString motivul1;
    QString motivul2;
    QString tipActivitate;
    QString aviz;
    QDate dataAviz; // invalid while no notice was printed
};

std::optional<Examination> read(const QString& dir, const ArchiveSelection& sel);
// Writes the notice code of the chosen examination; false when its row is gone.
bool writeCode(const QString& dir, const ArchiveSelection& sel, const QString& code);
// Sets Data_Aviz unless a date is there already; returns the date the row holds afterwards.
std::optional<QDate> stampDate(const QString& dir, const ArchiveSelection& sel, const QDate& today);
// "Nume Prenume" of the psychologist with that code; empty when the code is not registered.
QString psychologistName(const QString& dir, const QString& codPsiholog);

} // namespace NoticeArchive
