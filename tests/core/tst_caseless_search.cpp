/*
 * Checks CaselessNeedle, a needle built once and then searched for, against Qt's own
 * case-insensitive contains. Fixed rows must give the expected answer from both. A sweep puts a
 * match at every place of texts of every length around the eight-unit scan steps. Five thousand
 * random texts made of units that fold alike come last. Qt's answer is compared first in the fixed
 * rows, so a row that Qt disagrees with fails before the needle is tried.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "text/caseless_search.h"

class CaselessSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foundAsQtFindsIt_data() {
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("found");
        QTest::newRow("other case") << "Hello World" << "WORLD" << true;
        QTest::newRow("at the start") << "code 4711" << "CODE" << true;
        QTest::newRow("at the very end") << "a b c d e f g h i j" << "J" << true;
        QTest::newRow("longer than the text") << "abc" << "abcd" << false;
        // The first "a" starts a match that breaks at the second "a"; the real match starts at the
        // third unit.
        QTest::newRow("a first unit that starts no match") << "aaab" << "ab" << true;
        QTest::newRow("digits and signs") << "+4917012345678" << "+49170" << true;
        // These non-ASCII units fold to ASCII letters, so an ASCII needle has to match them.
        QTest::newRow("KELVIN SIGN folds to k") << "\u212Ailo" << "kilo" << true;
        QTest::newRow("LONG S folds to s") << "\u017Fun" << "SUN" << true;
        QTest::newRow("beyond ASCII after an ASCII start") << "ok ПРИВЕТ" << "k привет" << true;
        QTest::newRow("Cyrillic start") << "Grüße ПРИВЕТ" << "привет" << true;
        // Folding maps one unit to one unit here, so ß never matches two s.
        QTest::newRow("sharp s is no double s") << "straße" << "STRASSE" << false;
        QTest::newRow("final sigma folds to sigma") << "ΟΔΟΣ οδος" << "οδοσ" << true;
        // Both letters sit outside the BMP as surrogate pairs and differ only in case, so folding
        // has to work on whole code points.
        QTest::newRow("a letter beyond the BMP, other case") << "x\U00010400y" << "X\U00010428" << true;
        QTest::newRow("nothing holds it") << "Hello" << "hellp" << false;
    }
    void foundAsQtFindsIt() {
        QFETCH(QString, haystack);
        QFETCH(QString, needle);
        QFETCH(bool, found);
        QCOMPARE(QStringView(haystack).contains(needle, Qt::CaseInsensitive), found);
        QCOMPARE(CaselessNeedle(needle).FoundIn(haystack), found);
    }

    // The scan goes eight units at a time: a match at every place of texts
    // of every length around those steps, and its absence, are seen.
    void everyPlaceIsSeen() {
        // The text holds "X" and "y" below, so both units of the match differ in case from the
        // needle.
        const CaselessNeedle needle(QStringLiteral("xY"));
        for (int size = 2; size <= 35; ++size) {
            for (int at = 0; at + 2 <= size; ++at) {
                QString text(size, u'.');
                text[at] = u'X';
                text[at + 1] = u'y';
                QVERIFY2(needle.FoundIn(text), qPrintable(QStringLiteral("%1 at %2").arg(size).arg(at)));
                // With the second unit changed, only half of the match is left, and it must not
                // count.
                text[at + 1] = u'z';
                QVERIFY(!needle.FoundIn(text));
            }
        }
    }

    // Texts made of units that fold alike, against Qt's own search.
    void agreesWithQtOnMixedTexts() {
        // The pool holds groups that fold alike (a, k with the Kelvin sign, s with long s, e
        // acute, the three sigmas, Cyrillic pe) plus "|", "%", a blank and a digit.
        const QString units = QStringLiteral("aAkKsS\u212A\u017F|%\u00E9\u00C9 1\u03C3\u03C2\u03A3\u043F\u041F");
        QRandomGenerator random(42);
        const auto make = [&](int size) {
            QString text;
            for (int i = 0; i < size; ++i) text += units[int(random.bounded(units.size()))];
            return text;
        };
        // The fixed seed makes every run the same; haystacks run from 0 to 29 units and needles
        // from 1 to 3.
        for (int round = 0; round < 5000; ++round) {
            const QString haystack = make(int(random.bounded(30)));
            const QString needle = make(1 + int(random.bounded(3)));
            QCOMPARE(CaselessNeedle(needle).FoundIn(haystack),
                     QStringView(haystack).contains(needle, Qt::CaseInsensitive));
        }
    }
};

QTEST_GUILESS_MAIN(CaselessSearchTest)
#include "tst_caseless_search.moc"
