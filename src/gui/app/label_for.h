#pragma once

#include <QLabel>

// A label that names `control`: its buddy, and the control's accessible name
// is the label's text without the trailing colon ("server ip :" names its edit
// "server ip"), so that screen readers and tests find it by what the operator reads.
QLabel* LabelFor(const char16_t* text, QWidget* control);
