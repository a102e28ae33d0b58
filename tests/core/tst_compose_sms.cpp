/*
 * Checks the compose-and-send path. CheckComposedSms is tested on its checks and their order,
 * MakePortList and ReadTaskId on their own, and SendComposedSms against a scripted gateway. The
 * Console helper stores the gateway address and four idle ports in a session. Recorded reads back,
 * under the task table's lock, the numbers of a task's slots that are in the Sending state.
 * Success rows check the request body and the recorded numbers; failure rows check the operator's
 * texts, the request count, the run log bytes, and that tasks 0 and 255 hold nothing.
 */
#include <QtTest>

#include "api/utf16le.h"
#include "dead_ends.h"
#include "fixed_clock.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/compose_sms.h"
#include "temp_work_dir.h"
#include "test_console.h"

namespace {

PortStatus FourIdlePorts() {
    PortStatus ports;
    ports.connected = true;
    ports.portCount = 4;
    // State 0 marks a port usable, so any of the four can be picked.
    std::fill_n(ports.portState.begin(), 4, std::uint16_t(0));
    return ports;
}

// Ports are counted from 1, so port n sets portChecked[n - 1]; the encoding is GSM-7bit unless
// given.
ComposedSms OnPorts(std::initializer_list<int> ports, QString numbers, QString message,
                    SmsEncoding encoding = SmsEncoding::Gsm7Bit) {
    ComposedSms sms;
    for (int port : ports) sms.portChecked[size_t(port - 1)] = true;
    sms.numbersText = std::move(numbers);
    sms.messageText = std::move(message);
    sms.encoding = encoding;
    return sms;
}

// The numbers run 10000, 10001 and on, joined by commas, with tail added after the last;
// Numbers(2, "x") gives "10000,10001x".
QString Numbers(int count, const QString& tail = {}) {
    QStringList numbers;
    for (int i = 0; i < count; ++i) numbers << QString::number(10000 + i);
    return numbers.join(u',') + tail;
}

// A console connected to `address` with four idle ports.
struct Console : TestConsole {
    // The run log entries below carry this fixed time as their stamp.
    explicit Console(const QString& address)
        : TestConsole(QDateTime(QDate(2016, 12, 8), QTime(9, 5, 3))) {
        session.Settings().Store({address, QStringLiteral("op"), QStringLiteral("pw")});
        session.Ports() = FourIdlePorts();
    }
    QStringList Recorded(int taskId) {
        std::lock_guard guard(session.Tasks().Lock());
        QStringList numbers;
        // All kNumbersPerTask slots are walked in order, and only those in the Sending state give
        // their number.
        for (int k = 0; k < kNumbersPerTask; ++k) {
            const SendTaskSlot& slot = session.Tasks().Slot(taskId, k);
            if (slot.state == SlotState::Sending) numbers << slot.phoneNum;
        }
        return numbers;
    }
};

}  // namespace

Q_DECLARE_METATYPE(ComposedSms)

class ComposeSmsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // Each row trips the first check that fails, so the rows show the order: ports first, then
    // numbers, and only then the message.
    void checksInOrder_data() {
        QTest::addColumn<ComposedSms>("sms");
        QTest::addColumn<QString>("message");  // empty: every check passes
        ComposedSms automatic = OnPorts({}, QStringLiteral("1"), QStringLiteral("m"));
        automatic.autoPorts = true;
        QTest::newRow("no port") << OnPorts({}, "1", "m") << "Please select ports!";
        QTest::newRow("auto ports") << automatic << "";
        QTest::newRow("numbers empty") << OnPorts({1}, "", "") << "Please enter number!";
        // CR LF between numbers is refused, while a lone LF, in the next row, passes.
        QTest::newRow("CR LF between numbers")
            << OnPorts({1}, "1\r\n2", "m") << "Something wrong with the phonenums, should like \"10086,123456\"!";
        QTest::newRow("LF between numbers") << OnPorts({1}, "1\n2", "m") << "";
        QTest::newRow("letter in a number")
            << OnPorts({1}, "1a", "m") << "Something wrong with the phonenums, should like \"10086,123456\"!";
        QTest::newRow("50 numbers") << OnPorts({1}, Numbers(50), "m") << "";
        // Numbers(50) holds 49 commas and passes; one more comma with nothing after it gives the
        // too-many message.
        QTest::newRow("50 numbers and a trailing comma")
            << OnPorts({1}, Numbers(50, QStringLiteral(",")), "m") << "Too many phonenums, 50 phonenums max!";
        // Two numbers, an "x" and 60 commas: the bad character comes first, and its message wins
        // over the count one.
        QTest::newRow("bad character before the 50th comma")
            << OnPorts({1}, Numbers(2, QStringLiteral("x")) + QString(60, u','), "m")
            << "Something wrong with the phonenums, should like \"10086,123456\"!";
        QTest::newRow("accent with GSM-7bit") << OnPorts({1}, "1", QStringLiteral("caf\u00E9")) << "Please use UCS-2!";
        QTest::newRow("accent with UCS2") << OnPorts({1}, "1", QStringLiteral("caf\u00E9"), SmsEncoding::Ucs2) << "";
        // UCS-2 allows 300 units, even when all of them are accented; GSM-7bit allows 600.
        QTest::newRow("300 UCS2") << OnPorts({1}, "1", QString(300, u'\u00E9'), SmsEncoding::Ucs2) << "";
        QTest::newRow("301 UCS2") << OnPorts({1}, "1", QString(301, u'a'), SmsEncoding::Ucs2)
                                  << "Message is too long, UCS-2 300 words max!";
        QTest::newRow("600 GSM-7bit") << OnPorts({1}, "1", QString(600, u'a')) << "";
        QTest::newRow("601 GSM-7bit") << OnPorts({1}, "1", QString(601, u'a'))
                                      << "Message is too long, GSM-7bit 600 words max!";
        QTest::newRow("empty message with GSM-7bit") << OnPorts({1}, "1", "") << "Please enter message!";
    }
    void checksInOrder() {
        QFETCH(ComposedSms, sms);
        QFETCH(QString, message);
        QCOMPARE(CheckComposedSms(sms, FourIdlePorts()), message);
    }

    void autoPortsNeedAUsablePort() {
        ComposedSms sms = OnPorts({}, QStringLiteral("1"), QStringLiteral("m"));
        sms.autoPorts = true;
        PortStatus ports;  // every port unusable, as before any reply
        // With auto ports on, ports, numbers and message are all set, yet the check fails because
        // no port is usable.
        QCOMPARE(CheckComposedSms(sms, ports), QStringLiteral("No port can be used!"));
        ports.portState = {14, 15, 11};  // the rest read 0: usable
        QCOMPARE(CheckComposedSms(sms, ports), QString());
    }

    void makesPortLists() {
        ComposedSms sms = OnPorts({12, 3, 32}, {}, {});
        // Checked ports come out sorted and joined by commas; with auto ports on, the list is "-1"
        // whatever is checked, and with none checked it is empty.
        QCOMPARE(MakePortList(sms), QStringLiteral("3,12,32"));
        sms.autoPorts = true;
        QCOMPARE(MakePortList(sms), QStringLiteral("-1"));
        QCOMPARE(MakePortList(OnPorts({}, {}, {})), QString());
    }

    void readsTaskIds_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<qlonglong>("taskId");
        // The digits after the colon are read, or from the start when there is no colon; 256 is
        // read without a limit, and a letter or blank before the digits gives 0.
        QTest::newRow("ordinary") << "taskid:5\"}" << 5LL;
        QTest::newRow("no colon") << "17\"}" << 17LL;
        QTest::newRow("no digits") << "taskid:x" << 0LL;
        QTest::newRow("large") << "taskid:256\"}" << 256LL;
        QTest::newRow("blank before digits") << "taskid: 5" << 0LL;
    }
    void readsTaskIds() {
        QFETCH(QString, content);
        QFETCH(qlonglong, taskId);
        QCOMPARE(ReadTaskId(content), taskId);
    }

    void sendsAndRecords_data() {
        QTest::addColumn<bool>("autoPorts");
        QTest::addColumn<QString>("portField");
        QTest::newRow("auto ports") << true << "-1";
        QTest::newRow("ports 3 and 12") << false << "3,12";
    }
    // One request goes to /API/TaskHandle with quotes, CR and LF escaped in the body and the
    // numbers sent as typed. The task takes each number once: of "10086,+49 170\n1,10086" the
    // repeated 10086 is dropped, and the LF stays inside the second number.
    void sendsAndRecords() {
        QFETCH(bool, autoPorts);
        QFETCH(QString, portField);
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\",\"content\":\"taskid:5\"}");
        Console console(server.Address());
        ComposedSms sms = OnPorts({3, 12}, QStringLiteral("10086,+49 170\n1,10086"),
                                  QStringLiteral("Say \"hi\"\r\n"));
        sms.autoPorts = autoPorts;

        // The queued reply's task id 5 is the task whose slots are then read back.
        QCOMPARE(SendComposedSms(console.session, sms, console.session.Ports()), SendOutcome::Sent);

        QCOMPARE(console.notifier.texts, QStringList());
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/TaskHandle"));
        QCOMPARE(QString::fromStdString(requests[0].body),
                 "{\"event\":\"txsms\",\"userid\":\"0\",\"num\":\"10086,+49 170\\n1,10086\",\"port\":\"" +
                     portField + "\",\"encoding\":\"0\",\"smsinfo\":\"Say \\\"hi\\\"\\r\\n\"}");
        QCOMPARE(console.Recorded(5), (QStringList{"10086", "+49 170\n1"}));
    }

    void failuresKeepTheTableUntouched_data() {
        QTest::addColumn<int>("kind");  // 0 unreachable, 1 refused reply, 2 id above 255, 3 check fails,
                                        // 4 no reply to a request that went out
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("logged");
        const QString postError = QStringLiteral("Post error! Please check the connection with the device!");
        // The connection fails before any reply, so only the post error is shown and logged.
        QTest::newRow("unreachable") << 0 << int(SendOutcome::Refused) << QStringList{postError}
                                     << "post error in SendSMS!\r\n";
        // The refused reply goes to the run log whole.
        QTest::newRow("reply without ok") << 1 << int(SendOutcome::Refused) << QStringList{"Decode error!"}
                                          << "{\"result\":\"error\"}";
        // The id 256 is read from the reply and then refused as NotRecordable; one request went
        // out and nothing is logged.
        QTest::newRow("task id above 255") << 2 << int(SendOutcome::NotRecordable)
                                           << QStringList{"SendSMS error: TaskID > 255"} << "";
        QTest::newRow("a check fails first") << 3 << int(SendOutcome::Refused)
                                             << QStringList{"Please enter message!"} << "";
        // The gateway may have taken it: sending again could send it twice.
        QTest::newRow("no reply to the request")
            << 4 << int(SendOutcome::Refused)
            << QStringList{postError, "The gateway may have received the message; check the SMS Sending Box "
                                      "before sending again."}
            << "post error in SendSMS!\r\n";
    }
    void failuresKeepTheTableUntouched() {
        QFETCH(int, kind);
        QFETCH(int, outcome);
        QFETCH(QStringList, messages);
        QFETCH(QString, logged);
        ScriptedServer server;
        // For kind 4 this entry comes first, so the one request that goes out gets no reply.
        if (kind == 4) server.Queue({200, {}, {}, true});
        server.QueueBody(kind == 1 ? "{\"result\":\"error\"}" : "{\"result\":\"ok\",\"content\":\"taskid:256\"}");
        RefusingPort refusing;
        Console console(kind == 0 ? refusing.Address() : server.Address());

        // With an empty message, kind 3 stops at the check before any request.
        const ComposedSms sms = OnPorts({1}, QStringLiteral("10086"), kind == 3 ? QString() : QStringLiteral("m"));
        QCOMPARE(int(SendComposedSms(console.session, sms, console.session.Ports())), outcome);

        QCOMPARE(console.notifier.texts, messages);
        // Only kinds 1, 2 and 4 reach the gateway; kind 0 cannot connect and kind 3 fails its
        // check first.
        QCOMPARE(server.Requests().size(), size_t(kind == 1 || kind == 2 || kind == 4 ? 1 : 0));
        // The lowest id and the highest one below the "TaskID > 255" limit stay empty, so no
        // failure records any number.
        for (int t : {0, 255}) QCOMPARE(console.Recorded(t), QStringList());
        // A row with nothing logged expects no run log bytes at all; the others expect the mark
        // and one entry stamped with the console's fixed time.
        const QByteArray expectedLog =
            logged.isEmpty() ? QByteArray()
                             : kUtf16LeByteOrderMark + ToUtf16Le(QStringLiteral("2016-12-08 09:05:03   ") +
                                                                 logged + QStringLiteral("\r\n"));
        QCOMPARE(console.dir.ReadBytes(QStringLiteral("runlog.txt")), expectedLog);
    }
};

QTEST_GUILESS_MAIN(ComposeSmsTest)
#include "tst_compose_sms.moc"
