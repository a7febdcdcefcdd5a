#pragma once

#include <QString>
#include <optional>

// The accredited psychologists of CodPsiholog.db. Passwords are kept as salted hashes; a row still holding its
// password in clear identifies once and is then given its hash. Every operation throws DatabaseError.
class PsychologistRegistry {
public:
    struct Psychologist {
        qint64 nrCrt = 0;
        QString nume;
        QString prenume;
        QString codPsiholog;
    };

    explicit PsychologistRegistry(const QString& dir) : dir_(dir) {}

    int count() const;
    std::optional<Psychologist> findByNrCrt(qint64 nrCrt) const;
    std::optional<Psychologist> findByCode(const QString& codPsiholog) const;
    // Exact and case-sensitive. A clear-text password that matches is replaced by its hash.
    bool checkPassword(qint64 nrCrt, const QString& typed) const;
    // The same for the psychologist of an examination, known by code; an unknown or empty code matches nothing.
    bool checkPasswordByCode(const QString& codPsiholog, const QString& typed) const;
    // Appends a psychologist with the next free order number (the largest one plus 1) and returns that number.
    qint64 add(const QString& codPsiholog, const QString& nume, const QString& prenume, const QString& password) const;

private:
    QString dir_;
};
