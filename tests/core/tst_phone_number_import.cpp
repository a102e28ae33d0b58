/*
 * Checks ImportPhoneNumbers, which reads a file of numbers and returns them as one comma-joined
 * string, or no value and a failure message.
 */
#include <QtTest>

#include "sms/phone_number_import.h"
#include "temp_work_dir.h"

class PhoneNumberImportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importsNumbers_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("numbers");  // "<none>": the field stays as it is
        QTest::addColumn<QString>("message");
        // A first line holding commas is taken whole, and later lines are dropped. A line end adds
        // a trailing comma; a missing one adds none.
        QTest::newRow("first line with commas") << QByteArray("10086,123456\n99\n") << "10086,123456," << "";
        QTest::newRow("first line with commas, CR LF") << QByteArray("1,2\r\n") << "1,2," << "";
        QTest::newRow("comma line without line end") << QByteArray("1,2") << "1,2" << "";
        QTest::newRow("one number per line") << QByteArray("10086\n123456\n") << "10086,123456," << "";
        QTest::newRow("CR LF lines") << QByteArray("10086\r\n123456\r\n") << "10086,123456," << "";
        QTest::newRow("empty line gives an empty piece") << QByteArray("1\n\n2\n") << "1,,2," << "";
        // A 60-digit line is cut into pieces of 49 and 11, each followed by a comma.
        QTest::newRow("long line split at 49") << QByteArray(60, '7') + '\n'
                                               << QString(49, u'7') + u',' + QString(11, u'7') + u',' << "";
        // Each byte becomes one character, so the byte 0xE9 reads as U+00E9.
        QTest::newRow("bytes are characters") << QByteArray("\xE9\n") << QStringLiteral("\u00E9,") << "";
        QTest::newRow("empty file") << QByteArray() << "<none>" << "";
        // 102 ten-byte lines plus "123\n" make exactly 1024 bytes and still import. One byte more
        // gives no numbers and the failure message.
        QTest::newRow("just fits 1024") << QByteArray("123456789\n").repeated(102) + "123\n"
                                        << QStringLiteral("123456789,").repeated(102) + "123," << "";
        QTest::newRow("over 1024") << QByteArray("123456789\n").repeated(102) + "1234\n" << "<none>"
                                   << "Import phonenums failed!";
    }
    void importsNumbers() {
        QFETCH(QByteArray, file);
        QFETCH(QString, numbers);
        QFETCH(QString, message);
        TempWorkDir dir;
        QFile out(dir.FilePath(QStringLiteral("numbers.txt")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();

        const PhoneNumberImport import = ImportPhoneNumbers(out.fileName());

        QCOMPARE(import.numbers.value_or(QStringLiteral("<none>")), numbers);
        QCOMPARE(import.message, message);
    }

    void missingFileSaysSo() {
        TempWorkDir dir;
        // A file that does not exist gives no numbers and the fopen message.
        const PhoneNumberImport import = ImportPhoneNumbers(dir.FilePath(QStringLiteral("missing.txt")));
        QVERIFY(!import.numbers);
        QCOMPARE(import.message, QStringLiteral("Import phonenums failed, fopen error!"));
    }
};

QTEST_APPLESS_MAIN(PhoneNumberImportTest)
#include "tst_phone_number_import.moc"
