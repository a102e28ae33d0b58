/*
 * Tests USSD deletion. DeleteOnDevice sends a deleteussd request carrying a port list and num
 * "-1". The tests check the outcome, the notifier texts, the text from DeleteUssdAnswer, the
 * requests the ScriptedServer saw and the run log. Port tables are built per case and passed to
 * Delete, so the port check and the body depend on that table rather than on the session.
 */
#include <QtTest>

#include "dead_ends.h"
#include "fixed_clock.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "session.h"
#include "temp_work_dir.h"
#include "test_console.h"
#include "ussd/delete_ussd.h"

namespace {

// An ok reply without the refusal text is Deleted; this content is the plain case.
const std::string kDeletedReply = "{\"result\":\"ok\",\"content\":\"result:deleted:3\"}";
const QString kNoUssd = QStringLiteral("No USSD Function");
const QString kSucceed = QStringLiteral("Delete USSD Succeed!");

// A reply whose content is `content` as the gateway writes it, unescaped.
std::string Reply(const std::string& content) {
    // Content goes in raw, so a quote inside it ends the JSON string early and the rest of the
    // body follows as given.
    return "{\"result\":\"ok\",\"content\":\"" + content + "\"}";
}

std::string Body(const char* port) {
    // num is "-1" in every request; only the port field changes.
    return std::string("{\"event\":\"deleteussd\",\"port\":\"") + port + "\",\"num\":\"-1\"}";
}

// Eight ports in the states given, every other one idle.
PortStatus EightPorts(const QMap<int, int>& states = {}) {
    PortStatus ports;
    ports.connected = true;
    // portCount is 8, yet all kMaxPorts entries are written, and any port missing from states gets
    // 0.
    ports.portCount = 8;
    for (int port = 1; port <= kMaxPorts; ++port) {
        ports.portState[size_t(port - 1)] = std::uint16_t(states.value(port, 0));
    }
    return ports;
}

// Every port of the table unusable, Need PIN or Need PUK.
PortStatus NoUsablePort() {
    PortStatus ports;
    ports.connected = true;
    ports.portCount = kMaxPorts;
    for (int port = 1; port <= kMaxPorts; ++port) {
        // port % 3 picks the state: port 1 gets 14, port 2 gets 15, port 3 gets 11, repeating up
        // to port 32, which gets 15.
        ports.portState[size_t(port - 1)] = std::uint16_t(std::array{11, 14, 15}[size_t(port % 3)]);
    }
    return ports;
}

// Ticks are 1-based as in the other helpers, and selectAll is set apart from them.
DeleteUssdForm Form(std::initializer_list<int> ports, bool selectAll = false) {
    DeleteUssdForm form;
    for (int port : ports) form.portTicked[size_t(port - 1)] = true;
    form.selectAll = selectAll;
    return form;
}

// A console connected to `address`.
struct Console : TestConsole {
    explicit Console(const QString& address) {
        session.Settings().Store({address, QStringLiteral("op"), QStringLiteral("pw")});
    }
    // By default the table is eight idle ports.
    DeleteUssdOutcome Delete(const DeleteUssdForm& form, const PortStatus& ports = EightPorts()) {
        return DeleteOnDevice(session, form, ports);
    }
};

}  // namespace

// addColumn and QFETCH need these types registered with the meta-type system.
Q_DECLARE_METATYPE(DeleteUssdForm)
Q_DECLARE_METATYPE(DeleteUssdOutcome)
Q_DECLARE_METATYPE(PortStatus)

class DeleteUssdTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void sendsThePortListWithEveryRecord_data() {
        QTest::addColumn<DeleteUssdForm>("form");
        QTest::addColumn<PortStatus>("ports");
        QTest::addColumn<std::string>("body");
        // The list goes out sorted as "1,3,17", and port 17 is sent although it lies beyond
        // portCount 8.
        QTest::newRow("ports 17, 1 and 3") << Form({17, 1, 3}) << EightPorts() << Body("1,3,17");
        // Select all sends "-1" in place of a list, passing over ticks 2 and 5.
        QTest::newRow("select all passes over the ticks")
            << Form({2, 5}, true) << EightPorts() << Body("-1");
        // Ports 1 to 3 are unusable, Need PIN and Need PUK while 4 to 8 stay idle, so select all
        // still passes.
        QTest::newRow("select all with one usable port left")
            << Form({}, true) << EightPorts({{1, 11}, {2, 14}, {3, 15}}) << Body("-1");
        // The gateway's answer decides what an empty port list means.
        QTest::newRow("no port ticked") << Form({}) << EightPorts() << Body("");
        // A ticked Need PIN port is still sent, and with ticks the table is not checked at all, as
        // the next row confirms.
        QTest::newRow("a port the dialog shows disabled")
            << Form({4}) << EightPorts({{4, 14}}) << Body("4");
        QTest::newRow("ticked ports with no usable port") << Form({1, 32}) << NoUsablePort()
                                                          << Body("1,32");
    }
    void sendsThePortListWithEveryRecord() {
        QFETCH(DeleteUssdForm, form);
        QFETCH(PortStatus, ports);
        QFETCH(std::string, body);
        ScriptedServer server;
        server.QueueBody(kDeletedReply);
        Console console(server.Address());

        QCOMPARE(console.Delete(form, ports), DeleteUssdOutcome::Deleted);

        QCOMPARE(console.notifier.texts, QStringList());
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[0].body, body);
    }

    // Select all against a table with no usable port is refused before any request. The port
    // message is told, with no answer text and no run log.
    void selectAllWithNoUsablePortSendsNothing() {
        ScriptedServer server;
        server.QueueBody(kDeletedReply);
        Console console(server.Address());

        const DeleteUssdOutcome outcome = console.Delete(Form({2, 5}, true), NoUsablePort());

        QCOMPARE(outcome, DeleteUssdOutcome::Refused);
        QCOMPARE(DeleteUssdAnswer(outcome), QString());
        QCOMPARE(console.notifier.texts, QStringList{QStringLiteral("No port can be used!")});
        QVERIFY(server.Requests().empty());
        QVERIFY(!console.dir.Exists(QStringLiteral("runlog.txt")));
    }

    // The rows pin exactly which contents count as the refusal; every other ok reply counts as
    // Deleted.
    void readsTheRefusalBehindTheSecondColon_data() {
        QTest::addColumn<std::string>("content");
        QTest::addColumn<DeleteUssdOutcome>("outcome");
        const std::string refusal = "\"CDMA not supported ussd";  // the reply adds "}
        QTest::newRow("the refusal") << "result:error:" + refusal << DeleteUssdOutcome::NoUssdFunction;
        // One extra "\"}" after the refusal no longer matches, so the comparison is exact.
        QTest::newRow("the refusal and one more character")
            << "result:error:" + refusal + "\"}" << DeleteUssdOutcome::Deleted;
        // The refusal after a single colon in the content still matches.
        QTest::newRow("the refusal with one colon before it")
            << "error:" + refusal << DeleteUssdOutcome::NoUssdFunction;
        // Behind a third colon it does not match.
        QTest::newRow("the refusal behind a third colon")
            << "a:b:c:" + refusal << DeleteUssdOutcome::Deleted;
        // Upper-case "USSD" does not match, so the comparison is case-sensitive.
        QTest::newRow("the refusal in other letters")
            << std::string("result:error:\"CDMA not supported USSD") << DeleteUssdOutcome::Deleted;
        QTest::newRow("records deleted") << std::string("result:deleted:3") << DeleteUssdOutcome::Deleted;
        // An empty content is Deleted, not an error.
        QTest::newRow("an empty content") << std::string() << DeleteUssdOutcome::Deleted;
    }
    void readsTheRefusalBehindTheSecondColon() {
        QFETCH(std::string, content);
        QFETCH(DeleteUssdOutcome, outcome);
        ScriptedServer server;
        server.QueueBody(Reply(content));
        Console console(server.Address());

        QCOMPARE(console.Delete(Form({1})), outcome);

        QCOMPARE(console.notifier.texts, QStringList());
        // NoUssdFunction and Deleted each have their own answer text, and neither is told through
        // the notifier.
        QCOMPARE(DeleteUssdAnswer(outcome),
                 outcome == DeleteUssdOutcome::NoUssdFunction ? kNoUssd : kSucceed);
        QVERIFY(!console.dir.Exists(QStringLiteral("runlog.txt")));
    }

    void failuresAreToldAndLogged_data() {
        QTest::addColumn<std::string>("reply");  // empty: the gateway cannot be reached
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("logged");
        // A result other than ok fails even when the content reads like a deletion count, and the
        // whole body is logged.
        const std::string refused = "{\"result\":\"error\",\"content\":\"result:deleted:0\"}";
        QTest::newRow("unreachable")
            << std::string() << "Post error! Please check the connection with the device!"
            << "post error in DeleteUSSD!\r\n";
        QTest::newRow("reply without ok")
            << refused << "Decode error!" << QString::fromStdString(refused);
    }
    void failuresAreToldAndLogged() {
        QFETCH(std::string, reply);
        QFETCH(QString, told);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(reply);
        RefusingPort refusing;
        // An empty reply row uses the RefusingPort, so the post itself fails.
        Console console(reply.empty() ? refusing.Address() : server.Address());

        const DeleteUssdOutcome outcome = console.Delete(Form({1}));

        QCOMPARE(outcome, DeleteUssdOutcome::Failed);
        QCOMPARE(DeleteUssdAnswer(outcome), QString());
        QCOMPARE(console.notifier.texts, QStringList{told});
        QCOMPARE(console.dir.ReadBytes(QStringLiteral("runlog.txt")), RunLogBytesAtFixedTime({logged}));
    }
};

QTEST_GUILESS_MAIN(DeleteUssdTest)
#include "tst_delete_ussd.moc"
