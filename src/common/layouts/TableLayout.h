#pragma once

#include "tables/FieldDef.h"

#include <QString>

// A table of the system: its file name, its fields in physical order and whether it is protected by the
// installation's table password.
struct TableLayout {
    QString fileName;
    FieldList fields;
    bool isProtected = false;

    int indexOf(const QString& fieldName) const;
};
