/*
 * Wraps the directory at path if it exists; otherwise fills why.
 */
#include "work_dir.h"

std::optional<QDir> ExistingWorkDir(const QString& path, QString& why) {
    const QDir dir(path);
    if (dir.exists()) return dir;
    why = QStringLiteral("working directory %1 does not exist").arg(path);
    return std::nullopt;
}
