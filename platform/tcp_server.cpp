#include "platform/tcp_server.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

#include <malloc.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>

#include "platform/client_address.h"
#include "platform/clock.h"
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
// What a socket reads ahead of the game: a few of the longest messages. Past it the system
// holds the rest, and a peer that sends faster than the server takes in waits on his own side.
constexpr qint64 kReadAheadBytes = 256 * 1024;
// Connections the system completes before the server takes them in: enough that a newcomer's
// never waits behind a crowd of others that come and go.
constexpr int kListenBacklog = 1024;
// Connections taken in at one turn of the loop.
constexpr int kAcceptsPerTurn = 32;
// How often, at most, the allocator is made to hand back what freed connections held.
constexpr int64_t kTrimEveryMs = 1000;

// Bytes the system has taken from the socket but the peer has not acknowledged yet.
uint64_t UnacknowledgedBytes(int descriptor) {
    int pending = 0;
    if (descriptor < 0 || ioctl(descriptor, SIOCOUTQ, &pending) != 0 || pending < 0) return 0;
    return static_cast<uint64_t>(pending);
}
uint64_t UnacknowledgedBytes(const QTcpSocket& socket) { return UnacknowledgedBytes(static_cast<int>(socket.socketDescriptor())); }

class QtTcpServer final : public TcpServerControl {
public:
    QtTcpServer() {
        // Taken in from the loop, a batch at a time: connections that come as fast as others are
        // closed to make room for them must not keep the loop from everything else.
        server_.setMaxPendingConnections(kAcceptsPerTurn);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { AcceptAll(); }, Qt::QueuedConnection);
        sweep_.setInterval(kSweepMs);
        QObject::connect(&sweep_, &QTimer::timeout, &server_, [this] { Sweep(); });
        ownClock_.start();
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
    void SetLimits(const Limits& limits) override {
        std::lock_guard lock(outboxMutex_);
        limits_ = limits;
    }
    Limits GetLimits() const override {
        std::lock_guard lock(outboxMutex_);
        return limits_;
    }
    void SetClock(const Clock* clock) override { clock_ = clock; }

    bool Listen() override {
        const QHostAddress address = address_.empty() ? QHostAddress(QHostAddress::Any) : QHostAddress(QString::fromStdString(address_));
        server_.setListenBacklogSize(kListenBacklog);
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
        return Queue(client, message, SendKind::Plain);
    }
    bool SendDroppable(const std::string& client, const std::string& message) override {
        return Queue(client, message, SendKind::Droppable);
    }
    bool SendConfirmed(const std::string& client, const std::string& message) override {
        return Queue(client, message, SendKind::Confirmed);
    }

    void MarkIdentified(const std::string& client) override {
        OnLoop([this, client] {
            auto it = clients_.find(client);
            if (it != clients_.end()) it->second.identified = true;
        });
    }
    void MarkLoggedIn(const std::string& client) override {
        OnLoop([this, client] {
            auto it = clients_.find(client);
            if (it != clients_.end()) it->second.identified = it->second.loggedIn = true;
        });
    }

    int ConnectionCount() const override { return static_cast<int>(clients_.size()); }
    uint64_t QueuedBytes() const override {
        std::lock_guard lock(outboxMutex_);
        return queuedTotal_;
    }

    // On the control's own thread at once, so that a connection closed for its flood has nothing
    // more of what it sent handed on.
    void Disconnect(const std::string& client) override {
        if (QThread::currentThread() == server_.thread())
            Close(client);
        else
            OnLoop([this, client] { Close(client); });
    }

private:
    enum class SendKind { Plain, Droppable, Confirmed };

    struct Client {
        QTcpSocket* socket;
        std::shared_ptr<TcpInbox> inbox;
        std::string address;  // its address group (an IPv4 address or an IPv6 /64)
        std::string network;  // its network (an IPv4 /24 or an IPv6 /48)
        uint64_t serial = 0;  // tells a reused "ip:port" from the connection a timer was set for
        uint64_t handedOn = 0;  // bytes the socket has passed to the system in all
        int64_t enteredAt = 0;   // ms of Now()
        int64_t closingSince = -1;  // the server began to close it; -1 while it does not
        bool identified = false;
        bool loggedIn = false;
        bool loginDueRaised = false;
    };

