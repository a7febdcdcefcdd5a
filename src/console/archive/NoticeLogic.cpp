/*
 * Turns the stored activity code string and notice code into the texts that are shown or printed.
 * activities() and noticeDigits() strip both strings to parallel sequences, so digit k of the
 * notice matches activity k. Each digit is looked up by number in the type list that readTypes
 * loads from Aviz.db. Apart from readTypes, these are pure functions sharing no state.
 */
#include "NoticeLogic.h"

#include "layouts/Layouts.h"
#include "tables/Table.h"

namespace NoticeLogic {

QString activities(const QString& codeString) {
    QString a = codeString;
    a.remove(Separator);
    return a;
}

int firstReasonCount(const QString& codeString) {
    const qsizetype dash = codeString.indexOf(Separator);
    // Example: "AB-C" has its dash at index 2, so two activities belong to the first reason; "ABC"
    // has no dash and gives 3.
    return int(dash < 0 ? codeString.size() : dash);
}

QString activityCaption(QChar code, const ActivityNames& names) {
    const QString name = names ? names(code) : QString();
    return name.isEmpty() ? QString(code) : name;
}

QString noticeDigits(const QString& noticeCode) {
    const QString code = noticeCode.trimmed();
    // Trimming first means a padded "NIMIC " still counts as no notice.
    return code == NoNotice ? QString() : code;
}

bool hasNotice(const QString& noticeCode) {
    return !noticeDigits(noticeCode).isEmpty();
}

const NoticeType* findType(const NoticeTypes& types, int nrCrt) {
    for (const NoticeType& t : types)
        if (t.nrCrt == nrCrt)
            return &t;
    return nullptr;
}

namespace {

// The type a character of a notice code names; nullptr for anything but a digit of a type in the dictionary.
const NoticeType* typeOf(QChar digit, const NoticeTypes& types) {
    // digitValue maps '3' to the type with nrCrt 3; a letter or symbol yields nullptr, so its text
    // comes out empty.
    return digit.isDigit() ? findType(types, digit.digitValue()) : nullptr;
}

} // namespace

QString noticeText(const QString& noticeCode, int k, const QString& codeString, const NoticeTypes& types,
                   const ActivityNames& names) {
    const QString digits = noticeDigits(noticeCode);
    if (k < 0 || k >= digits.size())
        return {};
    const NoticeType* type = typeOf(digits[k], types);
    if (!type)
        return {};
    if (!type->withActivity)
        return type->aviz;
    const QString acts = activities(codeString);
    // Example: notice "21" for code "A-B" at k = 1 gives type 1's wording, a space and the caption
    // of B when type 1 is marked DA; a k past the last activity gets the wording and a trailing
    // space.
    return type->aviz + QLatin1Char(' ') + (k < acts.size() ? activityCaption(acts[k], names) : QString());
}

QStringList noticeTexts(const QString& noticeCode, const QString& codeString, const NoticeTypes& types,
                        const ActivityNames& names) {
    QStringList texts;
    const qsizetype n = noticeDigits(noticeCode).size();
    // One entry per digit, empty where the digit names no type, so index k of the list stays
    // aligned with digit k.
    for (int k = 0; k < n; ++k)
        texts << noticeText(noticeCode, k, codeString, types, names);
    return texts;
}

bool isFirstReasonNotice(int k, const QString& codeString) {
    return k < firstReasonCount(codeString);
}

bool qualifiesForCollege(const QString& noticeCode, const QString& codeString) {
    const QString digits = noticeDigits(noticeCode);
    // Example: "33" against "A-B" qualifies; "3" fails on its length and "32" fails in the loop.
    if (digits.isEmpty() || digits.size() != activities(codeString).size() || !digits[0].isDigit())
        return false;
    for (const QChar c : digits)
        if (c != digits[0])
            return false;
    return true;
}

QString collegeConclusion(const QString& noticeCode, const QString& codeString, const NoticeTypes& types,
                          const ActivityNames& names) {
    if (!qualifiesForCollege(noticeCode, codeString))
        return {};
    const NoticeType* type = typeOf(noticeDigits(noticeCode)[0], types);
    if (!type)
        return {};
    QString text = type->aviz;
    if (type->withActivity)
        for (const QChar code : activities(codeString))
            text += QLatin1Char(' ') + activityCaption(code, names);
    return text;
}

NoticeTypes readTypes(const QString& dir) {
    NoticeTypes types;
    Table t(dir, Layouts::aviz().fileName);
    t.open();
    // Column 2 is trimmed before the comparison, so only the exact text DA marks a type that names
    // its activity.
    for (t.first(); !t.eof(); t.next())
        types << NoticeType{int(t.asInteger(0)), t.asString(1), t.asString(2).trimmed() == QLatin1String("DA")};
    return types;
}

} // namespace NoticeLogic
