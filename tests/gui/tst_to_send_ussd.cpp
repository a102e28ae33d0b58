/*
 * Drives the USSD dialog with Qt Test against a scripted gateway and checks what the dialog shows,
 * what it asks of the gateway and what it tells the operator. Each test builds an OpenDialog,
 * which connects a console to the server, sets the session's USSD port and only then shows the
 * dialog, so the starting port is fixed before the dialog reads it. Tests queue the gateway's
 * reply body, act through keys and clicks as an operator would, then compare the edits, the
 * session port, the requests the server recorded and the notifier's texts.
 */
#include <QComboBox>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "dialog_console.h"
#include "find_controls.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "temp_work_dir.h"
#include "ussd/to_send_ussd.h"

namespace {

const QString kAnswerLabel = QStringLiteral("recv :");
const QString kTextLabel = QStringLiteral("send :");
const QString kSend = QStringLiteral("send");
const QString kRecv = QStringLiteral("recv");
const QString kUnavailable = QStringLiteral("The port is unavailable!");
const QString kTyped = QStringLiteral("typed by the operator");
// The opening of every successful reply body; each test appends the content, then the closing
// quote and brace.
const std::string kContentKey = "{\"result\":\"ok\",\"content\":\"";
// A reply to each button that leaves the answer edit as it is.
const std::string kSentReply = kContentKey + "result:1\"}";
// Nothing follows the head up to ';', so a recv finds no text to show; rows pick this or
// kSentReply by the button they press.
const std::string kNoAnswerReply = kContentKey + "port:1;\"}";

// The USSD dialog of a console connected to a scripted gateway of
// `portCount` ports in the states given (every other port of the gateway
// idle), opened when the session's USSD port was `ussdPort`.
struct OpenDialog : DialogConsole {
    // Connect comes first so the session points at the server before Show builds the dialog, whose
    // port choice follows the gateway's port count.
    explicit OpenDialog(int portCount, const QMap<int, int>& states = {}, int ussdPort = 0) {
        Connect(server.Address(), portCount, states);
        // Set before Show, so the dialog opens with this as the port of the last opening; it is
        // stored as the byte the session keeps.
        session.UssdPort() = std::uint8_t(ussdPort);
        dialog = Show<ToSendUSSD>();
    }

    QPlainTextEdit* Answer() const {
        return ControlLabelled<QPlainTextEdit>(*dialog, kAnswerLabel);
    }
    QPlainTextEdit* Text() const { return ControlLabelled<QPlainTextEdit>(*dialog, kTextLabel); }
    QComboBox* Port() const {
        return ControlLabelled<QComboBox>(*dialog, QStringLiteral("port :"));
    }

    // Replaces the text of an edit as the operator would: select all, type.
    static void Type(QPlainTextEdit* edit, const QString& text) {
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Moves the port choice down by `steps` with the arrow key.
    void ChoosePortBelow(int steps) const {
        // Opening selects the first entry, so from there k presses of Down select port k+1.
        for (int i = 0; i < steps; ++i) QTest::keyClick(Port(), Qt::Key_Down);
    }
    void Press(const QString& caption) const {
        // The test fails with the caption as its message when no button carries that caption,
        // before any click.
        QPushButton* button = ButtonNamed(*dialog, caption);
        QVERIFY2(button, qPrintable(caption));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Declared before dialog, so the dialog is destroyed first while the server still exists.
    ScriptedServer server;
    std::unique_ptr<ToSendUSSD> dialog;
};

}  // namespace

// QTEST_MAIN runs the slots under private Q_SLOTS, and each _data slot supplies the rows that its
// namesake reads with QFETCH.
class ToSendUssdTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test slot.
    void initTestCase() { InitHttpTransport(); }

    void opensEmptyWithTheGatewaysPorts_data() {
        QTest::addColumn<int>("portCount");
        QTest::addColumn<int>("choices");  // "1" up to this, the first selected
        QTest::newRow("4 ports") << 4 << 4;
        QTest::newRow("8 ports") << 8 << 8;
        QTest::newRow("16 ports") << 16 << 16;
        QTest::newRow("32 ports") << 32 << 32;
        // Two ports give an empty choice, so below the combo has no current index, -1.
        QTest::newRow("2 ports: no choice") << 2 << 0;
    }
    void opensEmptyWithTheGatewaysPorts() {
        QFETCH(int, portCount);
        QFETCH(int, choices);
        OpenDialog open(portCount, {}, 3);

        QCOMPARE(open.dialog->windowTitle(), QStringLiteral("SendUSSD"));
        QVERIFY(open.Answer() && open.Text() && open.Port());
        QCOMPARE(open.Answer()->toPlainText(), QString());
        QCOMPARE(open.Text()->toPlainText(), QString());
        QStringList items;
        for (int i = 0; i < open.Port()->count(); ++i) items << open.Port()->itemText(i);
        QStringList expected;
        for (int port = 1; port <= choices; ++port) expected << QString::number(port);
        QCOMPARE(items, expected);
        QCOMPARE(open.Port()->currentIndex(), choices > 0 ? 0 : -1);
        // Opening chooses nothing: the port of the last opening stays until used.
        QCOMPARE(int(open.session.UssdPort()), 3);
        // Send is the default button, so Return in the dialog presses it.
        QVERIFY(ButtonNamed(*open.dialog, kSend) && ButtonNamed(*open.dialog, kSend)->isDefault());
        QVERIFY(ButtonNamed(*open.dialog, kRecv));
        QVERIFY(ButtonNamed(*open.dialog, QStringLiteral("Cancel")));
    }

