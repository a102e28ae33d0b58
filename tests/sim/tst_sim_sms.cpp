/*
 * Runs an SMS gateway simulator as a separate process and checks its replies through QtTest. Each
 * test starts its own SimProcess with command-line options and talks to it through a SimClient.
 * TaskHandle carries sends and deletes, QueryInfo carries status and box queries, Admin changes
 * ports and adds inbound messages, and State returns a JSON snapshot that the tests compare with
 * the text replies. The helpers above the test class build the txsms, querytxsms and box-query
 * requests and parse the "taskid:T:N:P;..." status reply into a TxStatus. Most tests pass
 * kNeverDelivered so that codes stay still while they look; the delivery tests pass a zero or a
 * measured delay.
 */
#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>
#include <algorithm>

#include "sim_client.h"
#include "sim_process.h"

namespace {

// Every SimProcess in these tests is given this path, which the VUVOZAZ_SIM_PATH macro fixes at
// build time.
const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
// Long enough that nothing reaches a final code while a test looks.
const QStringList kNeverDelivered{QStringLiteral("--deliver-after"), QStringLiteral("600000")};

// The numbers go out as one comma-joined "num" string, so the simulator does the splitting, as
// numbersSplitAtCommasAndKeptExactly relies on. The userid is always "7". The tests pass port "-1"
// to mean every port, and encoding "0" or "8". Going by oneRecordPerSegment, these give 160 and 70
// characters per segment.
QByteArray TxSms(const QString& numbers, const QString& port, const QString& text,
                 const QString& encoding = QStringLiteral("0")) {
    return Event(QStringLiteral("txsms"), {{QStringLiteral("userid"), QStringLiteral("7")},
                                           {QStringLiteral("num"), numbers},
                                           {QStringLiteral("port"), port},
                                           {QStringLiteral("encoding"), encoding},
                                           {QStringLiteral("smsinfo"), text}});
}

// Asks for the records of one number within one task. An unknown task or number still gets a
// well-formed reply with no records.
QByteArray QueryTx(int taskId, const QString& number) {
    return Event(QStringLiteral("querytxsms"), {{QStringLiteral("taskid"), QString::number(taskId)},
                                                {QStringLiteral("num"), number}});
}

// Serves both querysxsms and queryrxsms. An empty begintime lists every message, and a given one
// is inclusive, as receivedBoxFromBegintime shows.
QByteArray Box(const QString& event, const QString& begintime) {
    return Event(event, {{QStringLiteral("begintime"), begintime}});
}

// One segment record, parsed from "PORT:NUMBER:CODE". The number is kept as raw bytes, so a
// leading space such as " 333" survives.
struct TxRecord {
    int port = 0;
    QByteArray number;
    int code = 0;
};

// The defaults are what a malformed reply yields: ParseTxStatus returns {} and leaves wellFormed
// false and taskId and pending at -1.
struct TxStatus {
    bool wellFormed = false;
    int taskId = -1;
    int pending = -1;
    QList<TxRecord> records;
};

// "taskid:T:N:P;PORT:NUMBER:CODE;PORT:NUMBER:CODE"
TxStatus ParseTxStatus(const QByteArray& content) {
    // With no ';', indexOf gives -1 and left(-1) returns the whole array. The split below is
    // therefore harmless, and the headEnd check on the next line rejects the reply.
    const qsizetype headEnd = content.indexOf(';');
    const QList<QByteArray> head = content.left(headEnd).split(':');
    if (headEnd < 0 || head.size() != 4 || head[0] != "taskid") return {};
    TxStatus status;
    status.taskId = head[1].toInt();
    // N is the count of records that follow. P is the count still pending:
    // deliveryGoesQueuedThenSendingThenDelivered expects it to be 2 while codes are below 3 and 0
    // once they reach 3.
    const int count = head[2].toInt();
    status.pending = head[3].toInt();
    const QByteArray rest = content.mid(headEnd + 1);
    // With no records, the reply must end right after the head, as in "taskid:9:0:0;". Without
    // this branch, splitting the empty rest would yield one empty piece, and the colon check would
    // reject a valid reply.
    if (count == 0) {
        status.wellFormed = rest.isEmpty();
        return status;
    }
    // Each piece is cut at its first and last colon, so the number is everything between them. A
    // piece with fewer than two colons makes the whole reply malformed.
    for (const QByteArray& piece : rest.split(';')) {
        const qsizetype first = piece.indexOf(':');
        const qsizetype last = piece.lastIndexOf(':');
        if (first < 0 || last <= first) return {};
        // For "4: 333:1", first is 1 and last is 6. The port is "4", the number is mid(2, 4),
        // which is " 333", and the code is mid(7), which is "1".
        status.records.append({piece.left(first).toInt(), piece.mid(first + 1, last - first - 1),
                               piece.mid(last + 1).toInt()});
    }
    // A reply whose head promises more or fewer records than were parsed counts as malformed, even
    // though its records are still kept.
    status.wellFormed = status.records.size() == count;
    return status;
}

// Gives an empty array for zero times. oneRecordPerSegment uses it to build the expected tail,
// such as "1:555:1;1:555:1" for two segments.
QByteArray Repeat(const QByteArray& piece, int times, const QByteArray& separator) {
    QByteArrayList pieces;
    for (int i = 0; i < times; ++i) pieces.append(piece);
    return pieces.join(separator);
}

// Sorting makes the comparison independent of the order in State. An entry without the key
// contributes an empty string.
QStringList SortedStrings(const QJsonArray& entries, const QString& key) {
    QStringList values;
    for (const QJsonValue& entry : entries) values.append(entry.toObject().value(key).toString());
    values.sort();
    return values;
}

// An empty time leaves the "time" key out entirely, so the simulator stamps the message itself, as
// inboundWithoutTimeIsStampedNow checks.
QJsonObject Inbound(int port, const QString& sender, const QString& body, const QString& time) {
    QJsonObject inbound{{QStringLiteral("port"), port},
                        {QStringLiteral("sender"), sender},
                        {QStringLiteral("body"), body}};
    if (!time.isEmpty()) inbound.insert(QStringLiteral("time"), time);
    return inbound;
}

// What each of 100 numbers of one send ended as, '3' or '4' in turn.
QByteArray Outcomes(const SimProcess& sim, bool send = true) {
    // Sends "x" (one segment) from the numbers 1000 to 1099 over every port. The send must be the
    // process's first so that its task id is 0. With send false, it only queries task 0 again, so
    // a second call on the same process rereads the outcomes already settled. It returns one digit
    // per number. The strings "send refused" and "bad status" can never equal a digit string, so
    // any comparison against real outcomes fails. Requiring pending 0 means the simulator must
    // deliver at once.
    const SimClient client(sim);
    QStringList numbers;
    for (int i = 0; i < 100; ++i) numbers.append(QString::number(1000 + i));
    if (send && client.TaskHandle(TxSms(numbers.join(QLatin1Char(',')), QStringLiteral("-1"),
                                        QStringLiteral("x")))
                        .body != OkBody("taskid:0")) {
        return "send refused";
    }
    QByteArray outcomes;
    for (const QString& number : numbers) {
        const TxStatus status = ParseTxStatus(Content(client.QueryInfo(QueryTx(0, number))));
        if (!status.wellFormed || status.records.size() != 1 || status.pending != 0)
            return "bad status";
        outcomes += QByteArray::number(status.records[0].code);
    }
    return outcomes;
}

}  // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows QFETCH reads in the
// slot of the same name. Every test builds its own simulator, so no state carries between tests.
class SimSmsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows show that ids wrap only when they pass 255: from 254 they go 254, 255, 0, 1. From
    // 256 or 70000 they keep growing.
    void taskIdsCountUpAndWrap_data() {
        QTest::addColumn<QString>("firstId");  // empty: the default
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("nextId");
        QTest::newRow("from 0 by default") << QString() << QList<int>{0, 1, 2} << 3;
        QTest::newRow("through 255 to 0")
            << QStringLiteral("254") << QList<int>{254, 255, 0, 1} << 2;
        QTest::newRow("starting at 255 wraps") << QStringLiteral("255") << QList<int>{255, 0} << 1;
        QTest::newRow("above 255 just grows")
            << QStringLiteral("256") << QList<int>{256, 257, 258} << 259;
        QTest::newRow("far above 255")
            << QStringLiteral("70000") << QList<int>{70000, 70001} << 70002;
    }
    void taskIdsCountUpAndWrap() {
        QFETCH(QString, firstId);
        QFETCH(QList<int>, ids);
        QFETCH(int, nextId);
        // An empty firstId leaves out --first-task-id, so the simulator's default start of 0
        // applies.
        SimProcess sim(kSimPath, firstId.isEmpty()
                                     ? kNeverDelivered
                                     : kNeverDelivered +
                                           QStringList{QStringLiteral("--first-task-id"), firstId});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        for (const int id : ids) {
            QCOMPARE(client
                         .TaskHandle(TxSms(QStringLiteral("555"), QStringLiteral("-1"),
                                           QStringLiteral("x")))
                         .body,
                     OkBody("taskid:" + QByteArray::number(id)));
        }
        // nextTaskId in State must agree with the replies: after ids 254, 255, 0 and 1, it is 2.
        // toInt(-1) makes a missing key fail as -1 instead of passing as 0.
        QCOMPARE(client.State().value(QStringLiteral("nextTaskId")).toInt(-1), nextId);
    }

    // All four ports are in states 11, 14 or 15, so every port choice here has to be refused. "5"
    // is beyond the count of 4.
    void refusedSendsTakeNoTaskIdAndLeaveNoTrace() {
        SimProcess sim(
            kSimPath,
            kNeverDelivered + QStringList{QStringLiteral("--ports"), QStringLiteral("4"),
                                          QStringLiteral("--states"), QStringLiteral("11,14,15,11"),
                                          QStringLiteral("--first-task-id"), QStringLiteral("9")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        for (const QString& port :
             {QStringLiteral("-1"), QStringLiteral("1,2,3,4"), QStringLiteral("5")}) {
            const QString problem = ErrorReplyProblem(
                client.TaskHandle(TxSms(QStringLiteral("555"), port, QStringLiteral("x"))));
            QVERIFY2(problem.isEmpty(), qPrintable(port + QStringLiteral(": ") + problem));
        }
        // A refused send must leave no sent entry and must not use up task 9. The query for task 9
        // gets the empty-record reply.
        QCOMPARE(client.State().value(QStringLiteral("sent")).toArray(), QJsonArray());
        QCOMPARE(client.QueryInfo(QueryTx(9, QStringLiteral("555"))).body, OkBody("taskid:9:0:0;"));

        // Setting the second port's state to 0 leaves a usable port. The next send must then get
        // 9, the id the refused sends did not consume.
        QCOMPARE(client
                     .Admin("/sim/ports", {{QStringLiteral("count"), 4},
                                           {QStringLiteral("states"), QJsonArray{11, 0}}})
                     .status,
                 200);
        QCOMPARE(
            client
                .TaskHandle(TxSms(QStringLiteral("555"), QStringLiteral("-1"), QStringLiteral("x")))
                .body,
            OkBody("taskid:9"));
    }

    // The boundaries test both per-segment sizes. In encoding 0, 160 and 161 characters give 1 and
    // 2 segments, and 320 and 321 give 2 and 3. In encoding 8, 70, 71 and 141 characters give 1, 2
    // and 3. The 0xE4 row counts characters rather than UTF-8 bytes; 140 bytes would give 2.
    void oneRecordPerSegment_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("segments");
        QTest::newRow("empty text") << QStringLiteral("0") << QString() << 1;
        QTest::newRow("160 in 7-bit") << QStringLiteral("0") << QString(160, QLatin1Char('a')) << 1;
        QTest::newRow("161 in 7-bit") << QStringLiteral("0") << QString(161, QLatin1Char('a')) << 2;
        QTest::newRow("320 in 7-bit") << QStringLiteral("0") << QString(320, QLatin1Char('a')) << 2;
        QTest::newRow("321 in 7-bit") << QStringLiteral("0") << QString(321, QLatin1Char('a')) << 3;
        QTest::newRow("70 in UCS-2") << QStringLiteral("8") << QString(70, QLatin1Char('a')) << 1;
        QTest::newRow("71 in UCS-2") << QStringLiteral("8") << QString(71, QLatin1Char('a')) << 2;
        QTest::newRow("141 in UCS-2") << QStringLiteral("8") << QString(141, QLatin1Char('a')) << 3;
        QTest::newRow("70 non-ASCII characters, not bytes")
            << QStringLiteral("8") << QString(70, QChar(0xE4)) << 1;
        // Sent as "\n" in JSON: one character once decoded, two if not.
        QTest::newRow("an escaped newline counts once")
            << QStringLiteral("0") << QString(159, QLatin1Char('a')) + QLatin1Char('\n') << 1;
    }
    void oneRecordPerSegment() {
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        QFETCH(int, segments);
        SimProcess sim(kSimPath, kNeverDelivered);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        // Both numbers are sent to port 1, so every record expected below names port 1.
        QCOMPARE(
            client.TaskHandle(TxSms(QStringLiteral("555,666"), QStringLiteral("1"), text, encoding))
                .body,
            OkBody("taskid:0"));

        // Each number must get one record per segment, all with code 1 and all pending. With 2
        // segments, the reply for 555 is "taskid:0:2:2;1:555:1;1:555:1".
        const QByteArray count = QByteArray::number(segments);
        for (const QByteArray& number : {QByteArray("555"), QByteArray("666")}) {
            QCOMPARE(Content(client.QueryInfo(QueryTx(0, QString::fromLatin1(number)))),
                     "taskid:0:" + count + ":" + count + ";" +
                         Repeat("1:" + number + ":1", segments, ";"));
        }
    }

    void numbersSplitAtCommasAndKeptExactly() {
        SimProcess sim(kSimPath, kNeverDelivered);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        // Empty pieces between commas are dropped and no spaces are trimmed, so exactly "111",
        // "222" and " 333" become numbers.
        QCOMPARE(client
                     .TaskHandle(TxSms(QStringLiteral(",111,,222, 333,"), QStringLiteral("4"),
                                       QStringLiteral("x")))
                     .body,
                 OkBody("taskid:0"));

        QCOMPARE(Content(client.QueryInfo(QueryTx(0, QStringLiteral("111")))),
                 QByteArray("taskid:0:1:1;4:111:1"));
        QCOMPARE(Content(client.QueryInfo(QueryTx(0, QStringLiteral(" 333")))),
                 QByteArray("taskid:0:1:1;4: 333:1"));
        // The space is part of the number, so "333" and an empty number both match nothing.
        QCOMPARE(Content(client.QueryInfo(QueryTx(0, QStringLiteral("333")))),
                 QByteArray("taskid:0:0:0;"));
        QCOMPARE(Content(client.QueryInfo(QueryTx(0, QString()))), QByteArray("taskid:0:0:0;"));
        // " 333" sorts first because a space comes before '1'.
        QCOMPARE(
            SortedStrings(client.State().value(QStringLiteral("sent")).toArray(),
                          QStringLiteral("number")),
            (QStringList{QStringLiteral(" 333"), QStringLiteral("111"), QStringLiteral("222")}));
    }

    // The row names say what each case picks. In "all ports, busy ones still used", states
    // 11,2,1,15 leave ports 2 and 3, and in the 14,15,11 row only three of the four ports get a
    // state. With no --ports, port 5 is usable and port 9 is beyond the count.
    void portsChosenRoundRobinAmongUsableOnes_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QList<int>>("cycle");  // the ports in turn; empty: the send is refused
        const QStringList fourPorts{QStringLiteral("--ports"), QStringLiteral("4")};
        const auto withStates = [&](const char* states) {
            return fourPorts + QStringList{QStringLiteral("--states"), QString::fromLatin1(states)};
        };
        QTest::newRow("one port") << QStringList{} << QStringLiteral("3") << QList<int>{3};
        QTest::newRow("two listed ports")
            << QStringList{} << QStringLiteral("2,5") << QList<int>{2, 5};
        QTest::newRow("all ports") << fourPorts << QStringLiteral("-1") << QList<int>{1, 2, 3, 4};
        QTest::newRow("all ports, 11/14/15 left out")
            << withStates("0,11,14,15") << QStringLiteral("-1") << QList<int>{1};
        QTest::newRow("all ports, busy ones still used")
            << withStates("11,2,1,15") << QStringLiteral("-1") << QList<int>{2, 3};
        QTest::newRow("listed port in state 11 left out")
            << withStates("0,11,0,0") << QStringLiteral("2,3") << QList<int>{3};
        QTest::newRow("listed port beyond the count left out")
            << fourPorts << QStringLiteral("5,2") << QList<int>{2};
        QTest::newRow("only unusable ports listed")
            << withStates("14,15,11") << QStringLiteral("1,2,3") << QList<int>{};
        QTest::newRow("only a port beyond the count")
            << QStringList{} << QStringLiteral("9") << QList<int>{};
        QTest::newRow("no usable port at all")
            << withStates("11,14,15,11") << QStringLiteral("-1") << QList<int>{};
    }
    void portsChosenRoundRobinAmongUsableOnes() {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, port);
        QFETCH(QList<int>, cycle);
        SimProcess sim(kSimPath, kNeverDelivered + simArgs);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        const QStringList numbers{QStringLiteral("101"), QStringLiteral("102"),
                                  QStringLiteral("103"), QStringLiteral("104"),
                                  QStringLiteral("105"), QStringLiteral("106"),
                                  QStringLiteral("107"), QStringLiteral("108")};

        const SimReply reply =
            client.TaskHandle(TxSms(numbers.join(QLatin1Char(',')), port, QStringLiteral("x")));

        // An empty cycle means the send must be refused with an error reply and nextTaskId must
        // stay at 0.
        if (cycle.isEmpty()) {
            const QString problem = ErrorReplyProblem(reply);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(client.State().value(QStringLiteral("nextTaskId")).toInt(-1), 0);
            return;
        }
        QCOMPARE(reply.body, OkBody("taskid:0"));
        QList<int> used;
        // The text "x" is a single segment, so each of the eight numbers has exactly one record
        // and one port.
        for (const QString& number : numbers) {
            const TxStatus status = ParseTxStatus(Content(client.QueryInfo(QueryTx(0, number))));
            QVERIFY(status.wellFormed);
            QCOMPARE(status.records.size(), 1);
            used.append(status.records[0].port);
        }
        // Each next port follows the one before in the cycle, wherever it began.
        QVERIFY2(cycle.contains(used[0]), qPrintable(QString::number(used[0])));
        // The start may be any port in the cycle, but each next port must follow the previous one.
        // With cycle {1,2,3,4} and a start at 3, the next ports must be 4, then index (3 + 1) % 4
        // = 0, which is port 1, then 2.
        for (qsizetype i = 1; i < used.size(); ++i) {
            QCOMPARE(used[i], cycle[(cycle.indexOf(used[i - 1]) + 1) % cycle.size()]);
        }
    }

    void sentBoxListsEachAcceptedNumber() {
        SimProcess sim(kSimPath, kNeverDelivered);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        // Three segments each over two ports: the numbers' records begin on
        // different ports, and the box names the first.
        const QString text = QString(300, QLatin1Char('a')) + QStringLiteral(";b:c|d ") +
                             QString(60, QLatin1Char('e'));
        // before and after are offset by one second each way to bracket the send. The 14-character
        // timestamps are fixed-width digits, so the byte comparisons below order them by time.
        const QByteArray before = LocalTimeNow(-1);
        QCOMPARE(
            client.TaskHandle(TxSms(QStringLiteral("111,222"), QStringLiteral("2,3"), text)).body,
            OkBody("taskid:0"));
        const QByteArray after = LocalTimeNow(1);

        // The text is 300 + 7 + 60 = 367 characters, so it makes 3 segments at 160 per segment,
        // yet the sent box must list one record per number rather than per segment.
        const BoxListing listing = ParseBoxListing(
            Content(client.QueryInfo(Box(QStringLiteral("querysxsms"), QString()))));
        QVERIFY(listing.wellFormed);
        QCOMPARE(listing.records.size(), 2);
        QStringList numbersSeen;
        for (const QByteArray& record : listing.records) {
            // The fields are time, port, number, code and body. The body itself holds ':', ';' and
            // '|', which is why fields.size() is only bounded below.
            const QList<QByteArray> fields = record.split(':');
            QVERIFY2(fields.size() >= 5, record.constData());
            const QByteArray time = fields[0];
            QCOMPARE(time.size(), 14);
            QVERIFY2(before <= time && time <= after, time.constData());
            const QByteArray number = fields[2];
            numbersSeen.append(QString::fromLatin1(number));
            const TxStatus status =
                ParseTxStatus(Content(client.QueryInfo(QueryTx(0, QString::fromLatin1(number)))));
            QVERIFY(status.wellFormed);
            QCOMPARE(status.records.size(), 3);
            // The box names the port of the number's first segment record, which is the number's
            // own first record in the status reply.
            QCOMPARE(fields[1].toInt(), status.records[0].port);
            QCOMPARE(fields[3], QByteArray("2"));
            // The body is taken as everything after the first four fields and their four colons,
            // so the colons inside the text stay in it. It must match the text's UTF-8 byte for
            // byte.
            QCOMPARE(record.mid(fields[0].size() + fields[1].size() + fields[2].size() +
                                fields[3].size() + 4),
                     text.toUtf8());
        }
        numbersSeen.sort();
        QCOMPARE(numbersSeen, (QStringList{QStringLiteral("111"), QStringLiteral("222")}));

        // The JSON snapshot must agree with the box. It has one entry per number, each with code
        // 2, a bracketed 14-character time and the full text.
        const QJsonArray sent = client.State().value(QStringLiteral("sent")).toArray();
        QCOMPARE(sent.size(), 2);
        for (const QJsonValue& entry : sent) {
            const QJsonObject object = entry.toObject();
            const QByteArray time = object.value(QStringLiteral("time")).toString().toLatin1();
            QVERIFY2(before <= time && time <= after && time.size() == 14, time.constData());
            QCOMPARE(object.value(QStringLiteral("code")).toInt(), 2);
            QCOMPARE(object.value(QStringLiteral("body")).toString(), text);
        }
    }

    void escapesInValuesAreDecoded() {
        SimProcess sim(kSimPath, kNeverDelivered);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        const QByteArray request =
            "{\"event\":\"txsms\",\"userid\":\"1\",\"num\":\"555\",\"port\":\"1\","
            "\"encoding\":\"8\",\"smsinfo\":\"say \\\"hi\\\"\\nback\\\\slash \\u00e4\"}";

        QCOMPARE(client.TaskHandle(request).body, OkBody("taskid:0"));

        const QString decoded = QStringLiteral("say \"hi\"\nback\\slash ") + QChar(0xE4);
        const BoxListing listing = ParseBoxListing(
            Content(client.QueryInfo(Box(QStringLiteral("querysxsms"), QString()))));
        QVERIFY(listing.wellFormed);
        QCOMPARE(listing.records.size(), 1);
        // The record ends with port 1, number 555, code 2 and the decoded body in UTF-8. The State
        // body must match it as a QString.
        QVERIFY2(listing.records[0].endsWith(":1:555:2:" + decoded.toUtf8()),
                 listing.records[0].constData());
        const QJsonArray sent = client.State().value(QStringLiteral("sent")).toArray();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].toObject().value(QStringLiteral("body")).toString(), decoded);
    }

    // A fail rate of 0 must deliver every record with code 3, and a fail rate of 100 must fail
    // every record with code 4.
    void deliveredAtOnceWithoutDelay_data() {
        QTest::addColumn<QString>("failRate");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("none fail") << QStringLiteral("0") << QByteArray("3");
        QTest::newRow("all fail") << QStringLiteral("100") << QByteArray("4");
    }
    void deliveredAtOnceWithoutDelay() {
        QFETCH(QString, failRate);
        QFETCH(QByteArray, code);
        SimProcess sim(kSimPath, {QStringLiteral("--deliver-after"), QStringLiteral("0"),
                                  QStringLiteral("--fail-rate"), failRate});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        // 161 characters in encoding 0 make 2 segments, so each number has two records, and
        // pending must already be 0.
        QCOMPARE(client
                     .TaskHandle(TxSms(QStringLiteral("111,222"), QStringLiteral("1"),
                                       QString(161, QLatin1Char('a'))))
                     .body,
                 OkBody("taskid:0"));

        QCOMPARE(Content(client.QueryInfo(QueryTx(0, QStringLiteral("111")))),
                 "taskid:0:2:0;1:111:" + code + ";1:111:" + code);
        QCOMPARE(Content(client.QueryInfo(QueryTx(0, QStringLiteral("222")))),
                 "taskid:0:2:0;1:222:" + code + ";1:222:" + code);
    }

    void deliveryGoesQueuedThenSendingThenDelivered() {
        // With a 3000 ms delay, each record is expected to show code 1, then 2 from about 1500 ms,
        // then 3 from about 3000 ms after the send.
        const qint64 deliverAfter = 3000;
        const qint64 slack = 20;  // the two clocks' granularity
        SimProcess sim(kSimPath, {QStringLiteral("--deliver-after"), QString::number(deliverAfter),
                                  QStringLiteral("--fail-rate"), QStringLiteral("0")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(client
                     .TaskHandle(TxSms(QStringLiteral("555"), QStringLiteral("2"),
                                       QString(200, QLatin1Char('a'))))
                     .body,
                 OkBody("taskid:0"));
        const qint64 sentBy = clock.elapsed();

        // The send happened between 0 and sentBy, the look between asked and
        // answered; what each look may say follows from that alone.
        QList<int> seen;
        // The loop polls every 100 ms and gives up 10 seconds past the delay. The final comparison
        // then fails unless code 3 was reached.
        while (clock.elapsed() < deliverAfter + 10000) {
            const qint64 asked = clock.elapsed();
            const QByteArray content = Content(client.QueryInfo(QueryTx(0, QStringLiteral("555"))));
            const qint64 answered = clock.elapsed();
            const TxStatus status = ParseTxStatus(content);
            // The 200-character text makes 2 segments. Both must carry the same code at every
            // look, and pending is 2 until they reach 3.
            QVERIFY2(status.wellFormed && status.records.size() == 2, content.constData());
            const int code = status.records[0].code;
            QCOMPARE(status.records[1].code, code);
            QCOMPARE(status.pending, code >= 3 ? 0 : 2);
            const QByteArray when = content + " asked at " + QByteArray::number(asked) +
                                    " answered at " + QByteArray::number(answered) + " sent by " +
                                    QByteArray::number(sentBy);
            switch (code) {
                case 1:
                    // The send may have happened as late as sentBy, so at least asked - sentBy had
                    // passed when the look began. Code 1 is only allowed if that is at most half
                    // the delay plus slack. With sentBy 50 and asked 1600, 1550 exceeds 1520 and
                    // the check fails.
                    QVERIFY2(asked - sentBy <= deliverAfter / 2 + slack, when.constData());
                    break;
                case 2:
                    // The send happened no earlier than 0, so at most answered had passed by the
                    // reply. Code 2 needs that to reach half the delay, and the lower bound from
                    // asked must not yet exceed the full delay.
                    QVERIFY2(answered + slack >= deliverAfter / 2 &&
                                 asked - sentBy <= deliverAfter + slack,
                             when.constData());
                    break;
                case 3:
                    // Code 3 is only allowed once the reply comes at least the full delay, less
                    // slack, after the clock started.
                    QVERIFY2(answered + slack >= deliverAfter, when.constData());
                    break;
                default:
                    QFAIL(when.constData());
            }
            // Codes may never go back. Repeats collapse in seen, so seen must end up exactly 1, 2,
            // 3, which means each stage was observed at least once.
            QVERIFY2(seen.isEmpty() || code >= seen.last(), when.constData());
            if (seen.isEmpty() || seen.last() != code) seen.append(code);
            if (code == 3) break;
            QTest::qSleep(100);
        }
        QCOMPARE(seen, (QList<int>{1, 2, 3}));
    }

    void failRateDecidesTheShareThatFails_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("fewestFailed");
        QTest::addColumn<int>("mostFailed");
        // Out of 100 records, the default rate is expected to fail between 1 and 25, and 50% with
        // seed 7 between 25 and 75.
        QTest::newRow("default 10%") << QStringList{} << 1 << 25;
        QTest::newRow("50%") << QStringList{QStringLiteral("--fail-rate"), QStringLiteral("50"),
                                            QStringLiteral("--seed"), QStringLiteral("7")}
                             << 25 << 75;
    }
    void failRateDecidesTheShareThatFails() {
        QFETCH(QStringList, simArgs);
        QFETCH(int, fewestFailed);
        QFETCH(int, mostFailed);
        SimProcess sim(
            kSimPath,
            QStringList{QStringLiteral("--deliver-after"), QStringLiteral("0")} + simArgs);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const QByteArray outcomes = Outcomes(sim);

        // Every one of the 100 outcomes must be either '3' or '4'. A sentinel string from Outcomes
        // fails this count.
        const int failed = int(outcomes.count('4'));
        QCOMPARE(failed + outcomes.count('3'), 100);
        QVERIFY2(fewestFailed <= failed && failed <= mostFailed,
                 qPrintable(QString::number(failed)));
        // A record's outcome is settled, not drawn again at each look.
        QCOMPARE(Outcomes(sim, false), outcomes);
    }

    void sameSeedSameOutcomes() {
        const auto start = [](const char* seed) {
            return QStringList{QStringLiteral("--deliver-after"), QStringLiteral("0"),
                               QStringLiteral("--fail-rate"),     QStringLiteral("50"),
                               QStringLiteral("--seed"),          QString::fromLatin1(seed)};
        };
        // Two processes with the same seed must settle identical outcomes for the same 100
        // numbers, and a different seed must give a different string.
        SimProcess first(kSimPath, start("12345"));
        SimProcess again(kSimPath, start("12345"));
        SimProcess other(kSimPath, start("54321"));
        QVERIFY2(first.IsRunning(), qPrintable(first.Problem()));
        QVERIFY2(again.IsRunning(), qPrintable(again.Problem()));
        QVERIFY2(other.IsRunning(), qPrintable(other.Problem()));

        const QByteArray outcomes = Outcomes(first);
        QCOMPARE(Outcomes(again), outcomes);
        QVERIFY(Outcomes(other) != outcomes);
    }

    void unknownTaskOrNumberHasNoRecords_data() {
        QTest::addColumn<int>("taskId");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("content");
        // The reply repeats the task id that was asked for even when the task is unknown, as in
        // "taskid:7:0:0;".
        QTest::newRow("unknown task") << 7 << QStringLiteral("555") << QByteArray("taskid:7:0:0;");
        QTest::newRow("number not in the task")
            << 0 << QStringLiteral("556") << QByteArray("taskid:0:0:0;");
        QTest::newRow("known number, known task")
            << 0 << QStringLiteral("555") << QByteArray("taskid:0:1:1;1:555:1");
    }
    void unknownTaskOrNumberHasNoRecords() {
        QFETCH(int, taskId);
        QFETCH(QString, number);
        QFETCH(QByteArray, content);
        SimProcess sim(kSimPath, kNeverDelivered);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        QCOMPARE(
            client
                .TaskHandle(TxSms(QStringLiteral("555"), QStringLiteral("1"), QStringLiteral("x")))
                .body,
            OkBody("taskid:0"));

        QCOMPARE(client.QueryInfo(QueryTx(taskId, number)).body, OkBody(content));
    }

    void receivedBoxFromBegintime_data() {
        QTest::addColumn<QString>("begintime");
        QTest::addColumn<QByteArray>("content");
        // Each received record reads "time:port:sender:body|E;" after a "total:N;" head. The body
        // "x;y:z" is listed unchanged.
        const QByteArray first = "20250101120000:1:+4922:x;y:z|E;";
        const QByteArray second = "20250102120000:2:+4933:mid|E;";
        const QByteArray third = "20250103120000:3:+4911:hi|E;";
        QTest::newRow("empty: all") << QString() << "total:3;" + first + second + third;
        QTest::newRow("before all")
            << QStringLiteral("20000101000000") << "total:3;" + first + second + third;
        // begintime is inclusive: a message at exactly that time is listed, and one second later
        // it is not.
        QTest::newRow("equal time included")
            << QStringLiteral("20250102120000") << "total:2;" + second + third;
        QTest::newRow("a second later") << QStringLiteral("20250102120001") << "total:1;" + third;
        QTest::newRow("after all") << QStringLiteral("20250103120001") << QByteArray("total:0;");
    }
    void receivedBoxFromBegintime() {
        QFETCH(QString, begintime);
        QFETCH(QByteArray, content);
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        // Added out of order: the listing goes by time.
        for (const QJsonObject& inbound :
             {Inbound(3, QStringLiteral("+4911"), QStringLiteral("hi"),
                      QStringLiteral("20250103120000")),
              Inbound(1, QStringLiteral("+4922"), QStringLiteral("x;y:z"),
                      QStringLiteral("20250101120000")),
              Inbound(2, QStringLiteral("+4933"), QStringLiteral("mid"),
                      QStringLiteral("20250102120000"))}) {
            // The messages are added in the order third, first, second, yet the expected listing
            // is sorted by time.
            QCOMPARE(client.Admin("/sim/inbound", inbound).status, 200);
        }

        QCOMPARE(client.QueryInfo(Box(QStringLiteral("queryrxsms"), begintime)).body,
                 OkBody(content));
    }

    void inboundWithoutTimeIsStampedNow() {
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        // The inbound message carries no time, so the simulator must stamp one between before and
        // after.
        const QByteArray before = LocalTimeNow(-1);
        QCOMPARE(client
                     .Admin("/sim/inbound",
                            Inbound(5, QStringLiteral("+4911"), QStringLiteral("now"), QString()))
                     .status,
                 200);
        const QByteArray after = LocalTimeNow(1);

        const BoxListing listing = ParseBoxListing(
            Content(client.QueryInfo(Box(QStringLiteral("queryrxsms"), QString()))));
        QVERIFY(listing.wellFormed);
        QCOMPARE(listing.records.size(), 1);
        const QByteArray time = listing.records[0].left(14);
        QVERIFY2(before <= time && time <= after, listing.records[0].constData());
        // The rest of the record must read port 5, the sender and the body, with no trailing
        // "|E;". That separator belongs to the raw listing, not to the records ParseBoxListing
        // returns.
        QCOMPARE(listing.records[0].mid(14), QByteArray(":5:+4911:now"));
        const QJsonArray received = client.State().value(QStringLiteral("received")).toArray();
        QCOMPARE(received.size(), 1);
        // The State entry must carry the same stamp as the listing, not a second reading of the
        // clock.
        QCOMPARE(received[0].toObject().value(QStringLiteral("time")).toString().toLatin1(), time);
        QCOMPARE(received[0].toObject().value(QStringLiteral("sender")).toString(),
                 QStringLiteral("+4911"));
        QCOMPARE(received[0].toObject().value(QStringLiteral("body")).toString(),
                 QStringLiteral("now"));
    }

    void sentBoxFromBegintime() {
        SimProcess sim(kSimPath, kNeverDelivered);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        const QByteArray before = LocalTimeNow(-1);
        QCOMPARE(
            client
                .TaskHandle(TxSms(QStringLiteral("555"), QStringLiteral("1"), QStringLiteral("x")))
                .body,
            OkBody("taskid:0"));
        const QByteArray later = LocalTimeNow(1);

        // An empty begintime and one a second before the send must both list the single record.
        // The record ends with port 1, number 555, code 2 and body "x".
        for (const QString& begintime : {QString(), QString::fromLatin1(before)}) {
            const QByteArray content =
                Content(client.QueryInfo(Box(QStringLiteral("querysxsms"), begintime)));
            QVERIFY2(content.startsWith("total:1;") && content.endsWith(":1:555:2:x|E;"),
                     content.constData());
        }
        // A begintime one second after the send must list nothing.
        QCOMPARE(
            client.QueryInfo(Box(QStringLiteral("querysxsms"), QString::fromLatin1(later))).body,
            OkBody("total:0;"));
    }

    // Fixture A to E are five received messages. A is port 1 from +111, B is port 2 from +222, C
    // is port 3 from +111, D is port 1 from +333 and E is port 3 from +222, at times 10:00, 11:00,
    // 12:00, 13:00 and 14:00 of the same day. The sent box holds +111 and +444, both on port 2.
    // Filters combine: port 1,3 and +222 match only E. The reply's total is the count deleted.
    // Clear 2 empties the chosen box whatever the filters say.
    void deleteSms_data() {
        QTest::addColumn<QStringList>(
            "fields");  // port, phonenum, begintime, endtime, smsbox, clear
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("receivedLeft");  // letters of the received fixture still there
        QTest::addColumn<QStringList>("sentLeft");
        const QStringList bothSent{QStringLiteral("+111"), QStringLiteral("+444")};
        const auto fields = [](const char* port, const char* number, const char* begin,
                               const char* end, const char* box, const char* clear) {
            return QStringList{QString::fromLatin1(port),  QString::fromLatin1(number),
                               QString::fromLatin1(begin), QString::fromLatin1(end),
                               QString::fromLatin1(box),   QString::fromLatin1(clear)};
        };
        QTest::newRow("no bounds")
            << fields("", "", "", "", "r", "1") << QByteArray("total:5") << QString() << bothSent;
        QTest::newRow("port list") << fields("1,3", "", "", "", "r", "1") << QByteArray("total:4")
                                   << QStringLiteral("B") << bothSent;
        QTest::newRow("one port") << fields("2", "", "", "", "r", "1") << QByteArray("total:1")
                                  << QStringLiteral("ACDE") << bothSent;
        QTest::newRow("one number, sent box untouched")
            << fields("", "+111", "", "", "r", "1") << QByteArray("total:2")
            << QStringLiteral("BDE") << bothSent;
        QTest::newRow("number list") << fields("", "+111,+333", "", "", "r", "1")
                                     << QByteArray("total:3") << QStringLiteral("BE") << bothSent;
        QTest::newRow("times inclusive")
            << fields("", "", "20250101110000", "20250101130000", "r", "1") << QByteArray("total:3")
            << QStringLiteral("AE") << bothSent;
        QTest::newRow("begin only") << fields("", "", "20250101130000", "", "r", "1")
                                    << QByteArray("total:2") << QStringLiteral("ABC") << bothSent;
        QTest::newRow("end only") << fields("", "", "", "20250101100000", "r", "1")
                                  << QByteArray("total:1") << QStringLiteral("BCDE") << bothSent;
        QTest::newRow("port and number")
            << fields("1,3", "+222", "", "", "r", "1") << QByteArray("total:1")
            << QStringLiteral("ABCD") << bothSent;
        QTest::newRow("port and one instant")
            << fields("3", "", "20250101120000", "20250101120000", "r", "1")
            << QByteArray("total:1") << QStringLiteral("ABDE") << bothSent;
        QTest::newRow("no port matches")
            << fields("4", "", "", "", "r", "1") << QByteArray("total:0") << QStringLiteral("ABCDE")
            << bothSent;
        QTest::newRow("no number matches")
            << fields("", "+999", "", "", "r", "1") << QByteArray("total:0")
            << QStringLiteral("ABCDE") << bothSent;
        QTest::newRow("empty time range")
            << fields("", "", "20250101123000", "20250101125959", "r", "1") << QByteArray("total:0")
            << QStringLiteral("ABCDE") << bothSent;
        QTest::newRow("clear 2 empties received, whatever else")
            << fields("4", "+999", "", "", "r", "2") << QByteArray("total:5") << QString()
            << bothSent;
        QTest::newRow("sent, one number")
            << fields("", "+444", "", "", "s", "1") << QByteArray("total:1")
            << QStringLiteral("ABCDE") << QStringList{QStringLiteral("+111")};
        QTest::newRow("sent, its port")
            << fields("2", "", "", "", "s", "1") << QByteArray("total:2") << QStringLiteral("ABCDE")
            << QStringList{};
        QTest::newRow("sent, another port")
            << fields("1", "", "", "", "s", "1") << QByteArray("total:0") << QStringLiteral("ABCDE")
            << bothSent;
        QTest::newRow("sent, ended before")
            << fields("", "", "", "20000101000000", "s", "1") << QByteArray("total:0")
            << QStringLiteral("ABCDE") << bothSent;
        QTest::newRow("clear 2 empties sent, whatever else")
            << fields("1", "+999", "", "", "s", "2") << QByteArray("total:2")
            << QStringLiteral("ABCDE") << QStringList{};
    }
    void deleteSms() {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, content);
        QFETCH(QString, receivedLeft);
        QFETCH(QStringList, sentLeft);
        SimProcess sim(kSimPath, kNeverDelivered);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        const QStringList fixtureTimes{
            QStringLiteral("20250101100000"), QStringLiteral("20250101110000"),
            QStringLiteral("20250101120000"), QStringLiteral("20250101130000"),
            QStringLiteral("20250101140000")};
        // ports and senders line up by index with fixtureTimes, so entry i is letter 'A' + i. The
        // bodies m0 to m4 only keep the messages apart.
        const int ports[] = {1, 2, 3, 1, 3};
        const char* senders[] = {"+111", "+222", "+111", "+333", "+222"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(
                client
                    .Admin("/sim/inbound", Inbound(ports[i], QString::fromLatin1(senders[i]),
                                                   QStringLiteral("m%1").arg(i), fixtureTimes[i]))
                    .status,
                200);
        }
        // Both numbers go to port 2, which is why "sent, its port" removes both and "sent, another
        // port" removes neither.
        QCOMPARE(client
                     .TaskHandle(TxSms(QStringLiteral("+111,+444"), QStringLiteral("2"),
                                       QStringLiteral("out")))
                     .body,
                 OkBody("taskid:0"));

        const SimReply reply = client.TaskHandle(
            Event(QStringLiteral("deletesms"), {{QStringLiteral("port"), fields[0]},
                                                {QStringLiteral("phonenum"), fields[1]},
                                                {QStringLiteral("begintime"), fields[2]},
                                                {QStringLiteral("endtime"), fields[3]},
                                                {QStringLiteral("smsbox"), fields[4]},
                                                {QStringLiteral("clear"), fields[5]}}));

        QCOMPARE(reply.body, OkBody(content));
        const QJsonObject state = client.State();
        QStringList expectedTimes;
        // Each letter picks its fixture time: 'C' - 'A' is 2, which gives the third time. The
        // sorted times must equal the letters given in order.
        for (const QChar letter : receivedLeft)
            expectedTimes.append(fixtureTimes[letter.unicode() - 'A']);
        QCOMPARE(SortedStrings(state.value(QStringLiteral("received")).toArray(),
                               QStringLiteral("time")),
                 expectedTimes);
        // A sent box deletion touches only "sent" and a received one only "received". Every
        // received row keeps bothSent.
        QCOMPARE(
            SortedStrings(state.value(QStringLiteral("sent")).toArray(), QStringLiteral("number")),
            sentLeft);
    }

    void inboundEverySecondAddsMessages() {
        // With a one-second interval and no other options, inbound messages must appear without
        // any Admin call.
        SimProcess sim(kSimPath, {QStringLiteral("--inbound-every"), QStringLiteral("1")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        QElapsedTimer clock;
        clock.start();
        QJsonArray received;
        // The loop polls the snapshot every 200 ms until two messages exist or 8 seconds pass.
        while (received.size() < 2 && clock.elapsed() < 8000) {
            QTest::qSleep(200);
            received = client.State().value(QStringLiteral("received")).toArray();
        }

        QVERIFY2(received.size() >= 2, qPrintable(QString::number(received.size())));
        const BoxListing listing = ParseBoxListing(
            Content(client.QueryInfo(Box(QStringLiteral("queryrxsms"), QString()))));
        QVERIFY(listing.wellFormed);
        // The listing is fetched after the snapshot, and more messages may arrive in between, so
        // it only has to hold at least as many records.
        QVERIFY(listing.records.size() >= received.size());
        for (const QByteArray& record : listing.records) {
            const QList<QByteArray> fields = record.split(':');
            // Every generated record needs a 14-character time and a port from 1 to 8. The sender
            // and body are not checked.
            QVERIFY2(fields.size() >= 4 && fields[0].size() == 14, record.constData());
            const int port = fields[1].toInt();
            QVERIFY2(port >= 1 && port <= 8, record.constData());
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, and the moc include supplies the
// Q_OBJECT code for a class defined in this .cpp file.
QTEST_GUILESS_MAIN(SimSmsTest)
#include "tst_sim_sms.moc"
