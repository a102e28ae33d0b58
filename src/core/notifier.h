#pragma once

#include <QString>

// The one way the core tells the operator something: a plain message with an
// OK button in the window, a line on standard error in the command line. A
// call returns once the operator has seen the text.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void Notify(const QString& text) = 0;
};
