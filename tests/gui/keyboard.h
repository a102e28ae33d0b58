#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types `text` into `widget` key by key, as an operator would: a line feed
// as Enter, a character beyond ASCII as a key that yields it.
inline void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c.unicode() > 0x7F) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        } else {
            QTest::keyClick(widget, c.toLatin1());
        }
    }
}
