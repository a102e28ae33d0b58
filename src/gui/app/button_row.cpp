/*
 * Puts the buttons between two stretches so they stay centred, whatever the row's width.
 */
#include "button_row.h"

QHBoxLayout* CenteredButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    row->addStretch();
    return row;
}
