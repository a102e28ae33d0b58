#pragma once

#include <QDialog>

// "About Vuvozaz": the icon, the version and one line about the console.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
