#pragma once

#include <QString>

#include <functional>

// Told before each file is handled: how many are done of how many, and which one comes now.
using BackupProgress = std::function<void(int done, int total, const QString& file)>;
