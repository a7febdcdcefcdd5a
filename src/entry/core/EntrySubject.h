#pragma once

#include <QString>

#include <optional>

// The subject the archive screen left in SerieTesteCH.db for the paper-pencil entry.
struct EntrySubject {
    QString name;         // NumePrenume
    double birthDate = 0; // DataNasterii, day count
    QString sex;
    double examDate = 0; // DataEx, day count: the second half of every key written
    QString cnp;

    // The first row of SerieTesteCH.db; nothing when the table cannot be opened or read, holds no row, or the row
    // has no CNP (rows stored under an empty code would belong to nobody).
    static std::optional<EntrySubject> read(const QString& dataDir);
};
