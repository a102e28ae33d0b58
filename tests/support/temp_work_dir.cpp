#include "temp_work_dir.h"

#include <QFile>

QByteArray TempWorkDir::ReadBytes(const QString& name) const {
    QFile file(FilePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
