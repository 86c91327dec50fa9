#include "platform/tcp_server.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>
#include <vector>

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include "platform/client_address.h"
#include "platform/frame_splitter.h"
#include "platform/tcp_inbox.h"

namespace lc {
namespace {

// "ip:port", with an IPv4 peer shown as IPv4 also on a dual-stack listener.
std::string ClientName(const QTcpSocket& socket) {
    QHostAddress address = socket.peerAddress();
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) address = QHostAddress(v4);
    return address.toString().toStdString() + ":" + std::to_string(socket.peerPort());
}

// How often the deadlines of the connections are looked at.
constexpr int kSweepMs = 100;

// Bytes the system has taken from the socket but the peer has not acknowledged yet.
uint64_t UnacknowledgedBytes(const QTcpSocket& socket) {
    int pending = 0;
    if (ioctl(static_cast<int>(socket.socketDescriptor()), SIOCOUTQ, &pending) != 0 || pending < 0) return 0;
    return static_cast<uint64_t>(pending);
}

class QtTcpServer final : public TcpServerControl {
public:
    QtTcpServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { AcceptAll(); });
        sweep_.setInterval(kSweepMs);
        QObject::connect(&sweep_, &QTimer::timeout, &server_, [this] { Sweep(); });
        clock_.start();
    }

    ~QtTcpServer() override {
        for (auto& [name, client] : clients_) {
            client.socket->disconnect();
            client.socket->abort();
            delete client.socket;
        }
    }

    void SetEvents(Events events) override { events_ = std::move(events); }
    void SetPort(uint16_t port) override { port_ = port; }
    void SetAddress(const std::string& address) override { address_ = address; }
    void SetLimits(const Limits& limits) override { limits_ = limits; }

    bool Listen() override {
        const QHostAddress address = address_.empty() ? QHostAddress(QHostAddress::Any) : QHostAddress(QString::fromStdString(address_));
        if (server_.listen(address, port_)) {
            sweep_.start();
            return true;
        }
        listenError_ = server_.errorString().toStdString();
        return false;
    }
    std::string ListenError() const override { return listenError_; }
    bool IsListening() const override { return server_.isListening(); }
    uint16_t Port() const override { return server_.isListening() ? server_.serverPort() : port_; }

    bool Send(const std::string& client, const std::string& message) override {
        if (!FrameSplitter::CanFrame(message)) return false;
        QMetaObject::invokeMethod(
            &server_,
            [this, client, framed = FrameSplitter::Frame(message)] {
                Write(client, framed);
            },
            Qt::QueuedConnection);
        return true;
    }

    bool SendConfirmed(const std::string& client, const std::string& message) override {
        if (!FrameSplitter::CanFrame(message)) return false;
        QMetaObject::invokeMethod(
            &server_,
            [this, client, framed = FrameSplitter::Frame(message)] {
                Client* c = Write(client, framed);
                if (!c) return;
                QTimer::singleShot(limits_.confirmTimeoutMs, &server_, [this, client, serial = c->serial, end = c->queued] {
                    Client* now = Find(client, serial);
                    if (now && Acknowledged(*now) < end) Drop(client);
                });
            },
            Qt::QueuedConnection);
        return true;
    }

    void MarkIdentified(const std::string& client) override {
        QMetaObject::invokeMethod(
            &server_,
            [this, client] {
                auto it = clients_.find(client);
                if (it != clients_.end()) it->second.identified = true;
            },
            Qt::QueuedConnection);
    }

    int ConnectionCount() const override { return static_cast<int>(clients_.size()); }

    void Disconnect(const std::string& client) override {
        QMetaObject::invokeMethod(&server_, [this, client] { Close(client); }, Qt::QueuedConnection);
    }

    bool SendDroppable(const std::string& client, const std::string& message) override {
        if (!FrameSplitter::CanFrame(message)) return false;
        QMetaObject::invokeMethod(
            &server_,
            [this, client, framed = FrameSplitter::Frame(message)] {
                auto it = clients_.find(client);
                if (it == clients_.end()) return;
                if (!StillQueued(*it->second.socket, limits_.droppableBacklogBytes)) Write(client, framed);
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    struct Client {
        QTcpSocket* socket;
        std::shared_ptr<TcpInbox> inbox;
        uint64_t serial = 0;  // tells a reused "ip:port" from the connection a timer was set for
        uint64_t queued = 0;  // bytes handed to the socket in all
        uint64_t handedOn = 0;  // of them, bytes the socket has passed to the system
        qint64 enteredAt = 0;   // ms of clock_
        qint64 closingSince = -1;  // the server began to close it; -1 while it does not
        bool identified = false;
        bool loginDueRaised = false;
    };

    Client* Find(const std::string& name, uint64_t serial) {
        auto it = clients_.find(name);
        return it != clients_.end() && it->second.serial == serial ? &it->second : nullptr;
    }

    // More than limit bytes queued on the socket once the system has taken what it will. Writes
    // queue until the loop flushes them, so a burst first goes to the system: only what the peer
    // leaves unread counts.
    static bool StillQueued(QTcpSocket& socket, uint64_t limit) {
        auto over = [&] { return static_cast<uint64_t>(socket.bytesToWrite()) > limit; };
        return over() && (socket.flush(), over());
    }

    static uint64_t Acknowledged(const Client& client) {
        const uint64_t unacknowledged = UnacknowledgedBytes(*client.socket);
        return client.handedOn > unacknowledged ? client.handedOn - unacknowledged : 0;
    }

    // Queues the bytes; a peer that lets more than the cap pile up unread is closed. The client,
    // or null when it has gone (or has just been closed).
    Client* Write(const std::string& name, const std::string& framed) {
        auto it = clients_.find(name);
        if (it == clients_.end() || it->second.closingSince >= 0) return nullptr;
        Client& client = it->second;
        client.socket->write(framed.data(), static_cast<qint64>(framed.size()));
        client.queued += framed.size();
        if (StillQueued(*client.socket, limits_.maxUnsentBytes)) {
            Drop(name);
            return nullptr;
        }
        return &client;
    }

    void AcceptAll() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            const std::string name = ClientName(*socket);
            const std::string address = AddressGroupOf(name);
            const auto from = connectionsFrom_.find(address);
            const int open = from == connectionsFrom_.end() ? 0 : from->second;
            if (static_cast<int>(clients_.size()) >= limits_.maxConnections || open >= limits_.maxConnectionsPerAddress) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            ++connectionsFrom_[address];
            const uint64_t serial = ++lastSerial_;
            clients_[name] = Client{.socket = socket, .inbox = std::make_shared<TcpInbox>(), .serial = serial,
                                    .enteredAt = clock_.elapsed()};
            QObject::connect(socket, &QTcpSocket::bytesWritten, &server_, [this, name, serial](qint64 bytes) {
                if (Client* c = Find(name, serial)) c->handedOn += static_cast<uint64_t>(bytes);
            });
            QObject::connect(socket, &QTcpSocket::readyRead, &server_, [this, name] { Read(name); });
            QObject::connect(socket, &QTcpSocket::disconnected, &server_, [this, name] { Drop(name); });
            QObject::connect(socket, &QTcpSocket::errorOccurred, &server_, [this, name](QAbstractSocket::SocketError) { Drop(name); });
            if (events_.clientEntered) events_.clientEntered(name);
            if (socket->state() != QAbstractSocket::ConnectedState) Drop(name);
        }
    }

    // The deadlines: a connection that has not identified itself in time is closed, one that
    // the server closes but whose peer takes nothing is closed all the same, and loginDue is
    // raised once.
    void Sweep() {
        const qint64 now = clock_.elapsed();
        std::vector<std::string> drop, due;
        for (auto& [name, client] : clients_) {
            const qint64 age = now - client.enteredAt;
            if ((!client.identified && age >= limits_.identifyTimeoutMs) ||
                (client.closingSince >= 0 && now - client.closingSince >= limits_.closeTimeoutMs)) {
                drop.push_back(name);
            } else if (!client.loginDueRaised && age >= limits_.loginTimeoutMs) {
                client.loginDueRaised = true;
                due.push_back(name);
            }
        }
        for (const std::string& name : drop) Drop(name);
        for (const std::string& name : due)
            if (events_.loginDue && clients_.contains(name)) events_.loginDue(name);
    }

    // The server's own close: what is queued goes out first, and nothing more is read, so that a
    // flooder being closed waits on his own full buffers rather than cost the server its reading.
    void Close(const std::string& name) {
        auto it = clients_.find(name);
        if (it == clients_.end() || it->second.closingSince >= 0) return;
        it->second.closingSince = clock_.elapsed();
        it->second.inbox->Close();
        it->second.socket->setReadBufferSize(1);  // what the socket holds no longer grows
        it->second.socket->disconnectFromHost();  // may end it at once, Drop and all
    }

    void Read(const std::string& name) {
        auto it = clients_.find(name);
        if (it == clients_.end() || it->second.closingSince >= 0) return;
        if (!TakeAndDeliver(name, it->second)) Drop(name);
    }

    // Hands on the whole messages of what the socket holds; false when one was too long.
    bool TakeAndDeliver(const std::string& name, const Client& client) {
        std::shared_ptr<TcpInbox> inbox = client.inbox;  // a handler may drop the client
        const QByteArray bytes = client.socket->readAll();
        return inbox->Receive(bytes.toStdString(), [&](const std::string& message) {
            if (events_.dataArrived) events_.dataArrived(name, message);
        });
    }

    // Ends a connection once, whoever closed it, and raises clientLeft.
    void Drop(const std::string& name) {
        auto it = clients_.find(name);
        if (it == clients_.end()) return;
        QTcpSocket* socket = it->second.socket;
        socket->disconnect(&server_);
        // What the peer sent just before it closed; nothing once the server began to close it.
        if (it->second.closingSince < 0 && socket->bytesAvailable() > 0) {
            TakeAndDeliver(name, it->second);
            it = clients_.find(name);
            if (it == clients_.end()) return;
        }
        it->second.inbox->Close();
        clients_.erase(it);
        const std::string address = AddressGroupOf(name);
        if (--connectionsFrom_[address] <= 0) connectionsFrom_.erase(address);
        socket->abort();
        socket->deleteLater();
        if (events_.clientLeft) events_.clientLeft(name);
    }

    QTcpServer server_;
    QTimer sweep_;
    QElapsedTimer clock_;
    Events events_;
    uint16_t port_ = kDefaultPort;
    std::string address_;
    std::string listenError_;
    Limits limits_;
    uint64_t lastSerial_ = 0;
    std::map<std::string, Client> clients_;
    std::map<std::string, int> connectionsFrom_;  // open connections by address (an IPv6 /64)
};

}  // namespace

std::unique_ptr<TcpServerControl> MakeQtTcpServer() { return std::make_unique<QtTcpServer>(); }

}  // namespace lc
