/*
 * Builds the "system" dialog: three line edits, prefilled from the session's current settings and
 * capped at the class's length limits, above a centred OK/Cancel row. OK checks only the address.
 * A bad one brings a notice and leaves the dialog open; otherwise all three texts go into the
 * settings, the address and user name are remembered, and the dialog accepts, so its caller can
 * connect.
 */
#include "system_set.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "button_row.h"
#include "device/device_messages.h"
#include "device/remembered_settings.h"
#include "label_for.h"
#include "session.h"
#include "window_texts.h"

namespace {
QLineEdit* MakeEdit(const QString& value, int maxLength) {
    auto* edit = new QLineEdit;
    // A stored value longer than the limit is shown cut to it.
    edit->setMaxLength(maxLength);
    edit->setText(value);
    return edit;
}
}  // namespace

SystemSet::SystemSet(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setWindowTitle(Text(kSystemSetCaption));
    const ConnectionSettings current = session_.Settings().Snapshot();
    serverIp_ = MakeEdit(current.serverIp, kServerIpMaxLength);
    userName_ = MakeEdit(current.userName, kUserNameMaxLength);
    password_ = MakeEdit(current.password, kPasswordMaxLength);
    password_->setEchoMode(QLineEdit::Password);

    auto* fields = new QGridLayout;
    fields->addWidget(LabelFor(kServerIpLabel, serverIp_), 0, 0);
    fields->addWidget(serverIp_, 0, 1);
    fields->addWidget(LabelFor(kUserNameLabel, userName_), 1, 0);
    fields->addWidget(userName_, 1, 1);
    fields->addWidget(LabelFor(kPasswordLabel, password_), 2, 0);
    fields->addWidget(password_, 2, 1);
    fields->setColumnMinimumWidth(1, 200);

    auto* ok = new QPushButton(Text(kOkButton));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text(kCancelButton));
    connect(ok, &QPushButton::clicked, this, &SystemSet::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(12);
    layout->addLayout(CenteredButtonRow({ok, cancel}));
}

void SystemSet::OnOk() {
    // Returning without accept() keeps the dialog open, so the operator can correct the address.
    if (!IsValidServerAddress(serverIp_->text())) {
        session_.Notify().Notify(Text(kBadServerIpMessage));
        return;
    }
    // Starts from the current snapshot, so any other fields of ConnectionSettings survive the
    // store.
    ConnectionSettings settings = session_.Settings().Snapshot();
    settings.serverIp = serverIp_->text();
    settings.userName = userName_->text();
    settings.password = password_->text();
    session_.Settings().Store(settings);
    // Runs only after Store has taken the new values, and only on the path that accepts.
    RememberGateway(settings);
    accept();
}
