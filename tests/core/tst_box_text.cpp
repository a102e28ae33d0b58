/*
 * Checks the box-file text helpers against fixed rows. EscapeForFile turns each CR and each LF
 * into one mark unit, and "|" and "%" into control units of their own, one unit for one.
 * UnescapeFromFile reads two marks in a row as CR LF and a lone mark as LF. Each data function
 * feeds rows to the slot of the same name, which compares the helper's answer with the expected
 * column. HoldsAnyOf is swept over every length and place, and StripTrailingLineBreak is pinned on
 * the cases at the end of a text.
 */
#include <QtTest>

#include "sms/box_text.h"

namespace {
const QString kCr = QStringLiteral("\r");
const QString kLf = QStringLiteral("\n");
// A single unit stands for CR and for LF alike, so only its neighbours decide how it reads back.
const QString kMark = QString(QChar(u'\x7F'));
// The stored forms of "%" and "|" are control units, so neither sign appears raw in a stored
// field.
const QString kPercent = QString(QChar(u'\x07'));
const QString kBar = QString(QChar(u'\x06'));
}  // namespace

class BoxTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Texts whose escaped form reads back unchanged.
    void escapingRoundTrips_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain text untouched") << QStringLiteral("Hello, 10086!") << QStringLiteral("Hello, 10086!");
        // Each sign is swapped one for one, so the escaped text keeps the plain text's length.
        QTest::newRow("bar and percent") << QStringLiteral("a|b%c%d") << "a" + kBar + "b" + kPercent + "c" + kPercent + "d";
        QTest::newRow("CR LF in the middle") << "one" + kCr + kLf + "two" << "one" + kMark + kMark + "two";
        // Breaks at either end are escaped like any other, and nothing is trimmed.
        QTest::newRow("CR LF at both ends") << kCr + kLf + "x" + kCr + kLf << kMark + kMark + "x" + kMark + kMark;
        QTest::newRow("lone LF") << "a" + kLf + "b" << "a" + kMark + "b";
        // Four marks pair off as two CR LF, which is what this plain text holds, so it reads back
        // unchanged.
        QTest::newRow("two lines of two line breaks")
            << "a" + kCr + kLf + kCr + kLf + "b" << "a" + kMark + kMark + kMark + kMark + "b";
        // Only the bar changes; the accented letters and both units of the surrogate pair pass
        // through as they are.
        QTest::newRow("non-ASCII and a surrogate pair")
            << QStringLiteral("Grüße \U0001F600|") << QStringLiteral("Grüße \U0001F600") + kBar;
    }
    // Both directions are checked, so every row must survive unescaping after escaping.
    void escapingRoundTrips() {
        QFETCH(QString, plain);
        QFETCH(QString, escaped);
        QCOMPARE(EscapeForFile(plain), escaped);
        QCOMPARE(UnescapeFromFile(escaped), plain);
    }

    // A CR that was not followed by LF, or stored marks that no escape makes.
    void unescapingReadsLoneMarksAsLineFeeds_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("lone mark") << "a" + kMark + "b" << "a" + kLf + "b";
        QTest::newRow("lone mark at the end") << "a" + kMark << "a" + kLf;
        // The first two marks pair off as CR LF; the third has no partner and reads as LF.
        QTest::newRow("three marks") << kMark + kMark + kMark << kCr + kLf + kLf;
        // A bar unit after a mark is not a second mark, so the mark reads alone as LF and the bar
        // as "|".
        QTest::newRow("mark before a bar") << kMark + kBar << kLf + "|";
    }
    void unescapingReadsLoneMarksAsLineFeeds() {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(UnescapeFromFile(stored), plain);
    }

    // Escaping a lone CR gives one mark, and a lone mark reads back as LF, so this text does not
    // come back as it went in; that is why it stays out of the round-trip rows.
    void loneCarriageReturnComesBackAsLineFeed() {
        QCOMPARE(UnescapeFromFile(EscapeForFile("a" + kCr + "b")), "a" + kLf + "b");
    }

    // Every length around the eight-unit steps, the unit sought at every place.
    void holdsAnyOfLooksAtEveryUnit() {
        // Sizes 0 to 35 cover the empty text, texts shorter than eight units and four full
        // eight-unit steps, with tails of every remainder.
        for (int size = 0; size <= 35; ++size) {
            const QString plain(size, u'a');
            QVERIFY(!HoldsAnyOf(plain, u'%', u'\r', u'|'));
            for (int at = 0; at < size; ++at) {
                for (char16_t unit : {u'%', u'\r', u'|'}) {
                    QString text = plain;
                    // Each of the three units is put at each place of the all-"a" text in turn.
                    text[at] = unit;
                    QVERIFY2(HoldsAnyOf(text, u'%', u'\r', u'|'), qPrintable(QStringLiteral("%1 at %2 of %3")
                                                                                   .arg(int(unit)).arg(at).arg(size)));
                    // Seen in a view that starts past it, it is not there.
                    QVERIFY(!HoldsAnyOf(QStringView(text).sliced(at + 1), u'%', u'\r', u'|'));
                }
            }
        }
    }

    // The rows pin that only the last break goes, that a text of one LF and a text ending in a
    // lone CR stay as they are, and that a CR in the second-to-last place cuts the text there,
    // taking the last unit with it.
    void stripTrailingLineBreak_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("single LF kept") << kLf << kLf;
        QTest::newRow("only CR LF") << kCr + kLf << QString();
        QTest::newRow("trailing CR LF") << "hello" + kCr + kLf << QStringLiteral("hello");
        QTest::newRow("trailing LF") << "hello" + kLf << QStringLiteral("hello");
        QTest::newRow("only the last break") << "a" + kCr + kLf + kCr + kLf << "a" + kCr + kLf;
        QTest::newRow("LF LF drops one") << "a" + kLf + kLf << "a" + kLf;
        QTest::newRow("trailing CR kept") << "hello" + kCr << "hello" + kCr;
        QTest::newRow("CR second to last cuts there") << "ab" + kCr + "c" << QStringLiteral("ab");
        QTest::newRow("CR CR cuts at the first") << "ab" + kCr + kCr << QStringLiteral("ab");
        QTest::newRow("inner break kept") << "a" + kCr + kLf + "b" << "a" + kCr + kLf + "b";
    }
    void stripTrailingLineBreak() {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(StripTrailingLineBreak(text), stripped);
    }
};

QTEST_GUILESS_MAIN(BoxTextTest)
#include "tst_box_text.moc"
