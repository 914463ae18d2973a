// A small HTTP client for the tests of the phones' server: it sends exactly
// the bytes a test gives (a phone's request, or a hostile one) to the
// loopback address and reads back one answer, or finds the connection
// closed. Blocking, with a deadline, so that a server that hangs fails the
// test instead of holding it.
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace songhuo::testing {

struct HttpReply {
    int status = 0;  // 0: no answer, the connection closed or timed out
    std::string body;
    std::map<std::string, std::string> headers;
};

// A connection to the server on 127.0.0.1 at the port.
class HttpConnection {
public:
    explicit HttpConnection(int port, std::chrono::seconds deadline = std::chrono::seconds(10))
        : stream_(io_), deadline_(deadline) {
        boost::beast::error_code ec;
        stream_.expires_after(deadline_);
        stream_.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                                       static_cast<unsigned short>(port)),
                        ec);
        connected_ = !ec;
    }
    bool connected() const { return connected_; }

    // Sends the bytes; false where the connection would not take them.
    bool send(const std::string& bytes) {
        boost::beast::error_code ec;
        stream_.expires_after(deadline_);
        boost::asio::write(stream_.socket(), boost::asio::buffer(bytes), ec);
        return !ec;
    }
    // Reads one answer.
    HttpReply receive() {
        HttpReply reply;
        boost::beast::error_code ec;
        boost::beast::http::response_parser<boost::beast::http::string_body> parser;
        parser.body_limit(16 * 1024 * 1024);
        readWithDeadline(parser, ec);
        if (ec) return reply;
        reply.status = static_cast<int>(parser.get().result_int());
        reply.body = parser.get().body();
        for (const auto& f : parser.get()) reply.headers[std::string(f.name_string())] = std::string(f.value());
        return reply;
    }
    // Whether the server has closed the connection (within the deadline).
    bool closedByServer() {
        boost::beast::error_code ec;
        char byte;
        stream_.expires_after(deadline_);
        bool done = false;
        stream_.async_read_some(boost::asio::buffer(&byte, 1), [&](boost::beast::error_code e, std::size_t) {
            ec = e;
            done = true;
        });
        io_.restart();
        while (!done && io_.run_one() > 0) {
        }
        return ec == boost::asio::error::eof || ec == boost::asio::error::connection_reset;
    }

private:
    template <class Parser>
    void readWithDeadline(Parser& parser, boost::beast::error_code& ec) {
        // tcp_stream's deadline holds for asynchronous reads: the read runs
        // on the client's own context until it is done.
        stream_.expires_after(deadline_);
        bool done = false;
        boost::beast::http::async_read(stream_, buffer_, parser, [&](boost::beast::error_code e, std::size_t) {
            ec = e;
            done = true;
        });
        io_.restart();
        while (!done && io_.run_one() > 0) {
        }
    }

    boost::asio::io_context io_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::chrono::seconds deadline_;
    bool connected_ = false;
};

// The bytes of a request as a phone's browser sends it.
inline std::string httpRequest(const std::string& method, const std::string& target, const std::string& body = {},
                               const std::string& key = {}) {
    std::string r = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!key.empty()) r += "X-Songhuo-Key: " + key + "\r\n";
    if (!body.empty() || method == "POST") {
        r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return r + "\r\n" + body;
}

}  // namespace songhuo::testing
