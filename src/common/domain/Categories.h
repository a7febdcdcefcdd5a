#pragma once

#include <QStringList>

// The 21 psychological categories, in their order: each has a norm table Et<code>.db, a class table <code>.db and
// a coefficient table Coef<code>.db. There is no B3.
namespace Categories {
const QStringList& codes();
bool isCode(const QString& code);
} // namespace Categories
