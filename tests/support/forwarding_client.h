#pragma once
// A client control that passes every call on to a real one: a test derives from it to watch or
// to hold what passes, and overrides only that.
#include <memory>
#include <string>
#include <utility>

#include "platform/tcp_client.h"

namespace lc::testing {

class ForwardingClient : public TcpClientControl {
public:
    explicit ForwardingClient(std::unique_ptr<TcpClientControl> inner = MakeQtTcpClient()) : inner_(std::move(inner)) {}

    void SetEvents(Events events) override { inner_->SetEvents(std::move(events)); }
    void SetAnswerTimeout(int ms) override { inner_->SetAnswerTimeout(ms); }
    void SetReplyTimeout(int ms) override { inner_->SetReplyTimeout(ms); }
    void AwaitReply() override { inner_->AwaitReply(); }
    void ReplyArrived() override { inner_->ReplyArrived(); }
    bool AwaitingReply() const override { return inner_->AwaitingReply(); }
    void Connect(const std::string& host, uint16_t port, int timeoutMs) override { inner_->Connect(host, port, timeoutMs); }
    bool IsConnected() const override { return inner_->IsConnected(); }
    size_t Unread() const override { return inner_->Unread(); }
    bool Send(const std::string& message) override { return inner_->Send(message); }
    void Close() override { inner_->Close(); }

protected:
    std::unique_ptr<TcpClientControl> inner_;
};

}  // namespace lc::testing
