/*
 * Each call opens the PilotSoferi table afresh and finds the examination row by the selection's
 * CNP and examination date. It then either reads the row into an Examination or edits one field
 * and posts it. A row that cannot be found gives nullopt or false, not an error; the notice code
 * sits in column 9 and its date in column 11.
 */
#include "NoticeArchive.h"

#include "ArchiveSelection.h"
#include "battery/PsychologistRegistry.h"
#include "layouts/Layouts.h"
#include "tables/Table.h"

namespace NoticeArchive {

namespace {

constexpr int AvizPosition = 9;
constexpr int DataAvizPosition = 11;

bool locate(Table& t, const ArchiveSelection& sel) {
    t.open();
    return t.locate(Layouts::ArchiveKey, {sel.CNPCurent, sel.DataExCurenta});
}

// A day count of 0 (or nothing) means no notice was printed yet.
QDate dateOf(const Table& t) {
    // The stored number is checked before the date is read, so an empty or zero field (any value
    // below 1) gives an invalid QDate rather than a date built from it.
    return t.asFloat(DataAvizPosition) >= 1 ? t.asDate(DataAvizPosition) : QDate();
}

} // namespace

std::optional<Examination> read(const QString& dir, const ArchiveSelection& sel) {
    Table t(dir, Layouts::pilotSoferi().fileName);
    if (!locate(t, sel))
        return std::nullopt;
    return Examination{t.asInteger(0),           t.asString(4), t.asString(5), t.asString(6),
                       t.asString(AvizPosition), dateOf(t)};
}

bool writeCode(const QString& dir, const ArchiveSelection& sel, const QString& code) {
    Table t(dir, Layouts::pilotSoferi().fileName);
    if (!locate(t, sel))
        return false;
    t.edit();
    t.setString(AvizPosition, code);
    t.post();
    return true;
}

std::optional<QDate> stampDate(const QString& dir, const ArchiveSelection& sel, const QDate& today) {
    Table t(dir, Layouts::pilotSoferi().fileName);
    if (!locate(t, sel))
        return std::nullopt;
    // An existing date wins, so reprinting never moves the notice date; today is written only the
    // first time.
    if (const QDate stored = dateOf(t); stored.isValid())
        return stored;
    t.edit();
    t.setDate(DataAvizPosition, today);
    t.post();
    return today;
}

QString psychologistName(const QString& dir, const QString& codPsiholog) {
    if (codPsiholog.isEmpty())
        return {};
    const auto p = PsychologistRegistry(dir).findByCode(codPsiholog);
    return p ? p->nume + QLatin1Char(' ') + p->prenume : QString();
}

} // namespace NoticeArchive
