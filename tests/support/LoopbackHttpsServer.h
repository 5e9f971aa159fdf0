// An HTTPS server on 127.0.0.1 answering as scripted (ScriptedHttpServer's replies, one request
// at a time), with a certificate for 127.0.0.1 signed by a certificate authority of its own, made
// with the openssl tool in a folder of the test's. A test trusts that authority through the HTTP
// adapter's "http.caFile". Header-only; the test program links OpenSSL.
#pragma once

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackSocket.h"
#include "support/ScriptedHttpServer.h"

namespace Testing {

// Runs a small TLS server on a background thread so that a test can make real HTTPS requests.
// Construction makes the certificates, loads them into the TLS context, opens the listening socket
// and then starts the thread, which serves one connection at a time until the destructor stops it.
// Each request path that is read is recorded, then looked up in the scripted replies. The test's
// thread and the serving thread share the recorded paths under a mutex and the stop flag as an
// atomic.
class LoopbackHttpsServer {
 public:
  LoopbackHttpsServer(const std::filesystem::path& folder, std::map<std::string, ScriptedHttpServer::Reply> replies)
      : _replies(std::move(replies)), _caFile(folder / "ca.pem") {
    MakeCertificates(folder);
    _context = SSL_CTX_new(TLS_server_method());
    if (!_context || SSL_CTX_use_certificate_file(_context, (folder / "server.pem").c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(_context, (folder / "server.key").c_str(), SSL_FILETYPE_PEM) != 1)
      throw std::runtime_error("the test server's certificate does not load");
    // Sets _port before the thread starts, so Url is usable as soon as the constructor returns.
    _socket = ListenOnLoopback(8, _port);
    _thread = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpsServer() {
    _stop = true;
    // Serve uses both the socket and the context, so the thread must end before either is
    // released.
    _thread.join();
    ::close(_socket);
    SSL_CTX_free(_context);
  }

  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(_port) + path; }
  const std::filesystem::path& CaFile() const { return _caFile; }
  std::vector<std::string> Asked() const {
    std::lock_guard lock(_mutex);
    return _asked;
  }

 private:
  static void MakeCertificates(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "san.ext") << "subjectAltName=IP:127.0.0.1\n";
    // Each std::system call starts its own shell, so every step has to change into the folder
    // again.
    const std::string in = "cd '" + folder.string() + "' && ";
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string quiet = " >/dev/null 2>&1";
    const std::string steps[] = {
        "openssl req -x509" + key + " -keyout ca.key -out ca.pem -days 1 -subj '/CN=Loopback Test CA'",
        "openssl req" + key + " -keyout server.key -out server.csr -subj '/CN=127.0.0.1'",
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 -extfile san.ext "
        "-out server.pem",
    };
    for (const auto& step : steps)
      if (std::system((in + step + quiet).c_str()) != 0) throw std::runtime_error("openssl failed: " + step);
  }

  void Serve() {
    while (!_stop) {
      pollfd waiting{_socket, POLLIN, 0};
      // The 20 ms limit brings an idle loop back to check _stop; without it the destructor's join
      // could wait forever.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(_socket, nullptr, nullptr);
      if (client < 0) continue;
      SSL* tls = SSL_new(_context);
      SSL_set_fd(tls, client);
      char request[4096];
      int got = 0;
      if (SSL_accept(tls) == 1) got = SSL_read(tls, request, sizeof request - 1);
      // A failed handshake, such as a client refusing the certificate, leaves got at 0, so nothing
      // is recorded or answered.
      if (got > 0) {
        const std::string text(request, static_cast<std::size_t>(got));
        // For "GET /a HTTP/1.1" the first space is at 3, so start is 4; the next is at 6, giving
        // the two characters "/a".
        const auto start = text.find(' ') + 1;
        const std::string path = text.substr(start, text.find(' ', start) - start);
        {
          // Recorded before the answer is sent, so a client holding its answer already finds its
          // path in Asked.
          std::lock_guard lock(_mutex);
          _asked.push_back(path);
        }
        auto it = _replies.find(path);
        const std::string answer = ScriptedHttpServer::Answer(it == _replies.end() ? ScriptedHttpServer::Reply{404, ""}
                                                                                  : it->second);
        SSL_write(tls, answer.data(), static_cast<int>(answer.size()));
        SSL_shutdown(tls);
      }
      SSL_free(tls);
      ::close(client);
    }
  }

  // Filled before the thread starts and only read afterwards, so it needs no lock.
  std::map<std::string, ScriptedHttpServer::Reply> _replies;
  std::filesystem::path _caFile;
  SSL_CTX* _context = nullptr;
  int _socket = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  mutable std::mutex _mutex;
  std::vector<std::string> _asked;
  std::thread _thread;
};

}  // namespace Testing
