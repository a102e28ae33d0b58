/*
 * Assembles the main window: a row of command buttons, four box pages under tabs, the port list
 * and a connection status line, all driven by one Session. The constructor hands the session this
 * window's exchange and file queues, and the destructor takes them back. Command buttons open
 * modal dialogs through ModalRunner, most of them only while connected. DeviceConnection's signals
 * keep the "system" button, the title and the USSD page's port selector current, and
 * WindowLayoutMemory restores the layout at start and saves it on close.
 */
#include "vuvozaz_dlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "about_dlg.h"
#include "app_icon.h"
#include "connection_check.h"
#include "connection_status_line.h"
#include "desktop_notifications.h"
#include "label_for.h"
#include "modal_runner.h"
#include "session.h"
#include "device/port_state.h"
#include "diag/spc_test.h"
#include "sms/column_fit.h"
#include "sms/delete_sms_dlg.h"
#include "sms/message_list.h"
#include "sms/recv_sms_rx.h"
#include "sms/recv_sms_tx.h"
#include "sms/send_sms.h"
#include "sms/to_send_sms.h"
#include "system_set.h"
#include "ussd/delete_ussd_dlg.h"
#include "ussd/recv_ussd.h"
#include "ussd/to_send_ussd.h"
#include "window_texts.h"

namespace {
// The guarded command buttons: each dialog opens only while connected.
template <class Dialog>
void RunWhenConnected(Session& session, QWidget* parent) {
    // When RequireConnected says no, no dialog is built at all.
    if (!RequireConnected(session)) return;
    Dialog dialog(session, parent);
    ModalRunner::Run(dialog);
}

// The widest of the port state texts: the state column has room for each,
// so that the list keeps one width while the states change.
int WidestStateWidth(const QTableView& view) {
    // Starts from the header's hint, so the column title fits as well as every state text.
    int widest = view.horizontalHeader()->sectionSizeHint(PortListModel::StateColumn);
    // Takes each state code from 0 up to kNeedPukPortState.
    for (int code = 0; code <= kNeedPukPortState; ++code)
        widest = std::max(widest, RoomWidth(view, {PortListModel::StateColumn, PortStateText(code)}));
    return widest;
}

QTableView* MakePortList(PortListModel& model) {
    QTableView* view = MakeMessageList(model);
    // The port column is sized for the text of kMaxPorts, the longest port number.
    FitColumnsToRows(*view, model, {{PortListModel::PortColumn, QString::number(kMaxPorts)}});
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Port column, widest state, both frame edges and the room of a vertical scroll bar: the list
    // keeps one width whether or not that bar shows.
    view->setFixedWidth(view->columnWidth(PortListModel::PortColumn) + WidestStateWidth(*view) +
                        2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width());
    return view;
}
}  // namespace

