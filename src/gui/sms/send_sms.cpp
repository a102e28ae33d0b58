#include "send_sms.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "app/label_for.h"
#include "app/modal_runner.h"
#include "device/device_messages.h"
#include "session.h"
#include "sms/box_text.h"
#include "sms/result_poller.h"
#include "sms/send_result_box.h"
#include "sms/sms_messages.h"
#include "to_send_sms.h"
#include "window_texts.h"

namespace {
// num, taskid, phonenum, port, message body, time, state.
constexpr std::array<int, SendResultBox::ColumnCount> kColumnWidths{40, 50, 80, 40, 370, 140, 60};

QTableView* MakeResultList(SendResultBox& box) {
    auto* view = new QTableView;
    view->setModel(&box);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // One fixed height for every row keeps long lists cheap to lay out.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < SendResultBox::ColumnCount; ++column)
        view->setColumnWidth(column, kColumnWidths[size_t(column)]);
    return view;
}
}  // namespace

SendSms::SendSms(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      box_(new SendResultBox(session, this)),
      list_(MakeResultList(*box_)),
      selection_(new QPlainTextEdit) {
    selection_->setReadOnly(true);

    auto* empty = new QPushButton(Text(kEmptyButton));
    auto* remove = new QPushButton(Text(kDeleteButton));
    auto* forward = new QPushButton(Text(kForwardButton));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(empty);
    buttons->addWidget(remove);
    buttons->addWidget(forward);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 3);
    layout->addWidget(LabelFor(kSelectedMessageLabel, selection_));
    layout->addWidget(selection_, 1);
    layout->addLayout(buttons);

    connect(empty, &QPushButton::clicked, this, &SendSms::OnEmpty);
    connect(remove, &QPushButton::clicked, this, &SendSms::OnDelete);
    connect(forward, &QPushButton::clicked, this, &SendSms::OnForward);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SendSms::ShowSelected);
    // A click on the list's empty space selects nothing, yet shows the
    // (empty) selection too.
    list_->viewport()->installEventFilter(this);
}

// The poller stops before the session it reads goes away.
SendSms::~SendSms() = default;

void SendSms::Initialise() {
    if (!box_->LoadBox()) session_.Notify().Notify(Text(kInitSendSmsFailedMessage));
    auto* harvest = new QTimer(this);
    connect(harvest, &QTimer::timeout, box_, &SendResultBox::HarvestResults);
    harvest->start(kHarvestPeriodMs);
    poller_ = std::make_unique<ResultPoller>(session_);
    poller_->Start();
}

bool SendSms::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease)
        ShowSelected();
    return QWidget::eventFilter(watched, event);
}

bool SendSms::RequireConnected() {
    if (session_.Ports().connected) return true;
    session_.Notify().Notify(Text(kConnectFirstMessage));
    return false;
}

int SendSms::SelectedRow() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SendSms::OnEmpty() {
    if (!RequireConnected()) return;
    box_->EmptyBox();
    selection_->clear();
}

void SendSms::OnDelete() {
    if (!RequireConnected()) return;
    const int row = SelectedRow();
    if (row < 0) return;
    box_->DeleteRow(row);
    // The mark stays on the same line, now holding the row that moved up, so
    // that Delete again removes it.
    if (row < box_->rowCount())
        list_->selectionModel()->select(box_->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect |
                                            QItemSelectionModel::Rows);
    selection_->clear();
}

void SendSms::OnForward() {
    if (!RequireConnected()) return;
    const int row = SelectedRow();
    ToSendSMS compose(session_, this);
    compose.SetMessageText(StripTrailingLineBreak(row < 0 ? QString() : box_->Row(row).message));
    ModalRunner::Run(compose);
}

void SendSms::ShowSelected() {
    selection_->setPlainText(box_->SelectionText(SelectedRow()));
}
