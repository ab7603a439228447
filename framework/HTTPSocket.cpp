#include "HTTPSocket.h"

#include "PendingWait.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Far above any version file: a longer body, or a header block that never
// ends, ends the wait as the server's closing would.
constexpr qsizetype kMostBytes = 64 * 1024;
} // namespace

// One GET in flight. It lives on the stack of Get, so that nothing of it
// depends on the HTTPSocket that started it surviving the wait.
//
// Qt looks the host up and connects; the connection is then read here, on a
// descriptor of our own, because Qt reports a connection reset by the server
// as an orderly close, and a reply cut off by a broken connection must not
// pass for a whole one.
class HTTPSocket::Request final : public PendingWait
{
public:
    Request(HTTPSocket *owner, int timeoutSeconds, bool yield);
    ~Request();

    QByteArray Run(const QUrl &url);
    void Abandon() override;
    const HTTPSocket *Owner() const { return owner_; }
    void Detach() { owner_ = nullptr; }

    // Every Get that is waiting, innermost last.
    static QList<Request *> pending;

private:
    bool Done() const { return finished_ || timedOut_ || abandoned_; }
    void Progress();
    void TakeOver();
    void Pump();
    bool Send();
    void Receive(const char *data, qsizetype size);
    void Finish(bool failed);
    void FindBodyStart();
    void Release();
    void WaitDispatching();
    void WaitBlocking();

    HTTPSocket *owner_;
    int limitMs_;
    bool yield_;
    QTcpSocket socket_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
    QByteArray unsent_;
    QByteArray received_;
    qsizetype scanned_ = 0;
    qsizetype bodyStart_ = -1;
    qsizetype bodyLength_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    bool timedOut_ = false;
    bool abandoned_ = false;
    QEventLoop *loop_ = nullptr;
    QTimer idle_;
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
};

QList<HTTPSocket::Request *> HTTPSocket::Request::pending;

HTTPSocket::Request::Request(HTTPSocket *owner, int timeoutSeconds, bool yield)
    : owner_(owner), limitMs_(timeoutSeconds <= 0               ? 0
                              : timeoutSeconds > INT_MAX / 1000 ? INT_MAX
                                                                : timeoutSeconds * 1000),
      yield_(yield)
{
    pending.append(this);
    // A coarse timer may fire a little early; the limit is a lower bound.
    idle_.setTimerType(Qt::PreciseTimer);
    idle_.setSingleShot(true);
}

HTTPSocket::Request::~Request()
{
    Release();
    pending.removeOne(this);
}

QByteArray HTTPSocket::Request::Run(const QUrl &url)
{
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
        return {};

    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host = url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    unsent_ = "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n";

    QObject::connect(&socket_, &QAbstractSocket::stateChanged, [this] { Progress(); });
    // Taken over from the event loop, never from inside the socket's own signal.
    QObject::connect(
        &socket_, &QAbstractSocket::connected, &socket_, [this] { TakeOver(); }, Qt::QueuedConnection);
    QObject::connect(&socket_, &QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
        // A blocking wait that ran out reports it here; the limit is ours to judge.
        if (error != QAbstractSocket::SocketTimeoutError)
            Finish(true);
    });

    socket_.connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    if (yield_)
        WaitDispatching();
    else
        WaitBlocking();

    // From here on nothing may disturb the result.
    Release();
    if (failed_ || abandoned_ || bodyStart_ < 0)
        return {};
    return received_.mid(bodyStart_, kMostBytes);
}

void HTTPSocket::Request::Abandon()
{
    abandoned_ = true;
    if (loop_)
        loop_->quit();
}

void HTTPSocket::Request::Progress()
{
    if (limitMs_ > 0) {
        idle_.start(limitMs_);
        deadline_.setRemainingTime(limitMs_, Qt::PreciseTimer);
    }
}

void HTTPSocket::Request::TakeOver()
{
    if (fd_ >= 0 || Done() || socket_.state() != QAbstractSocket::ConnectedState)
        return;
    fd_ = ::fcntl(int(socket_.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    const QByteArray early = socket_.readAll();
    // Closes only Qt's descriptor: the connection stays open on ours.
    QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
    socket_.abort();
    if (fd_ < 0 || ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK) < 0) {
        Finish(true);
        return;
    }
    if (yield_) {
        readable_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        writable_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
        QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { Pump(); });
        QObject::connect(writable_.get(), &QSocketNotifier::activated, [this] { Pump(); });
    }
    Receive(early.constData(), early.size());
    Pump();
}

