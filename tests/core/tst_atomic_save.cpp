#include <QProcess>
#include <QtTest>

#include "large_box_text.h"
#include "sms/box_file.h"
#include "temp_work_dir.h"

namespace {
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}
}  // namespace

class AtomicSaveTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Killed at any moment of a save, the box file is the old one or the new
    // one, byte for byte: never empty, never cut.
    void aKillDuringASaveLeavesTheOldOrTheNewFile_data() {
        QTest::addColumn<int>("delayMs");  // after the saver says it starts
        for (int delay : {0, 1, 2, 4, 8, 15, 30, 60, 120}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(delay))) << delay;
        }
    }
    void aKillDuringASaveLeavesTheOldOrTheNewFile() {
        QFETCH(int, delayMs);
        TempWorkDir dir;
        const QString path = dir.FilePath(QStringLiteral("recvsms.txt"));
        QString why;
        QVERIFY(WriteBoxFile(path, LargeBoxText(100'000, u'o'), why));
        const QByteArray oldBytes = FileBytes(path);
        // What the saver writes: the same text, built the same way.
        TempWorkDir reference;
        const QString newPath = reference.FilePath(QStringLiteral("new.txt"));
        QVERIFY(WriteBoxFile(newPath, LargeBoxText(200'000, u'n'), why));
        const QByteArray newBytes = FileBytes(newPath);

        QProcess saver;
        saver.start(QStringLiteral(BOX_SAVER_PATH), {path});
        QVERIFY(saver.waitForStarted());
        while (!saver.canReadLine() && saver.state() == QProcess::Running) saver.waitForReadyRead(5000);
        QCOMPARE(saver.readLine(), QByteArray("saving\n"));
        QThread::msleep(ulong(delayMs));
        saver.kill();
        QVERIFY(saver.waitForFinished(5000));

        const QByteArray after = FileBytes(path);
        QVERIFY2(after == oldBytes || after == newBytes,
                 qPrintable(QStringLiteral("%1 bytes, neither the old %2 nor the new %3")
                                .arg(after.size())
                                .arg(oldBytes.size())
                                .arg(newBytes.size())));
    }
};

QTEST_GUILESS_MAIN(AtomicSaveTest)
#include "tst_atomic_save.moc"
