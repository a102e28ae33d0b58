#pragma once

#include <QStringList>

#include "notifier.h"

// Keeps every text the operator would have been shown, in order.
class RecordingNotifier : public Notifier {
public:
    void Notify(const QString& text) override { texts.append(text); }
    QStringList texts;
};
