#include "platform/tcp_client.h"

#include <poll.h>

#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <string_view>

#include "platform/frame_splitter.h"
#include "platform/tcp_inbox.h"

namespace lc {
namespace {

// What one read takes from the socket at most, so that the messages it brings wait in the inbox
// in bounded number while a handler has a box open.
constexpr qint64 kReadBytes = 64 * 1024;
// How often a connection whose reading is held back is looked at for its end.
constexpr int kHeldBackLookMs = 50;

// The peer has closed its side, reset the connection, or the connection failed: what the system
// knows of the socket whether or not anyone reads what came before.
bool Ended(qintptr descriptor) {
    pollfd look{static_cast<int>(descriptor), POLLRDHUP, 0};
    return descriptor >= 0 && ::poll(&look, 1, 0) == 1 && (look.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

class QtTcpClient final : public TcpClientControl {
public:
    QtTcpClient() {
        socket_.setReadBufferSize(static_cast<qint64>(kMaxUnread));
        connectTimer_.setSingleShot(true);
        QObject::connect(&connectTimer_, &QTimer::timeout, &socket_,
                         [this] { FailConnect(connecting_ ? "connection timed out" : awaitingReply_ ? "no reply" : "no answer"); });
        QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] {
            connectTimer_.stop();
            connecting_ = false;
            connected_ = true;
            awaitingAnswer_ = answerTimeoutMs_ > 0;
            if (awaitingAnswer_) connectTimer_.start(answerTimeoutMs_);
            if (events_.connected) events_.connected();
        });
        heldBackLook_.setInterval(kHeldBackLookMs);
        QObject::connect(&heldBackLook_, &QTimer::timeout, &socket_, [this] { LookForTheEnd(); });
        QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { Read(); });
        QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] { Lose(); });
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_, [this](QAbstractSocket::SocketError) {
            if (connecting_)
                FailConnect(socket_.errorString().toStdString());
            else
                Lose();
        });
    }

    ~QtTcpClient() override {
        socket_.disconnect();
        connectTimer_.disconnect();
        heldBackLook_.disconnect();
        socket_.abort();
    }

    void SetEvents(Events events) override { events_ = std::move(events); }
    void SetAnswerTimeout(int ms) override { answerTimeoutMs_ = ms; }
    void SetReplyTimeout(int ms) override { replyTimeoutMs_ = ms; }

    void AwaitReply() override {
        if (!connected_) return;
        ReplyArrived();
        awaitingReply_ = true;
        if (replyTimeoutMs_ <= 0) return;
        awaitingAnswer_ = true;
        connectTimer_.start(replyTimeoutMs_);
    }

    void ReplyArrived() override {
        awaitingReply_ = false;
        if (!awaitingAnswer_) return;
        awaitingAnswer_ = false;
        connectTimer_.stop();
    }

    bool AwaitingReply() const override { return awaitingReply_; }

    void Connect(const std::string& host, uint16_t port, int timeoutMs) override {
        Close();
        inbox_ = std::make_shared<TcpInbox>();
        connecting_ = true;
        connectTimer_.start(timeoutMs);
        socket_.connectToHost(QString::fromStdString(host), port);
    }

    bool IsConnected() const override { return connected_; }
    size_t Unread() const override {
        return static_cast<size_t>(socket_.bytesAvailable()) + (inbox_ ? inbox_->Held() : 0);
    }

    bool Send(const std::string& message) override {
        if (!connected_ || !FrameSplitter::CanFrame(message)) return false;
        QMetaObject::invokeMethod(
            &socket_,
            [this, framed = FrameSplitter::Frame(message)] {
                if (connected_) socket_.write(framed.data(), static_cast<qint64>(framed.size()));
            },
            Qt::QueuedConnection);
        return true;
    }

    void Close() override {
        connectTimer_.stop();
        heldBackLook_.stop();
        connecting_ = false;
        awaitingAnswer_ = false;
        awaitingReply_ = false;
        connected_ = false;
        if (inbox_) inbox_->Close();
        socket_.abort();
    }

private:
    void FailConnect(const std::string& reason) {
        if (!connecting_ && !awaitingAnswer_) return;
        Close();
        if (events_.connectFailed) events_.connectFailed(reason);
    }

    // Hands on what has arrived, in order. While a handler further up the stack (one that opened a
    // box) is not done, what arrives stays in the socket, whose buffer stops taking more at
    // kMaxUnread; that handler's delivery goes on with it afterwards. False when a message grew
    // too long.
    bool Deliver() {
        std::shared_ptr<TcpInbox> inbox = inbox_;  // a handler may close or reconnect
        if (!inbox || inbox->Delivering()) return true;
        // A socket whose buffer is full reads no more from the system, which then tells of
        // nothing, not even the end of the connection: while a handler keeps the delivery (its
        // box runs the loop), the end is looked for all the same.
        heldBackLook_.start();
        struct LookEnds {
            QTimer& look;
            ~LookEnds() { look.stop(); }
        } lookEnds{heldBackLook_};
        while (connected_ && inbox == inbox_ && socket_.bytesAvailable() > 0) {
            const QByteArray bytes = socket_.read(kReadBytes);
            const bool fits = inbox->Receive(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                             [&](const std::string& message) {
                                                 if (events_.dataArrived) events_.dataArrived(message);
                                             });
            if (!fits) return false;
        }
        return true;
    }

    void Read() {
        if (connected_ && !Deliver()) Lose();
    }

    // Reading is held back behind a box: a connection that has ended meanwhile is lost at once,
    // as one is when nothing is held back, what waits unread with it.
    void LookForTheEnd() {
        if (!connected_ || !inbox_ || !inbox_->Delivering()) {
            heldBackLook_.stop();
            return;
        }
        if (Ended(socket_.socketDescriptor())) Lose();
    }

    // The connection ended without Close: raise disconnected once.
    void Lose() {
        if (!connected_) return;
        Deliver();  // what the server sent before closing
        if (!connected_) return;
        Close();
        if (events_.disconnected) events_.disconnected();
    }

    QTcpSocket socket_;
    QTimer connectTimer_;
    QTimer heldBackLook_;
    Events events_;
    std::shared_ptr<TcpInbox> inbox_;
    std::atomic<bool> connected_{false};
    bool connecting_ = false;
    // Connected, and the server's first word, or its reply to a request (awaitingReply_), not
    // yet taken; connectTimer_ counts its time.
    bool awaitingAnswer_ = false;
    bool awaitingReply_ = false;
    int answerTimeoutMs_ = 0;
    int replyTimeoutMs_ = 0;
};

}  // namespace

std::unique_ptr<TcpClientControl> MakeQtTcpClient() { return std::make_unique<QtTcpClient>(); }

}  // namespace lc
