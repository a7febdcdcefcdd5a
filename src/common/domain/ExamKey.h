#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

// An examination: the subject's code and the examination date. Every per-examination row is found by it.
struct ExamKey {
    QString cnp;
    QDate date;

    QVariantList values() const { return {cnp, date}; }
    bool operator==(const ExamKey&) const = default;
};
