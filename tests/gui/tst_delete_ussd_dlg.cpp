/*
 * Checks the delete-USSD dialog. OpenDialog connects a DialogConsole to a given address, either a
 * scripted gateway or a refusing port, and shows the dialog. Box, Click and PortsThat find check
 * boxes by caption and report which port boxes are visible, enabled or ticked. Tests queue the
 * gateway's reply, click boxes and press Delete. They then compare the notifier text, the request
 * body and the run log. The port list is "-1" with Select_all and the ticked ports otherwise.
 */
#include <QCheckBox>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <numeric>

#include "dialog_console.h"
#include "dead_ends.h"
#include "dialog_operator.h"
#include "find_controls.h"
#include "fixed_clock.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "session.h"
#include "temp_work_dir.h"
#include "ussd/delete_ussd_dlg.h"

namespace {

const QString kSelectAll = QStringLiteral("Select_all");
const std::string kDeletedReply = "{\"result\":\"ok\",\"content\":\"result:deleted:2\"}";
const std::string kNoUssdReply =
    "{\"result\":\"ok\",\"content\":\"result:error:\"CDMA not supported ussd\"}";

// num is always "-1", and only the port list changes.
std::string Body(const char* port) {
    return std::string("{\"event\":\"deleteussd\",\"port\":\"") + port + "\",\"num\":\"-1\"}";
}

// Range(1, 4) is {1, 2, 3, 4}. last must be at least first - 1, or the size goes negative.
QList<int> Range(int first, int last) {
    QList<int> ports(last - first + 1);
    std::iota(ports.begin(), ports.end(), first);
    return ports;
}

// The delete-USSD dialog of a console connected to `address`, a gateway of
// `portCount` ports in the states given (every other port of the gateway
// idle; ports beyond it unusable, as before any reading).
struct OpenDialog : DialogConsole {
    OpenDialog(const QString& address, int portCount, const QMap<int, int>& states = {}) {
        Connect(address, portCount, states);
        dialog = Show<DeleteUSSD>();
    }

    // Returns the first check box whose caption matches exactly, or nullptr.
    QCheckBox* Box(const QString& caption) const {
        const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
        const auto box = std::find_if(boxes.begin(), boxes.end(),
                                      [&](const QCheckBox* b) { return b->text() == caption; });
        return box == boxes.end() ? nullptr : *box;
    }
    // On a missing box, QVERIFY2 records the failure and returns before the click.
    void Click(const QString& caption) const {
        QCheckBox* box = Box(caption);
        QVERIFY2(box, qPrintable(caption));
        // On the box itself: the control may be wider than its caption.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // The port boxes for which `property` holds.
    template <class Control>
    QList<int> PortsThat(bool (Control::*property)() const) const {
        QList<int> ports;
        for (int port = 1; port <= kMaxPorts; ++port) {
            // The lookup result is used without a null check, so every port up to kMaxPorts must
            // have a box, shown or hidden.
            if ((Box(QStringLiteral("port%1").arg(port))->*property)()) ports << port;
        }
        return ports;
    }
    QList<int> TickedPorts() const { return PortsThat(&QAbstractButton::isChecked); }

    std::unique_ptr<DeleteUSSD> dialog;
};

}  // namespace

class DeleteUssdDlgTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void opensWithNothingTicked() {
        ScriptedServer server;
        // 32 ports, all idle.
        OpenDialog open(server.Address(), 32);

        QCOMPARE(open.dialog->windowTitle(), QStringLiteral("DeleteUSSD"));
        QCOMPARE(open.TickedPorts(), QList<int>());
        QCOMPARE(open.PortsThat(&QWidget::isVisible), Range(1, 32));
        QVERIFY(open.Box(kSelectAll) && !open.Box(kSelectAll)->isChecked());
        QPushButton* remove = ButtonNamed(*open.dialog, QStringLiteral("Delete"));
        QVERIFY(remove && remove->isDefault());
        QVERIFY(ButtonNamed(*open.dialog, QStringLiteral("Cancel")));
    }

    void boxesFollowThePortStatesReadAtOpening() {
        ScriptedServer server;
        // Port 2 unusable, port 4 Need PIN, port 7 Need PUK, the rest idle.
        OpenDialog open(server.Address(), 8, {{2, 11}, {4, 14}, {7, 15}});
        // A later port-status poll does not reach an open dialog.
        open.session.Ports() = PortStatus();
        // Ports 2, 4 and 7 are left out by their states.
        const QList<int> usable{1, 3, 5, 6, 8};

        QCOMPARE(open.PortsThat(&QWidget::isVisible), Range(1, 8));
        QCOMPARE(open.PortsThat(&QWidget::isEnabled), usable);
        open.Click(QStringLiteral("port3"));
        // Turning Select_all on disables every port box. Turning it off restores the opening
        // states and keeps the tick on port 3.
        open.Click(kSelectAll);
        const QList<int> whileSelectAll = open.PortsThat(&QWidget::isEnabled);
        open.Click(kSelectAll);

        QCOMPARE(whileSelectAll, QList<int>());
        QCOMPARE(open.PortsThat(&QWidget::isEnabled), usable);
        QCOMPARE(open.TickedPorts(), QList<int>{3});
        // Select_all still counts a usable port although the session lost them.
        server.QueueBody(kDeletedReply);
        open.Click(kSelectAll);
        ClickButton(*open.dialog, QStringLiteral("Delete"));
        QCOMPARE(open.notifier.texts, QStringList{QStringLiteral("Delete USSD Succeed!")});
    }