    void anotherPortClearsTheAnswer_data() {
        QTest::addColumn<int>("ussdPort");    // the session's USSD port when the dialog opened
        QTest::addColumn<int>("stepsDown");   // in the port choice
        QTest::addColumn<QString>("button");  // empty: none pressed
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("portAfter");
        // Down once from port 1 picks port 2, and the session port follows the choice at once; the
        // answer clears without any request being sent.
        QTest::newRow("another port chosen") << 1 << 1 << QString() << false << 2;
        QTest::newRow("send on the same port") << 1 << 0 << kSend << true << 1;
        QTest::newRow("recv on the same port") << 1 << 0 << kRecv << true << 1;
        // Opened with port 3 but sending on the first entry, port 1, the press moves the session
        // port to 1 and clears the answer typed before it.
        QTest::newRow("send on another port than the last opening's")
            << 3 << 0 << kSend << false << 1;
        // Port 0, as at program start, differs from port 1, so recv clears the answer too.
        QTest::newRow("recv at program start") << 0 << 0 << kRecv << false << 1;
    }
    void anotherPortClearsTheAnswer() {
        QFETCH(int, ussdPort);
        QFETCH(int, stepsDown);
        QFETCH(QString, button);
        QFETCH(bool, kept);
        QFETCH(int, portAfter);
        OpenDialog open(4, {}, ussdPort);
        // Queued even for rows that press nothing; those rows check below that no request reached
        // the server.
        open.server.QueueBody(button == kSend ? kSentReply : kNoAnswerReply);
        OpenDialog::Type(open.Text(), QStringLiteral("*100#"));
        OpenDialog::Type(open.Answer(), kTyped);

        // The text and the answer are typed first, so only the choice or the press can clear the
        // answer.
        open.ChoosePortBelow(stepsDown);
        if (!button.isEmpty()) open.Press(button);

        QCOMPARE(open.Answer()->toPlainText(), kept ? kTyped : QString());
        QCOMPARE(int(open.session.UssdPort()), portAfter);
        // There is one request per press; a change of port alone sends nothing to the gateway.
        QCOMPARE(open.server.Requests().size(), size_t(button.isEmpty() ? 0 : 1));
        QVERIFY(open.dialog->isVisible());
    }

    void recvShowsTheAnswer_data() {
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("told");
        // The head of the content, up to ';', is dropped before the rest is shown.
        QTest::newRow("head dropped") << kContentKey + "x;Balance 5.00\"}"
                                      << "Balance 5.00" << 1 << QStringList();
        QTest::newRow("LF shown as a line break") << kContentKey + "port:2;Menu\n1 Balance\"}"
                                                  << "Menu\n1 Balance" << 2 << QStringList();
        // Only "a" follows the head, and one character leaves the answer typed before in place.
        QTest::newRow("one character keeps the old answer")
            << kContentKey + "port:2;a\"}" << kTyped << 1 << QStringList();
        // A result other than ok is refused with a notice, even though the content holds text.
        QTest::newRow("refused reply keeps the old answer")
            << std::string("{\"result\":\"error\",\"content\":\"port:2;Balance\"}") << kTyped << 1
            << QStringList{QStringLiteral("Decode error!")};
    }
    void recvShowsTheAnswer() {
        QFETCH(std::string, reply);
        QFETCH(QString, shown);
        QFETCH(int, lines);
        QFETCH(QStringList, told);
        // Opened on port 2 and then choosing it, one step down from port 1, so the choice itself
        // clears nothing.
        OpenDialog open(8, {}, 2);
        open.server.QueueBody(reply);
        open.ChoosePortBelow(1);
        OpenDialog::Type(open.Answer(), kTyped);

        open.Press(kRecv);

        QCOMPARE(open.Answer()->toPlainText(), shown);
        QCOMPARE(open.Answer()->blockCount(), lines);
        QCOMPARE(open.notifier.texts, told);
        const auto requests = open.server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        // recv goes to QueryInfo and names the port as a JSON string.
        QCOMPARE(requests[0].body, std::string("{\"event\":\"rxussd\",\"port\":\"2\"}"));
        QVERIFY(open.dialog->isVisible());
    }

