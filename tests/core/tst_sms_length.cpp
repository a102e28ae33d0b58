/*
 * Checks the SMS length counter, the list of characters that block a GSM-7bit send, and the
 * counter line, each as a data-driven QtTest function whose _data slot feeds rows to the slot of
 * the same name. CountSms gives the character and part counts of a message in a chosen encoding.
 * CharactersNeedingUcs2 and NeedUcs2Text name what forces UCS2, and the same message also goes
 * through CheckComposedSms, so the list and the send check must agree. SmsLengthText turns a
 * CountSms result plus the encoding into the counter line.
 */
#include <QtTest>

#include "sms/compose_sms.h"
#include "sms/sms_length.h"

namespace {

const QString kEmoji = QStringLiteral("\U0001F600");  // one character, a surrogate pair

// Builds a run of ASCII letters, one GSM septet each, used to fill parts up to an exact boundary.
QString Letters(int count) {
    return QString(count, u'a');
}

// Builds a run of one Cyrillic letter, which needs UCS2 but is a single UTF-16 unit, so the length
// equals the unit count.
QString Cyrillic(int count) {
    return QString(count, u'\u0416');
}

}  // namespace

// Registers SmsEncoding with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(SmsEncoding)

class SmsLengthTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsAsAPhoneDoes_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<SmsEncoding>("encoding");
        QTest::addColumn<qsizetype>("characters");
        QTest::addColumn<qsizetype>("parts");
        const SmsEncoding gsm = SmsEncoding::Gsm7Bit;
        const SmsEncoding ucs2 = SmsEncoding::Ucs2;

        // One GSM part holds 160 septets; once a message splits, each part holds 153, so 306 fits
        // in two and 307 needs three. An empty message has zero parts.
        QTest::newRow("GSM empty") << QString() << gsm << qsizetype(0) << qsizetype(0);
        QTest::newRow("GSM 160") << Letters(160) << gsm << qsizetype(160) << qsizetype(1);
        QTest::newRow("GSM 161") << Letters(161) << gsm << qsizetype(161) << qsizetype(2);
        QTest::newRow("GSM 153*2") << Letters(306) << gsm << qsizetype(306) << qsizetype(2);
        QTest::newRow("GSM 153*2+1") << Letters(307) << gsm << qsizetype(307) << qsizetype(3);
        // Each of the eight extension characters counts two septets, giving 16.
        QTest::newRow("every extension character counts two")
            << QStringLiteral("^{}\\[]~|") << gsm << qsizetype(16) << qsizetype(1);
        // 158 + 2 = 160 still fits one part, while the next row's 159 + 2 = 161 splits.
        QTest::newRow("extension character filling 160")
            << Letters(158) + u'{' << gsm << qsizetype(160) << qsizetype(1);
        QTest::newRow("extension character making 159+2")
            << Letters(159) + u'{' << gsm << qsizetype(161) << qsizetype(2);
        // Septets 153 and 154: the pair starts the second part, so 306 septets need three.
        QTest::newRow("extension pair at the part boundary")
            << Letters(152) + u'[' + Letters(152) << gsm << qsizetype(306) << qsizetype(3);
        // 151 letters plus the pair fill the first part to exactly 153, and 153 letters fill the
        // second, so the same 306 septets fit in two parts.
        QTest::newRow("extension pair ending a part")
            << Letters(151) + u'[' + Letters(153) << gsm << qsizetype(306) << qsizetype(2);
        // Carriage return and line feed are one septet each: 7 + 2 + 4 = 13.
        QTest::newRow("CR LF counts two")
            << QStringLiteral("See you\r\nat 8") << gsm << qsizetype(13) << qsizetype(1);
        // In GSM mode a character outside the alphabet counts one, even the surrogate-pair emoji,
        // so "café " plus the emoji gives 6.
        QTest::newRow("characters needing UCS2 count one each")
            << QStringLiteral("caf\u00E9 ") + kEmoji << gsm << qsizetype(6) << qsizetype(1);
        QTest::newRow("Cyrillic with GSM-7bit")
            << QStringLiteral("Привет, мир!") << gsm << qsizetype(12) << qsizetype(1);

        // UCS2 allows 70 units in one part and 67 per part once split, so 134 fits in two and 135
        // needs three.
        QTest::newRow("UCS2 empty") << QString() << ucs2 << qsizetype(0) << qsizetype(0);
        QTest::newRow("UCS2 70") << Cyrillic(70) << ucs2 << qsizetype(70) << qsizetype(1);
        QTest::newRow("UCS2 71") << Cyrillic(71) << ucs2 << qsizetype(71) << qsizetype(2);
        QTest::newRow("UCS2 67*2") << Cyrillic(134) << ucs2 << qsizetype(134) << qsizetype(2);
        QTest::newRow("UCS2 67*2+1") << Cyrillic(135) << ucs2 << qsizetype(135) << qsizetype(3);
        QTest::newRow("Cyrillic with UCS2")
            << QStringLiteral("Привет, мир!") << ucs2 << qsizetype(12) << qsizetype(1);
        // With UCS2, extension characters and CR LF cost one unit each.
        QTest::newRow("extension characters count one with UCS2")
            << QStringLiteral("[a]\r\n") << ucs2 << qsizetype(5) << qsizetype(1);
        // The emoji is two UTF-16 units: 68 + 2 = 70 fits, and the next row's 69 + 2 = 71 splits.
        QTest::newRow("emoji counts two")
            << Cyrillic(68) + kEmoji << ucs2 << qsizetype(70) << qsizetype(1);
        QTest::newRow("emoji making 69+2")
            << Cyrillic(69) + kEmoji << ucs2 << qsizetype(71) << qsizetype(2);
        // Units 67 and 68: the pair starts the second part, so 134 units need three.
        QTest::newRow("emoji at the part boundary")
            << Cyrillic(66) + kEmoji + Cyrillic(66) << ucs2 << qsizetype(134) << qsizetype(3);
        // 65 + 2 fills the first part to 67, and 67 more fill the second.
        QTest::newRow("emoji ending a part")
            << Cyrillic(65) + kEmoji + Cyrillic(67) << ucs2 << qsizetype(134) << qsizetype(2);
        // An unpaired high surrogate is one unit, so 69 + 1 = 70 stays in one part.
        QTest::newRow("lone surrogate counts one")
            << Cyrillic(69) + QChar(0xD83D) << ucs2 << qsizetype(70) << qsizetype(1);
    }
    void countsAsAPhoneDoes() {
        QFETCH(QString, message);
        QFETCH(SmsEncoding, encoding);
        QFETCH(qsizetype, characters);
        QFETCH(qsizetype, parts);

        const SmsLength length = CountSms(message, encoding);

        QCOMPARE(length.characters, characters);
        QCOMPARE(length.parts, parts);
    }

    // The list holds each character once, in order of first appearance, with an emoji as one
    // entry. The text says "needs" for one and "need" for several, and after three names it ends
    // with an ellipsis.
    void namesWhatTheSendCheckRefuses_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("needUcs2");
        QTest::addColumn<QString>("text");
        // ASCII, extension characters, CR LF and DEL all pass GSM-7bit, so both the list and the
        // text are empty.
        QTest::newRow("ASCII, extension characters and DEL")
            << QStringLiteral("a[b]~\r\n\x7F") << QStringList() << QString();
        QTest::newRow("one") << QStringLiteral("caf\u00E9") << QStringList{QStringLiteral("\u00E9")}
                             << QStringLiteral("\u00E9 needs UCS2");
        QTest::newRow("two, in order of appearance")
            << QStringLiteral("ni\u00F1o caf\u00E9")
            << QStringList{QStringLiteral("\u00F1"), QStringLiteral("\u00E9")}
            << QStringLiteral("\u00F1, \u00E9 need UCS2");
        QTest::newRow("duplicates once")
            << QStringLiteral("\u00E9t\u00E9 \u00F1\u00E9")
            << QStringList{QStringLiteral("\u00E9"), QStringLiteral("\u00F1")}
            << QStringLiteral("\u00E9, \u00F1 need UCS2");
        QTest::newRow("emoji as one character")
            << QStringLiteral("hi ") + kEmoji + kEmoji << QStringList{kEmoji}
            << kEmoji + QStringLiteral(" needs UCS2");
        QTest::newRow("three") << QStringLiteral("\u00E9\u00F1\u00FC")
                               << QStringList{QStringLiteral("\u00E9"), QStringLiteral("\u00F1"),
                                              QStringLiteral("\u00FC")}
                               << QStringLiteral("\u00E9, \u00F1, \u00FC need UCS2");
        QTest::newRow("more than three")
            << QStringLiteral("\u00E9\u00F1\u00FC") + kEmoji + QStringLiteral("\u00E9")
            << QStringList{QStringLiteral("\u00E9"), QStringLiteral("\u00F1"),
                           QStringLiteral("\u00FC"), kEmoji}
            << QStringLiteral("\u00E9, \u00F1, \u00FC, \u2026 need UCS2");
        QTest::newRow("Cyrillic") << QStringLiteral("да, да")
                                  << QStringList{QStringLiteral("д"), QStringLiteral("а")}
                                  << QStringLiteral("д, а need UCS2");
        // Characters that would not show are named by their code points.
        QTest::newRow("U+0080, a no-break space and a line separator")
            << QStringLiteral("a\u0080\u00A0\u2028")
            << QStringList{QStringLiteral("\u0080"), QStringLiteral("\u00A0"),
                           QStringLiteral("\u2028")}
            << QStringLiteral("U+0080, U+00A0, U+2028 need UCS2");
    }
    void namesWhatTheSendCheckRefuses() {
        QFETCH(QString, message);
        QFETCH(QStringList, needUcs2);
        QFETCH(QString, text);

        const QStringList found = CharactersNeedingUcs2(message);

        QCOMPARE(found, needUcs2);
        QCOMPARE(NeedUcs2Text(found), text);
        // The list and the send check agree on every message.
        ComposedSms sms;
        // Only the exact result "Please use UCS-2!" counts as a refusal, and it must happen
        // exactly when the list is non-empty.
        sms.portChecked[0] = true;
        sms.numbersText = QStringLiteral("10086");
        sms.messageText = message;
        const bool refused =
            CheckComposedSms(sms, PortStatus()) == QStringLiteral("Please use UCS-2!");
        QCOMPARE(refused, !needUcs2.isEmpty());
    }

    // The counter reads "<n> character(s) · <n> SMS · <encoding>", with the singular only for one.
    // An extension character and a lone UCS2 emoji show the doubled counts from CountSms.
    void writesTheCounter_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<SmsEncoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString() << SmsEncoding::Gsm7Bit
                               << QStringLiteral("0 characters \u00B7 0 SMS \u00B7 GSM-7bit");
        QTest::newRow("one character")
            << QStringLiteral("a") << SmsEncoding::Gsm7Bit
            << QStringLiteral("1 character \u00B7 1 SMS \u00B7 GSM-7bit");
        QTest::newRow("one extension character")
            << QStringLiteral("|") << SmsEncoding::Gsm7Bit
            << QStringLiteral("2 characters \u00B7 1 SMS \u00B7 GSM-7bit");
        QTest::newRow("GSM-7bit") << Letters(150) + QStringLiteral("[") << SmsEncoding::Gsm7Bit
                                  << QStringLiteral("152 characters \u00B7 1 SMS \u00B7 GSM-7bit");
        QTest::newRow("UCS2") << Cyrillic(71) << SmsEncoding::Ucs2
                              << QStringLiteral("71 characters \u00B7 2 SMS \u00B7 UCS2");
        QTest::newRow("UCS2 emoji alone")
            << kEmoji << SmsEncoding::Ucs2
            << QStringLiteral("2 characters \u00B7 1 SMS \u00B7 UCS2");
    }
    void writesTheCounter() {
        QFETCH(QString, message);
        QFETCH(SmsEncoding, encoding);
        QFETCH(QString, text);
        // The encoding goes to both calls: CountSms for the counts and SmsLengthText for the name
        // at the end.
        QCOMPARE(SmsLengthText(CountSms(message, encoding), encoding), text);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(SmsLengthTest)
#include "tst_sms_length.moc"
