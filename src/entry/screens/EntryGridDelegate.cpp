#include "screens/EntryGridDelegate.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QWidget* EntryGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    if (index.column() < 0 || index.column() >= int(fields_.size()))
        return edit;
    const FieldDef& f = fields_[size_t(index.column())];
    edit->setAccessibleName(f.name);
    switch (f.type) {
    case FieldType::Integer:
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), edit));
        break;
    case FieldType::Float:
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,15}([.,]\\d{0,9})?")), edit));
        break;
    case FieldType::Text:
        if (f.width > 0)
            edit->setMaxLength(f.width);
        break;
    case FieldType::Date:
        break;
    }
    return edit;
}

void EntryGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void EntryGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const QString text = static_cast<QLineEdit*>(editor)->text();
    const QVariant value =
        index.column() < int(fields_.size()) ? toValue(fields_[size_t(index.column())], text) : QVariant(text);
    model->setData(index, value, Qt::EditRole);
}

QVariant EntryGridDelegate::toValue(const FieldDef& field, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    switch (field.type) {
    case FieldType::Integer: {
        const qlonglong v = t.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Float: {
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Date:
    case FieldType::Text:
        return text;
    }
    return {};
}