    void sendPostsTheTypedText_data() {
        QTest::addColumn<std::string>("content");  // the reply after the content key
        QTest::addColumn<QString>("told");
        QTest::newRow("sent") << std::string("result:1\"}") << "Send ussd succeed!";
        QTest::newRow("not sent") << std::string("result:0\"}") << "Send ussd failed!";
    }
    void sendPostsTheTypedText() {
        QFETCH(std::string, content);
        QFETCH(QString, told);
        OpenDialog open(4);
        open.server.QueueBody(kContentKey + content);
        // Chosen before the answer is typed: the choice of port 4 moves the session port from 0
        // and would clear an answer already there.
        open.ChoosePortBelow(3);
        OpenDialog::Type(open.Answer(), kTyped);
        OpenDialog::Type(open.Text(), QStringLiteral("*100*\"5\"#"));

        open.Press(kSend);

        // The reply's result field, 1 or 0 in these rows, picks the notice; the answer and text
        // edits keep their contents.
        QCOMPARE(open.notifier.texts, QStringList{told});
        const auto requests = open.server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[0].body,
                 std::string("{\"event\":\"txussd\",\"port\":\"4\",\"ussd\":\"*100*\\\"5\\\"#\"}"));
        QCOMPARE(open.Answer()->toPlainText(), kTyped);
        QCOMPARE(open.Text()->toPlainText(), QStringLiteral("*100*\"5\"#"));
        QVERIFY(open.dialog->isVisible());
    }

    void refusalsSendNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stepsDown");
        QTest::addColumn<QString>("told");
        const QString code = QStringLiteral("*100#");
        // The state map gives port 3 state 11; two steps down choose it, and both buttons then
        // refuse with kUnavailable.
        QTest::newRow("send on the unusable port 3") << kSend << code << 2 << kUnavailable;
        QTest::newRow("recv on the unusable port 3") << kRecv << code << 2 << kUnavailable;
        QTest::newRow("send without text") << kSend << QString() << 0 << "Please enter message!";
        // 256 is one above the limit of 255 that the notice names.
        QTest::newRow("send of 256 characters")
            << kSend << QString(256, u'1') << 0 << "USSD text is too long, 255 characters max!";
    }
    void refusalsSendNothing() {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(int, stepsDown);
        QFETCH(QString, told);
        // Opened on the port it then chooses, so that nothing clears the answer.
        OpenDialog open(4, {{3, 11}}, stepsDown + 1);
        open.ChoosePortBelow(stepsDown);
        // Set directly, not typed; for the row without text this leaves the edit empty.
        open.Text()->setPlainText(text);
        OpenDialog::Type(open.Answer(), kTyped);

        open.Press(button);

        QCOMPARE(open.notifier.texts, QStringList{told});
        // Each refusal comes before any request, and the answer typed before stays.
        QVERIFY(open.server.Requests().empty());
        QCOMPARE(open.Answer()->toPlainText(), kTyped);
        QVERIFY(open.dialog->isVisible());
    }

    void withoutAChoiceBothButtonsUsePortZero_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::string>("body");
        QTest::newRow("send") << kSend
                              << std::string(
                                     "{\"event\":\"txussd\",\"port\":\"0\",\"ussd\":\"*100#\"}");
        QTest::newRow("recv") << kRecv << std::string("{\"event\":\"rxussd\",\"port\":\"0\"}");
    }
    void withoutAChoiceBothButtonsUsePortZero() {
        QFETCH(QString, button);
        QFETCH(std::string, body);
        // Both ports unusable: port 0 is checked against neither.
        OpenDialog open(2, {{1, 11}, {2, 11}}, 1);
        open.server.QueueBody(button == kSend ? kSentReply : kNoAnswerReply);
        OpenDialog::Type(open.Text(), QStringLiteral("*100#"));

        open.Press(button);

        // Two ports give no choice list, so the press reset the session port from 1 to 0 and sent
        // port 0.
        QCOMPARE(open.Port()->count(), 0);
        QCOMPARE(int(open.session.UssdPort()), 0);
        const auto requests = open.server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].body, body);
    }

    void typingStopsAt10240Characters_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("answer") << kAnswerLabel;
        QTest::newRow("USSD text") << kTextLabel;
    }
    void typingStopsAt10240Characters() {
        QFETCH(QString, label);
        OpenDialog open(4);
        auto* edit = ControlLabelled<QPlainTextEdit>(*open.dialog, label);
        QVERIFY(edit);
        // 10237 ones and a Return counted as two reach 10239; "2" makes 10240, and "3" is dropped.
        const QString full(10237, u'1');
        edit->setPlainText(full);
        edit->moveCursor(QTextCursor::End);

        // Return is a line break, CR LF, and counts as two characters.
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("23"));

        QCOMPARE(edit->toPlainText(), full + QStringLiteral("\n2"));
    }

    void cancelCloses() {
        OpenDialog open(4);
        open.Press(QStringLiteral("Cancel"));

        QVERIFY(!open.dialog->isVisible());
        // Cancel rejects the dialog: it is hidden, its result is Rejected and nothing is sent.
        QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
        QVERIFY(open.server.Requests().empty());
    }
};

// Generates main, which creates the application and runs every test slot of ToSendUssdTest.
QTEST_MAIN(ToSendUssdTest)
#include "tst_to_send_ussd.moc"
