#include <QtTest>

#include "text/device_time.h"

class DeviceTimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsDeviceTimes_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("next");
        QTest::newRow("plain") << "20121225170000" << "2012-12-25 17:00:00" << "20121225170001";
        QTest::newRow("last digit 9") << "20121225170009" << "2012-12-25 17:00:09" << "20121225170010";
        QTest::newRow("no carry past the tens") << "20121225170059" << "2012-12-25 17:00:59"
                                                << "20121225170060";
        QTest::newRow("from the beginning") << "00000000000000" << "0000-00-00 00:00:00"
                                            << "00000000000001";
        // Whatever is not 14 digits is shown as it came and never moves a fetch.
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("13 digits") << "2012122517000" << "2012122517000" << "2012122517000";
        QTest::newRow("15 digits") << "201212251700001" << "201212251700001" << "201212251700001";
        QTest::newRow("14 characters, not digits") << "2012-12-25 17:" << "2012-12-25 17:"
                                                   << "2012-12-25 17:";
    }
    void convertsDeviceTimes() {
        QFETCH(QString, device);
        QFETCH(QString, display);
        QFETCH(QString, next);
        QCOMPARE(NextBeginTime(device), next);
        QCOMPARE(ToDisplayTime(device), display);
        if (IsDeviceTime(device)) QCOMPARE(ToDeviceTime(display), device);
    }

    void displayTimesOfOtherLengthsStayAsTheyAre_data() {
        QTest::addColumn<QString>("display");
        QTest::newRow("empty") << "";
        QTest::newRow("short") << "2012-12-25";
        QTest::newRow("long") << "2012-12-25 17:00:000";
    }
    void displayTimesOfOtherLengthsStayAsTheyAre() {
        QFETCH(QString, display);
        QCOMPARE(ToDeviceTime(display), display);
    }
};

QTEST_GUILESS_MAIN(DeviceTimeTest)
#include "tst_device_time.moc"
