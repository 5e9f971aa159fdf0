// A one-shot HTTP server on 127.0.0.1 for tests of the outside services: it answers the first
// request with 200 and the given body after a short delay, then closes. Header-only.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/LoopbackSocket.h"

namespace Testing {

// One HTTP answer from 127.0.0.1, after a short delay.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::string body) {
    _socket = ListenOnLoopback(1, _port);
    _thread = std::thread([this, body] {
      const int client = ::accept(_socket, nullptr, nullptr);
      if (client < 0) return;
      char request[2048];
      (void)::recv(client, request, sizeof request, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
      (void)::send(client, reply.data(), reply.size(), 0);
      ::close(client);
    });
  }
  ~LocalHttpServer() {
    ::shutdown(_socket, SHUT_RDWR);
    ::close(_socket);
    _thread.join();
  }
  int Port() const { return _port; }

 private:
  int _socket = -1;
  int _port = 0;
  std::thread _thread;
};

}  // namespace Testing
