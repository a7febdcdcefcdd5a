#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The Romanian texts a new installation starts with; the laboratory edits them in the dictionary dialogs.
namespace DefaultDictionaries {
QStringList reasons();
QStringList activityTypes();
QStringList workplaces();
QStringList selectionReasons();
QStringList functions();
// Notice wording and whether the activity's name follows it ("DA"/"NU").
std::vector<std::pair<QString, QString>> noticeTypes();
} // namespace DefaultDictionaries
