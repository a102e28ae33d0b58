#pragma once

#include <QMap>
#include <QTest>
#include <memory>

#include "test_console.h"

// A console on a temporary directory for a dialog under test.
struct DialogConsole : TestConsole {
    // Connected to the gateway at `address`, which reported `portCount` ports
    // in `states` (port to state code; ports not named are idle).
    void Connect(const QString& address, int portCount, const QMap<int, int>& states = {}) {
        session.Settings().Store({address, QStringLiteral("op"), QStringLiteral("pw")});
        PortStatus& ports = session.Ports();
        ports.connected = true;
        ports.portCount = std::uint8_t(portCount);
        for (int port = 1; port <= portCount; ++port) {
            ports.portState[size_t(port - 1)] = std::uint16_t(states.value(port, 0));
        }
    }

    // Opens a `Dialog` of this console, shown, as the main window would.
    template <class Dialog>
    std::unique_ptr<Dialog> Show() {
        auto dialog = std::make_unique<Dialog>(session);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get())) qWarning("the dialog was not exposed");
        return dialog;
    }
};
