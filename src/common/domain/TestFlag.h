#pragma once

#include <QString>

// A test's flag in the archive and the hand-off table: "D" done, "N" not done, or empty.
namespace TestFlag {
inline const QString Done = QStringLiteral("D");
inline const QString NotDone = QStringLiteral("N");
inline bool isDone(const QString& flag) { return flag == Done; }
} // namespace TestFlag
