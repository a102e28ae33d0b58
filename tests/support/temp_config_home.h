#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// A configuration directory of the test's own, XDG_CONFIG_HOME for as long
// as it lives, so that what the console remembers starts empty; the value
// before comes back afterwards.
class TempConfigHome {
public:
    TempConfigHome() : before_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }
    ~TempConfigHome() { qputenv("XDG_CONFIG_HOME", before_); }
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    QString FilePath(const QString& name) const { return dir_.filePath(name); }

private:
    const QByteArray before_;
    QTemporaryDir dir_;
};
