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

    // Reads the first row of SerieSoferi.db and sets the program's done field to "D". Nothing when the table
    // cannot be opened, read or written, or holds no subject.
    static std::optional<TestSubject> readAndMarkDone(const QString& dataDir, int doneFieldIndex);
};
