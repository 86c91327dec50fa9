#pragma once
// The server control: listens for clients, names each by "ip:port", and raises its events on the
// thread of the Qt event loop that created it. Messages are framed as FrameSplitter says.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lc {

class Clock;

class TcpServerControl {
public:
    static constexpr uint16_t kDefaultPort = 19820;

    // Why a connection is turned away at accept, or closed to let a newcomer in.
    enum class AcceptRefusal {
        ServerFull,   // every connection the server holds belongs to a player who has logged in
        AddressFull,  // so does every connection of the newcomer's address
        MadeRoom,     // said to a connection that had not logged in, closed for a newcomer
    };

    struct Events {
        std::function<void(const std::string& client)> clientEntered;
        std::function<void(const std::string& client, const std::string& message)> dataArrived;
        // Raised for every connection that ends, whichever side closed it.
        std::function<void(const std::string& client)> clientLeft;
        // Raised once, Limits::loginTimeoutMs after the client entered, while it is still
        // connected: the time by which a client must have logged in.
        std::function<void(const std::string& client)> loginDue;
        // The message a connection is sent before it is refused or closed for a newcomer (none
        // when empty or unset).
        std::function<std::string(AcceptRefusal reason)> refusal;
    };

    // What one hostile peer may hold of the server. A connection past a limit is closed, and
    // its clientLeft runs as for any other close.
    struct Limits {
        // What one connection may have waiting to go out: counted as each message is sent, from
        // whatever thread, until the peer has acknowledged it (what the system holds for it
        // counts too). A send past it closes the connection, so that N peers who stop reading
        // cost at most N times this, in memory and in the work of answering them.
        size_t maxUnsentBytes = size_t{1} << 20;
        // Open connections. A newcomer to a full table is let in by closing a connection that
        // has not logged in: of the network (an IPv4 /24, an IPv6 /48) that holds the most such,
        // his own counting him, one that has not identified itself before one that has, and the
        // youngest first. He is refused (with the refusal message) only when every connection is
        // a player's.
        int maxConnections = 4 * 44;
        // A connection that has not been marked identified by then is closed: one that never
        // says who it is.
        int identifyTimeoutMs = 30000;
        // How long SendConfirmed waits for the peer to take a message.
        int confirmTimeoutMs = 10000;
        // Open connections from one IP address (an IPv6 /64 counts as one). A newcomer past it
        // is let in by closing one of that address's connections that has not logged in, in the
        // same order as for a full table.
        int maxConnectionsPerAddress = 2 * 44;
        // When loginDue is raised: time for a person, a screen reader's user too, to type a
        // nickname and a password.
        int loginTimeoutMs = 30 * 60'000;
        // How long Disconnect lets the queued sends go out before it closes all the same.
        int closeTimeoutMs = 10000;
        // SendDroppable sends only while the peer has no more than this waiting to go out.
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

    // Callable from any thread; the bytes are counted against the connection's limit at once and
    // written on the control's thread, in call order. Send is false only for a message that
    // cannot be framed; a send to a client that has gone is dropped silently. Disconnect closes
    // after the queued sends are written (or after Limits::closeTimeoutMs), and raises
    // clientLeft; what the client sends meanwhile is not handed on (on the control's own thread
    // from the moment of the call).
    virtual bool Send(const std::string& client, const std::string& message) = 0;
    virtual void Disconnect(const std::string& client) = 0;
    // Send for what others address to the client (relayed messages, public chat): dropped
    // instead while the client has more than Limits::droppableBacklogBytes waiting to go out, so
    // that what others send never counts towards closing him.
    virtual bool SendDroppable(const std::string& client, const std::string& message) = 0;

    // Set before clients connect (tests shorten them).
    virtual void SetLimits(const Limits& limits) = 0;
    virtual Limits GetLimits() const = 0;
    // The clock of the time-outs (identify, login, close); null: the control's own steady clock.
    // Set before clients connect.
    virtual void SetClock(const Clock* clock) = 0;
    // The client has identified itself: its identify time-out no longer runs. Any thread.
    virtual void MarkIdentified(const std::string& client) = 0;
    // The client plays: it is never closed to let a newcomer in. Any thread.
    virtual void MarkLoggedIn(const std::string& client) = 0;
    // Send, and close the connection unless the peer has acknowledged every byte up to the end
    // of this message within Limits::confirmTimeoutMs: a peer that has gone without a word (or
    // stopped reading) is found out. Any thread.
    virtual bool SendConfirmed(const std::string& client, const std::string& message) = 0;
    // Open connections; window thread only.
    virtual int ConnectionCount() const = 0;
    // Bytes sent to all connections that the system has not taken yet. Any thread.
    virtual uint64_t QueuedBytes() const = 0;
};

// The QtNetwork control; create and destroy it on the thread whose event loop runs it.
std::unique_ptr<TcpServerControl> MakeQtTcpServer();

}  // namespace lc
