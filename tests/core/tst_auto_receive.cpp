#include <QSignalSpy>
#include <QtTest>

#include "api/utf16le.h"
#include "scripted_server.h"
#include "sms/auto_receive.h"
#include "sms/sms_messages.h"
#include "test_console.h"

namespace {

std::string Reply(const std::string& content) { return "{\"result\":\"ok\",\"content\":\"" + content + "\"}"; }

// What the notifier was told, a "number port message" text per message.
struct RecordingArrivals : ArrivalNotifier {
    void MessagesArrived(const std::vector<SmsBoxRow>& rows) override {
        for (const SmsBoxRow& row : rows) told << row.phoneNum + u' ' + row.port + u' ' + row.body;
    }
    QStringList told;
};

// A connected console whose received box fetches on its own from `address`.
struct AutoConsole : TestConsole {
    explicit AutoConsole(const QString& address) {
        ConnectionSettings settings;
        settings.serverIp = address;
        session.Settings().Store(settings);
        session.Ports().connected = true;
        box.LoadBox();
    }
    QString BoxText() const {
        const QByteArray bytes = dir.ReadBytes(QString::fromUtf16(kReceivedBoxFileName)).mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }

    SmsBox box{session, kReceivedSmsBox};
    RecordingArrivals arrivals;
    AutoReceive autoReceive{session, box, arrivals};
};

}  // namespace

class AutoReceiveTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // Three messages over two fetches; the second is asked from the first's
    // newest second, so the gateway gives that message again.
    void everyMessageArrivesOnce() {
        ScriptedServer server;
        server.QueueBody(Reply("x;20161208120000:1:+4911:first|E;20161208120005:2:+4922:second|E;"));
        server.QueueBody(Reply("x;20161208120005:2:+4922:second|E;20161208120009:3:+4933:third|E;"));
        AutoConsole console(server.Address());
        QSignalSpy succeeded(&console.autoReceive, &AutoReceive::FetchSucceeded);

        console.autoReceive.FetchNow();
        console.autoReceive.FetchNow();

        QCOMPARE(console.arrivals.told, (QStringList{"+4911 1 first", "+4922 2 second", "+4933 3 third"}));
        QCOMPARE(succeeded.count(), 2);
        QCOMPARE(succeeded.at(1).at(0).toInt(), 1);
        const QString box = console.BoxText();
        QCOMPARE(box.count(QStringLiteral("|first")), 1);
        QCOMPARE(box.count(QStringLiteral("|second")), 1);
        QCOMPARE(box.count(QStringLiteral("|third")), 1);
        QCOMPARE(server.Requests().size(), size_t(2));
        QCOMPARE(server.Requests().at(1).body, std::string("{\"event\":\"queryrxsms\",\"begintime\":\"20161208120005\"}"));
        QVERIFY(console.notifier.texts.isEmpty());
    }

    // A failed fetch tells nobody but the run log and the signal; without a
    // connection, or while the page waits, nothing is asked.
    void failuresAndPausesAskNothingOfTheOperator() {
        ScriptedServer server;
        server.QueueBody("{\"result\":\"error\"}");
        AutoConsole console(server.Address());
        QSignalSpy failed(&console.autoReceive, &AutoReceive::FetchFailed);

        console.autoReceive.FetchNow();
        bool busy = true;
        console.autoReceive.SetPageWait([&busy] { return busy; }, {});
        console.autoReceive.FetchNow();
        busy = false;
        console.session.Ports().connected = false;
        console.autoReceive.FetchNow();

        QCOMPARE(failed.count(), 1);
        QCOMPARE(server.Requests().size(), size_t(1));
        QVERIFY(console.notifier.texts.isEmpty());
        QVERIFY(console.arrivals.told.isEmpty());
        QVERIFY(!console.RunLog().isEmpty());
    }
};

QTEST_GUILESS_MAIN(AutoReceiveTest)
#include "tst_auto_receive.moc"
