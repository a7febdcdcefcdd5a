#pragma once

#include "DictionaryDefinition.h"
#include "tables/FieldDef.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <vector>

// The rows of a dictionary's list or search statement, the current row and the row being written. An edit or a
// new row stays here until it is posted; post and delete then run the dictionary's update statement for that one
// row. Every failure of the table engine is thrown as DatabaseError and leaves the rows as they were.
// As a model it feeds the dialog's one-column grid with the name field.
class DictionaryDataSet : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DictionaryDataSet(DictionaryDefinition definition, QObject* parent = nullptr);

    const DictionaryDefinition& definition() const { return def_; }
    // The directory whose table files the statements read and write.
    void setDirectory(const QString& dir) { dir_ = dir; }
    const QString& directory() const { return dir_; }

    void openList();
    void openSearch(const QString& fragment);
    void reopen(); // the last statement again, with its parameter
    void close();

    State state() const { return state_; }
    bool isWriting() const { return state_ == State::Edit || state_ == State::Insert; }
    int count() const { return int(rows_.size()); }
    int current() const { return current_; } // -1 when there is no row
    void setCurrent(int row);                // ignored while a row is being written
    const FieldList& fields() const { return fields_; }
    int fieldPos(const QString& name) const; // throws DatabaseError for an unknown field
    // The first row whose field reads as the value's text; true with that row current.
    bool locate(const QString& field, const QVariant& value);

    // The current row (the one being written while writing); empty without a row or such a field.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    // The value of the row being written; ignored when nothing is being written.
    void setValue(const QString& field, const QVariant& value);
    // The row being edited as it was read.
    QVariant originalValue(const QString& field) const;

    void edit();   // an empty list has no row to edit: a new row is begun instead
    void insert(); // a blank row before the current one
    void cancel();
    // Writes the pending row with its key set to key (the modify statement for an edit, insert for a new row),
    // then reads the statement's rows again.
    void post(const QVariant& key);
    // Writes the pending new row with the key one past the last row's (in table order; 1 for an empty table), read
    // inside the table's write transaction, so two stations adding at once never take one number; returns the key.
    qint64 postNumbered();
    void remove(); // runs the delete statement for the current row at once

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void stateChanged();
    void currentRowChanged(int row);

private:
    void run(bool search, const QString& fragment);
    void apply(const QString& sql, const QVariantList& row, const QVariantList& old) const;
    void setState(State s);
    void dropRow(int pos);
    int findField(const QString& name) const; // -1 when there is none

    DictionaryDefinition def_;
    QString dir_;
    bool searching_ = false;
    QString fragment_;
    FieldList fields_;
    std::vector<QVariantList> rows_;
    QVariantList original_;
    int current_ = -1;
    State state_ = State::Inactive;
    bool reshaping_ = false;
};
