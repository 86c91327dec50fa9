#pragma once
// The client control: one connection to a server, events raised on the thread of the Qt event
// loop that created it, messages framed as FrameSplitter says.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lc {

class TcpClientControl {
public:
    struct Events {
        std::function<void()> connected;
        // The connection could not be made in time, or the peer said nothing when it was due to
        // (see SetAnswerTimeout and AwaitReply).
        std::function<void(const std::string& reason)> connectFailed;
        std::function<void(const std::string& message)> dataArrived;
        // The server closed, the network failed or a message was too long; not raised by Close.
        std::function<void()> disconnected;
    };

    virtual ~TcpClientControl() = default;

    virtual void SetEvents(Events events) = 0;
    // Where the server speaks first: with ms above 0, a connection whose server's first word the
    // game has not taken (AwaitReply or ReplyArrived) ms after it was made is closed, and
    // connectFailed says "no answer". 0 (the default) waits for ever. Set before Connect.
    virtual void SetAnswerTimeout(int ms) = 0;
    // The limit of AwaitReply; 0 (the default) waits for ever.
    virtual void SetReplyTimeout(int ms) = 0;
    // A request has gone that the server must answer: unless the game takes the answer
    // (ReplyArrived) within the reply timeout from now, the connection is closed and connectFailed
    // says "no reply". Other messages pass on as they come and neither end the wait nor put off
    // its end. Ends the wait for the server's first word. On the control's thread, after the Send.
    virtual void AwaitReply() = 0;
    // The game has taken the answer it waited for: the wait ends.
    virtual void ReplyArrived() = 0;
    // A request waits for its answer (AwaitReply, and no ReplyArrived since).
    virtual bool AwaitingReply() const = 0;
    // Starts connecting; ends in connected or connectFailed (also after timeoutMs).
    virtual void Connect(const std::string& host, uint16_t port, int timeoutMs = 5000) = 0;
    virtual bool IsConnected() const = 0;
    // Bytes that arrived and wait to be handed to the game. While a handler has a box open they
    // wait, up to kMaxUnread and a read more: past that the control stops reading, and TCP holds
    // the server back until the box is answered, when all of it comes in order. A control that
    // reads nothing of its own holds nothing.
    virtual size_t Unread() const { return 0; }
    static constexpr size_t kMaxUnread = 256 * 1024;
    // Callable from any thread, queued to the control's thread in call order. False when not
    // connected or when the message cannot be framed: the caller reports the failed send.
    virtual bool Send(const std::string& message) = 0;
    virtual void Close() = 0;
};

std::unique_ptr<TcpClientControl> MakeQtTcpClient();

}  // namespace lc
