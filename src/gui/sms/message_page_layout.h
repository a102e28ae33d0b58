#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

struct PageButton {
    const char16_t* caption;
    std::function<void()> onClick;
};

// Lays out a message page: the list on top, the selection box under its label
// "The message you selected :", the buttons in a row below, to the right.
// Returns the selection box, which the operator can read but not edit.
QPlainTextEdit* LayOutMessagePage(QWidget& page, QTableView* list,
                                  std::initializer_list<PageButton> buttons);

// The button of a page laid out so, by its caption; null when there is none.
QPushButton* PageButtonCalled(QWidget& page, const char16_t* caption);
