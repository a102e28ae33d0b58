#pragma once

#include <QDir>
#include <QString>
#include <optional>

// The working directory at `path`, where a console keeps its files; it must
// exist. Nothing, with why, when it does not.
std::optional<QDir> ExistingWorkDir(const QString& path, QString& why);
