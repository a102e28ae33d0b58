/*
 * Reads and writes whole files in the test's temporary directory. A missing or unreadable file
 * reads as empty bytes, while a failed or short write fails the running test.
 */
#include "temp_work_dir.h"

#include <QFile>
#include <QTest>

QByteArray TempWorkDir::ReadBytes(const QString& name) const {
    QFile file(FilePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TempWorkDir::Write(const QString& name, const QByteArray& bytes) const {
    QFile file(FilePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("%1 was not written").arg(name)), __FILE__, __LINE__);
}
