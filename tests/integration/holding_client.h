#pragma once
// A player's real client control with a hand on what reaches him and on what he sends: messages
// of a chosen kind wait until the test lets them through, as when the network is slow toward this
// one player, or his own line is. Everything else passes as it comes.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/wire_codec.h"
#include "support/forwarding_client.h"

namespace lc::testing {

class HoldingClient final : public ForwardingClient {
public:
    using ForwardingClient::ForwardingClient;

    // Messages whose key (as a relayed peer message: "kkhh" for GeneralFallen) is key wait from now
    // on, with those of the keys held before.
    void Hold(std::string key) { heldKeys_.push_back(std::move(key)); }
    int HeldCount() const { return static_cast<int>(held_.size()); }
    // Hands on what waits, in the order it came, and holds nothing more.
    void Release() {
        heldKeys_.clear();
        std::vector<std::string> waiting;
        waiting.swap(held_);
        for (const std::string& message : waiting) events_.dataArrived(message);
    }

    // From the first message he sends whose key (as he sends it: "kkhh" for GeneralFallen) is
    // key, what he sends waits, in order, as on a line that has stalled.
    void HoldSent(std::string key) { heldSentKeys_.push_back(std::move(key)); }
    int HeldSentCount() const { return static_cast<int>(heldSent_.size()); }
    // Sends what waits, in the order he sent it, and holds nothing more of what he sends.
    void ReleaseSent() {
        heldSentKeys_.clear();
        std::vector<std::string> waiting;
        waiting.swap(heldSent_);
        for (const std::string& message : waiting) inner_->Send(message);
    }

    void SetEvents(Events events) override {
        events_ = std::move(events);
        Events mine = events_;
        mine.dataArrived = [this](const std::string& message) {
            const std::string key = MessageKey(message, PeerForm::Relayed);
            if (std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end()) {
                held_.push_back(message);
                return;
            }
            events_.dataArrived(message);
        };
        inner_->SetEvents(std::move(mine));
    }
    bool Send(const std::string& message) override {
        const bool held = std::find(heldSentKeys_.begin(), heldSentKeys_.end(), MessageKey(message)) != heldSentKeys_.end();
        if (!held && heldSent_.empty()) return inner_->Send(message);
        if (!inner_->IsConnected()) return false;
        heldSent_.push_back(message);
        return true;
    }

private:
    Events events_;
    std::vector<std::string> heldKeys_;
    std::vector<std::string> held_;
    std::vector<std::string> heldSentKeys_;
    std::vector<std::string> heldSent_;
};

}  // namespace lc::testing
