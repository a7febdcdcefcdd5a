#pragma once

#include <QSet>
#include <QString>

// The code a new activity type gets. Codes stay with their activity types for good, and a code some archived
// examination carries is given again only when no other is left, so that older examinations keep decoding to
// the activities they were examined for.
namespace NewActivityCode {

// The first code of the sequence that is neither held nor archived; failing that, the first not held; empty when
// every code is held.
QString choose(const QSet<QChar>& held, const QSet<QChar>& archived);
// The same over the data directory: the codes of TipActivitate.db and those in the activity code strings of
// PilotSoferi.db. Throws DatabaseError when either cannot be read.
QString choose(const QString& dir);

} // namespace NewActivityCode
