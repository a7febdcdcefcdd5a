#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class DatabaseError;

// Results a test could not hand to the archive server because the connection to it was lost during the store.
// They wait on the station, in a folder of RezultateNetrimise/ that is a small data directory of its own: the same
// tables as files, holding only the rows the server missed (a field left empty in such a row is one the store did
// not write). The next program started on the station delivers them (ProgramStart): each store in one server
// transaction, rows found by their key, then the test's done mark in the hand-off. A store's folder is removed
// only once the server has committed its rows; a store cut short before its folder was sealed is not delivered
// (its test was not marked done either, so it is given again).
class ResultOutbox {
public:
    static constexpr const char* FolderName = "RezultateNetrimise";
    static constexpr const char* KeptText =
        "Legatura cu serverul arhivei s-a pierdut. Rezultatele testului au fost pastrate pe acest calculator si vor fi "
        "trimise arhivei la urmatoarea pornire a unui program.";

    // What the delivery needs besides the rows: whose they are and the done mark to set after them.
    struct Store {
        QString program;
        QString subjectName;
        QString cnp;
        double examDate = 0; // the hand-off's day value, exactly
        int doneField = -1;  // the program's field of SerieSoferi.db
    };

    explicit ResultOutbox(QString dataDir);

    // Whether `error` is the archive server gone, not a fault of the table itself.
    static bool isServerLost(const DatabaseError& error);

    // Whether this store's rows go here now (the server was lost earlier in it).
    bool active() const { return !folder_.isEmpty(); }
    // The folder (a data directory of table files) that takes `tableName`'s rows, with the table made there from
    // its installation layout when missing; its rows are found by `keyFields`. Throws DatabaseError when the folder
    // or the table cannot be made.
    QString take(const QString& tableName, const QString& keyFields);
    // Makes the rows taken wait for delivery; false, with the reason, when that cannot be written.
    bool seal(const Store& store, QString* error = nullptr);

    struct Delivery {
        QStringList delivered; // a line per store: program, subject, examination date
        QStringList failed;    // a line per store still waiting, with the reason
        bool any() const { return !delivered.isEmpty() || !failed.isEmpty(); }
        // What the psychologist is told; empty when nothing was waiting.
        QString text() const;
    };
    // Delivers every sealed store of the data directory, oldest first, to its archive server. Stops at the first
    // store the server does not take because it cannot be reached; a store refused for another reason stays too.
    static Delivery deliver(const QString& dataDir);

    // Removes every sealed store of the person kept on the station (with `madeBefore`, only those sealed before it);
    // returns how many went.
    static int removeFor(const QString& dataDir, const QString& cnp, const QDateTime& madeBefore = {});
    // The codes of the people whose stores are kept on the station, each once.
    static QStringList codes(const QString& dataDir);

private:
    QString dataDir_;
    QString folder_;
    QStringList tables_;
    QStringList keys_;
};
