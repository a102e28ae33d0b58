#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh working directory for one test, removed afterwards.
class TempWorkDir {
public:
    QDir Dir() const { return QDir(dir_.path()); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    QByteArray ReadBytes(const QString& name) const;
    bool Exists(const QString& name) const { return QFile::exists(FilePath(name)); }
    // Puts `bytes` into the file `name`, as an earlier run left it; a file
    // that cannot be written fails the running test.
    void Write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};
