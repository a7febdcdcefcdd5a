/*
 * Reads and writes the psychologists table. Each method opens its own Table on the file in dir_,
 * so no connection or row position is kept between calls. Lookups position the table with locate()
 * and build a Psychologist from the found row. Password checks go through PasswordHash and may
 * rewrite the row they check.
 */
#include "PsychologistRegistry.h"

#include "domain/PasswordHash.h"
#include "layouts/Layouts.h"
#include "tables/Query.h"
#include "tables/Table.h"

namespace {

const QString FileName = QStringLiteral("CodPsiholog.db");

// Copies the current row, so the table must already be positioned on the wanted record.
PsychologistRegistry::Psychologist read(const Table& t) {
    return {t.asInteger("NrCrt"), t.asString("Nume"), t.asString("Prenume"), t.asString("Cod_Psiholog")};
}

} // namespace

int PsychologistRegistry::count() const {
    Table t(dir_, FileName);
    t.open();
    return t.recordCount();
}

std::optional<PsychologistRegistry::Psychologist> PsychologistRegistry::findByNrCrt(qint64 nrCrt) const {
    Table t(dir_, FileName);
    t.open();
    if (!t.locate(QStringLiteral("NrCrt"), {nrCrt}))
        return std::nullopt;
    return read(t);
}

std::optional<PsychologistRegistry::Psychologist> PsychologistRegistry::findByCode(const QString& code) const {
    Table t(dir_, FileName);
    t.open();
    if (!t.locate(QStringLiteral("Cod_Psiholog"), {code}))
        return std::nullopt;
    return read(t);
}

namespace {

// Checks the current row's password; a clear-text one that matches is replaced by its hash.
bool checkCurrent(Table& t, const QString& typed) {
    // A clear-text match is upgraded in place through edit, setString and post, so later checks of
    // the same row return Match.
    switch (PasswordHash::verify(t.asString("Parola"), typed)) {
    case PasswordHash::Result::NoMatch:
        return false;
    case PasswordHash::Result::Match:
        return true;
    case PasswordHash::Result::MatchClearText:
        t.edit();
        t.setString("Parola", PasswordHash::hash(typed));
        t.post();
        return true;
    }
    // Reached only for a result value outside the three cases above, which counts as no match.
    return false;
}

} // namespace

bool PsychologistRegistry::checkPassword(qint64 nrCrt, const QString& typed) const {
    Table t(dir_, FileName);
    t.open();
    return t.locate(QStringLiteral("NrCrt"), {nrCrt}) && checkCurrent(t, typed);
}

bool PsychologistRegistry::checkPasswordByCode(const QString& code, const QString& typed) const {
    // Returns before any table is opened, so an empty code never reaches locate().
    if (code.isEmpty())
        return false;
    Table t(dir_, FileName);
    t.open();
    return t.locate(QStringLiteral("Cod_Psiholog"), {code}) && checkCurrent(t, typed);
}

qint64 PsychologistRegistry::add(const QString& code, const QString& nume, const QString& prenume,
                                 const QString& password) const {
    // Hashed before the table is opened, so the clear password is never written.
    const QString hash = PasswordHash::hash(password);
    Table t(dir_, FileName);
    t.open();
    qint64 nrCrt = 0;
    t.inTransaction([&] {
        // Order numbers stay unique: after a deletion the row count would repeat one still in use.
        Query q(dir_, QStringLiteral("SELECT MAX(NrCrt) FROM CodPsiholog"));
        q.open();
        // Rows numbered 1, 2 and 3 with 2 deleted leave a count of 2, so count plus one would give
        // 3 again; MAX plus one gives 4. Reading the maximum and appending in the same transaction
        // keeps them together.
        nrCrt = q.asInteger(0) + 1;
        t.append();
        t.setInteger("NrCrt", nrCrt);
        // The reserve fields are filled with zero or empty values rather than left unset.
        t.setDateValue(t.fieldIndex("RezervaData"), 0);
        t.setInteger("RezervaNumar", 0);
        t.setString("RezervaText", QString());
        t.setString("Nume", nume);
        t.setString("Prenume", prenume);
        t.setString("Parola", hash);
        t.setString("Cod_Psiholog", code);
        t.post();
    });
    return nrCrt;
}
