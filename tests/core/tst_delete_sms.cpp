/*
 * Tests SMS deletion end to end. Each case fills a DeleteSmsForm and runs DeleteOnDevice through a
 * Console whose session points at a ScriptedServer or a RefusingPort. It then checks the returned
 * DeleteSmsOutcome, the texts the RecordingNotifier got, the requests the server saw and the run
 * log. checksInOrder pins which validation message wins when several inputs are wrong, and that a
 * refusal sends nothing. sendsTheFormAsTyped pins the exact JSON body, and answersOfTheGateway
 * maps gateway replies to outcomes, answer texts and run-log lines.
 */
#include <QtTest>

#include "dead_ends.h"
#include "fixed_clock.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/delete_sms.h"
#include "temp_work_dir.h"
#include "test_console.h"

namespace {

// A content of exactly "total:0" yields NoMatch. checksInOrder queues it, so a form that passes
// every check ends as NoMatch rather than Deleted.
const std::string kNoMatchReply = "{\"result\":\"ok\",\"content\":\"total:0\"}";
const QString kNoMatch = QStringLiteral("No Match SMS");
const QString kSucceed = QStringLiteral("Delete SMS Succeed!");
const QString kBadNumbers =
    QStringLiteral("Something wrong with the phonenums, should like \"10086,123456\"!");
const QString kBeginFormat =
    QStringLiteral("The begintime is wrong format , should like \"20121225170000\"!");
const QString kEndFormat =
    QStringLiteral("The endtime is wrong format , should like \"20121225170000\"!");

// Four idle ports, or four that cannot be used (unusable, Need PIN, Need PUK).
PortStatus FourPorts(bool usable) {
    PortStatus ports;
    ports.connected = true;
    ports.portCount = 4;
    // Only the first four entries are written, matching portCount 4. With the usable table
    // {0,0,2,14}, select all still passes, so one Need PIN port among usable ones does not trigger
    // the port refusal.
    const std::array<std::uint16_t, 4> states =
        usable ? std::array<std::uint16_t, 4>{0, 0, 2, 14} : std::array<std::uint16_t, 4>{11, 14, 15, 11};
    std::copy(states.begin(), states.end(), ports.portState.begin());
    return ports;
}

// Ports are 1-based: port 1 sets portTicked[0], so every number given must lie in 1..kMaxPorts.
// Empty strings leave the form's text fields empty.
DeleteSmsForm Form(std::initializer_list<int> ports, QString phoneNums = {}, QString beginTime = {},
                   QString endTime = {}) {
    DeleteSmsForm form;
    for (int port : ports) form.portTicked[size_t(port - 1)] = true;
    form.phoneNums = std::move(phoneNums);
    form.beginTime = std::move(beginTime);
    form.endTime = std::move(endTime);
    return form;
}

// Ports 2 and 3 are ticked as well as selectAll, so the rows show that select all sends an empty
// port field whatever is ticked.
DeleteSmsForm AllPorts(QString phoneNums = {}, QString beginTime = {}, QString endTime = {}) {
    DeleteSmsForm form = Form({2, 3}, std::move(phoneNums), std::move(beginTime), std::move(endTime));
    form.selectAll = true;
    return form;
}

// Sets receivedBox, which the body shows as smsbox "r" instead of the default "s".
DeleteSmsForm ReceivedBox(DeleteSmsForm form) {
    form.receivedBox = true;
    return form;
}

// `count` numbers joined by commas.
QString Numbers(int count) {
    // Numbers(3) gives "10086,10086,10086", that is count numbers and count minus one commas.
    return QStringList(count, QStringLiteral("10086")).join(u',');
}

// Builds the expected body in the field order the request uses, since sendsTheFormAsTyped compares
// bytes. Values go in raw, so callers pass any JSON escaping already applied, as in "+49 170\\n1".
std::string Body(const char* port, const char* phonenum, const char* begintime, const char* endtime,
                 const char* smsbox, const char* clear) {
    return std::string("{\"event\":\"deletesms\",\"port\":\"") + port + "\",\"phonenum\":\"" + phonenum +
           "\",\"begintime\":\"" + begintime + "\",\"endtime\":\"" + endtime + "\",\"smsbox\":\"" +
           smsbox + "\",\"clear\":\"" + clear + "\"}";
}

// A console connected to `address`.
struct Console : TestConsole {
    // session.Ports() is filled with a usable table, but Delete hands DeleteOnDevice its own
    // table, so the usablePorts argument is what the port check sees.
    explicit Console(const QString& address) {
        session.Settings().Store({address, QStringLiteral("op"), QStringLiteral("pw")});
        session.Ports() = FourPorts(true);
    }
    DeleteSmsOutcome Delete(const DeleteSmsForm& form, bool usablePorts = true) {
        return DeleteOnDevice(session, form, FourPorts(usablePorts));
    }
};

}  // namespace

