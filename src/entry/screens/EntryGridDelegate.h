#pragma once

#include "tables/FieldDef.h"

#include <QStyledItemDelegate>

// Editors of the manual-entry grid fitted to each column of the entry table: whole numbers, real numbers with
// either decimal separator, or text no longer than the column holds. An emptied editor leaves the cell empty.
class EntryGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit EntryGridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    void setFields(FieldList fields) { fields_ = std::move(fields); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The typed text as the column's value; an invalid QVariant when empty or not of the column's type.
    static QVariant toValue(const FieldDef& field, const QString& text);

private:
    FieldList fields_;
};
