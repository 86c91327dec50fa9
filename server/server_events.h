#pragma once
// The server control's events: a client entered, a message arrived, a client left, and the time
// by which a client must have logged in. What connections are held to is admission.h's.
// Every instance listens from start-up, so that a server built later is reachable at once.
#include <functional>
#include <memory>
#include <string>

#include "server/connection_queues.h"

namespace lc {

struct Game;

// Sets the server control's events to the handlers below and starts listening, unless it
// already does. False when the port is taken: that is written to the terminal, and the
// instance goes on as a client.
bool ConnectServerControl(Game& game);
// The same at start-up: the control listens at once, but what arrives waits, in order, until the
// returned function is called once start-up has filled the world.
std::function<void()> ConnectServerControlDuringStartUp(Game& game);

// Greets a new connection with IdentityRequest; nothing is recorded until first contact.
void OnServerClientEntered(Game& game, const std::string& client);
// Hands the message, with its own copy of the sender, to the sender's queue and returns; closes
// a connection that has more waiting than it may.
void OnServerDataArrived(Game& game, ConnectionQueues& queues, const std::string& client, const std::string& message);
// The routine of a message's work item: dispatches it with the sender it arrived from.
void MessageThreadEntry(Game& game, const std::string& message, const std::string& sender);

}  // namespace lc
