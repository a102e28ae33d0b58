/*
 * Tests the conversions between the 14-digit device time and the display form "YYYY-MM-DD
 * hh:mm:ss", and the checks that recognise each form. The rows also show that text of the wrong
 * shape comes back exactly as it was given.
 */
#include <QtTest>

#include "text/device_time.h"

class DeviceTimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsDeviceTimes_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("display");
        QTest::newRow("plain") << "20121225170000" << "2012-12-25 17:00:00";
        // All zeros still counts as a device time and is only reshaped, not checked as a calendar
        // date.
        QTest::newRow("from the beginning") << "00000000000000" << "0000-00-00 00:00:00";
        // Whatever is not 14 digits is shown as it came.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("13 digits") << "2012122517000" << "2012122517000";
        QTest::newRow("15 digits") << "201212251700001" << "201212251700001";
        QTest::newRow("14 characters, not digits") << "2012-12-25 17:" << "2012-12-25 17:";
    }
    void convertsDeviceTimes() {
        QFETCH(QString, device);
        QFETCH(QString, display);
        QCOMPARE(ToDisplayTime(device), display);
        // For device times, converting the display form back must give the original digits.
        if (IsDeviceTime(device)) QCOMPARE(ToDeviceTime(display), device);
    }

    void recognisesDisplayTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("display");
        QTest::newRow("display time") << "2012-12-25 17:00:59" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("device time") << "20121225170059" << false;
        // The shape is checked character by character, with a digit required in each digit place.
        QTest::newRow("a letter for a digit") << "2012-12-25 17:0x:59" << false;
        QTest::newRow("other separators") << "2012/12/25 17:00:59" << false;
        // Twenty characters are refused, so the length must be exactly 19.
        QTest::newRow("one more character") << "2012-12-25 17:00:590" << false;
    }
    void recognisesDisplayTimes() {
        QFETCH(QString, text);
        QFETCH(bool, display);
        QCOMPARE(IsDisplayTime(text), display);
    }

    void displayTimesOfOtherLengthsStayAsTheyAre_data() {
        QTest::addColumn<QString>("display");
        QTest::newRow("empty") << "";
        QTest::newRow("short") << "2012-12-25";
        QTest::newRow("long") << "2012-12-25 17:00:000";
    }
    void displayTimesOfOtherLengthsStayAsTheyAre() {
        QFETCH(QString, display);
        // A display text of another length is neither cut nor padded.
        QCOMPARE(ToDeviceTime(display), display);
    }
};

QTEST_GUILESS_MAIN(DeviceTimeTest)
#include "tst_device_time.moc"