// addColumn and QFETCH need these types registered with the meta-type system.
Q_DECLARE_METATYPE(DeleteSmsForm)
Q_DECLARE_METATYPE(DeleteSmsOutcome)

class DeleteSmsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // BuildPortList lists ticked ports in ascending order, whatever order they were ticked in. It
    // returns an empty string when none is ticked, and with every entry ticked it yields kMaxPorts
    // numbers from 1 to 32.
    void buildsPortLists() {
        std::array<bool, kMaxPorts> ticked{};
        QCOMPARE(BuildPortList(ticked), QString());
        for (int port : {17, 3, 5}) ticked[size_t(port - 1)] = true;
        QCOMPARE(BuildPortList(ticked), QStringLiteral("3,5,17"));
        ticked.fill(true);
        QCOMPARE(BuildPortList(ticked).split(u',').size(), kMaxPorts);
        QVERIFY(BuildPortList(ticked).startsWith(u"1,2,3,"));
        QVERIFY(BuildPortList(ticked).endsWith(u",31,32"));
    }

    // The rows show the order of the checks: the usable-port check (exercised here only with
    // select all), then the two times, then the phone numbers. Only the first failing check is
    // told.
    void checksInOrder_data() {
        QTest::addColumn<DeleteSmsForm>("form");
        QTest::addColumn<bool>("usablePorts");
        QTest::addColumn<QString>("message");  // empty: every check passes and the request goes out
        const QString time = QStringLiteral("20121225170000");
        QTest::newRow("select all, no usable port")
            << AllPorts() << false << "No port can be used!";
        // The begin time alone would fail the end-time format check, yet only the port message
        // appears.
        QTest::newRow("no usable port comes before a bad time")
            << AllPorts({}, time) << false << "No port can be used!";
        QTest::newRow("select all, a usable port") << AllPorts() << true << "";
        // The gateway's answer decides what an empty port list means.
        QTest::newRow("no port ticked still asks") << Form({}, QStringLiteral("10086")) << true << "";
        // A time range needs both ends: with only a begin time, the empty end time fails its
        // format check, and the reverse holds for an end time alone.
        QTest::newRow("begin time alone") << Form({1}, {}, time) << true << kEndFormat;
        QTest::newRow("end time alone") << Form({1}, {}, {}, time) << true << kBeginFormat;
        // The rows reject 13 and 15 characters and accept 14.
        QTest::newRow("13-character begin time")
            << Form({1}, {}, time.left(13), time) << true << kBeginFormat;
        QTest::newRow("15-character end time")
            << Form({1}, {}, time, time + u'0') << true << kEndFormat;
        // A wrong character gets its own message, separate from the length message. The begin time
        // is checked first even though the end time here is bad too.
        QTest::newRow("a letter in the begin time")
            << Form({1}, {}, QStringLiteral("2012122517000a"), QStringLiteral("2012122517000b"))
            << true << "Something wrong with the begintime, should like \"20121225170000\"!";
        QTest::newRow("a letter in the end time")
            << Form({1}, {}, time, QStringLiteral("2012-12-25 170")) << true
            << "Something wrong with the endtime, should like \"20121225170000\"!";
        // Digits, commas and blanks all pass the character check, and a blank followed by thirteen
        // zeros passes as an end time, so no date check applies to these.
        QTest::newRow("digits, commas and blanks in the times")
            << Form({1}, {}, QStringLiteral("2012,12 251700"), QStringLiteral(" 0000000000000"))
            << true << "";
        // With a bad time and a semicolon in the numbers, only the time message is told.
        QTest::newRow("a time problem before a number problem")
            << Form({1}, QStringLiteral("1;2"), time) << true << kEndFormat;
        QTest::newRow("two numbers") << Form({1}, QStringLiteral("10086,123456")) << true << "";
        // Blanks, a plus sign and a line feed are accepted in the numbers, while a semicolon or a
        // carriage return is refused.
        QTest::newRow("blanks, plus and line feeds")
            << Form({1}, QStringLiteral("+49 170,\n10086")) << true << "";
        QTest::newRow("a semicolon between numbers")
            << Form({1}, QStringLiteral("10086;123456")) << true << kBadNumbers;
        QTest::newRow("CR LF between numbers")
            << Form({1}, QStringLiteral("10086\r\n123456")) << true << kBadNumbers;
        QTest::newRow("50 numbers") << Form({1}, Numbers(50)) << true << "";
        // Numbers(50) holds 49 commas and passes. A trailing comma makes 50 and is refused
        // although no 51st number follows, so the trailing empty entry counts against the limit.
        QTest::newRow("the 50th comma")
            << Form({1}, Numbers(50) + u',') << true
            << "Too many phonenums, 50 phonenums max!";
    }
    void checksInOrder() {
        QFETCH(DeleteSmsForm, form);
        QFETCH(bool, usablePorts);
        QFETCH(QString, message);
        // Exactly one reply is queued; refused rows must leave it unused, which the request count
        // confirms.
        ScriptedServer server;
        server.QueueBody(kNoMatchReply);
        Console console(server.Address());

        const DeleteSmsOutcome outcome = console.Delete(form, usablePorts);

        if (message.isEmpty()) {
            QCOMPARE(outcome, DeleteSmsOutcome::NoMatch);
            QCOMPARE(console.notifier.texts, QStringList());
            QCOMPARE(server.Requests().size(), size_t(1));
        } else {
            QCOMPARE(outcome, DeleteSmsOutcome::Refused);
            QCOMPARE(console.notifier.texts, QStringList{message});
            QVERIFY(server.Requests().empty());
        }
        // Neither a refusal nor a NoMatch writes the run log.
        QVERIFY(!console.dir.Exists(QStringLiteral("runlog.txt")));
    }

    void sendsTheFormAsTyped_data() {
        QTest::addColumn<DeleteSmsForm>("form");
        QTest::addColumn<std::string>("body");
        const QString begin = QStringLiteral("20121225170000");
        const QString end = QStringLiteral("20121226080000");
        // Ticks 3, 17 and 5 go out sorted as "3,5,17". Without receivedBox the box is "s", and
        // clear is "1".
        QTest::newRow("ports 3, 17 and 5 of the sent box")
            << Form({3, 17, 5}) << Body("3,5,17", "", "", "", "s", "1");
        // Select all with no numbers and no times is the only row with clear "2". Adding numbers
        // or a time range brings clear back to "1".
        QTest::newRow("select all, nothing typed: the whole box")
            << ReceivedBox(AllPorts()) << Body("", "", "", "", "r", "2");
        QTest::newRow("select all with numbers")
            << AllPorts(QStringLiteral("10086,123456")) << Body("", "10086,123456", "", "", "s", "1");
        QTest::newRow("select all with a time range")
            << ReceivedBox(AllPorts({}, begin, end))
            << Body("", "", "20121225170000", "20121226080000", "r", "1");
        // Text is sent as typed apart from JSON escaping: the line feed goes out as \n, and equal
        // begin and end times go out unchanged.
        QTest::newRow("one message, named by its time")
            << Form({2}, QStringLiteral("+49 170\n1"), begin, begin)
            << Body("2", "+49 170\\n1", "20121225170000", "20121225170000", "s", "1");
        QTest::newRow("times with commas and blanks, as typed")
            << Form({4}, {}, QStringLiteral("2012,12 251700"), end)
            << Body("4", "", "2012,12 251700", "20121226080000", "s", "1");
    }
    void sendsTheFormAsTyped() {
        QFETCH(DeleteSmsForm, form);
        QFETCH(std::string, body);
        ScriptedServer server;
        // Any ok reply whose content is not "total:0" counts as Deleted; here the content is
        // "total:2".
        server.QueueBody("{\"result\":\"ok\",\"content\":\"total:2\"}");
        Console console(server.Address());

        QCOMPARE(console.Delete(form), DeleteSmsOutcome::Deleted);

        QCOMPARE(console.notifier.texts, QStringList());
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        // Deletion goes to /API/TaskHandle as the deletesms event.
        QCOMPARE(requests[0].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[0].body, body);
    }

    void answersOfTheGateway_data() {
        QTest::addColumn<std::string>("reply");  // empty: the gateway cannot be reached
        QTest::addColumn<DeleteSmsOutcome>("outcome");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("logged");
        // Each row fixes the outcome, the notifier texts, the text DeleteSmsAnswer gives for that
        // outcome, and the run-log lines.
        QTest::newRow("nothing matched")
            << kNoMatchReply << DeleteSmsOutcome::NoMatch << QStringList() << kNoMatch
            << QStringList();
        QTest::newRow("deleted") << std::string("{\"result\":\"ok\",\"content\":\"total:10\"}")
                                 << DeleteSmsOutcome::Deleted << QStringList() << kSucceed
                                 << QStringList();
        // Content is only compared with "total:0", so anything else under result ok, even without
        // a count, is Deleted.
        QTest::newRow("deleted, a content of another form")
            << std::string("{\"result\":\"ok\",\"content\":\"done\"}") << DeleteSmsOutcome::Deleted
            << QStringList() << kSucceed << QStringList();
        // A result other than ok fails with "Decode error!", leaves no answer text and logs the
        // whole reply body.
        QTest::newRow("reply without ok")
            << std::string("{\"result\":\"error\",\"content\":\"total:0\"}")
            << DeleteSmsOutcome::Failed << QStringList{QStringLiteral("Decode error!")} << QString()
            << QStringList{QStringLiteral("{\"result\":\"error\",\"content\":\"total:0\"}")};
        // With nothing listening the post fails. The notifier gets the connection message, and the
        // run log gets the post error line pinned here.
        QTest::newRow("unreachable")
            << std::string() << DeleteSmsOutcome::Failed
            << QStringList{QStringLiteral("Post error! Please check the connection with the device!")}
            << QString() << QStringList{QStringLiteral("post error in SendSMS!\r\n")};
    }
    void answersOfTheGateway() {
        QFETCH(std::string, reply);
        QFETCH(DeleteSmsOutcome, outcome);
        QFETCH(QStringList, told);
        QFETCH(QString, answer);
        QFETCH(QStringList, logged);
        ScriptedServer server;
        server.QueueBody(reply);
        RefusingPort refusing;
        // An empty reply row switches the console to the RefusingPort so the post itself fails;
        // the queued empty body is never fetched.
        Console console(reply.empty() ? refusing.Address() : server.Address());

        QCOMPARE(console.Delete(Form({1})), outcome);

        QCOMPARE(console.notifier.texts, told);
        QCOMPARE(DeleteSmsAnswer(outcome), answer);
        // RunLogBytesAtFixedTime builds the expected file bytes for the given lines. Rows without
        // logged lines expect empty bytes.
        QCOMPARE(console.dir.ReadBytes(QStringLiteral("runlog.txt")),
                 logged.isEmpty() ? QByteArray() : RunLogBytesAtFixedTime(logged));
    }
};

QTEST_GUILESS_MAIN(DeleteSmsTest)
#include "tst_delete_sms.moc"
