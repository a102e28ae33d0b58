#pragma once

#include <QApplication>

class Session;

// The application object: names the console and runs its main window.
class CVuvozazApp : public QApplication {
    Q_OBJECT

public:
    CVuvozazApp(int& argc, char** argv);

    // Shows the main window over `session` and returns when it has closed.
    int Run(Session& session);
};
