#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <initializer_list>

// A row of push buttons, centred as the dialogs' OK / Cancel rows are.
QHBoxLayout* CenteredButtonRow(std::initializer_list<QPushButton*> buttons);
