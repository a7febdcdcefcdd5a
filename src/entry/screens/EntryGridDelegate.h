#pragma once

#include "tables/FieldDef.h"

#include <QStyledItemDelegate>

// Editors of the manual-entry grid fitted to each column of the entry table: whole numbers, real numbers with
// either decimal separator, text no longer than the column holds, or a date picked on a calendar or typed in the
// system's short date format. An emptied editor leaves the cell empty; a date editor opens on today.
class EntryGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit EntryGridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    void setFields(FieldList fields) { fields_ = std::move(fields); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    // An editor never narrower than it needs: a date editor in a narrow column would hide part of the date.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The typed text as the column's value; an invalid QVariant when empty or not of the column's type.
    static QVariant toValue(const FieldDef& field, const QString& text);
    // A date column's cell as a date: the table gives day counts, the editor dates. Invalid when empty.
    static QDate toDate(const QVariant& value);

private:
    FieldList fields_;
};
