#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class QPlainTextEdit;
class QWidget;

struct PageButton {
    const char16_t* caption;
    std::function<void()> onClick;
};

// Lays out a message page: the list (with whatever goes with it) on top, the selection box under its label
// "The message you selected :", the buttons in a row below, to the right.
// Returns the selection box, which the operator can read but not edit.
QPlainTextEdit* LayOutMessagePage(QWidget& page, QWidget* list,
                                  std::initializer_list<PageButton> buttons);
