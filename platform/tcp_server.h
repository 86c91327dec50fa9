#pragma once
// The server control: listens for clients, names each by "ip:port", and raises its events on the
// thread of the Qt event loop that created it. Messages are framed as FrameSplitter says.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lc {

class TcpServerControl {
public:
    static constexpr uint16_t kDefaultPort = 19820;

    struct Events {
        std::function<void(const std::string& client)> clientEntered;
        std::function<void(const std::string& client, const std::string& message)> dataArrived;
        // Raised for every connection that ends, whichever side closed it.
        std::function<void(const std::string& client)> clientLeft;
        // Raised once, Limits::loginTimeoutMs after the client entered, while it is still
        // connected: the time by which a client must have logged in.
        std::function<void(const std::string& client)> loginDue;
    };

    // What one hostile peer may hold of the server. A connection past a limit is closed, and
    // its clientLeft runs as for any other close.
    struct Limits {
        // Replies the peer has not read yet, buffered by the server.
        size_t maxUnsentBytes = size_t{1} << 20;
        // Open connections; one more is refused at accept. Well above the 44 players, so that
        // reconnects and half-closed sockets never shut a player out.
        int maxConnections = 4 * 44;
        // A connection that has not been marked identified by then is closed.
        int identifyTimeoutMs = 30000;
        // How long SendConfirmed waits for the peer to take a message.
        int confirmTimeoutMs = 10000;
        // Open connections from one IP address (an IPv6 /64 counts as one); one more from it is
        // refused at accept. A few players on one machine, or behind one router, share an
        // address; one machine alone cannot fill the server.
        int maxConnectionsPerAddress = 8;
        // When loginDue is raised: time for a person to type a nickname and a password.
        int loginTimeoutMs = 120000;
        // How long Disconnect lets the queued sends go out before it closes all the same.
        int closeTimeoutMs = 10000;
        // SendDroppable sends only while the peer has left no more than this unread.
        size_t droppableBacklogBytes = 64 * 1024;
    };

    virtual ~TcpServerControl() = default;

    // Set before Listen; the events run on the control's thread.
    virtual void SetEvents(Events events) = 0;
    // The listening port (default kDefaultPort; 0 lets the system pick one, see Port) and address
    // (empty: every address).
    virtual void SetPort(uint16_t port) = 0;
    virtual void SetAddress(const std::string& address) = 0;

    // Starts listening; false with ListenError() when it cannot (the port is taken), in which
    // case the instance still plays as a client.
    virtual bool Listen() = 0;
    virtual std::string ListenError() const = 0;
    virtual bool IsListening() const = 0;
    // The port actually listened on.
    virtual uint16_t Port() const = 0;

    // Callable from any thread; the work is queued to the control's thread, in call order. Send
    // is false only for a message that cannot be framed; a send to a client that has gone is
    // dropped silently. Disconnect closes after the queued sends are written (or after
    // Limits::closeTimeoutMs), and raises clientLeft; what the client sends meanwhile is not
    // handed on.
    virtual bool Send(const std::string& client, const std::string& message) = 0;
    virtual void Disconnect(const std::string& client) = 0;
    // Send for what others address to the client (relayed messages, public chat): dropped
    // instead while the client has left more than Limits::droppableBacklogBytes unread, so that what
    // others send never counts towards closing him.
    virtual bool SendDroppable(const std::string& client, const std::string& message) = 0;

    // Set before clients connect (tests shorten them).
    virtual void SetLimits(const Limits& limits) = 0;
    // The client has identified itself: its identify time-out no longer runs. Any thread.
    virtual void MarkIdentified(const std::string& client) = 0;
    // Send, and close the connection unless the peer has acknowledged every byte up to the end
    // of this message within Limits::confirmTimeoutMs: a peer that has gone without a word (or
    // stopped reading) is found out. Any thread.
    virtual bool SendConfirmed(const std::string& client, const std::string& message) = 0;
    // Open connections; window thread only.
    virtual int ConnectionCount() const = 0;
};

// The QtNetwork control; create and destroy it on the thread whose event loop runs it.
std::unique_ptr<TcpServerControl> MakeQtTcpServer();

}  // namespace lc