    // What waits to go out to one connection, shared with the threads that send.
    struct Outbox {
        uint64_t serial = 0;
        // Framed messages not yet handed to the socket, each kept as it was made: queueing one
        // copies nothing while the lock is held.
        std::deque<std::string> messages;
        uint64_t pending = 0;    // their bytes
        uint64_t inSocket = 0;   // handed to the socket, not yet taken by the system
        uint64_t queued = 0;     // every byte queued in all: where a confirmed send ends
        int descriptor = -1;     // the socket's, for what the system holds for the peer
        bool flushPosted = false;
        bool closed = false;     // closing or over its cap: nothing more is queued
        // What this process holds for the peer.
        uint64_t Waiting() const { return pending + inSocket; }
        // What the peer has not taken, with what the system holds for it: a peer that stops
        // reading reaches the cap after that much in all, and costs the server no more work.
        uint64_t Untaken(uint64_t inSystem) const { return Waiting() + inSystem; }
    };

    template <class F>
    void OnLoop(F work) {
        QMetaObject::invokeMethod(&server_, std::move(work), Qt::QueuedConnection);
    }

    int64_t Now() const { return clock_ ? clock_->SteadyMs() : ownClock_.elapsed(); }

    Client* Find(const std::string& name, uint64_t serial) {
        auto it = clients_.find(name);
        return it != clients_.end() && it->second.serial == serial ? &it->second : nullptr;
    }

    // Counts the message against the connection's cap here, on the sender's thread, so that
    // nothing waits anywhere uncounted; the socket's thread writes it. A send past the cap closes
    // the connection instead.
    bool Queue(const std::string& client, const std::string& message, SendKind kind) {
        if (!FrameSplitter::CanFrame(message)) return false;
        int descriptor = -1;
        uint64_t serial = 0;
        {
            // Nothing is framed for a connection that is going.
            std::lock_guard lock(outboxMutex_);
            auto it = outboxes_.find(client);
            if (it == outboxes_.end() || it->second.closed) return true;
            std::tie(descriptor, serial) = std::tie(it->second.descriptor, it->second.serial);
        }
        // Looked at outside the lock: should the socket close meanwhile, the count is of nothing
        // or of another socket, and decides only about this connection, which is going.
        const uint64_t inSystem = UnacknowledgedBytes(descriptor);
        std::string framed = FrameSplitter::Frame(message);
        std::lock_guard lock(outboxMutex_);
        auto it = outboxes_.find(client);
        if (it == outboxes_.end() || it->second.closed || it->second.serial != serial) return true;
        Outbox& box = it->second;
        if (kind == SendKind::Droppable && box.Untaken(inSystem) > limits_.droppableBacklogBytes) return true;
        if (box.Untaken(inSystem) + framed.size() > limits_.maxUnsentBytes) {
            box.closed = true;
            OnLoop([this, client, serial] {
                if (Find(client, serial)) Drop(client);
            });
            return true;
        }
        const uint64_t size = framed.size();
        box.messages.push_back(std::move(framed));
        box.pending += size;
        box.queued += size;
        queuedTotal_ += size;
        if (!box.flushPosted) {
            box.flushPosted = true;
            OnLoop([this, client, serial] { Flush(client, serial); });
        }
        if (kind == SendKind::Confirmed) {
            OnLoop([this, client, serial, end = box.queued] {
                QTimer::singleShot(limits_.confirmTimeoutMs, &server_, [this, client, serial, end] {
                    Client* now = Find(client, serial);
                    if (now && Acknowledged(*now) < end) Drop(client);
                });
            });
        }
        return true;
    }

    // Hands what waits for the connection to its socket, and the socket what it can to the system.
    void Flush(const std::string& name, uint64_t serial) {
        Client* client = Find(name, serial);
        std::deque<std::string> messages;
        {
            std::lock_guard lock(outboxMutex_);
            auto it = outboxes_.find(name);
            if (it == outboxes_.end() || it->second.serial != serial) return;
            it->second.flushPosted = false;
            if (!client || client->closingSince >= 0) return;
            messages.swap(it->second.messages);
            it->second.inSocket += std::exchange(it->second.pending, 0);
        }
        if (messages.empty()) return;
        QTcpSocket* socket = client->socket;
        for (const std::string& message : messages) socket->write(message.data(), static_cast<qint64>(message.size()));
        socket->flush();
    }

