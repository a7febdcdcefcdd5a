#pragma once

#include "layouts/TableLayout.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The old tables the import knows, with how each is written into the data directory.
struct ImportTable {
    enum class Kind {
        // Rows of examinations (or of psychologists), found by their key: a row already there is left as it is.
        Keyed,
        // Installation data read by position (dictionaries, norms, the laboratory): the old table replaces the
        // new one whole, in its order, because other tables refer to its rows by position (activity codes).
        Whole,
    };
    TableLayout layout;
    Kind kind = Kind::Keyed;
    QString key;           // Keyed: the locate key, field names joined by ";"
    bool cnpKeyed = false; // the key starts with the person's code, which must pass the code check
    // Rows this system wrote itself (another data directory's): taken as they are, without the checks an old
    // archive's rows get (a valid person's code, a real key date, dates of 1900 to 2099).
    bool trusted = false;
    // A table the catalogue does not name, described by its own fields: written onto the fields of the directory's
    // table of that name when there is one.
    bool ownLayout = false;
};

namespace ImportCatalog {

// Every table the import carries over, in the order it is written: installation data first, the class,
// coefficient, detail and norm tables, then the archive's TestEfSoferi.db and PilotSoferi.db.
std::vector<ImportTable> tables();
// The table of a file name (letter case ignored), if the import knows it.
std::optional<ImportTable> find(const QString& fileName);
// Tables the programs make for a moment (hand-offs, report copies): known, but nothing to carry over.
bool isTransient(const QString& fileName);

} // namespace ImportCatalog
