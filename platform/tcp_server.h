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
    // dropped silently. Disconnect closes after the queued sends are written, and raises
    // clientLeft.
    virtual bool Send(const std::string& client, const std::string& message) = 0;
    virtual void Disconnect(const std::string& client) = 0;
};

// The QtNetwork control; create and destroy it on the thread whose event loop runs it.
std::unique_ptr<TcpServerControl> MakeQtTcpServer();

}  // namespace lc
