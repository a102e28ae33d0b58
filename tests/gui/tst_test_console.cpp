/*
 * Tests the SpcTest dialog, which posts whatever event text is typed to whatever URL is typed and
 * shows the raw reply in a read-only "test result" dialog. A Console holds a session whose
 * settings name the gateway. Each Open builds a new dialog over that session, so what one opening
 * leaves behind can be checked in the next. Answers queued on the DialogOperator read and close
 * the result dialogs in order. ScriptedServer records every request, while RefusingPort gives a
 * loopback address where nothing answers.
 */
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "dead_ends.h"
#include "dialog_operator.h"
#include "diag/spc_test.h"
#include "find_controls.h"
#include "keyboard.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "temp_work_dir.h"

namespace {

const QString kUrlLabel = QStringLiteral("curl :");
const QString kEventLabel = QStringLiteral("event :");
const QString kGetPortInfo = QStringLiteral("{\"event\":\"getportinfo\"}");

QPlainTextEdit* Edit(const QWidget& dialog, const QString& label) {
    return ControlLabelled<QPlainTextEdit>(dialog, label);
}

// Replaces the text of the edit with that label by typing `text`; a line feed
// is typed as Enter.
void Retype(QWidget& dialog, const QString& label, const QString& text) {
    QPlainTextEdit* edit = Edit(dialog, label);
    // On failure QVERIFY2 returns from this helper only; the calling test goes on with the failure
    // already recorded.
    QVERIFY2(edit, qPrintable(label));
    // The old text is cleared by keys rather than by setPlainText, so the edit's own key handling
    // also applies to the new text.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeKeys(edit, text);
}

// What "test result" showed, and whether it could be edited.
struct ShownResult {
    QString text;
    bool readOnly = false;
};

// Reads "test result" and closes it with its "OK".
DialogOperator::Answer ReadResult(ShownResult& shown) {
    // Captures `shown` by reference, so the ShownResult must outlive the answer. The first
    // plain-text edit found is read; if none is found, `shown` keeps its old value. OK is clicked
    // either way.
    return [&shown](QDialog& dialog) {
        if (auto* reply = dialog.findChild<QPlainTextEdit*>()) {
            shown = {reply->toPlainText(), reply->isReadOnly()};
        }
        ClickButton(dialog, QStringLiteral("OK"));
    };
}

// A console set up for the gateway at `address`, whose test console the
// operator opens as often as the test likes.
struct Console {
    explicit Console(const QString& address) { SetServer(address); }
    void SetServer(const QString& address) {
        // "op" and "pw" are what the Authorization header is checked against.
        session.Settings().Store({address, QStringLiteral("op"), QStringLiteral("pw")});
    }
    // The unique_ptr keeps the dialog alive while the test reads it and destroys it at the end of
    // the caller's scope. A window that is not exposed only warns and does not fail the test.
    std::unique_ptr<SpcTest> Open() {
        auto dialog = std::make_unique<SpcTest>(session);
        dialog->show();
        // The test only warns here; it does not fail.
        if (!QTest::qWaitForWindowExposed(dialog.get())) qWarning("the console was not exposed");
        return dialog;
    }

    TempWorkDir dir;
    RecordingNotifier notifier;
    Session session{dir.Dir(), SystemLocalTime, notifier};
    DialogOperator dialogs;
};

QString UrlOf(const ScriptedServer& server, const QString& path) {
    return QStringLiteral("http://%1%2").arg(server.Address(), path);
}

QString Texts(const QWidget& dialog, const QString& label) {
    const QPlainTextEdit* edit = Edit(dialog, label);
    // When the edit is missing, this marker text appears in the failing comparison instead of a
    // null pointer being dereferenced.
    return edit ? edit->toPlainText() : QStringLiteral("no edit ") + label;
}

}  // namespace

class TestConsoleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void opensOnTheDefaultsUntilSomethingIsSent() {
        ScriptedServer server;
        // Another loopback address: nothing in a test may reach beyond this machine.
        RefusingPort otherGateway;
        Console console(server.Address());
        // Both openings happen before anything is sent, so the second one builds its default URL
        // from the new address.
        const auto first = console.Open();
        console.SetServer(otherGateway.Address());
        const auto afterServerChange = console.Open();

