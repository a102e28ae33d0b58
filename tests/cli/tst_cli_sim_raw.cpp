/*
 * Checks that the console's raw command prints the simulator's reply byte for byte, with exit code
 * 0 and nothing on stderr. Each data row starts a simulator process with its own arguments. It may
 * first set port states through the simulator's /sim/ports endpoint using a direct HTTP client. It
 * then runs the console with "--server ADDR raw" followed by the row's arguments. When a row gives
 * no expected output, the test first posts the same JSON body to the simulator itself, so the
 * check holds whatever the simulator answers.
 */
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "cli_runner.h"
#include "sim_process.h"

namespace {

// The simulator executable comes from the VUVOZAZ_SIM_PATH build definition; every test here
// starts it as a separate process.
const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);

}  // namespace

class CliSimRawTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsTheSimulatorsReplyExactly_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QByteArray>("portsRequest");  // for /sim/ports before the run; empty: none
        QTest::addColumn<QStringList>("rawArgs");      // "ADDR" stands for the simulator's address
        QTest::addColumn<QByteArray>("out");
        // With no raw arguments, the expected output is a port-info reply listing the four states
        // that were posted to /sim/ports beforehand.
        QTest::newRow("port states set through the simulator")
            << QStringList{} << QByteArray("{\"count\":4,\"states\":[0,0,2,14]}") << QStringList{}
            << QByteArray("{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}");
        // Only two states are given for 16 ports, so the expected reply lists 1 and 11 followed by
        // fourteen zeros, one state per port.
        QTest::newRow("port states from its command line")
            << QStringList{QStringLiteral("--ports"), QStringLiteral("16"),
                           QStringLiteral("--states"), QStringLiteral("1,11")}
            << QByteArray() << QStringList{QStringLiteral("{\"event\":\"getportinfo\"}")}
            << QByteArray(
                   "{\"result\":\"ok\",\"content\":\"portnum:16;portstate:1,11,0,0,0,0,0,0,0,0,0,0,"
                   "0,0,0,0;\"}");
        // --url sends the body to TaskHandle rather than /API/QueryInfo, which the error row posts
        // to directly; --first-task-id 77 makes 77 the task id expected back.
        QTest::newRow("txsms to TaskHandle")
            << QStringList{QStringLiteral("--first-task-id"), QStringLiteral("77")} << QByteArray()
            << QStringList{QStringLiteral("--url"), QStringLiteral("http://ADDR/API/TaskHandle"),
                           QStringLiteral("{\"event\":\"txsms\",\"userid\":\"1\",\"num\":\"555\","
                                          "\"port\":\"-1\","
                                          "\"encoding\":\"0\",\"smsinfo\":\"hi\"}")}
            << QByteArray("{\"result\":\"ok\",\"content\":\"taskid:77\"}");
        // The expected content has an unbalanced quote, and the exact comparison requires the
        // console to pass it on untouched.
        QTest::newRow("the odd reply of a gateway without USSD")
            << QStringList{QStringLiteral("--no-ussd")} << QByteArray()
            << QStringList{QStringLiteral("{\"event\":\"rxussd\",\"port\":\"1\"}")}
            << QByteArray(
                   "{\"result\":\"ok\",\"content\":\"result:error:\"CDMA not supported ussd\"}");
        // An empty expected output makes the test fetch the simulator's own reply to this body
        // before running the console.
        QTest::newRow("an error reply")
            << QStringList{} << QByteArray()
            << QStringList{QStringLiteral("{\"event\":\"nosuch\"}")} << QByteArray();
    }
    void printsTheSimulatorsReplyExactly() {
        QFETCH(QStringList, simArgs);
        QFETCH(QByteArray, portsRequest);
        QFETCH(QStringList, rawArgs);
        QFETCH(QByteArray, out);
        SimProcess sim(kSimPath, simArgs);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        // This client bypasses the console and authenticates with the simulator's password; it is
        // used both for setup and for the direct reference query.
        httplib::Client plain("127.0.0.1", sim.Port());
        plain.set_basic_auth("XwqOgssSngvq", sim.Password().toStdString());
        if (!portsRequest.isEmpty()) {
            const auto set =
                plain.Post("/sim/ports", portsRequest.toStdString(), "application/json");
            QVERIFY(set && set->status == 200);
        }
        // Only the TaskHandle row contains ADDR; the substitution leaves the other rows unchanged.
        rawArgs.replaceInStrings(QStringLiteral("ADDR"), sim.Address());
        QByteArray expected = out;
        if (expected.isEmpty()) {
            // Whatever the simulator says to this event, the console must pass on unchanged.
            const auto direct =
                plain.Post("/API/QueryInfo", rawArgs.last().toStdString(), "application/json");
            QVERIFY(direct && direct->status == 200);
            expected = QByteArray::fromStdString(direct->body);
            QVERIFY(!expected.isEmpty());
        }

        // The input gives the password and no stdin bytes or starting directory.
        const CliRun run = RunCli(
            QStringList{QStringLiteral("--server"), sim.Address(), QStringLiteral("raw")} + rawArgs,
            {sim.Password(), {}, {}});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected);
        QCOMPARE(run.err, QByteArray());
    }
};

QTEST_GUILESS_MAIN(CliSimRawTest)
#include "tst_cli_sim_raw.moc"
