/*
 * Data-driven checks of two parsers for delivery reports: SplitResultRecord cuts one
 * "port:number:code" record into its fields, and ValidateResults decides whether a
 * semicolon-separated list holds the announced count of final records. Each _data slot builds
 * named rows, and the slot after it fetches those columns by name and compares them. Only code 3
 * or 4 is expected to be final, and a record that is not final reports code 0.
 */
#include <QtTest>

#include "sms/result_records.h"

class ResultRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitResultRecord_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("phoneNum");
        QTest::addColumn<bool>("final");
        QTest::addColumn<int>("code");
        QTest::newRow("delivered") << "1:10086:3" << "1" << "10086" << true << 3;
        QTest::newRow("not delivered") << "12:+4930 123:4" << "12" << "+4930 123" << true << 4;
        QTest::newRow("pending code 1") << "1:10086:1" << "1" << "10086" << false << 0;
        QTest::newRow("pending code 2") << "1:10086:2" << "1" << "10086" << false << 0;
        // A code that merely starts with 3 must not count as final.
        QTest::newRow("code 30 is not 3") << "1:10086:30" << "1" << "10086" << false << 0;
        QTest::newRow("trailing quote and brace ignored") << "2:10086:4\"}" << "2" << "10086" << true << 4;
        QTest::newRow("later fields ignored") << "2:10086:3:9" << "2" << "10086" << true << 3;
        QTest::newRow("blank before the code") << "2:10086: 3" << "2" << "10086" << true << 3;
        QTest::newRow("no code") << "2:10086:" << "2" << "10086" << false << 0;
        // With one colon the second field becomes the number and no code is left, so the record is
        // not final.
        QTest::newRow("one colon") << "2:3" << "2" << "3" << false << 0;
        QTest::newRow("no colon") << "3" << "3" << "" << false << 0;
        // Empty port and number fields do not stop a final code from being read.
        QTest::newRow("empty fields") << "::3" << "" << "" << true << 3;
    }
    void splitResultRecord() {
        QFETCH(QString, record);
        QFETCH(QString, port);
        QFETCH(QString, phoneNum);
        QFETCH(bool, final);
        QFETCH(int, code);
        const ResultRecord split = SplitResultRecord(record);
        QCOMPARE(split.port, port);
        QCOMPARE(split.phoneNum, phoneNum);
        QCOMPARE(split.final, final);
        QCOMPARE(split.code, code);
    }

    void validateResults_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("records");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one final") << 1 << "1:10086:3\"}" << true;
        QTest::newRow("two final") << 2 << "1:10086:3;2:10086:4\"}" << true;
        QTest::newRow("one of two announced") << 2 << "1:10086:3\"}" << false;
        QTest::newRow("second pending") << 2 << "1:10086:3;2:10086:1" << false;
        QTest::newRow("first pending") << 2 << "1:10086:2;2:10086:3" << false;
        QTest::newRow("empty second record") << 2 << "1:10086:3;" << false;
        // With two announced, everything after the first separator is taken as the second record,
        // so the pending third record does not make the list invalid.
        QTest::newRow("more than announced, rest read as one") << 2 << "1:a:3;2:a:4;3:a:1" << true;
        QTest::newRow("one announced, pending") << 1 << "1:10086:1" << false;
        QTest::newRow("three final") << 3 << "1:a:3;2:a:3;3:a:4" << true;
        // Zero announced is invalid even when a final record is present.
        QTest::newRow("none announced") << 0 << "1:10086:3" << false;
        QTest::newRow("empty") << 1 << "" << false;
    }
    void validateResults() {
        QFETCH(int, count);
        QFETCH(QString, records);
        QFETCH(bool, valid);
        QCOMPARE(ValidateResults(count, records), valid);
    }
};

QTEST_GUILESS_MAIN(ResultRecordsTest)
#include "tst_result_records.moc"