    // The system took bytes from the socket.
    void Written(const std::string& name, uint64_t serial, uint64_t bytes) {
        if (Client* c = Find(name, serial)) c->handedOn += bytes;
        std::lock_guard lock(outboxMutex_);
        auto it = outboxes_.find(name);
        if (it == outboxes_.end() || it->second.serial != serial) return;
        const uint64_t taken = std::min(bytes, it->second.inSocket);
        it->second.inSocket -= taken;
        queuedTotal_ -= taken;
    }

    static uint64_t Acknowledged(const Client& client) {
        const uint64_t unacknowledged = UnacknowledgedBytes(*client.socket);
        return client.handedOn > unacknowledged ? client.handedOn - unacknowledged : 0;
    }

    // Connections that could make room for a newcomer: not logged in, not already going.
    bool Displaceable(const Client& client) const { return !client.loggedIn && client.closingSince < 0; }

    // Which of two displaceable connections goes first: one that has not said who it is before
    // one whose player is at the login boxes, and then the younger. A churn so closes its own
    // latest connections, never the player who has waited longest.
    static bool GoesBefore(const Client& a, const Client& b) {
        if (a.identified != b.identified) return !a.identified;
        return a.serial > b.serial;
    }

    // The connection to close for a newcomer from the address that is at its limit: its own
    // that goes first. Empty when there is none.
    std::string DisplacedFromAddress(const std::string& address) const {
        const std::pair<const std::string, Client>* first = nullptr;
        for (const auto& entry : clients_) {
            const Client& client = entry.second;
            if (Displaceable(client) && client.address == address && (!first || GoesBefore(client, first->second)))
                first = &entry;
        }
        return first ? first->first : std::string();
    }

    // The connection to close for a newcomer from the network when the server is full: the
    // network that holds the most displaceable connections, the newcomer counted in his own,
    // gives up the one of its that goes first. Strangers who churn from a few networks so close
    // only their own; a tie goes to the network whose first to go goes before the others'.
    // Empty when every connection is a player's.
    std::string DisplacedForNewcomer(const std::string& network) const {
        struct Group {
            int count = 0;
            const std::pair<const std::string, Client>* first = nullptr;
        };
        std::unordered_map<std::string, Group> groups;
        for (const auto& entry : clients_) {
            const Client& client = entry.second;
            if (!Displaceable(client)) continue;
            Group& group = groups[client.network];
            ++group.count;
            if (!group.first || GoesBefore(client, group.first->second)) group.first = &entry;
        }
        const Group* chosen = nullptr;
        int chosenCount = 0;
        for (const auto& [name, group] : groups) {
            const int count = group.count + (name == network ? 1 : 0);
            if (!chosen || count > chosenCount ||
                (count == chosenCount && GoesBefore(group.first->second, chosen->first->second))) {
                chosen = &group;
                chosenCount = count;
            }
        }
        return chosen ? chosen->first->first : std::string();
    }

    // Writes the refusal's message on the socket as the last it is sent.
    void Tell(QTcpSocket& socket, AcceptRefusal reason) {
        const std::string message = events_.refusal ? events_.refusal(reason) : std::string();
        if (message.empty() || !FrameSplitter::CanFrame(message)) return;
        const std::string framed = FrameSplitter::Frame(message);
        socket.write(framed.data(), static_cast<qint64>(framed.size()));
        socket.flush();
    }

    // Room for one more connection from the address, made by closing others when needed;
    // otherwise why there is none.
    std::optional<AcceptRefusal> MakeRoomFor(const std::string& address, const std::string& network) {
        const auto from = connectionsFrom_.find(address);
        if (from != connectionsFrom_.end() && from->second >= limits_.maxConnectionsPerAddress) {
            const std::string displaced = DisplacedFromAddress(address);
            if (displaced.empty()) return AcceptRefusal::AddressFull;
            Displace(displaced);
        }
        if (static_cast<int>(clients_.size()) >= limits_.maxConnections) {
            const std::string displaced = DisplacedForNewcomer(network);
            if (displaced.empty()) return AcceptRefusal::ServerFull;
            Displace(displaced);
        }
        return std::nullopt;
    }

