#pragma once

#include "notifier.h"

// Tells the operator through one plain message box per text, captioned
// "Vuvozaz", with the text as its label and a single OK button.
class MessageBoxNotifier : public Notifier {
public:
    void Notify(const QString& text) override;
};
