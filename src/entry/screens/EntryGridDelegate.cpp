/*
 * Gives the grid its editors from fields_, set through setFields before editing. Columns past the
 * list get a plain line edit with no check. setEditorData fills an editor from the cell,
 * setModelData turns the editor's text back into a typed QVariant through toValue, and displayText
 * shows QDate values in the short locale format. Date cells may hold day counts or QDate values,
 * and toDate accepts both.
 */
#include "screens/EntryGridDelegate.h"

#include "domain/Clock.h"
#include "domain/DateValue.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QWidget* EntryGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The date case is settled before anything is allocated, so a date column never gets a line
    // edit.
    if (index.column() >= 0 && index.column() < int(fields_.size()) &&
        fields_[size_t(index.column())].type == FieldType::Date) {
        auto* date = new QDateEdit(parent);
        date->setAccessibleName(fields_[size_t(index.column())].name);
        date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        date->setCalendarPopup(true);
        date->calendarWidget()->setFirstDayOfWeek(Qt::Sunday);
        return date;
    }
    auto* edit = new QLineEdit(parent);
    if (index.column() < 0 || index.column() >= int(fields_.size()))
        return edit;
    const FieldDef& f = fields_[size_t(index.column())];
    edit->setAccessibleName(f.name);
    switch (f.type) {
    case FieldType::Integer:
        // The validator is parented to the edit and goes with it. Eighteen digits always fit in a
        // qlonglong.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), edit));
        break;
    case FieldType::Float:
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,15}([.,]\\d{0,9})?")), edit));
        break;
    case FieldType::Text:
        // A width of 0 or less leaves the length unlimited.
        if (f.width > 0)
            edit->setMaxLength(f.width);
        break;
    case FieldType::Date:
        break;
    }
    return edit;
}

void EntryGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // An empty cell opens on today; Escape leaves it empty.
        const QDate d = toDate(index.data(Qt::EditRole));
        // An empty cell, or a day count of 0 or less, gives an invalid date and so opens on today.
        date->setDate(d.isValid() ? d : currentClock().today());
        return;
    }
    const QVariant value = index.data(Qt::EditRole);
    // Only non-null Float cells are reformatted; a null one shows empty through toString.
    const bool number = index.column() >= 0 && index.column() < int(fields_.size()) &&
                        fields_[size_t(index.column())].type == FieldType::Float && !value.isNull();
    if (number) {
        // Edited as the cell shows it: the programs' decimal comma, no thousands' points the box would refuse.
        QLocale locale;
        // 1234.5 becomes "1234,5" rather than "1.234,5" in a locale that groups digits with
        // points. The grouped form would fail the Float validator's single-separator pattern.
        // FloatingPointShortest writes the fewest digits that read back as the same double.
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        static_cast<QLineEdit*>(editor)->setText(
            locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        return;
    }
    static_cast<QLineEdit*>(editor)->setText(value.toString());
}

void EntryGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // The model receives a QDate, not a day count; displayText and toDate handle both.
        model->setData(index, date->date(), Qt::EditRole);
        return;
    }
    const QString text = static_cast<QLineEdit*>(editor)->text();
    // Columns at or past the end of fields_ store the raw text.
    const QVariant value =
        index.column() < int(fields_.size()) ? toValue(fields_[size_t(index.column())], text) : QVariant(text);
    model->setData(index, value, Qt::EditRole);
}

QString EntryGridDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    // Day counts from the table and dates from the editor alike show as dates; other values as Qt shows them.
    if (value.typeId() == QMetaType::QDate)
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    return QStyledItemDelegate::displayText(value, locale);
}

QDate EntryGridDelegate::toDate(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    bool ok = false;
    const double days = value.toDouble(&ok);
    // Text that is not a number, or a count of 0 or less, gives an invalid QDate.
    return ok && days > 0 ? DateValue::toDate(days) : QDate();
}
QVariant EntryGridDelegate::toValue(const FieldDef& field, const QString& text) {
    const QString t = text.trimmed();
    // Blank text also counts as empty, so clearing an editor empties the cell.
    if (t.isEmpty())
        return {};
    bool ok = false;
    switch (field.type) {
    case FieldType::Integer: {
        // The Integer validator lets "-" alone through. It fails here and yields an invalid
        // QVariant.
        const qlonglong v = t.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Float: {
        // The copy is needed because replace works in place and t is const. "2,5" becomes "2.5"
        // and parses as 2.5.
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Date:
    case FieldType::Text:
        // These columns get the text as typed, surrounding blanks included, not the trimmed t.
        return text;
    }
    return {};
}

void EntryGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // Only widens, never narrows, and the height is left as the view set it.
    if (editor->width() < editor->sizeHint().width())
        editor->resize(editor->sizeHint().width(), editor->height());
}