CVuvozazDlg::CVuvozazDlg(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), connection_(session) {
    setWindowTitle(Text(kAppName));
    setWindowIcon(AppIcon());
    // The queues are handed to the session before any page or dialog is built on it.
    session_.UseExchanges(&exchanges_);
    session_.UseFiles(&files_);

    auto* commands = new QHBoxLayout;
    systemButton_ = AddCommand(commands, kSystemButton, &CVuvozazDlg::OnSystem);
    AddCommand(commands, kSendSmsButton, &CVuvozazDlg::OnSendSms);
    AddCommand(commands, kSendUssdButton, &CVuvozazDlg::OnSendUssd);
    AddCommand(commands, kDeleteSmsButton, &CVuvozazDlg::OnDeleteSms);
    AddCommand(commands, kDeleteUssdButton, &CVuvozazDlg::OnDeleteUssd);
    AddCommand(commands, kTestButton, &CVuvozazDlg::OnTest);
    AddCommand(commands, kQuitButton, &CVuvozazDlg::OnQuit);
    commands->addStretch();

    tabs_ = new QTabWidget;
    // The order of these calls sets the order of the tabs.
    AddPage(new SendSms(session_), kSendResultTab);
    RecvSms_Rx* received = AddPage(new RecvSms_Rx(session_), kReceivingBoxTab);
    AddPage(new RecvSms_Tx(session_), kSendingBoxTab);
    RecvUssd* recvUssd = AddPage(new RecvUssd(session_), kUssdBoxTab);
    // Its port selector follows the port count of every connect attempt.
    connect(&connection_, &DeviceConnection::ConnectAttempted, recvUssd, &RecvUssd::Initialise);

    QTableView* portList = MakePortList(connection_.PortList());
    auto* ports = new QVBoxLayout;
    ports->addWidget(LabelFor(kPortsInfoLabel, portList));
    ports->addWidget(portList, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(tabs_, 1);
    body->addLayout(ports);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addLayout(body, 1);
    auto* statusLine = new ConnectionStatusLine(connection_, exchanges_);
    layout->addWidget(statusLine);
    // Must follow the status line's creation, since the received box's notes are wired to it.
    FollowAutoReceive(*received, *statusLine);
    connect(&connection_, &DeviceConnection::StatusChanged, this, &CVuvozazDlg::FollowConnection);

    auto* about = new QAction(Text(kAboutMenuItem), this);
    about->setShortcut(QKeySequence(Qt::Key_F1));
    connect(about, &QAction::triggered, this, &CVuvozazDlg::ShowAbout);
    addAction(about);
    // The About action is reached both by F1 and by the window's right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Runs after every page has registered its list, so remembered column widths are applied. The
    // fallback size 1140x680 is used only when no window geometry was remembered.
    if (!layoutMemory_.Restore()) resize(1140, 680);
}

CVuvozazDlg::~CVuvozazDlg() {
    // The queues go with the window; what the session does later is done on the spot.
    session_.UseExchanges(nullptr);
    session_.UseFiles(nullptr);
}

void CVuvozazDlg::closeEvent(QCloseEvent* event) {
    // Saves the geometry and column widths on every close: Escape, Quit and the close box all come
    // through here.
    layoutMemory_.Remember();
    QWidget::closeEvent(event);
}

void CVuvozazDlg::keyPressEvent(QKeyEvent* event) {
    // Escape closes the console. Enter goes nowhere: the window is no dialog,
    // so none of its buttons is a default button that Enter would press.
    if (event->key() == Qt::Key_Escape) {
        // close() goes through closeEvent, so Escape also saves the layout.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPushButton* CVuvozazDlg::AddCommand(QHBoxLayout* row, const char16_t* caption,
                                     void (CVuvozazDlg::*handler)()) {
    auto* button = new QPushButton(Text(caption));
    connect(button, &QPushButton::clicked, this, handler);
    row->addWidget(button);
    return button;
}

void CVuvozazDlg::FollowConnection() {
    // No second connect on top of one that waits.
    systemButton_->setEnabled(!connection_.Connecting());
    // Once connected the title reads the app name, " - " and the gateway ConnectedTo reports;
    // otherwise the app name alone.
    setWindowTitle(session_.Ports().connected ? Text(kAppName) + QStringLiteral(" - ") + connection_.ConnectedTo()
                                              : Text(kAppName));
}

template <class Page>
Page* CVuvozazDlg::AddPage(Page* page, const char16_t* caption) {
    page->setAccessibleName(Text(caption));
    // Each page must hold a QTableView, or this dereferences null; its widths are remembered under
    // the tab caption.
    layoutMemory_.AddList(Text(caption), *page->template findChild<QTableView*>());
    // The page is initialised before its tab is added.
    page->Initialise();
    tabs_->addTab(page, Text(caption));
    return page;
}

void CVuvozazDlg::FollowAutoReceive(RecvSms_Rx& received, ConnectionStatusLine& statusLine) {
    connect(&received, &SmsBoxPage::UnreadChanged, this, [this, &received](int unread) {
        const QString caption = Text(kReceivingBoxTab);
        // With 3 unread, the tab shows kUnreadTab filled with the caption and 3; with 0 it shows
        // the caption alone.
        tabs_->setTabText(tabs_->indexOf(&received), unread > 0 ? Text(kUnreadTab).arg(caption).arg(unread) : caption);
    });
    connect(&received, &SmsBoxPage::AutoReceiveNote, &statusLine, &ConnectionStatusLine::SetNote);
    // A click on a message's notification brings the window up on it.
    OnArrivalClicked([this, page = QPointer<RecvSms_Rx>(&received)](const SmsBoxRow& row) {
        // The QPointer turns null once the page is destroyed, so a click that comes later does
        // nothing.
        if (!page) return;
        // showNormal undoes a minimised state before the window is raised and given focus.
        showNormal();
        raise();
        activateWindow();
        tabs_->setCurrentWidget(page);
        page->ShowMessage(row);
    });
}

void CVuvozazDlg::OnSystem() {
    SystemSet settings(session_, this);
    // Connects only on acceptance; Cancel leaves the connection as it was.
    if (ModalRunner::Run(settings) == QDialog::Accepted) connection_.Connect();
}

void CVuvozazDlg::OnSendSms() {
    RunWhenConnected<ToSendSMS>(session_, this);
}

void CVuvozazDlg::OnSendUssd() {
    RunWhenConnected<ToSendUSSD>(session_, this);
}

void CVuvozazDlg::OnDeleteSms() {
    RunWhenConnected<DeleteSMS>(session_, this);
}

void CVuvozazDlg::OnDeleteUssd() {
    RunWhenConnected<DeleteUSSD>(session_, this);
}

void CVuvozazDlg::OnTest() {
    RunWhenConnected<SpcTest>(session_, this);
}

void CVuvozazDlg::OnQuit() {
    // Ends the console as Escape and the close box do, through closeEvent.
    close();
}

void CVuvozazDlg::ShowAbout() {
    CAboutDlg about(this);
    ModalRunner::Run(about);
}
