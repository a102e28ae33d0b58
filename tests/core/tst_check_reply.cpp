/*
 * Pins what CheckReply does to a gateway reply: it returns 0 or -1, cuts the text in place, and
 * writes the whole reply to the run log only on -1.
 */
#include <QtTest>

#include "api/check_reply.h"
#include "api/run_log.h"
#include "api/utf16le.h"
#include "fixed_clock.h"
#include "temp_work_dir.h"

class CheckReplyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checksAndCuts_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("remaining");
        // The cut keeps what starts eleven units after the content key; "portnum:4;" begins just
        // past the key and its opening quote.
        QTest::newRow("ordinary reply") << "{\"result\":\"ok\",\"content\":\"portnum:4;\"}" << 0
                                        << "portnum:4;\"}";
        QTest::newRow("ok later, content empty")
            << "{\"result\":\"ok\",\"content\":\"\"}" << 0 << "\"}";
        QTest::newRow("ok without a content key") << "{\"ok\"}" << 0 << QString();
        // With no key the search gives -1, so the cut starts at unit 10 and drops "x ok 01234"; in
        // the row below it, a start past the end leaves nothing.
        QTest::newRow("no content key cuts ten characters")
            << "x ok 0123456789tail" << 0 << "56789tail";
        // An "ok" only at the first character does not count, and the reply is left whole; a later
        // one, as in the next row, passes.
        QTest::newRow("ok only at the first character") << "ok, fine" << -1 << "ok, fine";
        QTest::newRow("ok first and again later") << "ok and ok" << 0 << QString();
        QTest::newRow("no ok at all") << "{\"result\":\"error\",\"content\":\"bad\"}" << -1
                                      << "{\"result\":\"error\",\"content\":\"bad\"}";
        QTest::newRow("empty reply") << QString() << -1 << QString();
        QTest::newRow("key at the very end") << "x ok \"content\":" << 0 << QString();
    }
    void checksAndCuts() {
        QFETCH(QString, reply);
        QFETCH(int, result);
        QFETCH(QString, remaining);
        TempWorkDir dir;
        // The fixed clock makes the log's time stamp known, so the expected entry can be built
        // byte for byte.
        RunLog runLog(dir.Dir(), FixedClock(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))));
        // The copy is kept because CheckReply changes reply in place, and the log holds the reply
        // as it came.
        const QString original = reply;

        QCOMPARE(CheckReply(reply, runLog), result);

        QCOMPARE(reply, remaining);
        const QByteArray logged = dir.ReadBytes(QStringLiteral("runlog.txt"));
        if (result == 0) {
            QVERIFY(logged.isEmpty());
        } else {
            // An entry is the time, three blanks, the reply and CR LF in UTF-16LE, after the
            // byte-order mark of a new log.
            const QByteArray entry =
                ToUtf16Le(QStringLiteral("2020-01-02 03:04:05   ") + original + QStringLiteral("\r\n"));
            QCOMPARE(logged, QByteArray(kUtf16LeByteOrderMark) + entry);
        }
    }
};

QTEST_APPLESS_MAIN(CheckReplyTest)
#include "tst_check_reply.moc"
