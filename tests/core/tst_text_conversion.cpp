/*
 * Tests WideToUtf8 and Utf8ToWide, the conversions between QString and UTF-8 bytes, over ASCII,
 * multi-byte and astral text, empty input, input cut at a zero, and malformed input.
 */
#include <QtTest>

#include "api/text_conversion.h"

class TextConversionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wideToUtf8_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QStringLiteral("getportinfo") << QByteArray("getportinfo");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("two-byte letters") << QStringLiteral("é%ü") << QByteArray("\xC3\xA9%\xC3\xBC");
        QTest::newRow("astral plane") << QString::fromUtf8("\xF0\x9F\x93\xB1")
                                      << QByteArray("\xF0\x9F\x93\xB1");
        // Conversion stops at the first zero unit, so only "ab" comes out.
        QTest::newRow("cut at a zero unit") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")
                                            << QByteArray("ab");
    }
    void wideToUtf8() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(WideToUtf8(text), bytes);
    }

    // An unpaired surrogate must not stop or fail the conversion; only the letters around it are
    // checked, not what it becomes.
    void lonelySurrogateStillConverts() {
        const QString text = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        const QByteArray bytes = WideToUtf8(text);
        QVERIFY(bytes.startsWith('a'));
        QVERIFY(bytes.endsWith('b'));
    }

    void utf8ToWide_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("{\"result\":\"ok\"}") << "{\"result\":\"ok\"}";
        QTest::newRow("non-ASCII") << QByteArray("\xD0\x91\xD0\xB0\xD0\xBB") << QStringLiteral("Бал");
        QTest::newRow("empty") << QByteArray() << QString();
        // Input is cut at the first zero byte, and a zero byte first gives an empty string.
        QTest::newRow("cut at a zero byte") << QByteArray("ok\0tail", 7) << "ok";
        QTest::newRow("zero byte first") << QByteArray("\0ok", 3) << QString();
        // An invalid byte and a lead byte with no continuation each become U+FFFD.
        QTest::newRow("invalid byte becomes a replacement")
            << QByteArray("a\xFF" "b") << QStringLiteral("a\uFFFDb");
        QTest::newRow("truncated sequence") << QByteArray("ok\xC3") << QStringLiteral("ok\uFFFD");
    }
    void utf8ToWide() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Utf8ToWide(bytes), text);
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TextConversionTest)
#include "tst_text_conversion.moc"
