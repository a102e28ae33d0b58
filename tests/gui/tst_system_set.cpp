/*
 * Tests the SystemSet dialog on its own. Each Fixture gives the dialog a fresh Session in a
 * temporary directory, stores the starting ConnectionSettings there before the dialog is built,
 * and then shows the dialog. Tests type into edits found by their labels and click buttons by
 * caption. They then check the dialog's result and visibility, the session's stored settings and
 * the notifier's texts. The tests cover the opening values, each edit's length limit, which server
 * addresses OK accepts, and Enter versus Cancel.
 */
#include <QLineEdit>
#include <QtTest>

#include "app/system_set.h"
#include "dialog_operator.h"
#include "find_controls.h"
#include "recording_notifier.h"
#include "session.h"
#include "temp_work_dir.h"

namespace {

const QString kServerIp = QStringLiteral("server ip :");
const QString kUserName = QStringLiteral("user name :");
const QString kPassword = QStringLiteral("password :");

// A session whose settings hold `current` before any dialog opens on it.
struct SessionHolding {
    // The base is fully constructed, this body included, before Fixture's dialog member exists, so
    // the dialog reads `current` when it is built.
    explicit SessionHolding(const ConnectionSettings& current) {
        session.Settings().Store(current);
    }

    // Declared before session, which is constructed from the directory and the notifier;
    // reordering these members would hand session unconstructed objects.
    TempWorkDir dir;
    RecordingNotifier notifier;
    Session session{dir.Dir(), SystemLocalTime, notifier};
};

// The dialog over a session of its own, shown as the console shows it.
struct Fixture : SessionHolding {
    explicit Fixture(const ConnectionSettings& current = {}) : SessionHolding(current) {
        dialog.show();
    }
    QLineEdit* Edit(const QString& label) const {
        return ControlLabelled<QLineEdit>(dialog, label);
    }
    void Type(const QString& label, const QString& text) { TypeInto(dialog, label, text); }
    void Click(const QString& caption) { ClickButton(dialog, caption); }

    // Declared after the base, so it is built over a session that already holds the starting
    // settings.
    SystemSet dialog{session};
};

ConnectionSettings Settings(const QString& serverIp, const QString& userName,
                            const QString& password) {
    ConnectionSettings settings;
    settings.serverIp = serverIp;
    settings.userName = userName;
    settings.password = password;
    return settings;
}

// Compares only the three fields these tests set; it lives in the anonymous namespace, so it
// serves only this file's QVERIFY checks.
bool operator==(const ConnectionSettings& a, const ConnectionSettings& b) {
    return a.serverIp == b.serverIp && a.userName == b.userName && a.password == b.password;
}

}  // namespace

class SystemSetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheCurrentValues() {
        Fixture fixture(Settings(QStringLiteral("127.0.0.1:8080"), QStringLiteral("op"),
                                 QStringLiteral("s3cret")));

