/*
 * Runs the simulator as a child process and checks its HTTP interface from outside. It covers the
 * help text and the password requirement, the state reported on /sim/state, and Basic
 * authentication on device and admin paths. It also covers port info set from the command line and
 * from /sim/ports, and the refusal of malformed admin bodies, malformed device bodies and
 * oversized bodies. Each test function or data row starts its own simulator, so no state carries
 * over between them. After a refused request the tests read the state or repeat getportinfo to
 * show that nothing changed and that the server still answers.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include "sim_client.h"
#include "sim_launch.h"
#include "sim_process.h"

namespace {

const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);

// Expected portStates for `count` idle ports, here used for 32.
QJsonArray Zeros(int count) {
    QJsonArray states;
    for (int i = 0; i < count; ++i) states.append(0);
    return states;
}

// Builds a valid getportinfo request of exactly `size` bytes by filling the pad value with 'x'.
// The prefix is 30 bytes and the end 2, so size 1048576 gives 1048544 pad bytes. Sizes below 32
// would ask for a negative fill and are not used.
QByteArray Padded(qsizetype size) {
    QByteArray body = "{\"event\":\"getportinfo\",\"pad\":\"";
    const QByteArray end = "\"}";
    body += QByteArray(size - body.size() - end.size(), 'x');
    return body + end;
}

}  // namespace

class SimServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void helpListsEveryOptionAndAPasswordIsRequired() {
        QByteArray help;
        // --help must exit 0 and mention every option as well as the environment variable.
        QCOMPARE(RunSimToEnd(kSimPath, {QStringLiteral("--help")}, &help), 0);
        for (const char* option :
             {"--listen", "--ports", "--states", "--user", "--password", "--password-file",
              "VUVOZAZ_SIM_PASSWORD", "--first-task-id", "--deliver-after", "--fail-rate", "--seed",
              "--ussd-after", "--no-ussd", "--inbound-every", "--quiet", "--help"}) {
            QVERIFY2(help.contains(option), option);
        }

        QByteArray said;
        // With no password given, the simulator must exit with code 2 before it starts listening.
        QCOMPARE(RunSimToEnd(kSimPath,
                             {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                              QStringLiteral("--quiet")},
                             &said),
                 2);
        QVERIFY(!said.contains("listening on"));
    }

    void freshStateShowsTheCommandLine() {
        // Four ports with only two states given, and a first task id of 42.
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("4"),
                                  QStringLiteral("--states"), QStringLiteral("3,11"),
                                  QStringLiteral("--first-task-id"), QStringLiteral("42")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        // The simulator must be listening on the loopback address.
        QVERIFY(sim.Address().startsWith(QStringLiteral("127.0.0.1:")));

        // States not given on the command line are 0, and the received, sent and ussd lists start
        // empty.
        const QJsonObject expected{{QStringLiteral("portCount"), 4},
                                   {QStringLiteral("portStates"), QJsonArray{3, 11, 0, 0}},
                                   {QStringLiteral("nextTaskId"), 42},
                                   {QStringLiteral("received"), QJsonArray{}},
                                   {QStringLiteral("sent"), QJsonArray{}},
                                   {QStringLiteral("ussd"), QJsonArray{}}};
        // The whole state object must match, so an extra or missing key also fails.
        QCOMPARE(SimClient(sim).State(), expected);
    }

    void authentication_data() {
        QTest::addColumn<QString>("simUser");  // empty: the default user
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>(
            "credential");  // "user:password" to encode, or after "raw " a whole header
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("nextTaskId");

        const QByteArray portInfo = Event(QStringLiteral("getportinfo"));
        const QByteArray txsms =
            Event(QStringLiteral("txsms"), {{QStringLiteral("userid"), QStringLiteral("1")},
                                            {QStringLiteral("num"), QStringLiteral("555")},
                                            {QStringLiteral("port"), QStringLiteral("1")},
                                            {QStringLiteral("encoding"), QStringLiteral("0")},
                                            {QStringLiteral("smsinfo"), QStringLiteral("x")}});
        const QByteArray post("POST");
        const QByteArray query("/API/QueryInfo");
        const QByteArray task("/API/TaskHandle");
        // The credential expected to be accepted when the simulator runs with the default user and
        // the password s1m-Pa55 set below.
        const QByteArray right("XwqOgssSngvq:s1m-Pa55");
        const QString op7 = QStringLiteral("op7");

        // Every refused row expects nextTaskId 0, which shows that its txsms was not carried out.
        QTest::newRow("QueryInfo, no credential")
            << QString() << post << query << portInfo << QByteArray() << 401 << 0;
        QTest::newRow("TaskHandle, no credential")
            << QString() << post << task << txsms << QByteArray() << 401 << 0;
        QTest::newRow("wrong password") << QString() << post << task << txsms
                                        << QByteArray("XwqOgssSngvq:s1m-pa55") << 401 << 0;
        QTest::newRow("empty password")
            << QString() << post << task << txsms << QByteArray("XwqOgssSngvq:") << 401 << 0;
        // A password that merely starts with the right one is refused, so the whole value is
        // compared.
        QTest::newRow("password with a tail") << QString() << post << task << txsms
                                              << QByteArray("XwqOgssSngvq:s1m-Pa55x") << 401 << 0;
        QTest::newRow("wrong user")
            << QString() << post << task << txsms << QByteArray("admin:s1m-Pa55") << 401 << 0;
        QTest::newRow("not base64")
            << QString() << post << task << txsms << QByteArray("raw Basic !!!") << 401 << 0;
        // Only the Basic scheme is accepted; the bare password sent as a Bearer token gets 401.
        QTest::newRow("password as a bearer token")
            << QString() << post << task << txsms << QByteArray("raw Bearer s1m-Pa55") << 401 << 0;
        // --user replaces the default user rather than adding a second one.
        QTest::newRow("default user after --user")
            << op7 << post << task << txsms << right << 401 << 0;
        // Admin paths need the credential as well.
        QTest::newRow("admin state, no credential")
            << QString() << QByteArray("GET") << QByteArray("/sim/state") << QByteArray()
            << QByteArray() << 401 << 0;
        QTest::newRow("admin ports, wrong password")
            << QString() << post << QByteArray("/sim/ports")
            << QByteArray("{\"count\":4,\"states\":[1]}") << QByteArray("XwqOgssSngvq:nope") << 401
            << 0;
        QTest::newRow("QueryInfo, right")
            << QString() << post << query << portInfo << right << 200 << 0;
        // An accepted txsms uses one task id, moving nextTaskId from 0 to 1.
        QTest::newRow("TaskHandle, right")
            << QString() << post << task << txsms << right << 200 << 1;
        QTest::newRow("user from --user")
            << op7 << post << task << txsms << QByteArray("op7:s1m-Pa55") << 200 << 1;
    }
    void authentication() {
        QFETCH(QString, simUser);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, credential);
        QFETCH(int, status);
        QFETCH(int, nextTaskId);
        const QStringList simArgs =
            simUser.isEmpty() ? QStringList() : QStringList{QStringLiteral("--user"), simUser};
        // Every row runs with the password s1m-Pa55; only the user changes, through --user.
        SimProcess sim(kSimPath, simArgs, QStringLiteral("s1m-Pa55"));
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        // The client carries the simulator's real user, and its State() call below inspects the
        // state after the request under test, which passes its own authorization value.
        const SimClient client(sim,
                               simUser.isEmpty() ? QString::fromLatin1(kDefaultUser) : simUser);
        // An empty credential means no header. After "raw " the rest is the whole header value, so
        // "raw Bearer s1m-Pa55" gives "Bearer s1m-Pa55". Anything else is encoded, so
        // "op7:s1m-Pa55" becomes "Basic " plus its base64.
        const QByteArray authorization = credential.isEmpty() ? QByteArray()
                                         : credential.startsWith("raw ")
                                             ? credential.mid(4)
                                             : "Basic " + credential.toBase64();

        // Only the "admin state, no credential" row uses GET; all others POST their body.
        const SimReply reply = method == "GET"
                                   ? client.Get(path.toStdString(), authorization)
                                   : client.Post(path.toStdString(), body, authorization);

        // A refused request is still answered with a status, not a closed connection.
        QVERIFY(reply.answered);
        QCOMPARE(reply.status, status);
        // "ok" appears in the body exactly when the request was accepted.
        QCOMPARE(reply.body.contains("ok"), status == 200);
        // A refused request did nothing.
        const QJsonObject state = client.State();
        // A default of -1 makes a missing key fail instead of passing as 0.
        QCOMPARE(state.value(QStringLiteral("nextTaskId")).toInt(-1), nextTaskId);
        // The "admin ports, wrong password" row asked for 4 ports, so 8 shows the request was not
        // applied.
        QCOMPARE(state.value(QStringLiteral("portCount")).toInt(), 8);
    }

    void portInfoFromTheCommandLine_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QByteArray>("content");
        // Given states fill ports from the first one and the rest are 0; with no --ports the count
        // is 8.
        QTest::newRow("defaults") << QStringList{}
                                  << QByteArray("portnum:8;portstate:0,0,0,0,0,0,0,0;");
        QTest::newRow("4 ports") << QStringList{QStringLiteral("--ports"), QStringLiteral("4")}
                                 << QByteArray("portnum:4;portstate:0,0,0,0;");
        QTest::newRow("first states given")
            << QStringList{QStringLiteral("--ports"), QStringLiteral("4"),
                           QStringLiteral("--states"), QStringLiteral("2,14")}
            << QByteArray("portnum:4;portstate:2,14,0,0;");
        QTest::newRow("states on the default count")
            << QStringList{QStringLiteral("--states"), QStringLiteral("11,15,1")}
            << QByteArray("portnum:8;portstate:11,15,1,0,0,0,0,0;");
        // With 16 ports, the three given states are followed by thirteen zeros.
        QTest::newRow("16 ports") << QStringList{QStringLiteral("--ports"), QStringLiteral("16"),
                                                 QStringLiteral("--states"),
                                                 QStringLiteral("1,2,3")}
                                  << QByteArray(
                                         "portnum:16;portstate:1,2,3,0,0,0,0,0,0,0,0,0,0,0,0,0;");
        // 32 ports are also accepted from the command line.
        QTest::newRow("32 ports") << QStringList{QStringLiteral("--ports"), QStringLiteral("32")}
                                  << QByteArray(
                                         "portnum:32;portstate:0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                         "0,0,0,0,0,0,0,0,0,0,0,0,0,0;");
    }
    void portInfoFromTheCommandLine() {
        QFETCH(QStringList, simArgs);
        QFETCH(QByteArray, content);
        SimProcess sim(kSimPath, simArgs);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));

        const SimReply reply = SimClient(sim).QueryInfo(Event(QStringLiteral("getportinfo")));

        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, OkBody(content));
    }

    void adminPortsReplaceCountAndStates_data() {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QJsonArray>("states");
        QTest::newRow("4 ports with states")
            << QJsonObject{{QStringLiteral("count"), 4},
                           {QStringLiteral("states"), QJsonArray{0, 0, 2, 14}}}
            << QByteArray("portnum:4;portstate:0,0,2,14;") << QJsonArray{0, 0, 2, 14};
        // The simulator starts with five ports in state 5, so zeros here show that ports left out
        // of "states" are reset, not kept.
        QTest::newRow("missing entries are idle, not what they were")
            << QJsonObject{{QStringLiteral("count"), 8}, {QStringLiteral("states"), QJsonArray{1}}}
            << QByteArray("portnum:8;portstate:1,0,0,0,0,0,0,0;")
            << QJsonArray{1, 0, 0, 0, 0, 0, 0, 0};
        // An empty states list with a larger count gives 32 idle ports.
        QTest::newRow("growing to 32")
            << QJsonObject{{QStringLiteral("count"), 32}, {QStringLiteral("states"), QJsonArray{}}}
            << QByteArray(
                   "portnum:32;portstate:0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                   "0,0,0;")
            << Zeros(32);
    }
    void adminPortsReplaceCountAndStates() {
        QFETCH(QJsonObject, request);
        QFETCH(QByteArray, content);
        QFETCH(QJsonArray, states);
        // Sixteen ports and five non-zero states, different from every row's result, so a replaced
        // value cannot be mistaken for a kept one.
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("16"),
                                  QStringLiteral("--states"), QStringLiteral("5,5,5,5,5")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        QCOMPARE(client.Admin("/sim/ports", request).status, 200);

        // Both the device view and the admin state must show the new ports.
        QCOMPARE(client.QueryInfo(Event(QStringLiteral("getportinfo"))).body, OkBody(content));
        const QJsonObject state = client.State();
        QCOMPARE(state.value(QStringLiteral("portCount")).toInt(),
                 request.value(QStringLiteral("count")).toInt());
        QCOMPARE(state.value(QStringLiteral("portStates")).toArray(), states);
    }

    void badAdminBodiesAreRefused_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("ports, not JSON") << QByteArray("/sim/ports") << QByteArray("count=4");
        // Counts 5 and 64 are refused, while 4, 8, 16 and 32 are accepted by other tests.
        QTest::newRow("ports, count 5")
            << QByteArray("/sim/ports") << QByteArray("{\"count\":5,\"states\":[]}");
        QTest::newRow("ports, count 64")
            << QByteArray("/sim/ports") << QByteArray("{\"count\":64,\"states\":[]}");
        QTest::newRow("ports, states not a list")
            << QByteArray("/sim/ports") << QByteArray("{\"count\":4,\"states\":\"0,0\"}");
        QTest::newRow("inbound, not JSON")
            << QByteArray("/sim/inbound") << QByteArray("{\"port\":1,");
        QTest::newRow("inbound, no port")
            << QByteArray("/sim/inbound") << QByteArray("{\"sender\":\"+1\",\"body\":\"x\"}");
        QTest::newRow("inbound, no sender")
            << QByteArray("/sim/inbound") << QByteArray("{\"port\":1,\"body\":\"x\"}");
        QTest::newRow("inbound, no body")
            << QByteArray("/sim/inbound") << QByteArray("{\"port\":1,\"sender\":\"+1\"}");
        QTest::newRow("fault, not JSON") << QByteArray("/sim/fault") << QByteArray("close");
        QTest::newRow("fault, unknown mode")
            << QByteArray("/sim/fault") << QByteArray("{\"mode\":\"explode\"}");
        QTest::newRow("fault, no mode") << QByteArray("/sim/fault") << QByteArray("{\"count\":2}");
        // Numbers given as strings are refused, not converted.
        QTest::newRow("fault, count not a number")
            << QByteArray("/sim/fault") << QByteArray("{\"mode\":\"status500\",\"count\":\"2\"}");
        QTest::newRow("fault, delay not a number")
            << QByteArray("/sim/fault") << QByteArray("{\"mode\":\"delay\",\"delayMs\":\"soon\"}");
    }
    void badAdminBodiesAreRefused() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        const SimReply reply = client.Post(path.toStdString(), body);

        // Admin bodies that cannot be used get 400, and the reply body never contains "ok".
        QVERIFY(reply.answered);
        QCOMPARE(reply.status, 400);
        QVERIFY(!reply.body.contains("ok"));
        // Nothing changed and no fault is armed.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(client.QueryInfo(Event(QStringLiteral("getportinfo"))).body,
                     OkBody("portnum:8;portstate:0,0,0,0,0,0,0,0;"));
        }
        // A refused /sim/inbound stored no message.
        QCOMPARE(client.State().value(QStringLiteral("received")).toArray(), QJsonArray());
    }

    void badBodiesGetAnErrorAndServingGoesOn_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        const QByteArray query("/API/QueryInfo");
        const QByteArray task("/API/TaskHandle");
        const QByteArray txsms =
            Event(QStringLiteral("txsms"), {{QStringLiteral("userid"), QStringLiteral("1")},
                                            {QStringLiteral("num"), QStringLiteral("555")},
                                            {QStringLiteral("port"), QStringLiteral("1")},
                                            {QStringLiteral("encoding"), QStringLiteral("0")},
                                            {QStringLiteral("smsinfo"), QStringLiteral("x")}});
        // Rows up to "unknown event" are not a JSON object with a known string event. The rest
        // send known events to the endpoint that does not take them: getportinfo, querytxsms and
        // rxussd to TaskHandle, and txsms, deletesms and txussd to QueryInfo.
        QTest::newRow("not JSON") << query << QByteArray("event=getportinfo");
        QTest::newRow("empty") << query << QByteArray();
        QTest::newRow("cut short") << task << QByteArray("{\"event\":\"txsms\",\"num\":\"5");
        QTest::newRow("a list") << query << QByteArray("[\"getportinfo\"]");
        QTest::newRow("a bare string") << query << QByteArray("\"getportinfo\"");
        QTest::newRow("no event") << query << QByteArray("{\"port\":\"1\"}");
        QTest::newRow("event a number") << query << QByteArray("{\"event\":5}");
        QTest::newRow("event null") << task << QByteArray("{\"event\":null}");
        QTest::newRow("unknown event") << query << QByteArray("{\"event\":\"reboot\"}");
        QTest::newRow("getportinfo on TaskHandle") << task << Event(QStringLiteral("getportinfo"));
        QTest::newRow("querytxsms on TaskHandle")
            << task
            << Event(QStringLiteral("querytxsms"),
                     {{QStringLiteral("taskid"), QStringLiteral("0")},
                      {QStringLiteral("num"), QStringLiteral("555")}});
        QTest::newRow("rxussd on TaskHandle")
            << task
            << Event(QStringLiteral("rxussd"), {{QStringLiteral("port"), QStringLiteral("1")}});
        QTest::newRow("txsms on QueryInfo") << query << txsms;
        QTest::newRow("deletesms on QueryInfo")
            << query
            << Event(QStringLiteral("deletesms"), {{QStringLiteral("smsbox"), QStringLiteral("r")},
                                                   {QStringLiteral("clear"), QStringLiteral("2")}});
        QTest::newRow("txussd on QueryInfo")
            << query
            << Event(QStringLiteral("txussd"), {{QStringLiteral("port"), QStringLiteral("1")},
                                                {QStringLiteral("ussd"), QStringLiteral("*100#")}});
    }
    void badBodiesGetAnErrorAndServingGoesOn() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        SimProcess sim(kSimPath, {QStringLiteral("--ussd-after"), QStringLiteral("0")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        // One stored inbound message, so a deletesms that was wrongly carried out would show in
        // the received list.
        QCOMPARE(client
                     .Admin("/sim/inbound", {{QStringLiteral("port"), 1},
                                             {QStringLiteral("sender"), QStringLiteral("+4911")},
                                             {QStringLiteral("body"), QStringLiteral("kept")}})
                     .status,
                 200);

        const SimReply reply = client.Post(path.toStdString(), body);

        // ErrorReplyProblem must return an empty string for the reply to count as a proper error
        // reply; otherwise its text becomes the failure message.
        const QString problem = ErrorReplyProblem(reply);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The server keeps serving after the bad body.
        QCOMPARE(client.QueryInfo(Event(QStringLiteral("getportinfo"))).body,
                 OkBody("portnum:8;portstate:0,0,0,0,0,0,0,0;"));
        // A refused event did nothing.
        const QJsonObject state = client.State();
        // nextTaskId still 0 and an empty sent list show that no txsms ran, and an empty ussd list
        // shows that no txussd ran. The one message still in received shows that no deletesms ran.
        QCOMPARE(state.value(QStringLiteral("nextTaskId")).toInt(-1), 0);
        QCOMPARE(state.value(QStringLiteral("sent")).toArray(), QJsonArray());
        QCOMPARE(state.value(QStringLiteral("ussd")).toArray(), QJsonArray());
        QCOMPARE(state.value(QStringLiteral("received")).toArray().size(), 1);
    }

    void oversizedBodiesAreRefused_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("status");
        // The limit is 1 MiB: 1048576 bytes are served, while 1048577 bytes and above get 413.
        QTest::newRow("exactly 1 MiB") << (1 << 20) << 200;
        QTest::newRow("one byte over") << (1 << 20) + 1 << 413;
        QTest::newRow("4 MiB") << (4 << 20) << 413;
    }
    void oversizedBodiesAreRefused() {
        QFETCH(int, size);
        QFETCH(int, status);
        // Each row starts a fresh simulator with the default eight idle ports.
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        const QByteArray body = Padded(size);
        // Padded must hit the size exactly, or the boundary rows would test nothing.
        QCOMPARE(body.size(), size);

        const SimReply reply = client.QueryInfo(body);

        QVERIFY(reply.answered);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body.contains("ok"), status == 200);
        // After a 413 the server still answers a normal request.
        QCOMPARE(client.QueryInfo(Event(QStringLiteral("getportinfo"))).body,
                 OkBody("portnum:8;portstate:0,0,0,0,0,0,0,0;"));
    }
};

QTEST_GUILESS_MAIN(SimServiceTest)
#include "tst_sim_service.moc"
