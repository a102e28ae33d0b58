/*
 * Tests for RunLog, which appends time-stamped entries to runlog.txt in a work directory as
 * UTF-16LE text, with a byte-order mark at the start of the file. Each test builds a fresh
 * TempWorkDir and hands RunLog a clock, so the stamp is known in advance. An entry is the stamp,
 * three blanks, the text unchanged and a CR LF. Two threads writing at once must still leave whole
 * entries.
 */
#include <QtTest>
#include <thread>

#include "api/run_log.h"
#include "api/utf16le.h"
#include "fixed_clock.h"
#include "temp_work_dir.h"

namespace {

const QString kFile = QStringLiteral("runlog.txt");
const QByteArray kMark = kUtf16LeByteOrderMark;

QByteArray Utf16(const QString& text) { return ToUtf16Le(text); }

}  // namespace

class RunLogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTimeStampedEntries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Text that already ends in CR LF still gets another one, which leaves an empty line after
        // the entry.
        QTest::newRow("post error line gets an empty line after it")
            << QStringLiteral("post error in Get_DeviceInfo!\r\n")
            << kMark + Utf16(QStringLiteral("2016-03-07 09:05:03   post error in Get_DeviceInfo!\r\n\r\n"));
        QTest::newRow("empty text")
            << QString() << kMark + Utf16(QStringLiteral("2016-03-07 09:05:03   \r\n"));
        // Percent signs and non-ASCII letters are expected byte for byte, so the text must reach
        // the file without any formatting.
        QTest::newRow("text kept unchanged")
            << QStringLiteral("%s 100% Grüße\n") << kMark + Utf16(QStringLiteral("2016-03-07 09:05:03   %s 100% Grüße\n\r\n"));
    }
    void writesTimeStampedEntries() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        TempWorkDir dir;
        RunLog log(dir.Dir(), FixedClock(QDateTime(QDate(2016, 3, 7), QTime(9, 5, 3))));
        log.WriteRunLog(text);
        QCOMPARE(dir.ReadBytes(kFile), bytes);
        // Checks the raw bytes FF FE as well, so the test does not rest on kMark alone.
        QCOMPARE(bytes.left(2), QByteArray("\xFF\xFE"));
    }

    void appendsWithoutASecondMark() {
        TempWorkDir dir;
        QDateTime now(QDate(2026, 12, 31), QTime(23, 59, 58));
        // The lambda captures now by reference, so moving now between writes changes the next
        // stamp.
        RunLog log(dir.Dir(), [&now] { return now; });
        log.WriteRunLog(QStringLiteral("first"));
        // 23:59:58 plus three seconds is 2027-01-01 00:00:01, so the stamp is taken at each write,
        // even across the year boundary.
        now = now.addSecs(3);
        log.WriteRunLog(QStringLiteral("second"));
        QCOMPARE(dir.ReadBytes(kFile),
                 kMark + Utf16(QStringLiteral("2026-12-31 23:59:58   first\r\n"
                                              "2027-01-01 00:00:01   second\r\n")));
    }

    void recreatesARemovedFileWithAMark() {
        TempWorkDir dir;
        RunLog log(dir.Dir(), FixedClock(QDateTime(QDate(2016, 3, 7), QTime(9, 5, 3))));
        log.WriteRunLog(QStringLiteral("before"));
        // After the file is removed, the next write starts a new file with its own mark, and the
        // earlier entry is gone.
        QVERIFY(QFile::remove(dir.FilePath(kFile)));
        log.WriteRunLog(QStringLiteral("after"));
        QCOMPARE(dir.ReadBytes(kFile), kMark + Utf16(QStringLiteral("2016-03-07 09:05:03   after\r\n")));
    }

    void unwritableDirectoryDropsTheEntry() {
        TempWorkDir dir;
        // This directory is never created, so the entry has nowhere to go and is dropped without a
        // file appearing.
        RunLog log(QDir(dir.FilePath(QStringLiteral("missing"))), SystemLocalTime);
        log.WriteRunLog(QStringLiteral("lost"));
        QVERIFY(!QFile::exists(dir.FilePath(QStringLiteral("missing/runlog.txt"))));
    }

    void twoThreadsNeverInterleave() {
        TempWorkDir dir;
        RunLog log(dir.Dir(), FixedClock(QDateTime(QDate(2016, 3, 7), QTime(9, 5, 3))));
        constexpr int kPerThread = 1000;
        auto writer = [&log](QChar letter) {
            for (int i = 0; i < kPerThread; ++i) log.WriteRunLog(QString(40, letter));
        };
        std::thread a(writer, QChar(u'a'));
        std::thread b(writer, QChar(u'b'));
        a.join();
        b.join();

        const QByteArray bytes = dir.ReadBytes(kFile);
        QCOMPARE(bytes.left(2), kMark);
        // Skips the two-byte mark and halves the remaining byte count to get the number of UTF-16
        // units.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                (bytes.size() - 2) / 2);
        QVERIFY(!text.contains(QChar(0xFEFF)));
        const QStringList entries = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(entries.size(), 2 * kPerThread);
        int as = 0;
        for (const QString& entry : entries) {
            // An entry mixing letters from both threads would match neither line and fail here.
            const bool isA = entry == QStringLiteral("2016-03-07 09:05:03   ") + QString(40, u'a');
            const bool isB = entry == QStringLiteral("2016-03-07 09:05:03   ") + QString(40, u'b');
            QVERIFY2(isA || isB, qPrintable(entry));
            as += isA;
        }
        // Exactly half the entries are a's, so no entry from either thread was lost.
        QCOMPARE(as, kPerThread);
    }
};

QTEST_APPLESS_MAIN(RunLogTest)
#include "tst_run_log.moc"