        QCOMPARE(fixture.dialog.windowTitle(), QStringLiteral("system set"));
        QCOMPARE(fixture.Edit(kServerIp)->text(), QStringLiteral("127.0.0.1:8080"));
        QCOMPARE(fixture.Edit(kUserName)->text(), QStringLiteral("op"));
        QCOMPARE(fixture.Edit(kPassword)->text(), QStringLiteral("s3cret"));
        QCOMPARE(fixture.Edit(kPassword)->echoMode(), QLineEdit::Password);
        QCOMPARE(fixture.Edit(kServerIp)->accessibleName(), QStringLiteral("server ip"));
        QVERIFY(ButtonNamed(fixture.dialog, QStringLiteral("OK"))->isDefault());
        QVERIFY(ButtonNamed(fixture.dialog, QStringLiteral("Cancel")));
    }

    void editsTakeNoMoreThanTheirLimit_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("limit");
        // The server IP edit takes at most 20 characters; the user name and password edits take
        // 100 each.
        QTest::newRow("server ip") << kServerIp << 20;
        QTest::newRow("user name") << kUserName << 100;
        QTest::newRow("password") << kPassword << 100;
    }
    void editsTakeNoMoreThanTheirLimit() {
        QFETCH(QString, label);
        QFETCH(int, limit);
        Fixture fixture;
        // Five characters over the limit, for example 25 ones for the server IP. The edit keeps
        // the first 20, and OK stores exactly those.
        const QString typed = QString(limit + 5, u'1');

        fixture.Type(label, typed);
        fixture.Click(QStringLiteral("OK"));

        QCOMPARE(fixture.Edit(label)->text(), typed.left(limit));
        QCOMPARE(fixture.dialog.result(), int(QDialog::Accepted));
        const ConnectionSettings stored = fixture.session.Settings().Snapshot();
        // Picks the stored field that belongs to the row's label, so one check serves all three
        // rows.
        const QString kept = label == kServerIp   ? stored.serverIp
                             : label == kUserName ? stored.userName
                                                  : stored.password;
        QCOMPARE(kept, typed.left(limit));
    }

    void okStoresOnlyASoundAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("sound");
        QTest::newRow("address and port") << "127.0.0.1:8080" << true;
        QTest::newRow("address") << "127.0.0.1" << true;
        // An empty address counts as sound here and is stored; the console's connect is what
        // reports a missing IP.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a letter") << "127.0.0.1x" << false;
        QTest::newRow("a host name") << "localhost" << false;
        QTest::newRow("a blank") << " 127.0.0.1" << false;
        QTest::newRow("a path") << "127.0.0.1/API" << false;
    }
    void okStoresOnlyASoundAddress() {
        QFETCH(QString, address);
        QFETCH(bool, sound);
        // Default-constructed settings as the baseline: a refused OK must leave the session
        // holding exactly these.
        const ConnectionSettings before;
        Fixture fixture(before);
        fixture.Type(kServerIp, address);
        fixture.Type(kUserName, QStringLiteral("op"));
        fixture.Type(kPassword, QStringLiteral("pw"));

        fixture.Click(QStringLiteral("OK"));

        if (sound) {
            QVERIFY(!fixture.dialog.isVisible());
            QCOMPARE(fixture.dialog.result(), int(QDialog::Accepted));
            QCOMPARE(fixture.notifier.texts, QStringList());
            QVERIFY(fixture.session.Settings().Snapshot() == Settings(address, "op", "pw"));
            return;
        }
        // A malformed address gives one notice, keeps the dialog open and stores none of the three
        // fields, not even the sound user name and password.
        QCOMPARE(fixture.notifier.texts, QStringList{"Something wrong with Server IP address!"});
        QVERIFY(fixture.dialog.isVisible());
        QVERIFY(fixture.session.Settings().Snapshot() == before);

        // Still open: the operator mends the address and confirms again.
        fixture.Type(kServerIp, QStringLiteral("127.0.0.1:8080"));
        fixture.Click(QStringLiteral("OK"));
        QVERIFY(!fixture.dialog.isVisible());
        QCOMPARE(fixture.dialog.result(), int(QDialog::Accepted));
        QVERIFY(fixture.session.Settings().Snapshot() == Settings("127.0.0.1:8080", "op", "pw"));
    }

    void enterConfirmsAndCancelChangesNothing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Enter in the password") << false;
        QTest::newRow("Cancel") << true;
    }
    void enterConfirmsAndCancelChangesNothing() {
        QFETCH(bool, cancel);
        const ConnectionSettings before;
        Fixture fixture(before);
        fixture.Type(kServerIp, QStringLiteral("127.0.0.1"));
        fixture.Type(kPassword, QStringLiteral("pw"));

        if (cancel) {
            fixture.Click(QStringLiteral("Cancel"));
        } else {
            // Return in the password edit triggers OK, the dialog's default button, as the opening
            // test checks.
            QTest::keyClick(fixture.Edit(kPassword), Qt::Key_Return);
        }

        QVERIFY(!fixture.dialog.isVisible());
        QCOMPARE(fixture.dialog.result(), int(cancel ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(fixture.notifier.texts, QStringList());
        // The user name was never typed, so a confirmed dialog stores the one it opened with.
        const ConnectionSettings expected =
            cancel ? before : Settings("127.0.0.1", before.userName, "pw");
        QVERIFY(fixture.session.Settings().Snapshot() == expected);
    }
};

QTEST_MAIN(SystemSetTest)
#include "tst_system_set.moc"