    void Displace(const std::string& name) {
        Tell(*clients_.at(name).socket, AcceptRefusal::MadeRoom);
        Drop(name);
    }

    void AcceptAll() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            const std::string name = ClientName(*socket);
            const std::string address = AddressGroupOf(name);
            const std::string network = NetworkGroupOf(name);
            // A name still held (its close not yet seen) belongs to a connection that has gone:
            // it holds no room the newcomer needs.
            if (clients_.contains(name)) Drop(name);
            if (const std::optional<AcceptRefusal> refusal = MakeRoomFor(address, network)) {
                Tell(*socket, *refusal);
                socket->abort();
                socket->deleteLater();
                continue;
            }
            ++connectionsFrom_[address];
            socket->setReadBufferSize(kReadAheadBytes);
            const uint64_t serial = ++lastSerial_;
            clients_[name] = Client{.socket = socket, .inbox = std::make_shared<TcpInbox>(), .address = address,
                                    .network = network, .serial = serial, .enteredAt = Now()};
            {
                std::lock_guard lock(outboxMutex_);
                outboxes_[name] = Outbox{.serial = serial, .descriptor = static_cast<int>(socket->socketDescriptor())};
            }
            QObject::connect(socket, &QTcpSocket::bytesWritten, &server_, [this, name, serial](qint64 bytes) {
                Written(name, serial, static_cast<uint64_t>(bytes));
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
        const int64_t now = Now();
        std::vector<std::string> drop, due;
        GiveBackFreedMemory(ownClock_.elapsed());
        for (auto& [name, client] : clients_) {
            const int64_t age = now - client.enteredAt;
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
        Flush(name, it->second.serial);
        it = clients_.find(name);  // writing may have found it gone
        if (it == clients_.end()) return;
        {
            std::lock_guard lock(outboxMutex_);
            outboxes_.at(name).closed = true;
        }
        it->second.closingSince = Now();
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
        const std::string address = it->second.address;
        clients_.erase(it);
        {
            std::lock_guard lock(outboxMutex_);
            if (const auto box = outboxes_.find(name); box != outboxes_.end()) {
                queuedTotal_ -= box->second.Waiting();
                outboxes_.erase(box);
            }
        }
        if (--connectionsFrom_[address] <= 0) connectionsFrom_.erase(address);
        droppedSinceTrim_ = true;
        socket->abort();
        socket->deleteLater();
        if (events_.clientLeft) events_.clientLeft(name);
    }

    // After the buffers of connections that held much have gone, the allocator is told to hand
    // its free pages back to the system: otherwise what a flood took stays with the process.
    // At most once a second, and only after connections have gone (a flood ends by closing them).
    // On a thread of its own: going through a large heap takes a while, and the loop serves the
    // players meanwhile.
    void GiveBackFreedMemory(int64_t now) {
        if (!droppedSinceTrim_ || now - lastTrimMs_ < kTrimEveryMs || trimming_.exchange(true)) return;
        droppedSinceTrim_ = false;
        lastTrimMs_ = now;
        std::thread([] {
            ::malloc_trim(0);
            trimming_ = false;
        }).detach();
    }

    QTcpServer server_;
    QTimer sweep_;
    QElapsedTimer ownClock_;
    const Clock* clock_ = nullptr;
    Events events_;
    uint16_t port_ = kDefaultPort;
    std::string address_;
    std::string listenError_;
    uint64_t lastSerial_ = 0;
    bool droppedSinceTrim_ = false;
    static inline std::atomic<bool> trimming_{false};  // the process has one allocator
    int64_t lastTrimMs_ = 0;
    std::map<std::string, Client> clients_;
    std::map<std::string, int> connectionsFrom_;  // open connections by address (an IPv6 /64)
    // The senders' side, any thread: what waits for each connection, and the limits they read.
    mutable std::mutex outboxMutex_;
    Limits limits_;
    std::unordered_map<std::string, Outbox> outboxes_;
    uint64_t queuedTotal_ = 0;
};

}  // namespace

std::unique_ptr<TcpServerControl> MakeQtTcpServer() { return std::make_unique<QtTcpServer>(); }

}  // namespace lc
