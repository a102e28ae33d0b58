/*
 * Checks that RememberGateway writes the gateway address and user name to a conf file and
 * RecallGateway reads them back, and that the password is never written. init makes a fresh
 * TempConfigHome before each case and cleanup drops it, so no case sees another's file.
 */
#include <QFile>
#include <QtTest>

#include "device/remembered_settings.h"
#include "temp_config_home.h"

// The remembered gateway, in a configuration directory of the test's own.
class RememberedSettingsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempConfigHome> config_;

    // Where the conf file must sit inside the test's config home; RememberedSettingsPath is
    // compared with it.
    QString ConfPath() const { return config_->FilePath(QStringLiteral("vuvozaz/vuvozaz.conf")); }

private Q_SLOTS:
    void init() { config_ = std::make_unique<TempConfigHome>(); }
    void cleanup() { config_.reset(); }

    void addressAndUserRoundTripWithoutThePassword() {
        ConnectionSettings confirmed;
        confirmed.serverIp = QStringLiteral("127.0.0.1:8088");
        // Non-ASCII letters, a comma, an equals sign and brackets have meaning in the file's
        // syntax, yet the name must come back unchanged.
        confirmed.userName = QStringLiteral("operator \u00E4, = [x]");
        confirmed.password = QStringLiteral("pw-4c9e-never-kept");

        RememberGateway(confirmed);

        QCOMPARE(RememberedSettingsPath(), ConfPath());
        QFile conf(ConfPath());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray written = conf.readAll();
        // Neither the password's text nor the word "password" in any case appears in the file.
        QVERIFY2(!written.contains("pw-4c9e"), written.constData());
        QVERIFY2(!written.toLower().contains("password"), written.constData());
        ConnectionSettings recalled;
        RecallGateway(recalled);
        QCOMPARE(recalled.serverIp, confirmed.serverIp);
        QCOMPARE(recalled.userName, confirmed.userName);
        // The recalled password comes back empty.
        QCOMPARE(recalled.password, QString());
    }

    // The file is the user's: what it lacks, or an address the console
    // would refuse, leaves the built-in value.
    void recallTakesWhatIsSound_data() {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("serverIp");
        QTest::addColumn<QString>("userName");
        // The built-in values come from ConnectionSettings constants held as UTF-16 arrays.
        const QString defaultServer = QString::fromUtf16(ConnectionSettings::kDefaultServerIp);
        const QString defaultUser = QString::fromUtf16(ConnectionSettings::kDefaultUserName);
        QTest::newRow("no file") << QByteArray() << defaultServer << defaultUser;
        QTest::newRow("address only") << QByteArray("[gateway]\nserver=10.1.2.3:81\n") << "10.1.2.3:81"
                                      << defaultUser;
        QTest::newRow("user only") << QByteArray("[gateway]\nuser=op\n") << defaultServer << "op";
        // An address with a host name is rejected and the default address kept, while the user
        // name in the same section is still taken.
        QTest::newRow("an address with a host name")
            << QByteArray("[gateway]\nserver=gateway.example\nuser=op\n") << defaultServer << "op";
        QTest::newRow("other keys only") << QByteArray("[General]\nautoReceiveSeconds=45\n") << defaultServer
                                         << defaultUser;
    }
    void recallTakesWhatIsSound() {
        QFETCH(QByteArray, conf);
        QFETCH(QString, serverIp);
        QFETCH(QString, userName);
        // The "no file" row writes nothing. The other rows first create the directory, because the
        // config home starts empty.
        if (!conf.isEmpty()) {
            QVERIFY(QDir().mkpath(config_->FilePath(QStringLiteral("vuvozaz"))));
            QFile file(ConfPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(conf);
        }

        ConnectionSettings recalled;
        RecallGateway(recalled);

        QCOMPARE(recalled.serverIp, serverIp);
        QCOMPARE(recalled.userName, userName);
    }
};

QTEST_GUILESS_MAIN(RememberedSettingsTest)
#include "tst_remembered_settings.moc"
