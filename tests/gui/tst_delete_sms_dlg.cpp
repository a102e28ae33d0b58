/*
 * Checks the delete-SMS dialog: what it shows on opening, how the port boxes follow the port
 * states, and which request Delete sends. OpenDialog connects a DialogConsole to a scripted
 * gateway with a chosen port count and per-port states, then shows the dialog. Helpers find check
 * boxes by caption and fields by their label. Tests tick boxes, type into fields, set the box
 * combo and press Delete. They then compare the notifier text with the one request body the server
 * got, or check that a refused input sends nothing and keeps the fields as typed.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "dialog_console.h"
#include "dialog_operator.h"
#include "find_controls.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/delete_sms_dlg.h"
#include "temp_work_dir.h"

namespace {

// The labels end in the full-width colon U+FF1A, not an ASCII colon.
const QString kBegin = QStringLiteral("Begintime\uFF1A");
const QString kEnd = QStringLiteral("Endtime\uFF1A");
const QString kPhonenum = QStringLiteral("Phonenum\uFF1A");
const QString kSelectAll = QStringLiteral("Select_all");
const std::string kNoMatchReply = "{\"result\":\"ok\",\"content\":\"total:0\"}";

// Inclusive at both ends, so Range(5, 8) is {5, 6, 7, 8}. The list is empty when first > last.
QList<int> Range(int first, int last) {
    QList<int> ports;
    for (int port = first; port <= last; ++port) ports << port;
    return ports;
}

// Builds the exact JSON the dialog must post. Key order and quoting matter because bodies are
// compared as strings.
std::string Body(const char* port, const char* phonenum, const char* begintime, const char* endtime,
                 const char* smsbox, const char* clear) {
    return std::string("{\"event\":\"deletesms\",\"port\":\"") + port + "\",\"phonenum\":\"" + phonenum +
           "\",\"begintime\":\"" + begintime + "\",\"endtime\":\"" + endtime + "\",\"smsbox\":\"" +
           smsbox + "\",\"clear\":\"" + clear + "\"}";
}

// Returns the first check box whose caption matches exactly, or nullptr.
QCheckBox* BoxNamed(const QWidget& dialog, const QString& caption) {
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == caption) return box;
    }
    return nullptr;
}

QCheckBox* PortBox(const QWidget& dialog, int port) {
    return BoxNamed(dialog, QStringLiteral("port%1").arg(port));
}

// On a missing box, QVERIFY2 records the failure and leaves Tick before the click.
void Tick(QWidget& dialog, const QString& caption) {
    QCheckBox* box = BoxNamed(dialog, caption);
    QVERIFY2(box, qPrintable(caption));
    // On the box itself: the control may be wider than its caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Finds a line edit through the text of its label.
QLineEdit* Field(const QWidget& dialog, const QString& label) {
    return ControlLabelled<QLineEdit>(dialog, label);
}

// The delete-SMS dialog of a console connected to a scripted gateway of
// `portCount` ports in the states given (every other port of the gateway idle).
struct OpenDialog : DialogConsole {
    // Connect runs before Show, so the dialog reads the port states the session holds at that
    // moment.
    explicit OpenDialog(int portCount, const QMap<int, int>& states = {}) {
        Connect(server.Address(), portCount, states);
        dialog = Show<DeleteSMS>();
    }

    // Walks port numbers up to kMaxPorts and skips any without a box. property is any const bool
    // getter, such as isChecked or isEnabled.
    QList<int> Ports(bool (QCheckBox::*property)() const) const {
        QList<int> ports;
        for (int port = 1; port <= kMaxPorts; ++port) {
            QCheckBox* box = PortBox(*dialog, port);
            if (box && (box->*property)()) ports << port;
        }
        return ports;
    }
    // A missing field shows up as "no field <label>", so a mismatch is readable in the compare.
    QStringList Fields() const {
        QStringList texts;
        for (const QString& label : {kBegin, kEnd, kPhonenum}) {
            QLineEdit* field = Field(*dialog, label);
            texts << (field ? field->text() : QStringLiteral("no field ") + label);
        }
        return texts;
    }

    // Built before the constructor body runs, which passes its address to Connect.
    ScriptedServer server;
    // Declared after server, so the dialog is destroyed first.
    std::unique_ptr<DeleteSMS> dialog;
};

}  // namespace

class DeleteSmsDlgTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void opensEmptyOnTheSentBox() {
        // Eight ports, all idle.
        OpenDialog open(8);
        QDialog& dialog = *open.dialog;

        QCOMPARE(dialog.windowTitle(), QStringLiteral("DeleteSMS"));
        QCOMPARE(open.Fields(), QStringList({QString(), QString(), QString()}));
        auto* box = ControlLabelled<QComboBox>(dialog, QStringLiteral("R or S"));
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("Sending"));
        QCOMPARE(box->itemText(1), QStringLiteral("Recving"));
        QCOMPARE(box->currentIndex(), 0);
        // Every port box starts unticked.
        QCOMPARE(open.Ports(&QAbstractButton::isChecked), QList<int>());
        QVERIFY(BoxNamed(dialog, kSelectAll) && !BoxNamed(dialog, kSelectAll)->isChecked());
        QPushButton* remove = ButtonNamed(dialog, QStringLiteral("Delete"));
        QVERIFY(remove && remove->isDefault());
        QVERIFY(ButtonNamed(dialog, QStringLiteral("Cancel")));
    }

    void portBoxesShowTheStatesReadAtOpening() {
        // Port 2 unusable, port 3 Need PIN, port 4 Need PUK, the rest idle.
        OpenDialog open(8, {{2, 11}, {3, 14}, {4, 15}});
        // A later port-status poll does not reach an open dialog.
        open.session.Ports() = PortStatus();

        QCOMPARE(open.Ports(&QWidget::isVisible), Range(1, 8));
        // Ports 2 to 4 are disabled by their states, and the rest stay enabled.
        QCOMPARE(open.Ports(&QWidget::isEnabled), QList<int>{1} + Range(5, 8));
        // Two ticks leave Select_all off again. The boxes must come back in the states read at
        // opening, not from the now empty session.
        Tick(*open.dialog, kSelectAll);
        Tick(*open.dialog, kSelectAll);
        QCOMPARE(open.Ports(&QWidget::isEnabled), QList<int>{1} + Range(5, 8));
        open.server.QueueBody(kNoMatchReply);
        // A third tick leaves Select_all on, so Delete still finds usable ports and goes out. The
        // gateway answers with total 0.
        Tick(*open.dialog, kSelectAll);
        ClickButton(*open.dialog, QStringLiteral("Delete"));
        QCOMPARE(open.notifier.texts, QStringList{QStringLiteral("No Match SMS")});
    }

    void boxesSitInFourRowsOfEightEvenWhenHidden() {
        OpenDialog all(32);
        OpenDialog four(4);
        QSet<int> rows;
        for (int port = 1; port <= kMaxPorts; ++port) {
            // With 32 ports every box exists.
            const QRect box = PortBox(*all.dialog, port)->geometry();
            rows.insert(box.y());
            // For example, port 19 sits under port 3, since (19 - 1) % 8 + 1 = 3.
            const int first = (port - 1) % 8 + 1;  // the box above it in the first row
            QCOMPARE(box.x(), PortBox(*all.dialog, first)->geometry().x());
            if (port > 8) QVERIFY(box.y() > PortBox(*all.dialog, port - 8)->geometry().y());
        }
        // The 32 boxes use four distinct heights, one per row.
        QCOMPARE(rows.size(), 4);
        for (int port = 1; port <= 4; ++port) {
            // A 4-port dialog puts its boxes exactly where the 32-port one does, so the hidden
            // boxes still hold their places.
            QCOMPARE(PortBox(*four.dialog, port)->geometry(), PortBox(*all.dialog, port)->geometry());
        }
    }

    void selectAllSetsAsideOnlyTheUsableBoxes() {
        // Port 2 is in state 14, Need PIN.
        OpenDialog open(8, {{2, 14}});
        Tick(*open.dialog, QStringLiteral("port3"));

        Tick(*open.dialog, kSelectAll);
        // Every port box is disabled while Select_all is on.
        const QList<int> whileOn = open.Ports(&QWidget::isEnabled);
        Tick(*open.dialog, kSelectAll);

        QCOMPARE(whileOn, QList<int>());
        // Turning it off restores every box except port 2, and the earlier tick on port 3
        // survives.
        QCOMPARE(open.Ports(&QWidget::isEnabled), QList<int>({1, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(open.Ports(&QAbstractButton::isChecked), QList<int>{3});
    }

    void deleteSendsWhatTheControlsHold_data() {
        QTest::addColumn<QStringList>("ticks");  // check boxes clicked, in order
        QTest::addColumn<QStringList>("fields");  // begin time, end time, numbers
        QTest::addColumn<int>("box");  // combo index
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::string>("body");
        QTest::addColumn<QString>("answer");
        const QStringList none{QString(), QString(), QString()};
        // The ports go out in ascending order, joined by commas, whatever the order of the ticks.
        // The sent box is "s" and clear is "1".
        QTest::newRow("ports 3, 17 and 5 of the sent box, nothing matched")
            << QStringList{"port3", "port17", "port5"} << none << 0 << kNoMatchReply
            << Body("3,5,17", "", "", "", "s", "1") << "No Match SMS";
        // With Select_all the port list is empty and clear becomes "2". The received box is "r".
        QTest::newRow("select all, nothing typed: the whole received box")
            << QStringList{kSelectAll} << none << 1
            << std::string("{\"result\":\"ok\",\"content\":\"total:4\"}")
            << Body("", "", "", "", "r", "2") << "Delete SMS Succeed!";
        // Select_all overrides the earlier tick on port 1.
        QTest::newRow("select all passes over the ticks, numbers typed")
            << QStringList{"port1", kSelectAll} << QStringList{QString(), QString(), "10086,123456"}
            << 0 << std::string("{\"result\":\"ok\",\"content\":\"total:2\"}")
            << Body("", "10086,123456", "", "", "s", "1") << "Delete SMS Succeed!";
        QTest::newRow("no port ticked: an empty port list")
            << QStringList{} << QStringList{QString(), QString(), "10086"} << 0 << kNoMatchReply
            << Body("", "10086", "", "", "s", "1") << "No Match SMS";
        // Times are 14-digit strings passed as typed.
        QTest::newRow("a time range on port 2")
            << QStringList{"port2"} << QStringList{"20121225170000", "20121226080000", QString()}
            << 1 << kNoMatchReply << Body("2", "", "20121225170000", "20121226080000", "r", "1")
            << "No Match SMS";
    }
    void deleteSendsWhatTheControlsHold() {
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, fields);
        QFETCH(int, box);
        QFETCH(std::string, reply);
        QFETCH(std::string, body);
        QFETCH(QString, answer);
        // 32 ports, so every box a row names exists.
        OpenDialog open(32);
        open.server.QueueBody(reply);
        QDialog& dialog = *open.dialog;

        for (const QString& tick : ticks) Tick(dialog, tick);
        TypeInto(dialog, kBegin, fields[0]);
        TypeInto(dialog, kEnd, fields[1]);
        TypeInto(dialog, kPhonenum, fields[2]);
        // Set directly on the combo rather than chosen with the mouse.
        ControlLabelled<QComboBox>(dialog, QStringLiteral("R or S"))->setCurrentIndex(box);
        ClickButton(dialog, QStringLiteral("Delete"));

        // The reply decides the single message: total:0 gives "No Match SMS", and a nonzero total
        // gives success.
        QCOMPARE(open.notifier.texts, QStringList{answer});
        const auto requests = open.server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[0].body, body);
        // The dialog stays as it was, ready for the next delete.
        QVERIFY(dialog.isVisible());
        // The fields keep what was typed.
        QCOMPARE(open.Fields(), fields);
    }

    void refusalsKeepTheDialogAsItWas_data() {
        QTest::addColumn<bool>("usable");  // false: every port unusable, Need PIN or Need PUK
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        // Every port is refused by its state, so Select_all finds nothing usable.
        QTest::newRow("select all, no usable port")
            << false << kSelectAll << QStringList{"", "", "10086"} << "No port can be used!";
        // A begin time without an end time is refused as a badly formed end time.
        QTest::newRow("begin time alone")
            << true << "port1" << QStringList{"20121225170000", "", ""}
            << "The endtime is wrong format , should like \"20121225170000\"!";
        // Numbers must be separated by commas.
        QTest::newRow("a semicolon between numbers")
            << true << "port1" << QStringList{"", "", "10086;123456"}
            << "Something wrong with the phonenums, should like \"10086,123456\"!";
    }
    void refusalsKeepTheDialogAsItWas() {
        QFETCH(bool, usable);
        QFETCH(QString, tick);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        // States 11, 14 and 15 on all four ports leave no port usable.
        OpenDialog open(4, usable ? QMap<int, int>{} : QMap<int, int>{{1, 11}, {2, 14}, {3, 15}, {4, 11}});
        QDialog& dialog = *open.dialog;

        if (!tick.isEmpty()) Tick(dialog, tick);
        TypeInto(dialog, kBegin, fields[0]);
        TypeInto(dialog, kEnd, fields[1]);
        TypeInto(dialog, kPhonenum, fields[2]);
        ClickButton(dialog, QStringLiteral("Delete"));

        QCOMPARE(open.notifier.texts, QStringList{message});
        // Each refusal happens before any request goes out.
        QVERIFY(open.server.Requests().empty());
        QVERIFY(dialog.isVisible());
        QCOMPARE(open.Fields(), fields);
    }

    void enterInAFieldDeletes() {
        OpenDialog open(4);
        open.server.QueueBody(kNoMatchReply);
        Tick(*open.dialog, QStringLiteral("port4"));

        TypeInto(*open.dialog, kPhonenum, QStringLiteral("10086"));
        // Return in a field acts as the default Delete button.
        QTest::keyClick(Field(*open.dialog, kPhonenum), Qt::Key_Return);

        QCOMPARE(open.notifier.texts, QStringList{QStringLiteral("No Match SMS")});
        QCOMPARE(open.server.Requests().size(), size_t(1));
        QVERIFY(open.dialog->isVisible());
    }

    void typingStopsAt1000Characters() {
        OpenDialog open(4);
        for (const QString& label : {kBegin, kEnd, kPhonenum}) {
            QLineEdit* field = Field(*open.dialog, label);
            QVERIFY2(field, qPrintable(label));
            // The field is filled to 998 characters and three more are typed. Only two fit, which
            // shows the limit is 1000.
            field->setText(QString(998, u'1'));
            // end(false) moves the cursor to the end without selecting, so the keys append.
            field->end(false);
            QTest::keyClicks(field, QStringLiteral("234"));
            QCOMPARE(field->text(), QString(998, u'1') + QStringLiteral("23"));
        }
    }

    void cancelCloses() {
        OpenDialog open(4);
        ClickButton(*open.dialog, QStringLiteral("Cancel"));

        QVERIFY(!open.dialog->isVisible());
        // Cancel rejects the dialog without posting anything.
        QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
        QVERIFY(open.server.Requests().empty());
    }
};

QTEST_MAIN(DeleteSmsDlgTest)
#include "tst_delete_sms_dlg.moc"
