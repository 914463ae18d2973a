/*
 * Serves HTTP on one thread of its own: accepts a connection, reads one request whole, hands it to
 * the handler with a callback, and writes back the answer that callback receives. A session goes
 * from waitIdle through readRequest, onRead, hand and write, then back to waitIdle while the
 * client keeps the connection alive. The list of sessions and the map of those being answered
 * belong to the server's thread. A reply from another thread crosses over only through the Gate,
 * under its mutex. The destructor must shut the Gate before it stops the io_context and joins the
 * thread.
 */
#include "phones/phone_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace songhuo {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

class Session;

// The way back to the server's thread for a reply from another: shut once
// the server stops, after which a reply goes nowhere.
struct Gate {
    std::mutex mutex;
    // Null until start has the server ready, and null again once the destructor has begun; a reply
    // looks at it under the mutex.
    asio::io_context* io = nullptr;
};

}  // namespace

struct PhoneServer::Inside {
    // Declared before the io_context, so that the sessions its handlers
    // still hold, let go with it, find these in place.
    std::list<Session*> live;  // the server's thread only, oldest first
    // Atomic because connections() reads it from other threads. It counts sessions until they are
    // destroyed, so one already closing is still in it, unlike in makeRoom's count.
    std::atomic<std::size_t> open{0};
    PhoneServer::Handler handler;
    PhoneServerLimits limits;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    int port = 0;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    // The sessions whose answer the program is making: held here, not by
    // the reply, which may outlive the server in the program's queue.
    std::map<Session*, std::shared_ptr<Session>> answering;
    std::thread thread;

    void accept();
    // Makes room for one more: closes the connection idle longest; false
    // where every one is busy with a request.
    bool makeRoom();
};

namespace {

// Only an Idle session may be closed for a newcomer. Closing is final: the handlers still to run
// see it and go no further.
enum class State { Idle, Reading, Answering, Closing };

// Owned by whichever handler is pending on it, through the shared_ptr that handler captures, or by
// the answering map while the program makes the answer. When neither holds it, the destructor
// takes it off the server's list.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, PhoneServer::Inside& server, std::string peer)
        : stream_(std::move(socket)), server_(server), peer_(std::move(peer)) {
        server_.live.push_back(this);
        ++server_.open;
    }
    ~Session() {
        server_.live.remove(this);
        --server_.open;
    }

    State state() const { return state_; }
    Clock::time_point idleSince() const { return idleSince_; }

    // Closing the socket ends the pending operations with an error, and their handlers then let go
    // of the session. A second call does no harm, since the errors are ignored.
    void close() {
        state_ = State::Closing;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    // Waits for the first bytes of a request; a connection that sends
    // nothing for a while is closed, and until it sends, it may be closed
    // to make room for another.
    void waitIdle() {
        if (state_ == State::Closing) return;
        // Bytes left after the last request are the start of the next, already received. Waiting
        // on the socket for them could last until the idle deadline.
        if (buffer_.size() > 0) return readRequest();
        state_ = State::Idle;
        idleSince_ = Clock::now();
        stream_.expires_after(std::chrono::seconds(server_.limits.idleSeconds));
        stream_.async_read_some(buffer_.prepare(1024), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            if (ec || self->state_ == State::Closing) return self->close();
            self->buffer_.commit(n);
            self->readRequest();
        });
    }

private:
    void readRequest() {
        state_ = State::Reading;
        // A parser serves for one message only, so each request gets a new one, and its limits
        // must be set again before the read.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.limits.headerBytes));
        parser_->body_limit(server_.limits.bodyBytes);
        // One deadline for the whole request, however slowly it trickles.
        stream_.expires_after(std::chrono::seconds(server_.limits.requestSeconds));
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->onRead(ec);
        });
    }

    void onRead(beast::error_code ec) {
        if (state_ == State::Closing) return;
        if (ec == http::error::body_limit) return refuse(413);
        // The client has gone or has run out of time, so there is nobody to answer. Other errors,
        // such as malformed or overlong headers, are told as 400.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
            ec == asio::error::connection_reset || ec == asio::error::eof) {
            return close();
        }
        if (ec) return refuse(400);
        const http::request<http::string_body>& req = parser_->get();
        keepAlive_ = req.keep_alive();
        request_.method = std::string(req.method_string());
        request_.target = std::string(req.target());
        request_.key = std::string(req["X-Songhuo-Key"]);
        request_.body = req.body();
        request_.peer = peer_;
        state_ = State::Answering;
        // No deadline runs while the program makes the answer; write sets the next one.
        stream_.expires_never();
        // The read's handler is about to end and the reply holds only a weak pointer, so without
        // this entry the session would be destroyed before its answer came.
        server_.answering[this] = shared_from_this();
        hand();
    }

    // The request to the handler, and its answer back on the server's thread.
    void hand() {
        std::weak_ptr<Session> weak = shared_from_this();
        std::shared_ptr<Gate> gate = server_.gate;
        server_.handler(request_, [weak, gate](PhoneAnswer answer) {
            // Held over both the check and the post, so that the destructor cannot shut the gate
            // between them and let the io_context go.
            std::lock_guard lock(gate->mutex);
            if (!gate->io) return;
            asio::post(*gate->io, [weak, answer = std::move(answer)]() mutable {
                std::shared_ptr<Session> self = weak.lock();
                if (!self) return;
                if (answer.status == 0) return self->handAgain();
                // Drops the map's hold; self keeps the session alive until write has captured it
                // anew.
                self->server_.answering.erase(self.get());
                self->write(std::move(answer));
            });
        });
    }

    void handAgain() {
        retry_.expires_after(std::chrono::milliseconds(25));
        retry_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec && self->state_ == State::Answering) self->hand();
        });
    }

    // A request the server cannot take: answered, and the connection closed.
    void refuse(int status) {
        // The rest of a refused request may still be on its way, and on a kept connection it would
        // be read as the next request.
        keepAlive_ = false;
        PhoneAnswer a;
        a.status = status;
        a.body = "{}";
        write(std::move(a));
    }

    void write(PhoneAnswer answer) {
        if (state_ == State::Closing) return;
        state_ = State::Answering;
        // async_write only refers to the response, so its handler holds this shared_ptr until the
        // last byte is out. The 11 is HTTP/1.1.
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status), 11);
        res->set(http::field::content_type, answer.contentType);
        res->set(http::field::cache_control, "no-store");
        res->set("X-Content-Type-Options", "nosniff");
        res->set("X-Frame-Options", "DENY");
        res->set("Referrer-Policy", "no-referrer");
        res->keep_alive(keepAlive_);
        res->body() = std::move(answer.body);
        // Works out Content-Length from the body, so it comes after the body is set.
        res->prepare_payload();
        stream_.expires_after(std::chrono::seconds(server_.limits.requestSeconds));
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec || !self->keepAlive_) return self->close();
            self->waitIdle();
        });
    }

    beast::tcp_stream stream_;
    PhoneServer::Inside& server_;
    std::string peer_;
    // At most 80 KiB unparsed, which leaves room for the default 8 KiB of headers and 64 KiB of
    // body together.
    beast::flat_buffer buffer_{64 * 1024 + 16 * 1024};
    std::optional<http::request_parser<http::string_body>> parser_;
    // Kept as a member so that handAgain can offer the very same request again.
    PhoneRequest request_;
    asio::steady_timer retry_{stream_.get_executor()};
    State state_ = State::Idle;
    Clock::time_point idleSince_ = Clock::now();
    bool keepAlive_ = true;
};

}  // namespace

