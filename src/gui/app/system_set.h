#pragma once

#include <QDialog>

class QLineEdit;
class Session;

// "system set": the gateway's address, the API user name and the password.
// Opens with the current settings; OK stores them once the address is sound,
// and remembers the address and user name for the next run.
class SystemSet : public QDialog {
    Q_OBJECT

public:
    static constexpr int kServerIpMaxLength = 20;
    static constexpr int kUserNameMaxLength = 100;
    static constexpr int kPasswordMaxLength = 100;

    explicit SystemSet(Session& session, QWidget* parent = nullptr);

private:
    void OnOk();

    Session& session_;
    QLineEdit* serverIp_;
    QLineEdit* userName_;
    QLineEdit* password_;
};