void HTTPSocket::Request::Pump()
{
    if (Done() || !Send())
        return;
    char chunk[16384];
    while (!Done()) {
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got > 0)
            Receive(chunk, got);
        else if (got == 0)
            Finish(false); // The server closing the connection is how an HTTP/1.0 reply ends.
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        else if (errno != EINTR)
            Finish(true); // Reset or broken: whatever arrived is not the whole reply.
    }
}

bool HTTPSocket::Request::Send()
{
    while (!unsent_.isEmpty()) {
        const ssize_t sent = ::send(fd_, unsent_.constData(), size_t(unsent_.size()), MSG_NOSIGNAL);
        if (sent >= 0)
            unsent_.remove(0, sent);
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        else if (errno != EINTR) {
            Finish(true);
            return false;
        }
    }
    if (writable_)
        writable_->setEnabled(!unsent_.isEmpty());
    return true;
}

void HTTPSocket::Request::Receive(const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    received_.append(data, size);
    if (bodyStart_ < 0)
        FindBodyStart();
    if (bodyStart_ < 0) {
        if (received_.size() > kMostBytes)
            Finish(false);
        return;
    }
    const qsizetype body = received_.size() - bodyStart_;
    if (body > bodyLength_) {
        bodyLength_ = body;
        Progress();
    }
    if (body >= kMostBytes)
        Finish(false);
}

void HTTPSocket::Request::Finish(bool failed)
{
    failed_ = failed_ || failed;
    finished_ = true;
    if (loop_)
        loop_->quit();
}

void HTTPSocket::Request::FindBodyStart()
{
    // Only what is new is searched, from far enough back to find a blank
    // line split between two reads.
    const qsizetype from = qMax<qsizetype>(0, scanned_ - 3);
    scanned_ = received_.size();
    const qsizetype crlf = received_.indexOf("\r\n\r\n", from);
    const qsizetype lf = received_.indexOf("\n\n", from);
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        bodyStart_ = crlf + 4;
    else if (lf >= 0)
        bodyStart_ = lf + 2;
}

void HTTPSocket::Request::Release()
{
    readable_.reset();
    writable_.reset();
    // A name lookup, once begun, runs to its end in Qt's own thread, however long the name
    // server keeps it waiting.
    if (socket_.state() == QAbstractSocket::HostLookupState)
        NoteWorkLeftBehind();
    QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
    socket_.abort();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void HTTPSocket::Request::WaitDispatching()
{
    QEventLoop loop;
    QObject::connect(&idle_, &QTimer::timeout, &loop, [this, &loop] {
        timedOut_ = true;
        loop.quit();
    });
    Progress();
    if (Done())
        return;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    // Left for another reason, such as the application quitting: give up.
    if (!Done())
        abandoned_ = true;
}

void HTTPSocket::Request::WaitBlocking()
{
    if (limitMs_ > 0)
        deadline_ = QDeadlineTimer(limitMs_, Qt::PreciseTimer);
    while (!Done()) {
        if (deadline_.hasExpired()) {
            timedOut_ = true;
            break;
        }
        const int wait = deadline_.isForever() ? -1 : static_cast<int>(deadline_.remainingTime());
        if (fd_ >= 0) {
            pollfd ready{fd_, short(POLLIN | (unsent_.isEmpty() ? 0 : POLLOUT)), 0};
            if (::poll(&ready, 1, wait) > 0)
                Pump();
            continue;
        }
        switch (socket_.state()) {
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            socket_.waitForConnected(wait);
            break;
        case QAbstractSocket::ConnectedState:
            TakeOver();
            break;
        default:
            Finish(true);
            break;
        }
    }
}

HTTPSocket::~HTTPSocket()
{
    for (Request *request : Request::pending) {
        if (request->Owner() == this) {
            request->Detach();
            request->Abandon();
        }
    }
}

QString HTTPSocket::Get(const QString &url, int timeoutSeconds)
{
    Request request(this, timeoutSeconds, yield_);
    return QString::fromUtf8(request.Run(QUrl(url, QUrl::TolerantMode)));
}

void HTTPSocket::Abort()
{
    for (Request *request : Request::pending) {
        if (request->Owner() == this)
            request->Abandon();
    }
}

void HTTPSocket::AbandonAll()
{
    for (Request *request : Request::pending)
        request->Abandon();
}
