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

private:
    QTemporaryDir dir_;
};
