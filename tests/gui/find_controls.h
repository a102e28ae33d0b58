#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// Finds controls as the operator does: a button by its caption, any other
// control by the label that names it. Null when there is none.

inline QPushButton* ButtonNamed(const QWidget& root, const QString& caption) {
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        if (button->text() == caption) return button;
    }
    return nullptr;
}

template <class Control>
Control* ControlLabelled(const QWidget& root, const QString& labelText) {
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text() == labelText) return qobject_cast<Control*>(label->buddy());
    }
    return nullptr;
}
