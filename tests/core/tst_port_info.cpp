/*
 * Checks how gateway port information is read and shown. ReadPortInfo fills a table of state codes
 * from a reply's content and returns the port count. PortStateText names a code, and
 * PortStatus::Usable decides whether a port number can be used. DecimalValue and
 * IsValidServerAddress, which are used on replies and typed settings, are checked here too.
 */
#include <QtTest>

#include "device/port_info_reply.h"
#include "device/port_state.h"
#include "device/settings_store.h"
#include "text/decimal_value.h"

using States = std::array<std::uint16_t, kMaxPorts>;
// Registers the state table so that it can serve as a QFETCH column.
Q_DECLARE_METATYPE(States)

namespace {

// A state table with every entry set to `code`.
States Filled(std::uint16_t code) {
    States states;
    states.fill(code);
    return states;
}

// Overwrites the leading entries and keeps the rest; for example, With(Filled(99), {7}) gives 7
// followed by 99s.
States With(States states, std::initializer_list<std::uint16_t> first) {
    std::copy(first.begin(), first.end(), states.begin());
    return states;
}

}  // namespace

class PortInfoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsCountAndCodes_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("count");
        QTest::addColumn<States>("states");  // read over a table of 99s
        // The count follows the first colon and the codes follow the second, separated by commas.
        // The field names before the colons are ignored, as later rows show.
        QTest::newRow("four ports") << "portnum:4;portstate:0,0,2,14;\"}" << 4
                                    << With(Filled(99), {0, 0, 2, 14});
        QTest::newRow("eight ports keep the entries beyond")
            << "A:8;B:1,2,3,4,5,6,7,8;" << 8 << With(Filled(99), {1, 2, 3, 4, 5, 6, 7, 8});
        QTest::newRow("names are not examined") << "x:2;y:15,11;" << 2 << With(Filled(99), {15, 11});
        // A count of zero still writes the first code into entry 0.
        QTest::newRow("count zero writes entry 0") << "A:0;B:7;" << 0 << With(Filled(99), {7});
        // The count is kept in 8 bits, so 258 reads as 2.
        QTest::newRow("count modulo 256") << "A:258;B:3,4;" << 2 << With(Filled(99), {3, 4});
        QTest::newRow("more than 32 codes stay out of the table")
            << "A:34;B:" + QStringLiteral("5,").repeated(33) + "6;" << 34 << Filled(5);
        // With a count of 3 and only one code given, the table gets 0, 0, 4.
        QTest::newRow("missing comma reads an empty piece")
            << "A:3;B:4;" << 3 << With(Filled(99), {0, 0, 4});
        // Leading blanks are skipped, and -1 is stored in 16 bits as 65535.
        QTest::newRow("blanks and signs") << "A: 2;B: 9,-1;" << 2 << With(Filled(99), {9, 65535});
        // Empty content gives count 0 and still sets entry 0 to 0.
        QTest::newRow("no content at all") << "" << 0 << With(Filled(99), {0});
        QTest::newRow("count without its colon") << "A:4;" << 0 << With(Filled(99), {4});
        QTest::newRow("no separators at all") << "4;0,0,2,14;" << 0 << With(Filled(99), {4});
    }
    void readsCountAndCodes() {
        QFETCH(QString, content);
        QFETCH(int, count);
        QFETCH(States, states);
        States read = Filled(99);
        QCOMPARE(int(ReadPortInfo(content, read)), count);
        QCOMPARE(read, states);
    }

    void namesEveryState_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const std::pair<int, const char*> table[] = {
            {0, "idle"},     {1, "pickup"},  {2, "ringing"},        {3, "talking"},  {4, "dialing"},
            {5, "dialing"},  {6, "dialing"}, {7, "pending"},        {8, "---"},      {9, "waiting answer"},
            {10, "internal state"}, {11, "unusable"}, {12, "---"}, {13, "---"}, {14, "Need PIN"},
            {15, "Need PUK"}, {16, "---"},   {65535, "---"}};
        // Rows are named by their code. Codes 8, 12, 13, 16 and 65535 all read as "---", and codes
        // 4 to 6 share "dialing".
        for (const auto& [code, text] : table) QTest::addRow("%d", code) << code << text;
    }
    void namesEveryState() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(PortStateText(code), text);
    }

    void usablePorts() {
        PortStatus status;
        QVERIFY(!status.Usable(1));  // unusable until a reply says otherwise
        // Port numbers start at 1. Codes 11, 14 and 15 make ports 1 to 3 unusable, while ringing
        // (2) and idle (0) count as usable. Numbers 0 and 33 lie outside the table.
        status.portState = With(Filled(0), {11, 14, 15, 2});
        QVERIFY(!status.Usable(1));
        QVERIFY(!status.Usable(2));
        QVERIFY(!status.Usable(3));
        QVERIFY(status.Usable(4));
        QVERIFY(status.Usable(32));
        QVERIFY(!status.Usable(0));
        QVERIFY(!status.Usable(33));
    }

    void readsDecimalValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("value");
        QTest::newRow("digits") << "42" << 42LL;
        QTest::newRow("stops at the first other character") << "12;3" << 12LL;
        QTest::newRow("leading blanks and sign") << "  -7x" << -7LL;
        QTest::newRow("plus sign") << "+5" << 5LL;
        QTest::newRow("no digits") << "abc" << 0LL;
        QTest::newRow("empty") << "" << 0LL;
        QTest::newRow("sign alone") << "-" << 0LL;
        // Forty nines clamp to eighteen nines instead of overflowing.
        QTest::newRow("huge stays finite") << QString(40, u'9') << 999999999999999999LL;
    }
    void readsDecimalValues() {
        QFETCH(QString, text);
        QFETCH(qlonglong, value);
        QCOMPARE(DecimalValue(text), value);
    }

    void checksServerAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("address") << "192.168.1.100" << true;
        QTest::newRow("with a port") << "127.0.0.1:8080" << true;
        // An empty address passes. Per these rows, only ASCII digits, dots and a colon are
        // accepted, so a blank, a slash, a letter or a full-width digit fails.
        QTest::newRow("empty passes") << "" << true;
        QTest::newRow("letter") << "127.0.0.l" << false;
        QTest::newRow("host name") << "localhost" << false;
        QTest::newRow("blank") << "127.0.0.1 " << false;
        QTest::newRow("slash") << "127.0.0.1/x" << false;
        QTest::newRow("full-width digit") << QStringLiteral("127.0.0.１") << false;
    }
    void checksServerAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(IsValidServerAddress(address), valid);
    }
};

QTEST_APPLESS_MAIN(PortInfoTest)
#include "tst_port_info.moc"
