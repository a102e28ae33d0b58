/*
 * Tests FormatWide, a printf-like formatter over UTF-16 templates, and TemplateTakes, which checks
 * that a template's conversions fit the kinds of its arguments in order. TemplateTakes is
 * constexpr, so the static_asserts check it at compile time, and the data-driven case checks it
 * again at run time on templates built from strings. The conversions exercised are %s for text,
 * %d, %02d and %04d for integers, and %% for a literal percent sign.
 */
#include <QtTest>

#include "api/format_wide.h"

using format_wide_detail::ArgKind;
using format_wide_detail::TemplateTakes;

// Every template is checked against its arguments when the call compiles.
constexpr ArgKind kTextThenInteger[] = {ArgKind::Text, ArgKind::Integer};
// Conversions and argument kinds must match in order: %s takes Text and %d takes Integer, so
// swapping them fails.
static_assert(TemplateTakes(u"%s-%d", kTextThenInteger));
static_assert(!TemplateTakes(u"%d-%s", kTextThenInteger));

class FormatWideTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatsEachConversion_data() {
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << FormatWide(u"http://%s/API", QStringLiteral("10:80")) << "http://10:80/API";
        QTest::newRow("non-ASCII text")
            << FormatWide(u"[%s]", QStringLiteral("Grüße ☎")) << QStringLiteral("[Grüße ☎]");
        // Argument text is inserted as it is; its percent signs are never read as conversions.
        QTest::newRow("text with a percent sign is not a template")
            << FormatWide(u"%s", QStringLiteral("%d%s")) << "%d%s";
        QTest::newRow("decimal") << FormatWide(u"%d", 42) << "42";
        QTest::newRow("negative decimal") << FormatWide(u"%d", -7) << "-7";
        QTest::newRow("padded to two") << FormatWide(u"%02d", 5) << "05";
        QTest::newRow("padded to four") << FormatWide(u"%04d", 16) << "0016";
        // The width is only a minimum, so a wider number is never cut.
        QTest::newRow("wider than the pad") << FormatWide(u"%02d", 123) << "123";
        // The minus sign counts toward the width of four, so -5 becomes -005.
        QTest::newRow("negative padded") << FormatWide(u"%04d", -5) << "-005";
        QTest::newRow("percent") << FormatWide(u"100%% %d%%", 7) << "100% 7%";
        QTest::newRow("no conversions") << FormatWide(u"{\"event\":\"getportinfo\"}")
                                        << "{\"event\":\"getportinfo\"}";
        QTest::newRow("time stamp")
            << FormatWide(u"%04d-%02d-%02d %02d:%02d:%02d   %s", 2016, 3, 7, 9, 5, 3,
                          QStringLiteral("x"))
            << "2016-03-07 09:05:03   x";
        QTest::newRow("string view") << FormatWide(u"<%s>", QStringView(u"ab")) << "<ab>";
        // %d takes 64-bit integers down to the smallest long long, a value that cannot be negated
        // without overflow.
        QTest::newRow("64-bit") << FormatWide(u"%d", std::numeric_limits<long long>::min())
                                << "-9223372036854775808";
    }
    void formatsEachConversion() {
        QFETCH(QString, formatted);
        QFETCH(QString, expected);
        QCOMPARE(formatted, expected);
    }

    void refusesMismatchedTemplates_data() {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QList<int>>("kinds");  // 0 text, 1 integer
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << "%s:%d:%02d:%04d" << QList<int>{0, 1, 1, 1} << true;
        QTest::newRow("text for a decimal") << "%d" << QList<int>{0} << false;
        QTest::newRow("integer for text") << "%s" << QList<int>{1} << false;
        QTest::newRow("too few arguments") << "%s %s" << QList<int>{0} << false;
        QTest::newRow("too many arguments") << "%s" << QList<int>{0, 0} << false;
        // %% consumes no argument, so an empty argument list fits it.
        QTest::newRow("percent takes nothing") << "%%" << QList<int>{} << true;
        QTest::newRow("percent is not a conversion") << "%%" << QList<int>{1} << false;
        QTest::newRow("unknown conversion") << "%x" << QList<int>{1} << false;
        // Only the widths 02 and 04 are accepted, so %03d is refused.
        QTest::newRow("unsupported width") << "%03d" << QList<int>{1} << false;
        // Upper-case %S is not accepted as a conversion.
        QTest::newRow("byte-string conversion") << "%S" << QList<int>{0} << false;
        // A percent sign with nothing after it makes the template invalid rather than being
        // printed.
        QTest::newRow("lone percent at the end") << "50%" << QList<int>{} << false;
    }
    void refusesMismatchedTemplates() {
        QFETCH(QString, tmpl);
        QFETCH(QList<int>, kinds);
        QFETCH(bool, accepted);
        std::vector<ArgKind> argKinds;
        for (int kind : kinds) argKinds.push_back(kind == 0 ? ArgKind::Text : ArgKind::Integer);
        // The same check the static_asserts make on literals, here run on a u16string built at run
        // time.
        const std::u16string text = tmpl.toStdU16String();
        const bool result = TemplateTakes(text, argKinds);
        QCOMPARE(result, accepted);
    }
};

// No application object is created, since no case needs an event loop.
QTEST_APPLESS_MAIN(FormatWideTest)
#include "tst_format_wide.moc"
