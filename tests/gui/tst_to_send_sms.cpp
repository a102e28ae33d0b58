/*
 * Tests the ToSendSMS compose dialog. Most tests go through ConnectedConsole, a ConsoleWindow
 * connected to a ScriptedServer whose first queued body is the getportinfo reply. That makes
 * requests[0] the connect and requests[1] the txsms post, and further bodies answer the post or a
 * poll. Compose presses "sendsms", runs the test's actions inside the modal dialog through a
 * queued answer, waits for the window's exchanges, and then records whether the dialog is still
 * open. Some tests instead build the dialog over a bare Session to check the counter, the UCS2
 * hint and prefills.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

#include "console_window.h"
#include "app/connection_status_line.h"
#include "find_controls.h"
#include "keyboard.h"
#include "stall_meter.h"
#include "app/modal_runner.h"
#include "scripted_server.h"
#include "sms/to_send_sms.h"

namespace {

const QString kPhoneNums = QStringLiteral("phone nums :");
// The reply that accepts a txsms post.
const std::string kTaskAccepted = "{\"result\":\"ok\",\"content\":\"taskid:5\"}";

// A getportinfo reply for a gateway of `count` ports in the states given
// (every other port idle).
std::string PortInfo(int count, const QMap<int, int>& states = {}) {
    // Ports absent from `states` read as 0; for example, PortInfo(4, {{3, 14}}) gives
    // "portnum:4;portstate:0,0,14,0;".
    QStringList codes;
    for (int port = 1; port <= count; ++port) codes << QString::number(states.value(port, 0));
    return QStringLiteral("{\"result\":\"ok\",\"content\":\"portnum:%1;portstate:%2;\"}")
        .arg(count)
        .arg(codes.join(u','))
        .toStdString();
}

// Looks only in the first group box found, and only if it is titled "ports". The result is null
// when there is no such group or no box captioned "portN".
QCheckBox* PortBox(QDialog& dialog, int port) {
    auto* group = dialog.findChild<QGroupBox*>();
    if (!group || group->title() != u"ports") return nullptr;
    for (QCheckBox* box : group->findChildren<QCheckBox*>()) {
        if (box->text() == QStringLiteral("port%1").arg(port)) return box;
    }
    return nullptr;
}

QPlainTextEdit* NumbersEdit(QDialog& dialog) {
    return ControlLabelled<QPlainTextEdit>(dialog, kPhoneNums);
}

// The message edit is the one multi-line edit without a label.
QPlainTextEdit* MessageEdit(QDialog& dialog) {
    // Each candidate is compared with the labelled numbers edit; the first one that differs is
    // returned.
    for (QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>()) {
        if (edit != NumbersEdit(dialog)) return edit;
    }
    return nullptr;
}

// `property` is a QWidget getter such as isVisible or isEnabled. Ports 1 to 32 are scanned, ports
// without a box are skipped, and the result comes out ascending.
QList<int> Ports(QDialog& dialog, bool (QWidget::*property)() const) {
    QList<int> ports;
    for (int port = 1; port <= 32; ++port) {
        QCheckBox* box = PortBox(dialog, port);
        if (box && (box->*property)()) ports << port;
    }
    return ports;
}

QList<int> Range(int first, int last) {
    QList<int> ports;
    for (int port = first; port <= last; ++port) ports << port;
    return ports;
}

void Check(QDialog& dialog, const QString& caption) {
    QCheckBox* box = nullptr;
    // If several boxes share the caption, the last one found wins.
    for (QCheckBox* candidate : dialog.findChildren<QCheckBox*>()) {
        if (candidate->text() == caption) box = candidate;
    }
    QVERIFY2(box, qPrintable(caption));
    // On the box itself: the control may be wider than its caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The text of the shown label that matches `pattern`; empty when none does.
QString ShownLabelText(QDialog& dialog, const QString& pattern) {
    const QRegularExpression expression(pattern);
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // Only visible labels count, so a hidden hint reads as empty.
        if (label->isVisible() && expression.match(label->text()).hasMatch()) return label->text();
    }
    return {};
}

QString LengthCounter(QDialog& dialog) {
    // Matches a counter such as "161 characters · 2 SMS · GSM-7bit", with "character" accepted in
    // the singular.
    return ShownLabelText(dialog, QStringLiteral("^\\d+ characters? \u00B7 \\d+ SMS \u00B7 "));
}

QString NeedUcs2Hint(QDialog& dialog) {
    // Matches a hint ending in " need UCS2" or " needs UCS2".
    return ShownLabelText(dialog, QStringLiteral(" needs? UCS2$"));
}

// Types `text` at the end of the edit, a line feed as Enter.
void Type(QPlainTextEdit* edit, const QString& text) {
    QVERIFY(edit);
    edit->setFocus();
    // The cursor goes to the end so that typed text is appended to any prefill.
    edit->moveCursor(QTextCursor::End);
    TypeKeys(edit, text);
}

// A console connected to a scripted gateway, ready to open the compose dialog.
struct ConnectedConsole {
    explicit ConnectedConsole(const std::string& portInfo) {
        server.QueueBody(portInfo);
        console.ConnectTo(server);
        // The connect's own notice is dropped, so each test sees only the notices its actions
        // cause.
        console.notifier.texts.clear();
    }

    // Presses "sendsms" and acts in the compose dialog that opens; true when
    // the dialog was still open once `act` was done.
    bool Compose(const std::function<void(QDialog&)>& act) {
        bool open = false;
        bool composeOpened = false;
        console.dialogs.Queue([&](QDialog& dialog) {
            // Tells the compose dialog from any other dialog the press might open; `act` runs
            // either way.
            composeOpened = qobject_cast<ToSendSMS*>(&dialog) != nullptr;
            act(dialog);
            // OK sends through the window's exchange queue: its answer comes later.
            console.WaitForExchanges();
            // Read after the wait, so a dialog closed by a successful send counts as not open.
            open = dialog.isVisible();
        });
        console.Press(QStringLiteral("sendsms"));
        if (!composeOpened) qWarning("sendsms did not open the compose dialog");
        // False both when the dialog closed and when the compose dialog never opened.
        return composeOpened && open;
    }

    // The body of the txsms request, the first after the connect.
    std::string SentBody() const {
        const auto requests = server.Requests();
        // The marker stands in when only the connect was made, so the comparison fails with a
        // readable value.
        return requests.size() > 1 ? requests[1].body : std::string("nothing sent");
    }

    ScriptedServer server;
    ConsoleWindow console;
};

}  // namespace

class ToSendSmsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void portBoxesFollowTheGateway_data() {
        QTest::addColumn<int>("portCount");
        QTest::addColumn<QList<int>>("visible");
        QTest::addColumn<QList<int>>("enabled");
        // Ports the reply does not mention stay unusable.
        QTest::newRow("4 ports") << 4 << Range(1, 4) << QList<int>{1};
        QTest::newRow("8 ports") << 8 << Range(1, 8) << QList<int>{1} + Range(5, 8);
        QTest::newRow("16 ports") << 16 << Range(1, 16) << QList<int>{1} + Range(5, 16);
        QTest::newRow("32 ports") << 32 << Range(1, 32) << QList<int>{1} + Range(5, 32);
        // A count that matches no gateway size shows all 32 boxes, and only the ports the reply
        // reports usable are enabled.
        QTest::newRow("6 ports, no gateway size") << 6 << Range(1, 32) << QList<int>{1, 5, 6};
    }
    void portBoxesFollowTheGateway() {
        QFETCH(int, portCount);
        QFETCH(QList<int>, visible);
        QFETCH(QList<int>, enabled);
        // Port 2 unusable, port 3 Need PIN, port 4 Need PUK, the rest idle.
        ConnectedConsole gateway(PortInfo(portCount, {{2, 11}, {3, 14}, {4, 15}}));
        QString title = QStringLiteral("not opened");
        QList<int> shown;
        QList<int> usable;
        gateway.Compose([&](QDialog& dialog) {
            title = dialog.windowTitle();
            shown = Ports(dialog, &QWidget::isVisible);
            usable = Ports(dialog, &QWidget::isEnabled);
        });

        // The compose dialog has an empty window title.
        QCOMPARE(title, QString());
        QCOMPARE(shown, visible);
        QCOMPARE(usable, enabled);
    }

    void autoPortsNeverEnablesAnUnusablePort() {
        // Port 2 is in state 14, Need PIN.
        ConnectedConsole gateway(PortInfo(8, {{2, 14}}));
        QList<int> whileOn;
        QList<int> afterOff;
        gateway.Compose([&](QDialog& dialog) {
            Check(dialog, QStringLiteral("auto ports"));
            whileOn = Ports(dialog, &QWidget::isEnabled);
            Check(dialog, QStringLiteral("auto ports"));
            afterOff = Ports(dialog, &QWidget::isEnabled);
        });

        // While "auto ports" is checked every box is disabled; unchecking it re-enables all but
        // port 2.
        QCOMPARE(whileOn, QList<int>());
        QCOMPARE(afterOff, QList<int>({1, 3, 4, 5, 6, 7, 8}));
    }

    void sendsThePortsChosen_data() {
        QTest::addColumn<bool>("autoPorts");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<std::string>("body");
        // Numbers go out comma-joined as typed and ports as "3,12". The encoding is "0" for
        // GSM-7bit and "8" for UCS2.
        QTest::newRow("ports 3 and 12")
            << false << "GSM-7bit"
            << std::string("{\"event\":\"txsms\",\"userid\":\"0\",\"num\":\"10086,123456\","
                           "\"port\":\"3,12\",\"encoding\":\"0\",\"smsinfo\":\"hi there\"}");
        // With "auto ports" checked the port is "-1", even though ports 3 and 12 were checked
        // first.
        QTest::newRow("auto ports, whatever is checked")
            << true << "GSM-7bit"
            << std::string("{\"event\":\"txsms\",\"userid\":\"0\",\"num\":\"10086,123456\","
                           "\"port\":\"-1\",\"encoding\":\"0\",\"smsinfo\":\"hi there\"}");
        QTest::newRow("UCS2")
            << false << "UCS2"
            << std::string("{\"event\":\"txsms\",\"userid\":\"0\",\"num\":\"10086,123456\","
                           "\"port\":\"3,12\",\"encoding\":\"8\",\"smsinfo\":\"hi there\"}");
    }
    void sendsThePortsChosen() {
        QFETCH(bool, autoPorts);
        QFETCH(QString, encoding);
        QFETCH(std::string, body);
        ConnectedConsole gateway(PortInfo(16));
        gateway.server.QueueBody(kTaskAccepted);

        const bool open = gateway.Compose([&](QDialog& dialog) {
            Type(NumbersEdit(dialog), QStringLiteral("10086,123456"));
            Check(dialog, QStringLiteral("port3"));
            Check(dialog, QStringLiteral("port12"));
            if (autoPorts) Check(dialog, QStringLiteral("auto ports"));
            auto* combo = ControlLabelled<QComboBox>(dialog, QStringLiteral("encoding :"));
            QVERIFY(combo);
            // The dialog opens on GSM-7bit.
            QCOMPARE(combo->currentText(), QStringLiteral("GSM-7bit"));
            combo->setCurrentIndex(combo->findText(encoding));
            Type(MessageEdit(dialog), QStringLiteral("hi there"));
            ClickButton(dialog, QStringLiteral("OK"));
        });

        // An accepted post closes the dialog without a notice.
        QVERIFY(!open);
        QCOMPARE(gateway.console.notifier.texts, QStringList());
        QCOMPARE(gateway.SentBody(), body);
        QCOMPARE(gateway.server.Requests()[1].path, std::string("/API/TaskHandle"));
    }

    // What the operator types is sent as typed, each Enter as CR LF.
    void typedTextGoesOutAsTyped_data() {
        QTest::addColumn<QString>("numbers");  // "\n" typed as Enter
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("refusal");  // empty: sent
        QTest::addColumn<std::string>("smsinfo");
        // Enter between the numbers puts CR LF in the list, which the format check refuses. A
        // refused row's smsinfo is never used.
        QTest::newRow("numbers one per line")
            << "10086\n123" << "hi"
            << "Something wrong with the phonenums, should like \"10086,123456\"!" << std::string();
        // The message's line break goes out as the escaped \r\n inside the JSON string.
        QTest::newRow("a two-line message") << "10086" << "See you\nat 8" << ""
                                            << std::string("See you\\r\\nat 8");
        // A line break counts as two: 599 plus 2 is 601, over the 600 limit. The next row's 598
        // plus 2 is exactly 600 and is sent.
        QTest::newRow("a line break counts twice toward 600")
            << "10086" << QString(599, u'x') + u'\n'
            << "Message is too long, GSM-7bit 600 words max!" << std::string();
        QTest::newRow("600 with the line break") << "10086" << QString(598, u'x') + u'\n' << ""
                                                 << std::string(598, 'x') + "\\r\\n";
        // A no-break space is refused under GSM-7bit.
        QTest::newRow("a no-break space needs UCS2")
            << "10086" << "a\u00A0b" << "Please use UCS-2!" << std::string();
    }
    void typedTextGoesOutAsTyped() {
        QFETCH(QString, numbers);
        QFETCH(QString, message);
        QFETCH(QString, refusal);
        QFETCH(std::string, smsinfo);
        ConnectedConsole gateway(PortInfo(8));
        gateway.server.QueueBody(kTaskAccepted);

        const bool open = gateway.Compose([&](QDialog& dialog) {
            Type(NumbersEdit(dialog), numbers);
            Check(dialog, QStringLiteral("port1"));
            Type(MessageEdit(dialog), message);
            ClickButton(dialog, QStringLiteral("OK"));
        });

        if (!refusal.isEmpty()) {
            QVERIFY(open);
            QCOMPARE(gateway.console.notifier.texts, QStringList{refusal});
            // A refused send posts nothing after the connect.
            QCOMPARE(gateway.server.Requests().size(), size_t(1));
            return;
        }
        QVERIFY(!open);
        QCOMPARE(gateway.console.notifier.texts, QStringList());
        QCOMPARE(gateway.SentBody(), "{\"event\":\"txsms\",\"userid\":\"0\",\"num\":\"" +
                                         numbers.toStdString() +
                                         "\",\"port\":\"1\",\"encoding\":\"0\",\"smsinfo\":\"" + smsinfo +
                                         "\"}");
    }

    // Whether a port may be used is settled when the dialog opens, as its
    // boxes show; a poll while it is open changes neither.
    void usablePortsAreThoseOfTheOpening_data() {
        QTest::addColumn<int>("stateAtOpening");
        QTest::addColumn<int>("stateAtOk");
        QTest::addColumn<QStringList>("texts");
        // All four ports are in state 11 when the dialog opens. The in-dialog poll reports them
        // idle, yet "auto ports" still finds no usable port.
        QTest::newRow("none usable at opening")
            << 11 << 0 << QStringList{QStringLiteral("No port can be used!")};
        // Usable at opening and Need PIN by the poll: the message is still sent with port -1.
        QTest::newRow("usable at opening") << 0 << 14 << QStringList();
    }
    void usablePortsAreThoseOfTheOpening() {
        QFETCH(int, stateAtOpening);
        QFETCH(int, stateAtOk);
        QFETCH(QStringList, texts);
        const auto allPorts = [](int state) {
            return PortInfo(4, {{1, state}, {2, state}, {3, state}, {4, state}});
        };
        ConnectedConsole gateway(allPorts(stateAtOpening));
        // This body answers the poll made inside the dialog; the task reply is queued after it.
        gateway.server.QueueBody(allPorts(stateAtOk));
        gateway.server.QueueBody(kTaskAccepted);

        gateway.Compose([&](QDialog& dialog) {
            Type(NumbersEdit(dialog), QStringLiteral("10086"));
            Check(dialog, QStringLiteral("auto ports"));
            Type(MessageEdit(dialog), QStringLiteral("hi"));
            QCOMPARE(gateway.console.window.Connection().QueryPortStatus(), 0);
            ClickButton(dialog, QStringLiteral("OK"));
        });

        QCOMPARE(gateway.console.notifier.texts, texts);
        const auto requests = gateway.server.Requests();
        // A send makes three requests (connect, poll, post); a refusal makes two.
        QCOMPARE(requests.size(), size_t(texts.isEmpty() ? 3 : 2));
        if (texts.isEmpty()) QVERIFY(requests[2].body.find("\"port\":\"-1\"") != std::string::npos);
    }

    // OK waits for the gateway off the window's thread: the window keeps
    // answering, OK is pressed once, and the dialog stays until the answer.
    void okWaitsForTheGatewayWithoutFreezing() {
        ConnectedConsole gateway(PortInfo(8));
        // The post is answered with status 200 only after two seconds.
        gateway.server.Queue({200, kTaskAccepted, std::chrono::seconds(2), false});
        bool disabledWhileWaiting = false;
        bool stayedOnEscape = false;
        qint64 longestStall = -1;

        const bool open = gateway.Compose([&](QDialog& dialog) {
            Type(NumbersEdit(dialog), QStringLiteral("10086"));
            Check(dialog, QStringLiteral("port1"));
            Type(MessageEdit(dialog), QStringLiteral("hi"));
            ClickButton(dialog, QStringLiteral("OK"));
            // Both buttons are disabled while the post is pending.
            disabledWhileWaiting = !ButtonNamed(dialog, QStringLiteral("OK"))->isEnabled() &&
                                   !ButtonNamed(dialog, QStringLiteral("Cancel"))->isEnabled();
            ClickButton(dialog, QStringLiteral("OK"));  // disabled: sends nothing
            // Escape does not close the dialog while it waits.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            stayedOnEscape = dialog.isVisible();
            // The longest stall of the event loop during the wait must stay under kLongestStallMs.
            StallMeter meter;
            gateway.console.WaitForExchanges();
            longestStall = meter.longestMs;
        });

        QVERIFY(disabledWhileWaiting);
        QVERIFY(stayedOnEscape);
        QVERIFY2(longestStall >= 0 && longestStall < kLongestStallMs, qPrintable(QString::number(longestStall)));
        QVERIFY(!open);
        // Exactly two requests: the second OK sent nothing.
        QCOMPARE(gateway.server.Requests().size(), size_t(2));
        QCOMPARE(gateway.console.notifier.texts, QStringList());
    }

    // "Cancel" on the status line ends the wait as a failed post; the gateway
    // had the request, so it may have the message.
    void aCancelledSendSaysSo() {
        ConnectedConsole gateway(PortInfo(8));
        gateway.server.Queue({200, kTaskAccepted, std::chrono::seconds(3), false});

        const bool open = gateway.Compose([&](QDialog& dialog) {
            Type(NumbersEdit(dialog), QStringLiteral("10086"));
            Check(dialog, QStringLiteral("port1"));
            Type(MessageEdit(dialog), QStringLiteral("hi"));
            ClickButton(dialog, QStringLiteral("OK"));
            // The server's three-second delay keeps the post pending; this waits until the gateway
            // has received it.
            QVERIFY(gateway.server.WaitForRequests(2, std::chrono::seconds(5)));
            auto* statusLine = gateway.console.window.findChild<ConnectionStatusLine*>();
            QVERIFY(statusLine);
            // QTRY_VERIFY retries until the status line's Cancel button shows.
            QTRY_VERIFY(ButtonNamed(*statusLine, QStringLiteral("Cancel"))->isVisible());
            QTest::mouseClick(ButtonNamed(*statusLine, QStringLiteral("Cancel")), Qt::LeftButton);
        });

        // A cancelled wait leaves the dialog open with two notices: the failed post, and the
        // warning that the message may already have gone.
        QVERIFY(open);
        QCOMPARE(gateway.console.notifier.texts,
                 (QStringList{"Post error! Please check the connection with the device!",
                              "The gateway may have received the message; check the SMS Sending Box before "
                              "sending again."}));
    }

    void aRefusalKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("port");  // the box checked, or empty for none
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("posted");
        // With no port checked the send is refused before any post. A rejected reply is posted and
        // then reported as "Decode error!".
        QTest::newRow("no port") << "" << kTaskAccepted << "Please select ports!" << false;
        QTest::newRow("rejected reply")
            << "port1" << std::string("{\"result\":\"error\",\"content\":\"busy\"}")
            << "Decode error!" << true;
    }
    void aRefusalKeepsTheDialogOpen() {
        QFETCH(QString, port);
        QFETCH(std::string, reply);
        QFETCH(QString, message);
        QFETCH(bool, posted);
        ConnectedConsole gateway(PortInfo(8));
        gateway.server.QueueBody(reply);
        QString numbersAfter;
        QString messageAfter;

        const bool open = gateway.Compose([&](QDialog& dialog) {
            Type(NumbersEdit(dialog), QStringLiteral("10086"));
            if (!port.isEmpty()) Check(dialog, port);
            Type(MessageEdit(dialog), QStringLiteral("hello"));
            ClickButton(dialog, QStringLiteral("OK"));
            numbersAfter = NumbersEdit(dialog)->toPlainText();
            messageAfter = MessageEdit(dialog)->toPlainText();
        });

        QVERIFY(open);
        QCOMPARE(gateway.console.notifier.texts, QStringList{message});
        // Neither refusal clears what was typed.
        QCOMPARE(numbersAfter, QStringLiteral("10086"));
        QCOMPARE(messageAfter, QStringLiteral("hello"));
        QCOMPARE(gateway.server.Requests().size(), size_t(posted ? 2 : 1));
    }

    void importReplacesTheNumbers_data() {
        QTest::addColumn<QByteArray>("file");  // written as "numbers.txt"; null: no file
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QStringList>("texts");
        // One number per line: each number is followed by a comma.
        QTest::newRow("one number a line")
            << QByteArray("10086\n123456\n") << false << "10086,123456," << QStringList();
        // A comma list on the first line is taken as it stands with a comma added, and the 999 on
        // the next line is dropped.
        QTest::newRow("a list on the first line")
            << QByteArray("10086,123456\n999\n") << false << "10086,123456," << QStringList();
        // A cancelled chooser or a file that cannot be opened leaves the typed "555" in place;
        // only the missing file gives a notice.
        QTest::newRow("cancelled") << QByteArray("10086\n") << true << "555" << QStringList();
        QTest::newRow("file gone") << QByteArray() << false << "555"
                                   << QStringList{"Import phonenums failed, fopen error!"};
    }
    void importReplacesTheNumbers() {
        QFETCH(QByteArray, file);
        QFETCH(bool, cancel);
        QFETCH(QString, numbers);
        QFETCH(QStringList, texts);
        ConnectedConsole gateway(PortInfo(8));
        const QString path = gateway.console.dir.FilePath(QStringLiteral("numbers.txt"));
        if (!file.isNull()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        QString shown;

        gateway.Compose([&](QDialog& dialog) {
            Type(NumbersEdit(dialog), QStringLiteral("555"));
            // The next file chooser returns this path, or a null name for the cancelled row.
            ModalRunner::SetNextFileName(cancel ? QString() : path);
            ClickButton(dialog, QStringLiteral("import"));
            shown = NumbersEdit(dialog)->toPlainText();
        });

        QCOMPARE(shown, numbers);
        QCOMPARE(gateway.console.notifier.texts, texts);
        // Importing sends nothing to the gateway.
        QCOMPARE(gateway.server.Requests().size(), size_t(1));
    }

    // The counter follows what the message holds, typed or set by an opener,
    // and the encoding chosen; GSM-7bit names what it cannot carry.
    void counterFollowsTheMessage_data() {
        QTest::addColumn<QString>("message");  // "\n" typed as Enter
        QTest::addColumn<bool>("prefilled");   // set by an opener before the dialog shows
        QTest::addColumn<QString>("encoding");  // chosen once the message is in
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("hint");  // empty: neither the hint nor "Use UCS2" shows
        const QString gsm = QStringLiteral("GSM-7bit");
        const QString ucs2 = QStringLiteral("UCS2");
        // Six Cyrillic letters, CR LF and one character beyond the 16-bit range: GSM-7bit counts 6
        // + 2 + 1 = 9, while UCS2 counts the last character as two units, 10.
        const QString forward = QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442\r\n\U0001F600");
        QTest::newRow("nothing yet") << QString() << false << gsm
                                     << QStringLiteral("0 characters \u00B7 0 SMS \u00B7 GSM-7bit") << QString();
        // 161 GSM-7bit characters take 2 SMS, and in the Cyrillic row 71 UCS2 characters do too,
        // one over what a single SMS holds in each encoding.
        QTest::newRow("161 typed") << QString(161, u'x') << false << gsm
                                   << QStringLiteral("161 characters \u00B7 2 SMS \u00B7 GSM-7bit") << QString();
        // The brackets count two each and the line break two, so "[ok]" is 6, the break 2 and
        // "bye" 3: 11.
        QTest::newRow("extension characters and a line break typed")
            << QStringLiteral("[ok]\nbye") << false << gsm
            << QStringLiteral("11 characters \u00B7 1 SMS \u00B7 GSM-7bit") << QString();
        // The hint names each character that GSM-7bit cannot carry; the prefilled row lists three
        // and then an ellipsis.
        QTest::newRow("accents typed") << QStringLiteral("caf\u00E9 ni\u00F1o") << false << gsm
                                       << QStringLiteral("9 characters \u00B7 1 SMS \u00B7 GSM-7bit")
                                       << QStringLiteral("\u00E9, \u00F1 need UCS2");
        QTest::newRow("accents typed, then UCS2") << QStringLiteral("caf\u00E9 ni\u00F1o") << false << ucs2
                                                  << QStringLiteral("9 characters \u00B7 1 SMS \u00B7 UCS2")
                                                  << QString();
        QTest::newRow("71 Cyrillic typed, then UCS2")
            << QString(71, u'\u0416') << false << ucs2 << QStringLiteral("71 characters \u00B7 2 SMS \u00B7 UCS2")
            << QString();
        QTest::newRow("forward prefilled") << forward << true << gsm
                                           << QStringLiteral("9 characters \u00B7 1 SMS \u00B7 GSM-7bit")
                                           << QStringLiteral("\u041F, \u0440, \u0438, \u2026 need UCS2");
        QTest::newRow("forward prefilled, then UCS2")
            << forward << true << ucs2 << QStringLiteral("10 characters \u00B7 1 SMS \u00B7 UCS2") << QString();
    }
    void counterFollowsTheMessage() {
        QFETCH(QString, message);
        QFETCH(bool, prefilled);
        QFETCH(QString, encoding);
        QFETCH(QString, counter);
        QFETCH(QString, hint);
        TempWorkDir dir;
        RecordingNotifier notifier;
        Session session(dir.Dir(), SystemLocalTime, notifier);
        ToSendSMS dialog(session);
        // A prefill is set before the dialog shows; other rows type the message after it shows.
        if (prefilled) dialog.SetMessageText(message);
        dialog.show();
        if (!prefilled) Type(MessageEdit(dialog), message);
        auto* combo = ControlLabelled<QComboBox>(dialog, QStringLiteral("encoding :"));
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findText(encoding));

        QCOMPARE(LengthCounter(dialog), counter);
        QCOMPARE(NeedUcs2Hint(dialog), hint);
        QPushButton* useUcs2 = ButtonNamed(dialog, QStringLiteral("Use UCS2"));
        QVERIFY(useUcs2);
        // The "Use UCS2" button shows exactly when the hint does.
        QCOMPARE(useUcs2->isVisible(), !hint.isEmpty());
    }

    // "Use UCS2" chooses UCS2 as the combo does, so OK sends with it; Enter
    // on the switch is still the dialog's OK, whose checks are unchanged.
    void useUcs2SwitchesTheEncoding() {
        ConnectedConsole gateway(PortInfo(8));
        gateway.server.QueueBody(kTaskAccepted);
        QStringList textsAfterEnter;
        QString encodingAfterClick;
        QString counterAfterClick;
        QString hintAfterClick = QStringLiteral("not clicked");
        bool switchHidden = false;

        const bool open = gateway.Compose([&](QDialog& dialog) {
            Type(NumbersEdit(dialog), QStringLiteral("10086"));
            Check(dialog, QStringLiteral("port1"));
            Type(MessageEdit(dialog), QStringLiteral("caf\u00E9"));
            QPushButton* useUcs2 = ButtonNamed(dialog, QStringLiteral("Use UCS2"));
            QVERIFY(useUcs2 && useUcs2->isVisible());
            useUcs2->setFocus();
            // Enter on the focused switch reaches the dialog's OK. It is refused with "Please use
            // UCS-2!" and does not change the encoding.
            QTest::keyClick(useUcs2, Qt::Key_Return);
            textsAfterEnter = gateway.console.notifier.texts;
            QTest::mouseClick(useUcs2, Qt::LeftButton);
            encodingAfterClick = ControlLabelled<QComboBox>(dialog, QStringLiteral("encoding :"))->currentText();
            counterAfterClick = LengthCounter(dialog);
            hintAfterClick = NeedUcs2Hint(dialog);
            switchHidden = !useUcs2->isVisible();
            ClickButton(dialog, QStringLiteral("OK"));
        });

        QCOMPARE(textsAfterEnter, QStringList{QStringLiteral("Please use UCS-2!")});
        QCOMPARE(encodingAfterClick, QStringLiteral("UCS2"));
        // After the click "café" counts 4 characters in UCS2, and the hint is gone.
        QCOMPARE(counterAfterClick, QStringLiteral("4 characters \u00B7 1 SMS \u00B7 UCS2"));
        QCOMPARE(hintAfterClick, QString());
        QVERIFY(switchHidden);
        QVERIFY(!open);
        QCOMPARE(QString::fromStdString(gateway.SentBody()),
                 QStringLiteral("{\"event\":\"txsms\",\"userid\":\"0\",\"num\":\"10086\",\"port\":\"1\","
                                "\"encoding\":\"8\",\"smsinfo\":\"caf\u00E9\"}"));
    }

    void typingStopsAtTheLimitButAPrefillDoesNot() {
        TempWorkDir dir;
        RecordingNotifier notifier;
        Session session(dir.Dir(), SystemLocalTime, notifier);
        ToSendSMS dialog(session);
        // The numbers edit takes 1000 characters when typing. "2" reaches 999, the CR LF needs two
        // and is refused, "3" reaches 1000 and "4" is refused.
        const QString longNumbers(998, u'1');
        const QString longMessage(700, u'x');
        dialog.SetNumbersText(longNumbers);
        dialog.SetMessageText(longMessage);
        dialog.show();

        // A line break is CR LF, two characters: more than the one left after "2".
        Type(NumbersEdit(dialog), QStringLiteral("2\n34"));
        Type(MessageEdit(dialog), QStringLiteral("y"));

        // The 700-character prefill stays whole even though it is over 600, and the typed "y" is
        // refused.
        QCOMPARE(dialog.NumbersText(), longNumbers + QStringLiteral("23"));
        QCOMPARE(dialog.MessageText(), longMessage);
    }

    void prefillsShowTheirLineBreaksAndReadBackAsSet() {
        TempWorkDir dir;
        RecordingNotifier notifier;
        Session session(dir.Dir(), SystemLocalTime, notifier);
        ToSendSMS dialog(session);
        // Holds a CR LF, a line separator and a no-break space, all of which read back unchanged.
        const QString message = QStringLiteral("mid\r\nline \u2028\u00A0end");
        dialog.SetMessageText(message);
        dialog.show();
        // Shift+Enter breaks the line as Enter does.
        MessageEdit(dialog)->moveCursor(QTextCursor::End);
        QTest::keyClick(MessageEdit(dialog), Qt::Key_Return, Qt::ShiftModifier);

        // Three blocks: the CR LF breaks the line once and Shift+Enter once more, while the line
        // separator starts no block.
        QCOMPARE(MessageEdit(dialog)->blockCount(), 3);
        QCOMPARE(dialog.MessageText(), message + QStringLiteral("\r\n"));
    }
};

QTEST_MAIN(ToSendSmsTest)
#include "tst_to_send_sms.moc"