    void aSmallerGatewayHidesTheBoxesItLacks_data() {
        QTest::addColumn<int>("portCount");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("4 ports") << 4 << Range(1, 4);
        QTest::newRow("8 ports") << 8 << Range(1, 8);
        QTest::newRow("16 ports") << 16 << Range(1, 16);
        // 12 is not 4, 8 or 16, so all 32 boxes stay shown.
        QTest::newRow("an unusual count shows all") << 12 << Range(1, 32);
    }
    void aSmallerGatewayHidesTheBoxesItLacks() {
        QFETCH(int, portCount);
        QFETCH(QList<int>, shown);
        ScriptedServer server;
        OpenDialog open(server.Address(), portCount);

        QCOMPARE(open.PortsThat(&QWidget::isVisible), shown);
    }

    void deleteSendsTheTickedPorts_data() {
        QTest::addColumn<QStringList>("clicks");  // check boxes, in order
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::string>("body");
        QTest::addColumn<QString>("answer");
        QTest::newRow("ports 17, 1 and 3")
            << QStringList{"port17", "port1", "port3"} << kDeletedReply << Body("1,3,17")
            << "Delete USSD Succeed!";
        // Select_all sends "-1" as the port list, whatever is ticked.
        QTest::newRow("select all with ports 2 and 5 ticked")
            << QStringList{"port2", "port5", kSelectAll} << kDeletedReply << Body("-1")
            << "Delete USSD Succeed!";
        // With nothing ticked the port list is an empty string, yet the post still goes out.
        QTest::newRow("nothing ticked: an empty port list")
            << QStringList{} << kDeletedReply << Body("") << "Delete USSD Succeed!";
        QTest::newRow("a gateway without USSD")
            << QStringList{"port8"} << kNoUssdReply << Body("8") << "No USSD Function";
        // Only the exact refusal text counts. With one more brace, the reply reads as a success.
        QTest::newRow("the refusal and one more character")
            << QStringList{"port8"} << kNoUssdReply.substr(0, kNoUssdReply.size() - 1) + "}}"
            << Body("8") << "Delete USSD Succeed!";
    }
    void deleteSendsTheTickedPorts() {
        QFETCH(QStringList, clicks);
        QFETCH(std::string, reply);
        QFETCH(std::string, body);
        QFETCH(QString, answer);
        ScriptedServer server;
        server.QueueBody(reply);
        OpenDialog open(server.Address(), 32);

        for (const QString& click : clicks) open.Click(click);
        // Taken before Delete, to check afterwards that the ticks survive it.
        const QList<int> ticked = open.TickedPorts();
        ClickButton(*open.dialog, QStringLiteral("Delete"));

        QCOMPARE(open.notifier.texts, QStringList{answer});
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[0].body, body);
        // The dialog stays as it was, ready for the next delete.
        QVERIFY(open.dialog->isVisible());
        QCOMPARE(open.TickedPorts(), ticked);
        // A reply that arrives, even a refusal, writes no run log.
        QVERIFY(!open.dir.Exists(QStringLiteral("runlog.txt")));
    }

    void selectAllWithNoUsablePortSendsNothing() {
        ScriptedServer server;
        OpenDialog open(server.Address(), 4, {{1, 11}, {2, 14}, {3, 15}, {4, 11}});

        open.Click(kSelectAll);
        ClickButton(*open.dialog, QStringLiteral("Delete"));

        QCOMPARE(open.notifier.texts, QStringList{QStringLiteral("No port can be used!")});
        QVERIFY(server.Requests().empty());
        QVERIFY(open.dialog->isVisible());
    }

    void anUnreachableGatewayIsToldAndLoggedOnce() {
        // Nothing answers on this port, so the post fails.
        RefusingPort refusing;
        OpenDialog open(refusing.Address(), 8);

        open.Click(QStringLiteral("port1"));
        ClickButton(*open.dialog, QStringLiteral("Delete"));

        QCOMPARE(open.notifier.texts,
                 QStringList{QStringLiteral("Post error! Please check the connection with the device!")});
        // One line at the fixed time, naming the failed post.
        QCOMPARE(open.dir.ReadBytes(QStringLiteral("runlog.txt")),
                 RunLogBytesAtFixedTime({QStringLiteral("post error in DeleteUSSD!\r\n")}));
        QVERIFY(open.dialog->isVisible());
    }

    void cancelCloses() {
        ScriptedServer server;
        OpenDialog open(server.Address(), 8);

        ClickButton(*open.dialog, QStringLiteral("Cancel"));

        QVERIFY(!open.dialog->isVisible());
        // Cancel rejects the dialog without posting anything.
        QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
        QVERIFY(server.Requests().empty());
    }
};

QTEST_MAIN(DeleteUssdDlgTest)
#include "tst_delete_ussd_dlg.moc"
