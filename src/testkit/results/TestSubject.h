#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// The subject the console left in SerieSoferi.db, as the store step reads it.
struct TestSubject {
    QString name; // NumePrenume
    QString cnp;
    QString studies;     // Studii
    QString function;    // Functie
    double examDate = 0; // DataEx, day count: the key of every stored row, exactly as handed over
    qint64 registerNumber = 0;
    double birthDate = 0; // DataNasterii
    QString sex;

    // Year of the examination minus year of birth; months and days do not count.
    int age() const;

    static constexpr const char* BadCnpText = "Codul numeric personal al subiectului lipseste sau este gresit";

    enum class Read { Found, Missing, BadCnp };
    // Reads the first row of SerieSoferi.db. Missing when the table cannot be opened or read, or holds no subject;
    // BadCnp when its code is not 13 digits (nothing may be stored under it).
    static Read read(const QString& dataDir, TestSubject* subject);

    // Sets the program's done field of this subject's hand-off row to `flag`. Throws DatabaseError, also when the
    // console has handed over another subject meanwhile.
    void setDone(const QString& dataDir, int doneFieldIndex, const QString& flag) const;
};
