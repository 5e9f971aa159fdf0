// An HTTP server on 127.0.0.1 for tests of the outside services: each path answers as scripted
// (a status and a body, or never), any number of requests, one at a time. Header-only.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackSocket.h"

namespace Testing {

class ScriptedHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool never = false;  // accept the request and never answer
    std::string location;  // sent as the Location header (a redirect) when not empty
  };
  // The whole answer to a request, as sent on the wire.
  static std::string Answer(const Reply& reply) {
    return "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\nContent-Length: " +
           std::to_string(reply.body.size()) + "\r\n" +
           (reply.location.empty() ? "" : "Location: " + reply.location + "\r\n") + "Connection: close\r\n\r\n" +
           reply.body;
  }

  explicit ScriptedHttpServer(std::map<std::string, Reply> replies) : _replies(std::move(replies)) {
    _socket = ListenOnLoopback(8, _port);
    _thread = std::thread([this] { Serve(); });
  }
  ~ScriptedHttpServer() {
    _stop = true;
    _thread.join();
    for (int client : _held) ::close(client);
    ::close(_socket);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
  // The paths asked, in order.
  std::vector<std::string> Asked() const {
    std::lock_guard lock(_mutex);
    return _asked;
  }

 private:
  void Serve() {
    while (!_stop) {
      pollfd waiting{_socket, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(_socket, nullptr, nullptr);
      if (client < 0) continue;
      char request[4096];
      const auto got = ::recv(client, request, sizeof request - 1, 0);
      std::string text(request, got > 0 ? static_cast<std::size_t>(got) : 0);
      const auto start = text.find(' ') + 1;
      const std::string path = text.substr(start, text.find(' ', start) - start);
      {
        std::lock_guard lock(_mutex);
        _asked.push_back(path);
      }
      auto it = _replies.find(path);
      const Reply reply = it == _replies.end() ? Reply{404, ""} : it->second;
      if (reply.never) {
        _held.push_back(client);
        continue;
      }
      const std::string answer = Answer(reply);
      (void)::send(client, answer.data(), answer.size(), 0);
      // Closing with the request unread would reset the connection before the answer is read.
      ::shutdown(client, SHUT_WR);
      pollfd reading{client, POLLIN, 0};
      while (::poll(&reading, 1, 200) > 0 && ::recv(client, request, sizeof request, 0) > 0) {
      }
      ::close(client);
    }
  }

  std::map<std::string, Reply> _replies;
  int _socket = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::vector<int> _held;
  mutable std::mutex _mutex;
  std::vector<std::string> _asked;
  std::thread _thread;
};

}  // namespace Testing