// With a limit of 48 and 47 sessions not closing, the newcomer is simply let in. With 48, the
// longest idle is closed first, and where none is idle the newcomer is turned away.
bool PhoneServer::Inside::makeRoom() {
    Session* longest = nullptr;
    std::size_t busy = 0;
    for (Session* s : live) {
        // A closed session stays in the list until its handlers have run, and must not take up a
        // place meanwhile.
        if (s->state() == State::Closing) continue;
        ++busy;
        if (s->state() == State::Idle && (!longest || s->idleSince() < longest->idleSince())) longest = s;
    }
    if (busy < limits.connections) return true;
    if (!longest) return false;
    longest->close();
    return true;
}

void PhoneServer::Inside::accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
        if (!ec) {
            beast::error_code ignored;
            // Fails where the client has already gone; the socket is then just closed.
            const tcp::endpoint remote = socket.remote_endpoint(ignored);
            if (!ignored && makeRoom()) {
                std::make_shared<Session>(std::move(socket), *this, remote.address().to_string())->waitIdle();
            } else {
                socket.close(ignored);
            }
        }
        // Asks for the next connection even after a failed accept, so that one error does not end
        // the listening.
        accept();
    });
}

std::variant<std::unique_ptr<PhoneServer>, std::string> PhoneServer::start(const std::string& address, int port,
                                                                            Handler handler,
                                                                            PhoneServerLimits limits) {
    auto inside = std::make_shared<Inside>();
    inside->handler = std::move(handler);
    inside->limits = limits;
    beast::error_code ec;
    const asio::ip::address ip = asio::ip::make_address(address, ec);
    if (ec) return "地址“" + address + "”不对。";
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    // Each step runs only if the one before succeeded, so ec still holds the first failure when
    // the message is chosen.
    inside->acceptor.open(endpoint.protocol(), ec);
    if (!ec) inside->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) inside->acceptor.bind(endpoint, ec);
    if (!ec) inside->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (ec == asio::error::address_in_use) return "端口 " + std::to_string(port) + " 已被别的程序占用，请换一个端口。";
        if (ec == boost::system::errc::address_not_available) return "这台电脑没有地址“" + address + "”。";
        return "不能在 " + address + ":" + std::to_string(port) + " 上开启：" + ec.message();
    }
    inside->port = inside->acceptor.local_endpoint(ec).port();
    // The gate is opened and the first accept queued before the thread starts, since run() returns
    // at once when it has no work.
    inside->gate->io = &inside->io;
    inside->accept();
    inside->thread = std::thread([raw = inside.get()] { raw->io.run(); });
    return std::unique_ptr<PhoneServer>(new PhoneServer(std::move(inside)));
}

PhoneServer::~PhoneServer() {
    {
        std::lock_guard lock(inside_->gate->mutex);
        inside_->gate->io = nullptr;
    }
    // run() returns without waiting for the pending handlers. After the join no handler can run,
    // so what Inside holds can be destroyed.
    inside_->io.stop();
    if (inside_->thread.joinable()) inside_->thread.join();
    // The sockets close as the io_context lets go of the sessions.
}

int PhoneServer::port() const { return inside_->port; }
std::size_t PhoneServer::connections() const { return inside_->open.load(); }

}  // namespace songhuo