        QCOMPARE(first->windowTitle(), QStringLiteral("test"));
        QCOMPARE(Texts(*first, kUrlLabel), UrlOf(server, QStringLiteral("/API/QueryInfo")));
        QCOMPARE(Texts(*first, kEventLabel), kGetPortInfo);
        QPushButton* ok = ButtonNamed(*first, QStringLiteral("OK"));
        QVERIFY(ok && ok->isDefault());
        QVERIFY(ButtonNamed(*first, QStringLiteral("Cancel")));
        QCOMPARE(Texts(*afterServerChange, kUrlLabel),
                 "http://" + otherGateway.Address() + "/API/QueryInfo");
        // Opening the console sends nothing.
        QVERIFY(server.Requests().empty());
    }

    void sendShowsTheReplyAndStaysOpen() {
        ScriptedServer server;
        const std::string reply = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}";
        server.QueueBody(reply);
        Console console(server.Address());
        ShownResult shown;
        console.dialogs.Queue(ReadResult(shown));
        const auto dialog = console.Open();

        ClickButton(*dialog, QStringLiteral("OK"));

        QCOMPARE(console.dialogs.Captions(), QStringList{QStringLiteral("test result")});
        QCOMPARE(shown.text, QString::fromStdString(reply));
        QVERIFY(shown.readOnly);
        // Sending leaves the console open for another try.
        QVERIFY(dialog->isVisible());
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[0].body, kGetPortInfo.toStdString());
        QCOMPARE(QByteArray::fromStdString(requests[0].Header("Authorization")),
                 "Basic " + QByteArray("op:pw").toBase64());
        QCOMPARE(console.notifier.texts, QStringList());
        // The test console leaves the run log alone.
        QVERIFY(!console.dir.Exists(QStringLiteral("runlog.txt")));
    }

    void postsWhatIsTypedAndShowsTheReplyRaw_data() {
        QTest::addColumn<QString>("path");  // typed after the address; null: the default URL
        QTest::addColumn<QString>("event");
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::string>("sentPath");
        QTest::addColumn<std::string>("sentBody");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an event that is not JSON")
            << QString() << QStringLiteral("hello, gateway") << std::string("no JSON here")
            << std::string("/API/QueryInfo") << std::string("hello, gateway") << "no JSON here";
        QTest::newRow("the command endpoint, a refused reply shown as it is")
            << QStringLiteral("/API/TaskHandle")
            << QStringLiteral("{\"event\":\"deleteussd\",\"port\":\"-1\",\"num\":\"-1\"}")
            << std::string("{\"result\":\"error\",\"content\":\"\"}") << std::string("/API/TaskHandle")
            << std::string("{\"event\":\"deleteussd\",\"port\":\"-1\",\"num\":\"-1\"}")
            << "{\"result\":\"error\",\"content\":\"\"}";
        // The "\\n" inside the event is a backslash and an n; the line feed at its end is typed as
        // Enter and goes out as CR LF. Characters beyond ASCII go out as UTF-8, and the UTF-8
        // reply is shown decoded.
        QTest::newRow("quotes, blanks, characters beyond ASCII unchanged; Enter is CR LF")
            << QString() << QStringLiteral(" {\"m\":\"say \"hi\"\u00A0\\n\u260E\u2028\"}\n ")
            << std::string("{\"ok\":\"\xE2\x98\x8E caf\xC3\xA9\"}") << std::string("/API/QueryInfo")
            << std::string(" {\"m\":\"say \"hi\"\xC2\xA0\\n\xE2\x98\x8E\xE2\x80\xA8\"}\r\n ")
            << QStringLiteral("{\"ok\":\"\u260E caf\u00E9\"}");
    }
    void postsWhatIsTypedAndShowsTheReplyRaw() {
        QFETCH(QString, path);
        QFETCH(QString, event);
        QFETCH(std::string, reply);
        QFETCH(std::string, sentPath);
        QFETCH(std::string, sentBody);
        QFETCH(QString, shown);
        ScriptedServer server;
        server.QueueBody(reply);
        Console console(server.Address());
        ShownResult result;
        console.dialogs.Queue(ReadResult(result));
        const auto dialog = console.Open();

        // A null path leaves the default URL that the console opened with.
        if (!path.isNull()) Retype(*dialog, kUrlLabel, UrlOf(server, path));
        Retype(*dialog, kEventLabel, event);
        ClickButton(*dialog, QStringLiteral("OK"));

        QCOMPARE(result.text, shown);
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, sentPath);
        QCOMPARE(QByteArray::fromStdString(requests[0].body), QByteArray::fromStdString(sentBody));
        QVERIFY(dialog->isVisible());
    }

    void theNextOpeningOffersWhatWasSentLast() {
        ScriptedServer server;
        // Bodies that are not JSON; the result dialog shows them unchanged.
        server.QueueBody("first");
        server.QueueBody("second");
        Console console(server.Address());
        const QString url = UrlOf(server, QStringLiteral("/API/TaskHandle"));
        const QString event = QStringLiteral("{\"event\":\"txussd\",\"port\":\"1\",\"ussd\":\"*100#\"}");
        ShownResult first, second;
        console.dialogs.Queue(ReadResult(first));
        console.dialogs.Queue(ReadResult(second));
        {
            const auto dialog = console.Open();
            Retype(*dialog, kUrlLabel, url);
            Retype(*dialog, kEventLabel, event);
            ClickButton(*dialog, QStringLiteral("OK"));
            ClickButton(*dialog, QStringLiteral("Cancel"));
            QVERIFY(!dialog->isVisible());
        }
        // A remembered URL outlives a change of the server address.
        RefusingPort otherGateway;
        console.SetServer(otherGateway.Address());
        const auto again = console.Open();
        const QStringList offered{Texts(*again, kUrlLabel), Texts(*again, kEventLabel)};
        // This sends to the remembered URL on the scripted server, not to the new address; the
        // second recorded request shows it.
        ClickButton(*again, QStringLiteral("OK"));

        QCOMPARE(offered, QStringList({url, event}));
        QCOMPARE(QStringList({first.text, second.text}), QStringList({"first", "second"}));
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[1].path, std::string("/API/TaskHandle"));
        QCOMPARE(QString::fromStdString(requests[1].body), event);
    }

    void aTransportFailureIsToldAndTheTextsAreKept() {
        RefusingPort refusing;
        Console console(refusing.Address());
        const QString event = QStringLiteral("not sent");
        {
            const auto dialog = console.Open();
            Retype(*dialog, kEventLabel, event);
            ClickButton(*dialog, QStringLiteral("OK"));

            // With no connection there is one notice, no result dialog, an open console, and the
            // typed text left in place.
            QCOMPARE(console.notifier.texts, QStringList{QStringLiteral("post return error!")});
            QCOMPARE(console.dialogs.Captions(), QStringList());
            QVERIFY(dialog->isVisible());
            QCOMPARE(Texts(*dialog, kEventLabel), event);
        }
        const auto again = console.Open();

        QCOMPARE(Texts(*again, kEventLabel), event);
        // Only the event is remembered after a failed send; the URL is still the default built
        // from the address.
        QCOMPARE(Texts(*again, kUrlLabel), QStringLiteral("http://%1/API/QueryInfo").arg(refusing.Address()));
        QVERIFY(!console.dir.Exists(QStringLiteral("runlog.txt")));
    }

    void longTextsGoOutWhole() {
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\"}");
        Console console(server.Address());
        console.dialogs.Queue(Click(QStringLiteral("OK")));
        const auto dialog = console.Open();
        const QString base = UrlOf(server, QStringLiteral("/API/QueryInfo/"));
        // The URL is padded with 'u' to exactly 600 characters.
        const QString url = base + QString(600 - base.size(), u'u');
        // `{"event":""}` is 12 characters, so 2988 'e' bring the event to 3000.
        const QString event = QStringLiteral("{\"event\":\"%1\"}").arg(QString(3000 - 12, u'e'));

        Retype(*dialog, kUrlLabel, url);
        Retype(*dialog, kEventLabel, event);
        ClickButton(*dialog, QStringLiteral("OK"));

        // Typing stops at 500 characters of URL; all of them are sent.
        QCOMPARE(Texts(*dialog, kUrlLabel), url.left(500));
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        // The request path is everything from "/API/" onward within the first 500 characters
        // typed.
        QCOMPARE(QString::fromStdString(requests[0].path),
                 url.left(500).mid(url.indexOf(u"/API/")));
        QCOMPARE(requests[0].body.size(), size_t(3000));
        QCOMPARE(QString::fromStdString(requests[0].body), event);
    }

    void theEventStopsAt5000Characters() {
        ScriptedServer server;
        Console console(server.Address());
        const auto dialog = console.Open();
        QPlainTextEdit* edit = Edit(*dialog, kEventLabel);
        QVERIFY(edit);
        // 4998 characters are set directly, not typed, leaving room for two more.
        edit->setPlainText(QString(4998, u'e'));
        edit->moveCursor(QTextCursor::End);

        QTest::keyClicks(edit, QStringLiteral("xyz"));
        QTest::keyClick(edit, Qt::Key_Return);

        // "x" and "y" reach 5000; "z" and the Enter add nothing.
        QCOMPARE(edit->toPlainText(), QString(4998, u'e') + QStringLiteral("xy"));
    }
};

QTEST_MAIN(TestConsoleTest)
#include "tst_test_console.moc"
