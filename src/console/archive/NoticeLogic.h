#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The notice codes of an examination and the texts they stand for, without any screen: the archive's notices, the
// college notice and the activity report read them the same way.
//
// An activity code string lists the first reason's activities, then "-" and the second reason's. A notice code
// holds one digit per activity, in that order, the "-" not counted: digit k is the notice type given for activity
// k. "NIMIC" (or nothing at all) means no notice was given.
namespace NoticeLogic {

inline const QString NoNotice = QStringLiteral("NIMIC");
inline constexpr QChar Separator = QLatin1Char('-');

// One row of Aviz.db.
struct NoticeType {
    int nrCrt = 0;
    QString aviz;
    bool withActivity = false; // CuTipActivitate "DA": the activity's name follows the wording
};
using NoticeTypes = QList<NoticeType>;

// The name of an activity code as the dictionary has it; empty for a code without a name.
using ActivityNames = std::function<QString(QChar code)>;

// The activities of a code string, "-" left out.
QString activities(const QString& codeString);
// How many activities belong to the first reason: those before the "-", all of them without one.
int firstReasonCount(const QString& codeString);
// What a person reads for an activity: its name, or its code when the dictionary no longer names it.
QString activityCaption(QChar code, const ActivityNames& names);

// The digits of a stored notice code; none for "NIMIC" or an empty field.
QString noticeDigits(const QString& noticeCode);
bool hasNotice(const QString& noticeCode);

// The text of notice k (0-based) of a notice code: the wording of its type, followed by " " and the activity's
// caption for a type marked DA. Empty when the digit names no type.
QString noticeText(const QString& noticeCode, int k, const QString& codeString, const NoticeTypes& types,
                   const ActivityNames& names);
// Every notice of a code, in order.
QStringList noticeTexts(const QString& noticeCode, const QString& codeString, const NoticeTypes& types,
                        const ActivityNames& names);
// Whether notice k (0-based) was given for the first reason.
bool isFirstReasonNotice(int k, const QString& codeString);

// The college notice carries one conclusion for all activities: it needs one digit per activity, all equal.
bool qualifiesForCollege(const QString& noticeCode, const QString& codeString);
// The wording of the common type, followed for a DA type by " " + the caption of every activity.
QString collegeConclusion(const QString& noticeCode, const QString& codeString, const NoticeTypes& types,
                          const ActivityNames& names);

// The type numbered nrCrt, or nullptr.
const NoticeType* findType(const NoticeTypes& types, int nrCrt);
// Aviz.db in table order; throws DatabaseError.
NoticeTypes readTypes(const QString& dir);

} // namespace NoticeLogic
